/*
 * Drives the handset stock-in history screen, the handset history screen and the per-operator
 * reports through the main window, then checks the 串码 values each filter leaves in the shared DM1
 * datasets. The HandsetHistory fixture seeds four stock-in lines and three sale lines, split
 * between today and ten days back, so every date, supplier, model, warehouse, reason and operator
 * filter has a known answer. The imeis helper reads a dataset's 串码 column sorted, so expectations
 * ignore row order. The two middle tests instead run the condition builders against a temporary
 * table and compare their matches with a plain LIKE.
 */
#include "support/shopfixture.h"
#include "app/mainfrm.h"
#include "data/dm1frm.h"
#include "data/shopsettings.h"
#include "handset/caozuochumingxifrm.h"
#include "handset/caozuorumingxifrm.h"
#include "handset/huizongfrm.h"
#include "handset/lishiziliaofrm.h"
#include "handset/rukumingxifrm.h"
#include "platform/datagrid.h"
#include "rules/likepattern.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
// The rowids of the rows of the temporary table cells that match, in order.
QString cellsWhere(Database &db, const QString &where, const QVariantList &params)
{
    // The where text is pasted in as written, so callers pass their own placeholders in params.
    // group_concat over the ordered subquery gives text such as "1,2", and the tests expect an
    // empty QString when no row matches.
    return db
        .query(QStringLiteral("select group_concat(rowid) from (select rowid from cells where ") + where
                   + QStringLiteral(" order by rowid)"),
               params)
        .rows.value(0)
        .value(0);
}

// The screens' default range is today, so unchecking all-dates shows only the lines dated kToday.
const QDate kToday = QDate::currentDate();
// Ten days back lies outside a today-only range but inside all-dates, which splits each filter's
// answer in two.
const QDate kBefore = kToday.addDays(-10);
const QString kClerk = QStringLiteral("店员甲");

class HandsetHistory : public ShopFixture {
protected:
    void SetUp() override
    {
        // S1 and S4 arrive before today, S2 and S3 today. Only S1 and S3 are sold, while T9 has a
        // sale line and no stock-in line, so the sales lists hold a handset the stock-in lists
        // never show.
        ShopFixture::SetUp();
        // 串码, day, model, supplier, warehouse, operator
        stockIn("S1", kBefore, QStringLiteral("青柠X1"), QStringLiteral("星河通讯"), QStringLiteral("一号库"), kClerk);
        stockIn("S2", kToday, QStringLiteral("青柠X2"), QStringLiteral("星河通讯"), QStringLiteral("二号库"),
                QStringLiteral("系统管理员"));
        stockIn("S3", kToday, QStringLiteral("远山M3"), QStringLiteral("海角数码"), QStringLiteral("一号库"), kClerk);
        // S4's model holds a literal % and its supplier a single quote, so filters on them check
        // that the text is bound and not read as a wildcard or as SQL.
        stockIn("S4", kBefore, QStringLiteral("5%机X"), QStringLiteral("O'Brien"), QStringLiteral("一号库"), kClerk);
        // 串码, day, reason, operator
        sale("S1", kBefore, QStringLiteral("零售"), kClerk);
        sale("S3", kToday, QStringLiteral("批发"), kClerk);
        sale("T9", kToday, QStringLiteral("零售"), QStringLiteral("系统管理员"));
    }

    void stockIn(const char *imei, const QDate &day, const QString &model, const QString &supplier,
                 const QString &warehouse, const QString &who)
    {
        // Cost is fixed at 100 and floor price at 110, which the print totals below rely on:
        // 合计进价:100 and 合计底价:110 for the single line S1.
        exec(QStringLiteral("insert into 入库明细(入库日期,串码,机型,进价,底价,供应商,当前库,经手人) values(?,?,?,100,110,?,?,?)"),
             {dayText(day), QString::fromLatin1(imei), model, supplier, warehouse, who});
    }
    void sale(const char *imei, const QDate &day, const QString &reason, const QString &who)
    {
        // Every sale line records the model 青柠X1 whatever the handset, so sale rows differ only by
        // 串码, date, reason and operator.
        exec(QStringLiteral("insert into 出库明细(出库日期,串码,机型,进价,售价,底价,出库原因,经手人) values(?,?,'青柠X1',100,150,110,?,?)"),
             {dayText(day), QString::fromLatin1(imei), reason, who});
    }

    static QStringList imeis(Dataset *list)
    {
        QStringList out;
        // A dataset that is not active counts as empty instead of being read.
        if (!list->isActive())
            return out;
        // fetchAll comes before loadedRows so that rows not yet fetched are counted too.
        list->fetchAll();
        for (int r = 0; r < list->loadedRows(); ++r)
            out << list->value(r, QStringLiteral("串码"));
        // Sorting keeps duplicates, which is how two stock-in lines of R7 show as {"R7","R7"}.
        std::sort(out.begin(), out.end());
        return out;
    }
};
} // namespace

TEST_F(HandsetHistory, StockInHistoryFiltersWithinTheRangeSummarisesPrintsAndDocksAgain)
{
    ASSERT_TRUE(loginAsAdministrator());
    // N20 docks the stock-in history screen as tab 4 of the main page control.
    trigger(QStringLiteral("N20"));
    Trukumingxi *s = rukumingxi;
    ASSERT_TRUE(s->isVisible());
    EXPECT_TRUE(mainForm->docked[4]);
    EXPECT_EQ(mainForm->RzPageControl1->tabText(4), QStringLiteral("入库明细查询"));
    Dataset *list = DM1->ADOQuery44;
    // Shown: every line, whatever the dates.
    EXPECT_EQ(imeis(list), QStringList({"S1", "S2", "S3", "S4"}));
    EXPECT_TRUE(s->CheckBox1->isChecked());
    EXPECT_EQ(s->ComboBox3->currentText(), QString());   // no warehouses in the list yet

    // With all-dates off, the default today-only range leaves S2 and S3.
    s->CheckBox1->setChecked(false);
    click(s->BitBtn1);
    EXPECT_EQ(imeis(list), QStringList({"S2", "S3"}));

    // Each case sets the all-dates box and one combo's text, then presses that combo's own button.
    // The date range stays today throughout.
    struct Case {
        const char *name;
        bool allDates;
        QComboBox *box;
        QPushButton *button;
        QString text;
        QStringList lines;
    };
    // 青柠 works as a model prefix and takes both X1 and X2. "5%" finds only 5%机X, and a lone "%"
    // finds nothing, so % is literal. O'Brien shows the quote is bound.
    const Case cases[] = {
        {"supplier in range", false, s->ComboBox1, s->BitBtn3, QStringLiteral("星河通讯"), {"S2"}},
        {"supplier all days", true, s->ComboBox1, s->BitBtn3, QStringLiteral("星河通讯"), {"S1", "S2"}},
        {"supplier with a quote", true, s->ComboBox1, s->BitBtn3, QStringLiteral("O'Brien"), {"S4"}},
        {"brand in range", false, s->ComboBox2, s->BitBtn7, QStringLiteral("青柠"), {"S2"}},
        {"brand all days", true, s->ComboBox2, s->BitBtn7, QStringLiteral("青柠"), {"S1", "S2"}},
        {"brand with %", true, s->ComboBox2, s->BitBtn7, QStringLiteral("5%"), {"S4"}},
        {"% is no wildcard", true, s->ComboBox2, s->BitBtn7, QStringLiteral("%"), {}},
        {"warehouse in range", false, s->ComboBox3, s->BitBtn8, QStringLiteral("一号库"), {"S3"}},
        {"warehouse all days", true, s->ComboBox3, s->BitBtn8, QStringLiteral("一号库"), {"S1", "S3", "S4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Combos keep their text from earlier cases, yet the warehouse cases still find S3, whose
        // supplier is 海角数码. So only the pressed button's combo is applied.
        s->CheckBox1->setChecked(c.allDates);
        c.box->setEditText(c.text);
        click(c.button);
        EXPECT_EQ(imeis(list), c.lines);
    }

    // The summary keeps to the range and ignores the supplier box.
    s->CheckBox1->setChecked(false);
    s->DateTimePicker1->setDate(kBefore);
    s->DateTimePicker2->setDate(kBefore);
    s->ComboBox1->setEditText(QStringLiteral("星河通讯"));
    click(s->BitBtn3);
    // With the range set to kBefore, the supplier search leaves just S1. The summary still counts
    // two models, S1's 青柠X1 and S4's 5%机X, because it reruns over the date range alone.
    click(s->BitBtn9);
    EXPECT_EQ(huizong->windowTitle(), QStringLiteral("入库明细按型号汇总查询结果"));
    EXPECT_EQ(DM1->ADOQuery37->recordCount(), 2);   // S1 and S4
    huizong->hide();

    // Both prints over the list as it stands.
    click(s->BitBtn4);
    // The list is still the supplier search over kBefore, which is only S1, so the report totals
    // one cost of 100 on a single page.
    EXPECT_TRUE(previews.lastText().contains(QStringLiteral("入库明细报表")));
    EXPECT_TRUE(previews.lastText().contains(QStringLiteral("合计进价:100")));
    EXPECT_TRUE(previews.lastText().contains(QStringLiteral("S1")));
    EXPECT_TRUE(previews.lastText().contains(QStringLiteral("1 of 1")));
    // Unchecking CheckBox5 hides the 进价 column and stores 显示102 as off. The next print then drops
    // cost and totals the floor price instead.
    s->CheckBox5->setChecked(false);
    EXPECT_FALSE(s->DBGridEh1->isColumnVisible(QStringLiteral("进价")));
    EXPECT_FALSE(ShopSettings::readSwitch(QStringLiteral("显示102")));
    click(s->BitBtn4);
    EXPECT_FALSE(previews.lastText().contains(QStringLiteral("进价")));
    EXPECT_TRUE(previews.lastText().contains(QStringLiteral("合计底价:110")));

    // An empty answer to the file dialog is queued; only the proposed name is checked.
    fileDialogs.answer(QString());
    click(s->BitBtn5);
    EXPECT_EQ(fileDialogs.asked.value(0).proposedName, QStringLiteral("手机入库明细"));

    // Closing releases the tab; docking again runs the show steps again.
    click(s->BitBtn6);
    // BitBtn6 frees docked slot 4. Triggering N20 again reruns the show steps, which check
    // all-dates again and reload every line.
    EXPECT_FALSE(mainForm->docked[4]);
    trigger(QStringLiteral("N20"));
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(s->CheckBox1->isChecked());
    EXPECT_EQ(imeis(list), QStringList({"S1", "S2", "S3", "S4"}));
}

TEST_F(HandsetHistory, HandsetHistoryFollowsEveryKeystroke)
{
    // A purchase return and the handset received again: two stock-in lines.
    stockIn("R7", kBefore, QStringLiteral("青柠X1"), QStringLiteral("星河通讯"), QStringLiteral("一号库"), kClerk);
    // R7 is received twice, from two suppliers, so the stock-in list must show both lines for the
    // one 串码.
    stockIn("R7", kToday, QStringLiteral("青柠X1"), QStringLiteral("海角数码"), QStringLiteral("一号库"), kClerk);
    // A sales return deleted the sale line of S2: only its stock-in line is left.
    ASSERT_TRUE(loginAsAdministrator());
    trigger(QStringLiteral("N23"));
    Tlishiziliao *h = lishiziliao;
    ASSERT_TRUE(h->isVisible());
    // There are six stock-in lines, S1 to S4 and both R7 lines; the sale list holds S1, S3 and T9.
    EXPECT_EQ(imeis(DM1->ADOQuery46).size(), 6);
    EXPECT_EQ(imeis(DM1->ADOQuery47), QStringList({"S1", "S3", "T9"}));

    // Each keystroke reruns both queries with the text as a 串码 filter. "R" matches only the R7
    // lines and no sale.
    type(h->Edit1, QStringLiteral("R"));
    EXPECT_EQ(imeis(DM1->ADOQuery46), QStringList({"R7", "R7"}));
    EXPECT_TRUE(imeis(DM1->ADOQuery47).isEmpty());
    // Lowercase s2 still finds S2, so the match ignores ASCII case; S2 has no sale line.
    setText(h->Edit1, QStringLiteral("s2"));
    EXPECT_EQ(imeis(DM1->ADOQuery46), QStringList({"S2"}));
    EXPECT_TRUE(imeis(DM1->ADOQuery47).isEmpty());
    // A % and a quote match nothing and raise no message, so the text is neither a wildcard nor
    // part of the SQL.
    setText(h->Edit1, QStringLiteral("%"));
    EXPECT_TRUE(imeis(DM1->ADOQuery46).isEmpty());
    setText(h->Edit1, QStringLiteral("'"));
    EXPECT_TRUE(imeis(DM1->ADOQuery47).isEmpty());
    EXPECT_TRUE(messages.asked.isEmpty());

    // Shown again: the emptied text lists everything.
    h->hide();
    // Showing the screen again clears Edit1, and the emptied filter lists all three sales.
    trigger(QStringLiteral("N23"));
    EXPECT_TRUE(h->Edit1->text().isEmpty());
    EXPECT_EQ(imeis(DM1->ADOQuery47).size(), 3);
}

TEST_F(HandsetHistory, QuickImeiSearchFindsWhatTheLikePatternFinds)
{
    // This test opens its own connection and works in a temporary table, which only that
    // connection sees.
    Database db;
    db.open(file(QStringLiteral("shouji.db")));
    db.exec(QStringLiteral("create temp table cells(c)"));
    // The cells cover mixed case, a literal %, _ and backslash, null, an empty string, an integer
    // and non-ASCII letters.
    for (const QVariant &cell : {QVariant(QStringLiteral("ABC123")), QVariant(QStringLiteral("abc123")),
                                 QVariant(QStringLiteral("12%3")), QVariant(QStringLiteral("12_3")),
                                 QVariant(QStringLiteral("1\\2")), QVariant(), QVariant(QString()),
                                 QVariant(qlonglong(123456)), QVariant(QStringLiteral("串码8Ä"))})
        db.exec(QStringLiteral("insert into cells values(?)"), {cell.isNull() ? QVariant() : cell});
    const auto found = [&](const QString &where, const QVariantList &params) { return cellsWhere(db, where, params); };
    for (const QString &text : {QString(), QStringLiteral("123"), QStringLiteral("c1"), QStringLiteral("C1"),
                                QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("\\"),
                                QStringLiteral("2%3"), QStringLiteral("码8ä"), QStringLiteral("码8Ä"),
                                QStringLiteral("3456"), QStringLiteral("'")}) {
        SCOPED_TRACE(text.toStdString());
        // For each text, the builder's condition must pick exactly the rowids that "c like ?" with
        // kLikeEscape and containsPattern picks, whatever LIKE does with case, nulls or integers.
        const SqlCondition c = containsCondition(QStringLiteral("c"), text);
        EXPECT_EQ(found(c.sql, c.params), found(QStringLiteral("c like ?") + kLikeEscape, {containsPattern(text)}));
    }
}

TEST_F(HandsetHistory, SearchesPastTheEnginesPatternLimitMatchAsLikeWould)
{
    Database db;
    db.open(file(QStringLiteral("shouji.db")));
    db.exec(QStringLiteral("create temp table cells(c)"));
    // 20000 copies of U+673A take 60000 bytes in UTF-8, which is the length the test name calls
    // past the engine's pattern limit.
    const QString body(20000, QChar(0x673A));
    // Row 1 has the body between Ab and Cd, row 2 has it after xaB, and row 3 after Ab%.
    for (const QString &cell : {QStringLiteral("Ab") + body + QStringLiteral("Cd"), QStringLiteral("xaB") + body,
                                QStringLiteral("Ab%") + body})
        db.exec(QStringLiteral("insert into cells values(?)"), {cell});
    struct Case {
        const char *name;
        SqlCondition condition;
        QString rows;
    };
    // Contains aB+body hits rows 1 and 2, ignoring ASCII case, but not row 3, where % sits
    // between. body+cD matches only row 1. Prefix AB+body matches row 1 only, since row 2 starts
    // with x. ab%+body matches only row 3, with % literal. b+body matches nothing, because no row
    // starts with b.
    const Case cases[] = {
        {"contains", containsCondition(QStringLiteral("c"), QStringLiteral("aB") + body), QStringLiteral("1,2")},
        {"contains, to the end", containsCondition(QStringLiteral("c"), body + QStringLiteral("cD")),
         QStringLiteral("1")},
        {"starts with", prefixCondition(QStringLiteral("c"), QStringLiteral("AB") + body), QStringLiteral("1")},
        {"% as written", prefixCondition(QStringLiteral("c"), QStringLiteral("ab%") + body), QStringLiteral("3")},
        {"not at the start", prefixCondition(QStringLiteral("c"), QStringLiteral("b") + body), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cellsWhere(db, c.condition.sql, c.condition.params), c.rows);
    }
}

TEST_F(HandsetHistory, OperatorReportsAndTheirCriteria)
{
    ASSERT_TRUE(loginAsAdministrator());
    trigger(QStringLiteral("N3"));
    Tcaozuorumingxi *in = caozuorumingxi;
    ASSERT_TRUE(in->isVisible());
    // The list starts with 所有人员, the entry that turns the operator filter off.
    EXPECT_EQ(in->ComboBox1->itemText(0), QStringLiteral("所有人员"));
    EXPECT_EQ(in->ComboBox1->count(), 3);
    EXPECT_EQ(imeis(DM1->ADOQuery42).size(), 4);
    struct InCase {
        bool allDates;
        QString who;
        QStringList lines;
    };
    // 所有人员 drops the operator filter. A name nobody has, or one with a quote, finds nothing.
    const InCase inCases[] = {
        {true, QStringLiteral("所有人员"), {"S1", "S2", "S3", "S4"}},
        {true, kClerk, {"S1", "S3", "S4"}},
        {false, QStringLiteral("所有人员"), {"S2", "S3"}},
        {false, kClerk, {"S3"}},
        {true, QStringLiteral("无此人"), {}},
        {true, QStringLiteral("O'Neil"), {}},
    };
    for (const InCase &c : inCases) {
        SCOPED_TRACE(c.who.toStdString() + (c.allDates ? " all" : " today"));
        in->CheckBox1->setChecked(c.allDates);
        in->ComboBox1->setEditText(c.who);
        click(in->BitBtn1);
        EXPECT_EQ(imeis(DM1->ADOQuery42), c.lines);
    }
    // Footers are refreshed by hand. The last case left no rows, so the 机型 footer shows 0.
    in->DBGridEh1->refreshFooters();
    EXPECT_EQ(in->DBGridEh1->footerText(0, QStringLiteral("机型")), QStringLiteral("0"));
    fileDialogs.answer(QString());
    click(in->BitBtn4);
    EXPECT_EQ(fileDialogs.asked.value(0).proposedName, QStringLiteral("操作员入库明细报表"));
    in->hide();

    trigger(QStringLiteral("N5"));
    Tcaozuochumingxi *out = caozuochumingxi;
    ASSERT_TRUE(out->isVisible());
    // N5 opens with all-reasons (CheckBox1) and all-dates (CheckBox2) checked and the operator on
    // 所有人员, so every sale line is listed.
    EXPECT_TRUE(out->CheckBox1->isChecked());
    EXPECT_TRUE(out->CheckBox2->isChecked());
    EXPECT_EQ(out->ComboBox2->currentText(), QStringLiteral("所有人员"));
    EXPECT_EQ(imeis(DM1->ADOQuery43), QStringList({"S1", "S3", "T9"}));
    struct OutCase {
        bool allDates, allReasons;
        QString who, reason;
        QStringList lines;
    };
    const QString all = QStringLiteral("所有人员"), retail = QStringLiteral("零售");
    // The first eight cases cover every combination of the two boxes and the operator. With
    // reasons on, only the 零售 lines S1 and T9 qualify; today leaves S3 and T9; the clerk owns S1
    // and S3 but not T9. The quoted reason finds nothing.
    const OutCase outCases[] = {
        {true, true, all, retail, {"S1", "S3", "T9"}},
        {true, true, kClerk, retail, {"S1", "S3"}},
        {true, false, all, retail, {"S1", "T9"}},
        {true, false, kClerk, retail, {"S1"}},
        {false, true, all, retail, {"S3", "T9"}},
        {false, true, kClerk, retail, {"S3"}},
        {false, false, all, retail, {"T9"}},
        {false, false, kClerk, retail, {}},
        {true, false, all, QStringLiteral("零'售"), {}},
    };
    for (const OutCase &c : outCases) {
        SCOPED_TRACE(c.who.toStdString() + "/" + c.reason.toStdString() + (c.allDates ? " all" : " today")
                     + (c.allReasons ? " every reason" : ""));
        out->CheckBox2->setChecked(c.allDates);
        out->CheckBox1->setChecked(c.allReasons);
        out->ComboBox2->setEditText(c.who);
        out->ComboBox1->setEditText(c.reason);
        click(out->BitBtn1);
        EXPECT_EQ(imeis(DM1->ADOQuery43), c.lines);
    }
    // No case raised a message, including those with quoted text.
    EXPECT_TRUE(messages.asked.isEmpty());
    fileDialogs.answer(QString());
    click(out->BitBtn4);
    EXPECT_EQ(fileDialogs.asked.last().proposedName, QStringLiteral("操作人员出库明细报表"));
}
