/*
 * Tests the sales return and exchange screen end to end against a seeded shop database. The
 * fixture sets a points ratio of 10, adds one member card with 500 points, three sale lines and
 * two handsets in stock, signs the clerk in, and binds the entry screen to its list query. Each
 * test opens the screen through a menu key (N62 or N63), drives the return or exchange dialog
 * through its widgets, then checks the tables, the member's points and the list. Snapshot compares
 * whole tables, which is how refused or failed saves are shown to write nothing. Where a case
 * changes the data, the test puts it back before the next case.
 */
#include "support/returnsfixture.h"
#include "app/mainfrm.h"
#include "data/dm1frm.h"
#include "handset/xiaoshouhuanhuofrm.h"
#include "handset/xiaoshoutuihuanfrm.h"
#include "handset/xiaoshoutuihuofrm.h"
#include "platform/datagrid.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

const QString kCaption = QStringLiteral("提示");
const QString kClerk = QStringLiteral("小王");
const QString kCard = QStringLiteral("VIP001");

// Sale lines as the sale slip writes them.
struct Line {
    // Two lines carry the member card and one has none. The third line's IMEI holds %, _ and a
    // backslash, and its supplier a quote, so the search and save tests can check that these are
    // matched literally.
    QString card, warehouse, customer, phone, number, day, imei, model;
    // A QVariant, so the second line can store a null purchase price; the return test follows that
    // null into stock and into the record.
    QVariant cost;
    double price, floor;
    QString kit, colour, supplier, reason, operatorName;
};
// Footer totals the list must show: purchase 800 + null + 400 = 1200, sale 1234.56 + 1000 + 500 =
// 2734.56, floor 900 + 950 + 450 = 2300.
const QList<Line> kLines = {
    {kCard, QStringLiteral("主库"), QStringLiteral("王五"), QStringLiteral("13900000001"), QStringLiteral("0000000001"),
     QStringLiteral("2024-03-01"), QStringLiteral("356938035643801"), QStringLiteral("星辰X1"), 800, 1234.56, 900,
     QStringLiteral("全套"), QStringLiteral("黑"), QStringLiteral("甲商家"), QStringLiteral("零售"),
     QStringLiteral("张三")},
    {QString(), QStringLiteral("分库"), QStringLiteral("路人甲"), QStringLiteral("13700000000"),
     QStringLiteral("0000000002"), QStringLiteral("2024-03-05"), QStringLiteral("356938035643802"),
     QStringLiteral("星辰X2"), QVariant(), 1000, 950, QStringLiteral("裸机"), QStringLiteral("白"),
     QStringLiteral("乙商家"), QStringLiteral("批发"), QStringLiteral("李四")},
    {kCard, QStringLiteral("主库"), QStringLiteral("王五"), QStringLiteral("13900000001"), QStringLiteral("0000000003"),
     QStringLiteral("2024-03-10"), QStringLiteral("AB%_\\9"), QStringLiteral("华彩H9"), 400, 500, 450,
     QStringLiteral("全套"), QStringLiteral("金"), QStringLiteral("丙'商家"), QStringLiteral("零售"),
     QStringLiteral("张三")},
};

// Handsets in stock to exchange for.
const QString kNewImei = QStringLiteral("861111111111111");

class SalesReturns : public EntryScreenFixture<Txiaoshoutuihuan> {
protected:
    void fillShop() override
    {
        // With ratio 10, points change by price / 10. Returning the 1234.56 line takes 123.46 off
        // the card's 500 points.
        exec(QStringLiteral("update 积分比例 set 积分比例=10"));
        exec(QStringLiteral("insert into 会员卡信息(会员卡号,会员姓名,手机,积分) values(?,'王五','13900000001',500)"),
             {kCard});
        for (const Line &l : kLines)
            exec(QStringLiteral(
                     "insert into 出库明细([会员卡号],[当前库],[顾客名称],[联系电话],[备注],[出库单号],[出库日期],"
                     "[串码],[机型],[进价],[售价],[底价],[配件],[颜色],[供应商],[出库原因],[经手人]) "
                     "values (?,?,?,?,'',?,?,?,?,?,?,?,?,?,?,?,?)"),
                 {l.card, l.warehouse, l.customer, l.phone, l.number, l.day, l.imei, l.model, l.cost, l.price, l.floor,
                  l.kit, l.colour, l.supplier, l.reason, l.operatorName});
        // kNewImei and the second stock handset share the prefix 86111, so one search on it lists
        // two rows. Both rows sit in 后仓 with no sale price.
        exec(QStringLiteral("insert into 库存资料(当前库,串码,机型,进价,底价,配件,颜色,供应商,入库日期,入库原因) values"
                            "('后仓',?,'远航Y7',500,600,'全套','蓝','丁商家','2024-01-02','新进'),"
                            "('后仓','861111111111112','远航Y8',550,650,'全套','红','丁商家','2024-01-02','新进')"),
             {kNewImei});
    }
    void openScreen() override
    {
        // The clerk gets both rights, so the same fixture can open the screen in return mode (N62)
        // and in exchange mode (N63).
        ASSERT_NO_FATAL_FAILURE(signIn(kClerk, {QStringLiteral("销售退货"), QStringLiteral("销售换货")}));
        // ADOQuery40 is the list query. The failed-save test reads its current row to check that
        // the picked line survives a rollback.
        useEntryScreen(xiaoshoutuihuan, DM1->ADOQuery40);
    }

    QString points() { return scalar(QStringLiteral("select 积分 from 会员卡信息 where 会员卡号=?"), {kCard}); }
    QVector<QStringList> table(const QString &name)
    {
        // Ordering by SQLite's rowid keeps row order stable, so two snapshots compare equal only
        // when the data is unchanged.
        return rows(QStringLiteral("select * from ") + name + QStringLiteral(" order by rowid")).rows;
    }
    // What a refused or failed save must leave as it was.
    struct Snapshot {
        QVector<QStringList> lines, stock, journal, records;
        QString points;
        // The defaulted comparison covers all four tables and the points, so one EXPECT_EQ catches
        // any stray write.
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot()
    {
        return {table(QStringLiteral("出库明细")), table(QStringLiteral("库存资料")), table(QStringLiteral("流水记录")),
                table(QStringLiteral("退换记录")), points()};
    }
    static QString recordColumns()
    {
        // The first 16 columns describe the old handset and its sale, and the last 8 the new
        // handset. A return leaves those 8 empty.
        return QStringLiteral("售价,会员卡号,顾客名称,联系电话,备注,串码,机型,配件,颜色,供应商,进价,底价,当前库,日期,经手人,"
                              "类别,新串码,新机型,新配件,新颜色,新供应商,新进价,新底价,新售价");
    }
    // The record's columns up to 类别 for the first line sold on the card, as
    // returned or exchanged today by the clerk.
    QStringList firstLineRecord(const QString &note, const QString &kind)
    {
        // Prices come back as the text the sale slip stored: 1234.56, 800 and 900.
        return {QStringLiteral("1234.56"),
                kCard,
                QStringLiteral("王五"),
                QStringLiteral("13900000001"),
                note,
                kLines[0].imei,
                QStringLiteral("星辰X1"),
                QStringLiteral("全套"),
                QStringLiteral("黑"),
                QStringLiteral("甲商家"),
                QStringLiteral("800"),
                QStringLiteral("900"),
                QStringLiteral("主库"),
                today(),
                kClerk,
                kind};
    }
};

// Copies every entry's text in list order, so callers can sort before comparing.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

TEST_F(SalesReturns, ReturnPutsTheHandsetBackAndTakesThePointsOff)
{
    // Checks the state right after showing: all three "all" boxes ticked, both dates today, the
    // first reason and operator entries selected, and every line listed.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("N62")));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("销售退货"));
    EXPECT_EQ(s->N1->text(), QStringLiteral("销售退货"));
    EXPECT_EQ(s->Edit2->text(), kClerk);
    for (QCheckBox *c : {s->CheckBox1, s->CheckBox2, s->CheckBox3})
        EXPECT_TRUE(c->isChecked());
    EXPECT_EQ(s->DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(s->DateTimePicker2->date(), QDate::currentDate());
    // After the leading "all" entry, each combo holds the distinct reasons or operators of the
    // sale lines. Their order is not fixed, so the rest is sorted.
    QStringList reasons = items(s->ComboBox1), operators = items(s->ComboBox2);
    EXPECT_EQ(reasons.takeFirst(), QStringLiteral("全部原因"));
    EXPECT_EQ(operators.takeFirst(), QStringLiteral("所有人员"));
    reasons.sort();
    operators.sort();
    EXPECT_EQ(reasons, (QStringList{QStringLiteral("批发"), QStringLiteral("零售")}));
    EXPECT_EQ(operators, (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
    EXPECT_EQ(s->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(s->ComboBox2->currentIndex(), 0);
    EXPECT_EQ(listed().size(), kLines.size());
    EXPECT_EQ(s->DBGridEh1->columnCount(), 17);
    EXPECT_EQ(s->DBGridEh1->columnTitle(4), QStringLiteral("型号"));
    EXPECT_TRUE(s->DBGridEh1->frozenFirstColumn());
    // Footers come in label/value pairs: the label sits under one field and its total under the
    // next. The count of 3 includes the line with no purchase price.
    s->DBGridEh1->refreshFooters();
    const QList<QPair<QString, QString>> footers = {
        {QStringLiteral("出库日期"), QStringLiteral("合计数量")}, {QStringLiteral("串码"), QStringLiteral("3")},
        {QStringLiteral("机型"), QStringLiteral("合计进价")},     {QStringLiteral("进价"), QStringLiteral("1200")},
        {QStringLiteral("配件"), QStringLiteral("合计售价")},     {QStringLiteral("售价"), QStringLiteral("2734.56")},
        {QStringLiteral("颜色"), QStringLiteral("合计底价")},     {QStringLiteral("底价"), QStringLiteral("2300")}};
    for (const auto &[field, text] : footers)
        EXPECT_EQ(s->DBGridEh1->footerText(0, field), text) << field.toStdString();

    // With a card, ratio 10, price 1234.56.
    Txiaoshoutuihuo *d = xiaoshoutuihuo;
    ASSERT_NO_FATAL_FAILURE(openDialogOn(kLines[0].imei, d));
    const QList<QPair<QLineEdit *, QString>> shown = {{d->Edit1, kLines[0].imei},
                                                      {d->Edit2, QStringLiteral("星辰X1")},
                                                      {d->Edit3, QStringLiteral("全套")},
                                                      {d->Edit4, QStringLiteral("黑")},
                                                      {d->Edit5, QStringLiteral("甲商家")},
                                                      {d->Edit9, QStringLiteral("主库")},
                                                      {d->Edit6, QStringLiteral("800")},
                                                      {d->Edit8, QStringLiteral("900")},
                                                      {d->Edit7, QStringLiteral("1234.56")},
                                                      {d->Edit20, kCard},
                                                      {d->Edit21, QStringLiteral("王五")},
                                                      {d->Edit22, QStringLiteral("13900000001")}};
    expectShown(shown);
    // The note ends in a quote, to check it is stored verbatim. Enter in the note field saves, and
    // the dialog closes on success.
    ASSERT_NO_FATAL_FAILURE(
        noteThenSaveByEnter(d->Edit18, d->BitBtn1, QStringLiteral("不想要了'"), QStringLiteral("销售退货成功！")));
    EXPECT_FALSE(d->isVisible());

    // 500 − 1234.56 / 10 = 500 − 123.456. Rounded to 123.46, that leaves 376.54, and the journal
    // row records −123.46.
    EXPECT_EQ(points(), QStringLiteral("376.54"));
    EXPECT_EQ(rows(QStringLiteral("select 备注,会员卡号,会员姓名,电话,增减积分,增减原因,日期,经手人 from 流水记录")).rows,
              (QVector<QStringList>{{QStringLiteral("销售退货减少积分"), kCard, QStringLiteral("王五"),
                                     QStringLiteral("13900000001"), QStringLiteral("-123.46"),
                                     QStringLiteral("销售退货"), today(), kClerk}}));
    // The returned handset goes back to the warehouse it was sold from, dated today, with reason
    // 销售退货 and sale price 0.
    EXPECT_EQ(
        rows(QStringLiteral("select 当前库,串码,机型,进价,底价,配件,颜色,供应商,入库日期,入库原因,售价 from 库存资料 "
                            "where 串码=?"),
             {kLines[0].imei})
            .rows,
        (QVector<QStringList>{{QStringLiteral("主库"), kLines[0].imei, QStringLiteral("星辰X1"), QStringLiteral("800"),
                               QStringLiteral("900"), QStringLiteral("全套"), QStringLiteral("黑"),
                               QStringLiteral("甲商家"), today(), QStringLiteral("销售退货"), QStringLiteral("0")}}));
    // The sale line is deleted, so the list no longer shows it.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 出库明细 where 串码=?"), {kLines[0].imei}), QStringLiteral("0"));
    EXPECT_FALSE(listed().contains(kLines[0].imei));
    // QStringList(8) stands for the eight new-handset columns, which stay empty on a return.
    EXPECT_EQ(rows(QStringLiteral("select ") + recordColumns() + QStringLiteral(" from 退换记录")).rows,
              (QVector<QStringList>{firstLineRecord(QStringLiteral("不想要了'"), QStringLiteral("销售退货"))
                                    << QStringList(8)}));

    // Without a card: one journal row with an empty card, no member changes;
    // the empty purchase price stays empty in stock and in the record.
    messages.clear();
    ASSERT_NO_FATAL_FAILURE(openDialogOn(kLines[1].imei, d));
    // Saving without a note still succeeds.
    click(d->BitBtn1);
    ASSERT_NO_FATAL_FAILURE(expectOneSuccess(QStringLiteral("销售退货成功！")));
    EXPECT_EQ(points(), QStringLiteral("376.54"));
    // The second journal row has an empty card and −1000 / 10 = −100, while the member's points
    // stay at 376.54.
    EXPECT_EQ(rows(QStringLiteral("select 会员卡号,增减积分 from 流水记录 order by rowid")).rows.value(1),
              (QStringList{QString(), QStringLiteral("-100")}));
    // SQLite's typeof returning "null" shows the empty cost was written as NULL, not as 0 or an
    // empty string, both in stock and in the record.
    EXPECT_EQ(scalar(QStringLiteral("select typeof(进价) from 库存资料 where 串码=?"), {kLines[1].imei}),
              QStringLiteral("null"));
    EXPECT_EQ(scalar(QStringLiteral("select typeof(进价) from 退换记录 where 串码=?"), {kLines[1].imei}),
              QStringLiteral("null"));
}

TEST_F(SalesReturns, ExchangeBySearchAndPickMovesHandsetsLineAndPoints)
{
    // N63 opens the same screen in exchange mode, as BitBtn5's caption shows.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("N63")));
    EXPECT_EQ(s->BitBtn5->text(), QStringLiteral("销售换货"));
    Txiaoshouhuanhuo *d = xiaoshouhuanhuo;
    // The exchange dialog opens filled from the old line, with the pick list hidden and focus in
    // the search field Edit19.
    ASSERT_NO_FATAL_FAILURE(openFromPopup(kLines[0].imei, d));
    EXPECT_EQ(d->Edit1->text(), kLines[0].imei);
    EXPECT_EQ(d->Edit7->text(), QStringLiteral("1234.56"));
    EXPECT_EQ(d->Edit21->text(), QStringLiteral("王五"));
    EXPECT_FALSE(d->GroupBox4->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d->Edit19);

    // Enter in the search field does nothing; an empty result shows an empty
    // list that a double click hides.
    setText(d->Edit19, QStringLiteral("zzz"));
    // Enter in Edit19 neither searches nor saves: the list stays hidden and the dialog stays open.
    QTest::keyClick(d->Edit19, Qt::Key_Return);
    EXPECT_FALSE(d->GroupBox4->isVisible());
    EXPECT_TRUE(d->isVisible());
    // BitBtn2 runs the search into ADOQuery12 and shows GroupBox4 even when nothing matches.
    // Double-clicking the empty list hides it and leaves Edit10 empty.
    click(d->BitBtn2);
    EXPECT_TRUE(d->GroupBox4->isVisible());
    EXPECT_EQ(DM1->ADOQuery12->recordCount(), 0);
    emit d->DBGridEh1->doubleClicked();
    EXPECT_FALSE(d->GroupBox4->isVisible());
    EXPECT_TRUE(d->Edit10->text().isEmpty());
    // "×" hides a full list too.
    setText(d->Edit19, QStringLiteral("86111"));
    click(d->BitBtn2);
    EXPECT_EQ(DM1->ADOQuery12->recordCount(), 2);
    click(d->BitBtn5);
    EXPECT_FALSE(d->GroupBox4->isVisible());

    // Enter in the list picks its current row; the sale price is typed.
    click(d->BitBtn2);
    // Showing the list moves focus to the grid, so Enter can pick a row.
    EXPECT_EQ(QApplication::focusWidget(), d->DBGridEh1->view());
    EXPECT_TRUE(saveScreenshot(d, QStringLiteral("Txiaoshouhuanhuo-picklist")));
    // The two matches come back in no set order, so the row holding kNewImei is chosen by checking
    // row 0 first.
    DM1->ADOQuery12->moveTo(DM1->ADOQuery12->value(0, QStringLiteral("串码")) == kNewImei ? 0 : 1);
    // Picking fills the new-handset fields from the stock row, leaves the sale price empty for the
    // clerk to type, and focuses it.
    QTest::keyClick(d->DBGridEh1->view(), Qt::Key_Return);
    EXPECT_FALSE(d->GroupBox4->isVisible());
    const QList<QPair<QLineEdit *, QString>> picked = {{d->Edit10, kNewImei},
                                                       {d->Edit11, QStringLiteral("远航Y7")},
                                                       {d->Edit12, QStringLiteral("全套")},
                                                       {d->Edit13, QStringLiteral("蓝")},
                                                       {d->Edit14, QStringLiteral("丁商家")},
                                                       {d->Edit15, QStringLiteral("500")},
                                                       {d->Edit17, QStringLiteral("600")},
                                                       {d->Edit16, QString()}};
    for (const auto &[field, text] : picked)
        EXPECT_EQ(field->text(), text) << field->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), d->Edit16);

    // The Enter chain ends on "保存" without pressing it; prices take digits, point and minus.
    const QList<QWidget *> chain = {d->Edit10, d->Edit11, d->Edit12, d->Edit13, d->Edit14,
                                    d->Edit15, d->Edit17, d->Edit16, d->Edit18, d->BitBtn1};
    // Each Enter moves focus to the next widget. The last hop lands on 保存, and no message appears,
    // which shows nothing was saved.
    for (int i = 0; i + 1 < chain.size(); ++i) {
        QTest::keyClick(chain[i], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), chain[i + 1]) << i;
    }
    EXPECT_TRUE(messages.asked.isEmpty());
    // Letters are dropped while digits, minus and point are kept, so "1a5-0.0x0" becomes
    // "15-0.00".
    type(d->Edit16, QStringLiteral("1a5-0.0x0"));
    EXPECT_EQ(d->Edit16->text(), QStringLiteral("15-0.00"));
    // A sale price of 1500 adds 1500 / 10 = 150 points.
    d->Edit16->setText(QStringLiteral("1500"));
    d->Edit18->setText(QStringLiteral("换大屏"));
    expectSuccessAfterCommit(QStringLiteral("销售换货成功！"));
    click(d->BitBtn1);
    ASSERT_NO_FATAL_FAILURE(expectOneSuccess(QStringLiteral("销售换货成功！")));
    EXPECT_FALSE(d->isVisible());

    // The line now sells the new handset today; number, customer and operator stay.
    EXPECT_EQ(
        rows(QStringLiteral("select 会员卡号,当前库,顾客名称,联系电话,出库单号,出库日期,串码,机型,进价,售价,底价,配件,"
                            "颜色,供应商,出库原因,经手人 from 出库明细 where 出库单号='0000000001'"))
            .rows,
        (QVector<QStringList>{{kCard, QStringLiteral("主库"), QStringLiteral("王五"), QStringLiteral("13900000001"),
                               QStringLiteral("0000000001"), today(), kNewImei, QStringLiteral("远航Y7"),
                               QStringLiteral("500"), QStringLiteral("1500"), QStringLiteral("600"),
                               QStringLiteral("全套"), QStringLiteral("蓝"), QStringLiteral("丁商家"),
                               QStringLiteral("销售换货"), QStringLiteral("张三")}}));
    // The new handset's former stock row holds the returned one, in its own warehouse.
    EXPECT_EQ(
        rows(QStringLiteral("select 当前库,串码,机型,进价,底价,配件,颜色,供应商,入库日期,入库原因,售价 from 库存资料 "
                            "where 当前库='后仓' and 机型<>'远航Y8'"))
            .rows,
        (QVector<QStringList>{{QStringLiteral("后仓"), kLines[0].imei, QStringLiteral("星辰X1"), QStringLiteral("800"),
                               QStringLiteral("900"), QStringLiteral("全套"), QStringLiteral("黑"),
                               QStringLiteral("甲商家"), today(), QStringLiteral("销售换货"),
                               QStringLiteral("1234.56")}}));
    // Two rows remain. The exchange puts the returned handset into kNewImei's stock row instead of
    // adding a row, and 远航Y8 is untouched.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 库存资料")), QStringLiteral("2"));
    // An exchange writes two journal rows: −123.46 for the old price and +150 for the new one.
    // That gives 500 − 123.46 + 150 = 526.54.
    EXPECT_EQ(rows(QStringLiteral("select 备注,会员卡号,增减积分,增减原因,经手人 from 流水记录 order by rowid")).rows,
              (QVector<QStringList>{
                  {QStringLiteral("销售换货减少积分"), kCard, QStringLiteral("-123.46"), QStringLiteral("销售换货"), kClerk},
                  {QStringLiteral("销售换货增加积分"), kCard, QStringLiteral("150"), QStringLiteral("销售换货"), kClerk}}));
    EXPECT_EQ(points(), QStringLiteral("526.54"));
    // Unlike a return, the last eight columns of the record hold the new handset and its sale
    // price.
    EXPECT_EQ(
        rows(QStringLiteral("select ") + recordColumns() + QStringLiteral(" from 退换记录")).rows,
        (QVector<QStringList>{firstLineRecord(QStringLiteral("换大屏"), QStringLiteral("销售换货"))
                              << QStringList{kNewImei, QStringLiteral("远航Y7"), QStringLiteral("全套"),
                                             QStringLiteral("蓝"), QStringLiteral("丁商家"), QStringLiteral("500"),
                                             QStringLiteral("600"), QStringLiteral("1500")}}));
    // The listed line now shows the new IMEI.
    EXPECT_TRUE(listed().contains(kNewImei));
}

TEST_F(SalesReturns, RefusalsWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("N63")));
    Txiaoshouhuanhuo *x = xiaoshouhuanhuo;
    Txiaoshoutuihuo *r = xiaoshoutuihuo;
    // before is the seeded shop. Each case must end back at this state.
    const Snapshot before = snapshot();
    const QString inStock = QStringLiteral("库存中已经有了该串码：356938035643801！");
    const QString badRatio = QStringLiteral("对不起！积分比例必须大于零，请先设置积分比例！");
    const QString badNumber = QStringLiteral("请输入正确的数字！");
    // typed holds the four exchange fields in the order shown. arrange changes the data before the
    // dialog opens. focus, when set, is where the refusal must leave the cursor.
    struct Case {
        const char *name;
        QString mode;
        QStringList typed;   // 新串码, 新进价, 新售价, 新底价
        std::function<void()> arrange;
        QString message;
        Msg::Kind kind;
        QWidget *focus;      // nullptr: not checked
    };
    auto nothing = [] {};
    // Puts the sold IMEI back in stock, so the returned handset would exist twice and the save
    // must refuse.
    auto returnedInStock = [this] {
        exec(QStringLiteral("insert into 库存资料(串码,机型) values(?,'星辰X1')"), {kLines[0].imei});
    };
    // Builds an arrange step that overwrites the first line's sale price, for the empty, blank and
    // non-numeric old-price cases.
    auto salePrice = [this](const QVariant &value) {
        return [this, value] {
            exec(QStringLiteral("update 出库明细 set 售价=? where 串码=?"), {value, kLines[0].imei});
        };
    };
    const QString emptyPrice = QStringLiteral("销售记录中此串码的售价为空：356938035643801！");
    const QString priceNotANumber = QStringLiteral("销售记录中此串码的售价不是数字：356938035643801！");
    // The value is spliced in as raw SQL text, so "0" and "-1" reach the ratio unchanged.
    auto ratio = [this](const char *value) {
        return [this, value] { exec(QStringLiteral("update 积分比例 set 积分比例=") + QLatin1String(value)); };
    };
    const QString exchange = QStringLiteral("销售换货"), back = QStringLiteral("销售退货");
    const QStringList good = {kNewImei, QStringLiteral("500"), QStringLiteral("1500"), QStringLiteral("600")};
    // Copies the good inputs and replaces one field, so each case breaks exactly one thing.
    auto with = [&](int field, const QString &text) {
        QStringList t = good;
        t[field] = text;
        return t;
    };
    // Input that is only blanks counts as empty. "1.2.3", pasted letters, a lone minus and a lone
    // point are not numbers. An unknown IMEI sends focus back to the search field. The stock and
    // old-price messages are Plain and the rest are Error.
    const Case cases[] = {
        {"empty new IMEI", exchange, with(0, QStringLiteral("  ")), nothing, QStringLiteral("新串码不能为空！"),
         Msg::Kind::Error, x->Edit10},
        {"empty purchase price", exchange, with(1, QString()), nothing,
         QStringLiteral("新进价不能为空，如果不管理进价请写“0”！"), Msg::Kind::Error, x->Edit15},
        {"empty sale price", exchange, with(2, QStringLiteral(" ")), nothing,
         QStringLiteral("新售价不能为空，如果不管理售价请写“0”！"), Msg::Kind::Error, x->Edit16},
        {"empty floor price", exchange, with(3, QString()), nothing,
         QStringLiteral("新底价不能为空，如果不管理底价请写“0”！"), Msg::Kind::Error, x->Edit17},
        {"sale price 1.2.3", exchange, with(2, QStringLiteral("1.2.3")), nothing, badNumber, Msg::Kind::Error,
         x->Edit16},
        {"purchase price pasted letters", exchange, with(1, QStringLiteral("五百")), nothing, badNumber,
         Msg::Kind::Error, x->Edit15},
        {"floor price -", exchange, with(3, QStringLiteral("-")), nothing, badNumber, Msg::Kind::Error, x->Edit17},
        {"sale price .", exchange, with(2, QStringLiteral(".")), nothing, badNumber, Msg::Kind::Error, x->Edit16},
        {"new IMEI not in stock", exchange, with(0, QStringLiteral("999'")), nothing,
         QStringLiteral("库存中无此串码，请仔细核对！"), Msg::Kind::Error, x->Edit19},
        {"returned IMEI in stock", exchange, good, returnedInStock, inStock, Msg::Kind::Plain, nullptr},
        {"new IMEI is the returned one, back in stock", exchange, with(0, kLines[0].imei), returnedInStock, inStock,
         Msg::Kind::Plain, nullptr},
        {"ratio 0", exchange, good, ratio("0"), badRatio, Msg::Kind::Error, nullptr},
        {"ratio missing", exchange, good, [this] { exec(QStringLiteral("delete from 积分比例")); }, badRatio,
         Msg::Kind::Error, nullptr},
        {"return: returned IMEI in stock", back, {}, returnedInStock, inStock, Msg::Kind::Plain, nullptr},
        {"return: ratio below zero", back, {}, ratio("-1"), badRatio, Msg::Kind::Error, nullptr},
        {"old sale price empty", exchange, good, salePrice(QVariant()), emptyPrice, Msg::Kind::Plain, nullptr},
        {"old sale price not a number", exchange, good, salePrice(QStringLiteral("一千")), priceNotANumber,
         Msg::Kind::Plain, nullptr},
        {"return: sale price empty", back, {}, salePrice(QVariant()), emptyPrice, Msg::Kind::Plain, nullptr},
        {"return: sale price blank", back, {}, salePrice(QStringLiteral(" ")), emptyPrice, Msg::Kind::Plain, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // arranged can differ from before when the arrange step wrote data. It is the state the
        // refusal must leave untouched.
        c.arrange();
        const Snapshot arranged = snapshot();
        // Both dialogs are used through QDialog, so the note field and save button are found below
        // by object name.
        QDialog *d = c.mode == exchange ? static_cast<QDialog *>(x) : r;
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("N63")));
        // BitBtn5's caption selects which dialog opens, so one screen serves both modes.
        s->BitBtn5->setText(c.mode);
        ASSERT_NO_FATAL_FAILURE(openDialogOn(kLines[0].imei, d));
        if (c.mode == exchange) {
            x->Edit10->setText(c.typed[0]);
            x->Edit15->setText(c.typed[1]);
            x->Edit16->setText(c.typed[2]);
            x->Edit17->setText(c.typed[3]);
        }
        auto *note = d->findChild<QLineEdit *>(QStringLiteral("Edit18"));
        note->setText(QStringLiteral("退回"));
        messages.clear();
        click(d->findChild<QPushButton *>(QStringLiteral("BitBtn1")));
        // Exactly one message must appear.
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].text, c.message);
        EXPECT_EQ(messages.asked[0].kind, c.kind);
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), c.focus);
        }
        // The dialog stays open with its input.
        EXPECT_TRUE(d->isVisible());
        // The dialog stays visible and keeps the note as typed.
        EXPECT_EQ(note->text(), QStringLiteral("退回"));
        if (c.mode == exchange) {
            // Only the three price fields are compared; each must keep what was typed.
            EXPECT_EQ((QStringList{x->Edit15->text(), x->Edit16->text(), x->Edit17->text()}), c.typed.mid(1));
        }
        EXPECT_EQ(snapshot(), arranged);
        // A refusal must not leave a transaction open.
        EXPECT_FALSE(DM1->ADOConnection1.inTransaction());
        d->hide();
        s->hide();
        // Back to the shop as it was.
        exec(QStringLiteral("delete from 库存资料 where 串码=?"), {kLines[0].imei});
        exec(QStringLiteral("update 出库明细 set 售价=? where 串码=?"), {kLines[0].price, kLines[0].imei});
        exec(QStringLiteral("delete from 积分比例"));
        exec(QStringLiteral("insert into 积分比例 values(10)"));
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(SalesReturns, FailedSaveLeavesLineStockAndPointsAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("N62")));
    const Snapshot before = snapshot();
    auto dialogOf = [](const QString &mode) -> QDialog * {
        if (mode == QStringLiteral("销售换货"))
            return xiaoshouhuanhuo;
        return xiaoshoutuihuo;
    };
    auto fillExchange = [] {
        Txiaoshouhuanhuo *x = xiaoshouhuanhuo;
        x->Edit10->setText(kNewImei);
        x->Edit15->setText(QStringLiteral("500"));
        x->Edit16->setText(QStringLiteral("1500"));
        x->Edit17->setText(QStringLiteral("600"));
        x->Edit18->setText(QStringLiteral("换货"));
    };

    // The line was deleted after the dialog opened.
    for (const QString &mode : {QStringLiteral("销售退货"), QStringLiteral("销售换货")}) {
        SCOPED_TRACE(mode.toStdString());
        s->BitBtn5->setText(mode);
        QDialog *d = dialogOf(mode);
        ASSERT_NO_FATAL_FAILURE(openDialogOn(kLines[2].imei, d));
        // Fills only the exchange dialog's fields, in both modes.
        fillExchange();
        // The line's rows are kept so the deleted row can be put back whole.
        const QVector<QStringList> lines = table(QStringLiteral("出库明细"));
        exec(QStringLiteral("delete from 出库明细 where 串码=?"), {kLines[2].imei});
        const Snapshot gone = snapshot();
        messages.clear();
        click(d->findChild<QPushButton *>(QStringLiteral("BitBtn1")));
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Plain);
        EXPECT_EQ(messages.asked[0].text, QStringLiteral("销售记录中已没有此串码：AB%_\\9！"));
        EXPECT_TRUE(d->isVisible());
        // Compared with gone, not with before, because the deletion made by the test is the only
        // change allowed.
        EXPECT_EQ(snapshot(), gone);
        d->hide();
        // Rebuilds the deleted row from its snapshot cells; it was inserted last, so it is last by
        // rowid. BitBtn2 then refreshes the list.
        exec(QStringLiteral("insert into 出库明细 values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             [&] {
                 QVariantList v;
                 for (const QString &cell : lines.last())
                     v << cell;
                 return v;
             }());
        click(s->BitBtn2);
    }
    EXPECT_EQ(snapshot(), before);

    // A statement or the commit fails.
    const SaveFailure failures[] = {
        failingStatement("points journal fails", QStringLiteral("流水记录"), 1, QStringLiteral("磁盘已满")),
        failingStatement("second points journal fails", QStringLiteral("流水记录"), 2, QStringLiteral("磁盘已满")),
        failingStatement("record fails", QStringLiteral("退换记录"), 1, QStringLiteral("磁盘已满")),
        failingCommit(),
    };
    // Each failure makes the nth statement touching a table, or the commit, fail with a disk-full
    // error. Every mode and failure must leave the shop as it was before.
    for (const QString &mode : {QStringLiteral("销售退货"), QStringLiteral("销售换货")}) {
        s->BitBtn5->setText(mode);
        QDialog *d = dialogOf(mode);
        for (const SaveFailure &f : failures) {
            SCOPED_TRACE(mode.toStdString() + ": " + f.name);
            // A return writes only one journal row, as the first test shows, so a failure on the
            // second row would never fire in that mode.
            if (mode == QStringLiteral("销售退货") && QString::fromLatin1(f.name).startsWith(QStringLiteral("second")))
                continue;
            ASSERT_NO_FATAL_FAILURE(openDialogOn(kLines[0].imei, d));
            fillExchange();
            ASSERT_NO_FATAL_FAILURE(saveFailingKeepsDialog(f, d));
            // After the rollback the list query must still sit on the line that was being saved.
            EXPECT_EQ(snapshot(), before);
            // The list shows the same lines, on the line picked.
            EXPECT_EQ(DM1->ADOQuery40->fieldAsString(QStringLiteral("串码")), kLines[0].imei);
            d->hide();
        }
    }
}

TEST_F(SalesReturns, CriteriaAndImeiSearchListTheMatchingLines)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("N62")));
    struct Case {
        const char *name;
        std::function<void()> set;
        QStringList found;
    };
    // Ticks all three "all" boxes and selects the first reason and operator, so each case starts
    // with no filter.
    auto reset = [this] {
        for (QCheckBox *c : {s->CheckBox1, s->CheckBox2, s->CheckBox3})
            c->setChecked(true);
        s->ComboBox1->setCurrentIndex(0);
        s->ComboBox2->setCurrentIndex(0);
    };
    // Unticking CheckBox3 turns the date range on.
    auto dates = [this](QDate from, QDate to) {
        return [this, from, to] {
            s->CheckBox3->setChecked(false);
            s->DateTimePicker1->setDate(from);
            s->DateTimePicker2->setDate(to);
        };
    };
    // Unticking CheckBox2 turns the customer filter on, matched by customer name.
    auto customer = [this](const QString &name) {
        return [this, name] {
            s->CheckBox2->setChecked(false);
            s->ComboBox4->setEditText(name);
        };
    };
    const QString a = kLines[0].imei, b = kLines[1].imei, c = kLines[2].imei;
    // The lines are dated 03-01, 03-05 and 03-10, and a range includes both end days. A reversed
    // range finds nothing. The combined case (03-02 to 03-31, customer 王五) drops a by date and b
    // by customer, which leaves c.
    const Case cases[] = {
        {"nothing on", [] {}, {a, b, c}},
        {"date range, both days included", dates({2024, 3, 1}, {2024, 3, 5}), {a, b}},
        {"one day", dates({2024, 3, 10}, {2024, 3, 10}), {c}},
        {"from-day after the to-day", dates({2024, 3, 10}, {2024, 3, 1}), {}},
        {"reason", [this] { s->ComboBox1->setCurrentIndex(s->ComboBox1->findText(QStringLiteral("零售"))); }, {a, c}},
        {"operator", [this] { s->ComboBox2->setEditText(QStringLiteral("李四")); }, {b}},
        {"supplier with a quote",
         [this] {
             // Unticking CheckBox1 turns the supplier filter on; the quote in the name must not
             // break the query.
             s->CheckBox1->setChecked(false);
             s->ComboBox3->setEditText(QStringLiteral("丙'商家"));
         },
         {c}},
        {"customer by name", customer(QStringLiteral("王五")), {a, c}},
        {"a card number is no customer name", customer(kCard), {}},
        {"combined",
         [&] {
             dates({2024, 3, 2}, {2024, 3, 31})();
             customer(QStringLiteral("王五"))();
         },
         {c}},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        reset();
        t.set();
        click(s->BitBtn1);
        // Sorted, because the list order is not part of the check.
        QStringList found = listed(), expected = t.found;
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected);
    }
    reset();

    // Part of an IMEI, literally.
    const QList<QPair<QString, QStringList>> imeis = {
        {QStringLiteral("6438"), {a, b}}, {QStringLiteral("%"), {c}},  {QStringLiteral("_"), {c}},
        {QStringLiteral("\\"), {c}},      {QStringLiteral("ab"), {c}}, {QStringLiteral("'"), {}}};
    for (const auto &[typed, expected] : imeis) {
        s->Edit4->setText(typed);
        QStringList found = listed();
        found.sort();
        EXPECT_EQ(found, expected) << typed.toStdString();
    }
    EXPECT_TRUE(messages.asked.isEmpty());

    // The supplier and customer lists fill on drop-down.
    QTest::keyClick(s->ComboBox4, Qt::Key_F4);
    s->ComboBox4->hidePopup();
    QStringList customers = items(s->ComboBox4);
    customers.sort();
    EXPECT_EQ(customers, (QStringList{QStringLiteral("王五"), QStringLiteral("路人甲")}));

    // "刷新" re-runs in place; on an empty list the action does nothing.
    s->Edit4->setText(QStringLiteral("6438"));
    // The row is deleted behind the screen. BitBtn2 reruns the same criteria and IMEI text, so
    // only b remains.
    exec(QStringLiteral("delete from 出库明细 where 串码=?"), {a});
    click(s->BitBtn2);
    EXPECT_EQ(listed(), QStringList{b});
    // With nothing listed, neither BitBtn5 nor the N1 action opens a dialog.
    s->Edit4->setText(QStringLiteral("none"));
    modal.shown = 0;
    click(s->BitBtn5);
    s->N1->trigger();
    EXPECT_EQ(modal.shown, 0);

    // Showing again resets the criteria and lists every line.
    s->CheckBox3->setChecked(false);
    // Reopening resets the criteria and the IMEI text, and lists the 3 lines minus the one deleted
    // above.
    s->hide();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("N62")));
    EXPECT_TRUE(s->CheckBox3->isChecked());
    EXPECT_TRUE(s->Edit4->text().isEmpty());
    EXPECT_EQ(listed().size(), kLines.size() - 1);
}
