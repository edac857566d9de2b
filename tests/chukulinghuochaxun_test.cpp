/*
 * Drives the handset outbound query window through its criteria, its eight sales and profit
 * figures, a failing query, printing, summary, export, the display switch and its accessory and
 * SIM-card tabs. The fixture seeds five handset rows in 出库明细 over two days, plus two accessory
 * rows and two SIM-card rows. It then logs in, fires the N22 action and keeps the window it opened
 * in q. Lists are read back sorted through column, so the checks do not depend on row order.
 * Figures arrive after each query, so tests call figures() or waitForFigures before reading them,
 * and shownFigures when they want the state without waiting.
 */
#include "support/shopfixture.h"
#include "data/backgroundreader.h"
#include "data/dm1frm.h"
#include "data/shopsettings.h"
#include "goods/saleshistorylist.h"
#include "handset/huizongfrm.h"
#include "handset/xiaoshoumingxifrm.h"
#include "platform/datagrid.h"
#include "platform/numbertext.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

namespace {
// Two consecutive days: A1 and B2 fall on Day1, and C3, D4 and E5 on Day2, so the date criteria
// can split the rows two and three.
const QDate Day1(2026, 3, 1), Day2(2026, 3, 2);
// Operator on A1, D4 and E5 and on every accessory and SIM row, and the login that open(false)
// creates.
const QString kClerk = QStringLiteral("店员甲");

class FlexibleQuery : public ShopFixture {
protected:
    Tchukulinghuochaxun *q = nullptr;

    void SetUp() override
    {
        ShopFixture::SetUp();
        // 串码, day, cost, price, supplier, reason, card, customer, operator
        sale("A1", Day1, 800, 1000, QStringLiteral("星河通讯"), QStringLiteral("零售"), QStringLiteral("K001"),
             QStringLiteral("王小明"), kClerk);
        // B2 has no card, so only its customer name can reach it; its supplier and reason differ
        // from A1's, giving the supplier and reason cases a row to drop.
        sale("B2", Day1, 500, 650, QStringLiteral("海角数码"), QStringLiteral("批发"), QString(),
             QStringLiteral("李四"), QStringLiteral("系统管理员"));
        // C3's customer K001x begins with A1's card K001, so the card case shows that matching is
        // on the whole value, not a prefix.
        sale("C3", Day2, 810.5, 1100, QStringLiteral("星河通讯"), QStringLiteral("零售"), QString(),
             QStringLiteral("K001x"), QStringLiteral("系统管理员"));
        // D4 is the only row with no reason, and its supplier begins with 50%, which the '50%'
        // case must not match as a pattern.
        sale("D4", Day2, 300, 320.25, QStringLiteral("50%数码"), QString(), QString(), QString(), kClerk);
        // E5 carries apostrophes in card, supplier and customer, so the quotes case checks that
        // they reach the query intact.
        sale("E5", Day2, 100, 150, QStringLiteral("O'Brien"), QStringLiteral("零售"), QStringLiteral("K'2"),
             QStringLiteral("O'Neil"), kClerk);
        // Accessory sales are 25 on Day1 and 8 on Day2, with profits 15 and 3, so all days give 33
        // and 18.
        exec(QStringLiteral("insert into 配件销售记录(顾客名称,总进价,总售价,配件名称,单位,进价,售价,数量,日期,经手人) "
                            "values('王小明',10,25,'耳机','副',10,25,1,?,?),('李四',5,8,'贴膜','张',5,8,1,?,?)"),
             {dayText(Day1), kClerk, dayText(Day2), kClerk});
        // SIM-card sales are 50 on Day1 and 20 on Day2, with sale minus cost of 20 and 0, matching
        // the all-days figures 70 and 20.
        exec(QStringLiteral(
                 "insert into 号卡销售记录(卡号,运营商,佣金,号码,进价,售价,日期,经手人) "
                 "values('89861','移动',5,'13800000001',30,50,?,?),('89862','联通',0,'13900000002',20,20,?,?)"),
             {dayText(Day1), kClerk, dayText(Day2), kClerk});
    }

    void sale(const char *imei, const QDate &day, double cost, double price, const QString &supplier,
              const QString &reason, const QString &card, const QString &customer, const QString &who)
    {
        // The model is fixed and 底价 is 1 on every row; the print test relies on that 1 when it
        // looks for 合计底价:1.
        exec(QStringLiteral("insert into 出库明细(出库日期,串码,机型,进价,售价,底价,供应商,出库原因,会员卡号,顾客名称,经手人) "
                            "values(?,?,'青柠X1',?,?,1,?,?,?,?,?)"),
             {dayText(day), QString::fromLatin1(imei), cost, price, supplier, reason, card, customer, who});
    }

    // The non-administrator path creates kClerk with just the 出库灵活查询 right, so the switch test
    // sees an ordinary operator.
    void open(bool administrator = true)
    {
        if (administrator) {
            ASSERT_TRUE(loginAsAdministrator());
        } else {
            addOperator(kClerk, QStringLiteral("pw"), {QStringLiteral("出库灵活查询")});
            ASSERT_TRUE(login(kClerk, QStringLiteral("pw")));
        }
        // The N22 action opens the window; the fixture exposes it as chukulinghuochaxun, and q
        // keeps it for the tests.
        trigger(QStringLiteral("N22"));
        q = chukulinghuochaxun;
        ASSERT_TRUE(q && q->isVisible());
    }

    // Fetches every row before reading, since loadedRows counts only what has been fetched, then
    // sorts so expectations can be written in any order.
    static QStringList column(Dataset *list, const QString &field)
    {
        QStringList out;
        list->fetchAll();
        for (int r = 0; r < list->loadedRows(); ++r)
            out << list->value(r, field);
        std::sort(out.begin(), out.end());
        return out;
    }
    // An inactive list reads as empty, which the failure test relies on.
    QStringList listed() { return DM1->ADOQuery45->isActive() ? column(DM1->ADOQuery45, QStringLiteral("串码")) : QStringList(); }
    // The eight figures as they stand, and once those under way have arrived.
    QStringList shownFigures() const
    {
        QStringList out;
        // Order: handset sales and profit, accessory sales and profit, SIM sales and profit, then
        // the totals; for example all days give 3220.25 = 1000+650+1100+320.25+150, and a total of
        // 3323.25 = 3220.25+33+70.
        for (QLineEdit *e : {q->Edit2, q->Edit1, q->Edit3, q->Edit8, q->Edit4, q->Edit9, q->Edit5, q->Edit10})
            out << e->text();
        return out;
    }
    QStringList figures()
    {
        q->waitForFigures();
        return shownFigures();
    }
    // Assumes the menu's actions follow the order of the Period values, so the enum's integer
    // picks the action.
    static void choose(QPushButton *menuButton, Period period) { menuButton->menu()->actions().at(int(period))->trigger(); }
};
} // namespace

TEST_F(FlexibleQuery, CriteriaPickTheLinesAndTheFiguresFollowThem)
{
    open();
    // Shown: every criterion off, the whole table and all days' figures.
    EXPECT_EQ(listed(), QStringList({"A1", "B2", "C3", "D4", "E5"}));
    // Handset profit 709.75 is 3220.25 minus the costs 800+500+810.5+300+100 = 2510.5; total
    // profit 747.75 = 709.75+18+20.
    EXPECT_EQ(figures(), QStringList({"3220.25", "709.75", "33", "18", "70", "20", "3323.25", "747.75"}));
    EXPECT_EQ(q->PageControl1->currentIndex(), 0);

    // Each case sets some criteria and names the 串码 expected together with the accessory and SIM
    // sales for its dates.
    struct Case {
        const char *name;
        std::function<void()> set;
        QStringList lines;
        QString accessorySales, simSales;   // the days alone move these
    };
    const Case cases[] = {
        {"first day",
         [&] {
             // Clearing CheckBox6 makes the two date pickers count.
             q->CheckBox6->setChecked(false);
             q->DateTimePicker1->setDate(Day1);
             q->DateTimePicker2->setDate(Day1);
         },
         {"A1", "B2"},
         "25",
         "50"},
        {"both days, ends included",
         [&] {
             q->CheckBox6->setChecked(false);
             q->DateTimePicker1->setDate(Day1);
             q->DateTimePicker2->setDate(Day2);
         },
         {"A1", "B2", "C3", "D4", "E5"},
         "33",
         "70"},
        {"from after to",
         [&] {
             q->CheckBox6->setChecked(false);
             // A reversed range yields no lines and zero figures; the dates are not swapped.
             q->DateTimePicker1->setDate(Day2);
             q->DateTimePicker2->setDate(Day1);
         },
         {},
         "0",
         "0"},
        {"reason", [&] { q->ComboBox1->setEditText(QStringLiteral("零售")); }, {"A1", "C3", "E5"}, "33", "70"},
        {"emptied reason", [&] { q->ComboBox1->setEditText(QString()); }, {"D4"}, "33", "70"},
        {"trailing blank", [&] { q->ComboBox1->setEditText(QStringLiteral("全部原因 ")); }, {}, "33", "70"},
        {"operator", [&] { q->ComboBox2->setEditText(kClerk); }, {"A1", "D4", "E5"}, "33", "70"},
        {"supplier",
         [&] {
             // While CheckBox1 is ticked the supplier text is ignored, as the next case shows.
             q->CheckBox1->setChecked(false);
             q->ComboBox3->setEditText(QStringLiteral("星河通讯"));
         },
         {"A1", "C3"},
         "33",
         "70"},
        {"supplier ticked off",
         [&] { q->ComboBox3->setEditText(QStringLiteral("星河通讯")); },
         {"A1", "B2", "C3", "D4", "E5"},
         "33",
         "70"},
        {"supplier with %",
         [&] {
             q->CheckBox1->setChecked(false);
             // 50% does not find 50%数码, so % is not a wildcard and the supplier must match whole.
             q->ComboBox3->setEditText(QStringLiteral("50%"));
         },
         {},
         "33",
         "70"},
        {"card",
         [&] {
             // ComboBox4 matches either the card or the customer name, whole value only: K001
             // picks A1 but not C3's K001x.
             q->CheckBox2->setChecked(false);
             q->ComboBox4->setEditText(QStringLiteral("K001"));
         },
         {"A1"},
         "33",
         "70"},
        {"name",
         [&] {
             q->CheckBox2->setChecked(false);
             q->ComboBox4->setEditText(QStringLiteral("王小明"));
         },
         {"A1"},
         "33",
         "70"},
        {"part of a name",
         [&] {
             q->CheckBox2->setChecked(false);
             // A partial name finds nothing.
             q->ComboBox4->setEditText(QStringLiteral("王小"));
         },
         {},
         "33",
         "70"},
        {"quotes",
         [&] {
             q->CheckBox2->setChecked(false);
             q->ComboBox4->setEditText(QStringLiteral("K'2"));
             q->CheckBox1->setChecked(false);
             q->ComboBox3->setEditText(QStringLiteral("O'Brien"));
         },
         {"E5"},
         "33",
         "70"},
        {"all five",
         [&] {
             // Day2 together with all four text criteria leaves only C3; accessory and SIM sales
             // drop to Day2's 8 and 20.
             q->CheckBox6->setChecked(false);
             q->DateTimePicker1->setDate(Day2);
             q->DateTimePicker2->setDate(Day2);
             q->ComboBox1->setEditText(QStringLiteral("零售"));
             q->ComboBox2->setEditText(QStringLiteral("系统管理员"));
             q->CheckBox1->setChecked(false);
             q->ComboBox3->setEditText(QStringLiteral("星河通讯"));
             q->CheckBox2->setChecked(false);
             q->ComboBox4->setEditText(QStringLiteral("K001x"));
         },
         {"C3"},
         "8",
         "20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        q->hide();
        q->show();   // each case from the state a showing leaves
        c.set();
        click(q->BitBtn1);
        EXPECT_EQ(listed(), c.lines);
        // The footers and the handset figures cover the same lines.
        q->waitForFigures();
        // Footers are refreshed only after the figures have landed, so both read the same lines.
        q->DBGridEh1->refreshFooters();
        const QString sales = q->DBGridEh1->footerText(0, QStringLiteral("售价"));
        const double cost = q->DBGridEh1->footerText(0, QStringLiteral("进价")).toDouble();
        EXPECT_EQ(q->Edit2->text(), sales);
        // Handset profit must equal the footer sales minus the footer cost, formatted the same
        // way.
        EXPECT_EQ(q->Edit1->text(), formatNumber(sales.toDouble() - cost));
        // The 串码 footer counts the listed rows.
        EXPECT_EQ(q->DBGridEh1->footerText(0, QStringLiteral("串码")), QString::number(c.lines.size()));
        EXPECT_EQ(q->Edit3->text(), c.accessorySales);
        EXPECT_EQ(q->Edit4->text(), c.simSales);
        EXPECT_EQ(q->Edit5->text(), formatNumber(q->Edit2->text().toDouble() + q->Edit3->text().toDouble()
                                                 + q->Edit4->text().toDouble()));
    }
    // No case may raise a message.
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(FlexibleQuery, AFailedQueryLeavesNoFiguresBesideTheEmptyList)
{
    open();
    ASSERT_FALSE(figures().first().isEmpty());
    // The list opens; one of the figures' sums fails.
    exec(QStringLiteral("alter table 号卡销售记录 rename to 号卡销售记录旧"));
    click(q->BitBtn1);
    // All eight figures go blank when any one sum fails, not just the SIM pair.
    EXPECT_EQ(figures(), QStringList(8, QString()));
    ASSERT_FALSE(messages.asked.isEmpty());
    // The error details name the missing table.
    EXPECT_TRUE(messages.asked.last().details.contains(QStringLiteral("号卡销售记录")))
        << messages.asked.last().details.toStdString();
    // The failure closes the list as well, so listed reads empty.
    EXPECT_FALSE(DM1->ADOQuery45->isActive());
    // The table is restored so the following query succeeds.
    exec(QStringLiteral("alter table 号卡销售记录旧 rename to 号卡销售记录"));

    // "刷新" reloads the list and leaves the figures as the last query set them.
    click(q->BitBtn1);
    // Waits so this successful query's figures, 3220.25 for handsets, are in place before the row
    // is deleted.
    q->waitForFigures();
    exec(QStringLiteral("delete from 出库明细 where 串码='A1'"));
    // BitBtn5 requeries only the list: A1 disappears, yet Edit2 still includes A1's 1000.
    click(q->BitBtn5);
    EXPECT_EQ(listed(), QStringList({"B2", "C3", "D4", "E5"}));
    EXPECT_EQ(q->Edit2->text(), QStringLiteral("3220.25"));
}

TEST_F(FlexibleQuery, FiguresAreSummedBesideTheWindowAndTheNewestQueryWins)
{
    open();
    const QStringList allDays = figures();
    QStringList onWindow;
    // Records each statement that passes the connection's hook while the criteria change and the
    // queries run.
    DM1->ADOConnection1.beforeStatement = [&](const QString &sql) { onWindow << sql; };
    q->CheckBox6->setChecked(false);
    q->DateTimePicker1->setDate(Day1);
    q->DateTimePicker2->setDate(Day1);
    click(q->BitBtn1);
    // Right after the click the figures are blank; they are filled in later, not during the click.
    EXPECT_EQ(shownFigures(), QStringList(8, QString()));
    // The first day's figures are worked out and on their way when the next query runs.
    std::shared_ptr<BackgroundReader> reader = DM1->ADOConnection1.backgroundReader();
    reader->wait(reader->post([](Database *, const std::atomic<bool> &) {}));
    q->CheckBox6->setChecked(true);
    click(q->BitBtn1);
    q->waitForFigures();
    // Delivers any first-day result still waiting in the event queue; the check below shows it is
    // dropped in favour of the newer all-days query.
    QCoreApplication::processEvents();
    DM1->ADOConnection1.beforeStatement = nullptr;
    EXPECT_EQ(shownFigures(), allDays);
    // The figures' sums must not be among the statements the hook saw.
    for (const QString &sql : onWindow)
        EXPECT_FALSE(sql.contains(QStringLiteral("sum("), Qt::CaseInsensitive)
                     || sql.contains(QStringLiteral("total(")))
            << sql.toStdString();
}

TEST_F(FlexibleQuery, PrintSummaryAndExportFollowTheSwitchAndTheDates)
{
    open();
    // Card K001 narrows the list to A1, so the preview shows cost 800 and sales 1000 for that row
    // alone.
    q->CheckBox2->setChecked(false);
    q->ComboBox4->setEditText(QStringLiteral("K001"));
    click(q->BitBtn1);
    click(q->BitBtn2);
    ASSERT_EQ(previews.shown.size(), 1);
    QString text = previews.lastText();
    EXPECT_TRUE(text.contains(QStringLiteral("出库灵活查询")));
    EXPECT_TRUE(text.contains(QStringLiteral("A1")));
    EXPECT_FALSE(text.contains(QStringLiteral("B2")));
    EXPECT_TRUE(text.contains(QStringLiteral("合计进价:800")));
    EXPECT_TRUE(text.contains(QStringLiteral("合计售价:1000")));
    EXPECT_TRUE(text.contains(QStringLiteral("打印日期：")));
    // One row fits on a single page.
    EXPECT_TRUE(text.contains(QStringLiteral("1 of 1")));

    // Off: no purchase column, no profits; the figures are still worked out.
    q->CheckBox5->setChecked(false);
    EXPECT_FALSE(ShopSettings::readSwitch(QStringLiteral("显示1")));
    EXPECT_FALSE(q->DBGridEh1->isColumnVisible(QStringLiteral("进价")));
    for (QLineEdit *e : {q->Edit1, q->Edit8, q->Edit9, q->Edit10, q->Edit6, q->Edit7})
        EXPECT_FALSE(e->isVisibleTo(q));
    EXPECT_FALSE(q->DBGridEh2->isColumnVisible(QStringLiteral("总进价")));
    EXPECT_FALSE(q->DBGridEh3->isColumnVisible(QStringLiteral("进价")));
    click(q->BitBtn1);
    // Handset profit is still worked out although Edit1 is hidden: A1's 1000 − 800 = 200.
    EXPECT_EQ(figures().at(1), QStringLiteral("200"));
    click(q->BitBtn2);
    text = previews.lastText();
    EXPECT_FALSE(text.contains(QStringLiteral("合计进价")));
    EXPECT_FALSE(text.contains(QStringLiteral("进价")));
    // With cost hidden, the print totals 底价 instead: A1's 1.
    EXPECT_TRUE(text.contains(QStringLiteral("合计底价:1")));

    // The summary keeps to the two dates, "全部日期" ticked or not, and to no other criterion.
    q->DateTimePicker1->setDate(Day1);
    q->DateTimePicker2->setDate(Day1);
    ASSERT_TRUE(q->CheckBox6->isChecked());
    click(q->BitBtn4);
    EXPECT_EQ(huizong->windowTitle(), QStringLiteral("出库明细按型号汇总查询结果"));
    EXPECT_EQ(DM1->ADOQuery37->value(0, QStringLiteral("总数量")), QStringLiteral("2"));
    EXPECT_EQ(DM1->ADOQuery37->value(0, QStringLiteral("总售价")), QStringLiteral("1650"));
    huizong->hide();

    // An empty answer cancels the file dialog; only the proposed name is checked.
    fileDialogs.answer(QString());
    click(q->BitBtn3);
    ASSERT_EQ(fileDialogs.asked.size(), 1);
    EXPECT_EQ(fileDialogs.asked[0].proposedName, QStringLiteral("手机出库情况"));
}

TEST_F(FlexibleQuery, OtherOperatorsSeeTheSwitchDisabled)
{
    // A clerk holding only the query right: the operator field shows that name and the display
    // switch cannot be changed.
    open(false);
    EXPECT_EQ(q->Edit11->text(), kClerk);
    EXPECT_FALSE(q->CheckBox5->isEnabled());
}

TEST_F(FlexibleQuery, AccessoryAndSimTabs)
{
    // Today's accessory sale has a profit of 9 − 6 = 3, which Edit6 shows on opening.
    exec(QStringLiteral("insert into 配件销售记录(顾客名称,总进价,总售价,配件名称,单位,进价,售价,数量,日期,经手人) "
                        "values('赵六',6,9,'耳机','副',2,3,3,?,'系统管理员')"),
         {today()});
    // Today's SIM-card sale has a profit of 40 − 15 = 25 for Edit7; its number holds a literal %
    // for the number search.
    exec(QStringLiteral("insert into 号卡销售记录(卡号,运营商,佣金,号码,进价,售价,日期,经手人) "
                        "values('89863','移动',1,'1380000%009',15,40,?,?)"),
         {today(), kClerk});
    // Stock holds 1 earphone, so booking back the sale of 3 leaves 4.
    exec(QStringLiteral("insert into 配件管理(配件名称,单位,进价,售价,数量) values('耳机','副',2,3,1)"));
    open();
    // Shown: today's lines, the first field with its values.
    EXPECT_EQ(column(DM1->ADOQuery3, QStringLiteral("顾客名称")), QStringList{QStringLiteral("赵六")});
    q->waitForFigures();
    EXPECT_EQ(q->Edit6->text(), QStringLiteral("3"));
    EXPECT_EQ(q->ComboBox7->currentText(), QStringLiteral("顾客名称"));
    EXPECT_EQ(q->Edit7->text(), QStringLiteral("25"));
    EXPECT_EQ(q->ComboBox8->currentText(), QStringLiteral("运营商"));

    // "显示全部" keeps the accessory filter; the SIM-card tab drops it.
    q->CheckBox3->setChecked(false);
    q->ComboBox5->setEditText(QStringLiteral("李四"));
    choose(q->RzMenuButton1, Period::All);
    // Filter 李四 over all periods leaves the single row with sales 8, while Edit6 stays at 3.
    EXPECT_EQ(column(DM1->ADOQuery3, QStringLiteral("总售价")), QStringList{QStringLiteral("8")});
    q->waitForFigures();
    EXPECT_EQ(q->Edit6->text(), QStringLiteral("3"));
    q->CheckBox4->setChecked(false);
    q->ComboBox6->setEditText(QStringLiteral("联通"));
    choose(q->RzMenuButton2, Period::All);
    // All three SIM rows come back, because 显示全部 drops the 联通 filter on this tab.
    EXPECT_EQ(DM1->ADOQuery7->recordCount(), 3);

    // A field that is not one of the tab's two is refused and nothing runs.
    for (const QString &typed : {QStringLiteral("单位"), QStringLiteral("顾客名称'"), QStringLiteral("1=1 or 顾客名称")}) {
        messages.clear();
        q->ComboBox7->setEditText(typed);
        choose(q->RzMenuButton1, Period::ThisYear);
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].text, QStringLiteral("检索字段“%1”不存在，请重新选择！").arg(typed));
        // The list is unchanged from the previous query, so nothing ran.
        EXPECT_EQ(column(DM1->ADOQuery3, QStringLiteral("总售价")), QStringList{QStringLiteral("8")});
    }

    // Choosing a field fills its values.
    q->ComboBox8->setCurrentIndex(1);
    emit q->ComboBox8->activated(1);
    EXPECT_EQ(q->ComboBox6->currentText(), kClerk);

    // The number search takes % literally and ignores period and filter.
    type(q->Edit12, QStringLiteral("0%0"));
    EXPECT_EQ(column(DM1->ADOQuery7, QStringLiteral("号码")), QStringList{QStringLiteral("1380000%009")});
    q->waitForFigures();
    // The SIM profit stays at today's 25.
    EXPECT_EQ(q->Edit7->text(), QStringLiteral("25"));

    // A cancellation books the goods back and the tab's profit follows; tab 1 keeps its figures.
    const QString handsetSales = figures().first();
    q->ComboBox7->setEditText(QStringLiteral("顾客名称"));
    q->CheckBox3->setChecked(true);
    // Back to today with no filter, so only 赵六's line remains to be cancelled.
    choose(q->RzMenuButton1, Period::Today);
    ASSERT_EQ(DM1->ADOQuery3->recordCount(), 1);
    messages.clear();
    // BitBtn7 deletes the selected accessory sale, adds its quantity back to stock and books its 9
    // back as a negative 收支记录 entry.
    click(q->BitBtn7);
    EXPECT_EQ(messages.lastText(), QStringLiteral("配件销售历史记录删除成功！该配件库存数量相应增加！收款数量相应减少！"));
    EXPECT_EQ(scalar(QStringLiteral("select 数量 from 配件管理 where 配件名称='耳机'")), QStringLiteral("4"));
    EXPECT_EQ(rows(QStringLiteral("select 金额,类别,经手人 from 收支记录")).rows,
              (QVector<QStringList>{{QStringLiteral("-9"), QStringLiteral("配件退货"), QStringLiteral("系统管理员")}}));
    EXPECT_EQ(figures().first(), handsetSales);
    // Accessory profit drops to 0 because the tab has no lines left for today.
    EXPECT_EQ(q->Edit6->text(), QStringLiteral("0"));
}
