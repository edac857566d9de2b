/*
 * Exercises the accessory and SIM-card sale history screens: the period menu, the customer and
 * carrier filters, the profit field, cancelling a sale line, the purchase-price switch and
 * exports. The SalesHistory fixture seeds one accessory line and one SIM line on each of the four
 * day kinds from Days, so each wider period adds one line to the last. Helpers open a screen after
 * logging in as administrator and pick a period from the menu button by its Period value. They
 * also read a column sorted and wait for the profit before reading Edit1.
 */
#include "support/shopfixture.h"
#include "app/mainfrm.h"
#include "data/dm1frm.h"
#include "data/shopsettings.h"
#include "goods/haokaxiaoshouchaxunfrm.h"
#include "goods/peijianxiaoshouchaxunfrm.h"
#include "goods/saleshistorylist.h"
#include "platform/datagrid.h"
#include "rules/permissions.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>

namespace {

const QString kClerk = QStringLiteral("李小红");

// Days that fall in today, this month, this year and last year, whatever today is.
struct Days {
    QDate today = QDate::currentDate();
    // This is yesterday, unless today is the 1st, in which case it is tomorrow: always in this
    // month, never today.
    QDate month = today.day() > 1 ? today.addDays(-1) : today.addDays(1);
    // This is 1 January, unless today is in January, in which case it is 31 December: always in
    // this year, never in this month.
    QDate year = today.month() > 1 ? QDate(today.year(), 1, 1) : QDate(today.year(), 12, 31);
    // Mid-June of last year falls only in All and in ranges that reach it.
    QDate lastYear = QDate(today.year() - 1, 6, 15);
};

} // namespace

class SalesHistory : public ShopFixture {
protected:
    Days d;

    void SetUp() override
    {
        ShopFixture::SetUp();
        // Accessory lines: one per day kind, two customers.
        accessoryLine(d.today, QStringLiteral("数据线"), QStringLiteral("根"), 2, 5, 15, QStringLiteral("张三"));
        accessoryLine(d.month, QStringLiteral("耳机"), QStringLiteral("副"), 1, 20, 35, QStringLiteral("李四"));
        accessoryLine(d.year, QStringLiteral("充电器"), QStringLiteral("个"), 3, 12.5, 30, QStringLiteral("张三"));
        accessoryLine(d.lastYear, QStringLiteral("贴膜"), QStringLiteral("张"), 4, 1, 10, QStringLiteral("王'五"));
        // SIM-card lines: carriers 移动, 联通, empty and missing.
        simLine(d.today, QStringLiteral("13800000001"), QStringLiteral("移动"), 30, 50, 8);
        simLine(d.month, QStringLiteral("13800000002"), QStringLiteral("联通"), 20, 45, 6);
        simLine(d.year, QStringLiteral("13800000003"), QString(), 10, 25, 0);
        simLine(d.lastYear, QStringLiteral("13800000004"), QVariant(), 15, 40, 100);
    }

    void accessoryLine(const QDate &day, const QString &name, const QString &unit, double quantity, double cost,
                       double price, const QString &customer)
    {
        // Totals are stored as cost×quantity and price×quantity, and every line shares one 编号 and
        // the operator kClerk.
        exec(
            QStringLiteral("insert into 配件销售记录(编号,顾客名称,联系电话,备注,总进价,总售价,配件名称,单位,进价,售价,"
                           "数量,日期,经手人) values('0000000001',?,'13900000000','',?,?,?,?,?,?,?,?,?)"),
            {customer, cost * quantity, price * quantity, name, unit, cost, price, quantity, dayText(day), kClerk});
    }

    void simLine(const QDate &day, const QString &number, const QVariant &carrier, double cost, double price,
                 double commission)
    {
        // 卡号 is 8986 plus the number's last four digits, so 13800000002 gives 89860002, which the
        // cancel test expects back in stock.
        exec(
            QStringLiteral("insert into 号卡销售记录(编号,卡号,运营商,佣金,号码,进价,售价,备注,姓名,住址,日期,经手人) "
                           "values('0000000001',?,?,?,?,?,?,'靓号','赵六','幸福路',?,?)"),
            {QStringLiteral("8986") + number.right(4), carrier, commission, number, cost, price, dayText(day), kClerk});
    }

    Tpeijianxiaoshouchaxun *openAccessories()
    {
        EXPECT_TRUE(loginAsAdministrator());
        trigger(QStringLiteral("N36"));
        return peijianxiaoshouchaxun;
    }
    Thaokaxiaoshouchaxun *openSims()
    {
        EXPECT_TRUE(loginAsAdministrator());
        trigger(QStringLiteral("N42"));
        return haokaxiaoshouchaxun;
    }

    static void choose(QPushButton *menuButton, Period period)
    {
        // This relies on the menu's actions being in the same order as the Period values.
        menuButton->menu()->actions().at(int(period))->trigger();
    }
    static QStringList column(Dataset *list, const QString &field)
    {
        QStringList out;
        list->fetchAll();
        for (int r = 0; r < list->loadedRows(); ++r)
            out << list->value(r, field);
        std::sort(out.begin(), out.end());
        return out;
    }
    static double footer(DataGrid *grid, const QString &field) { return grid->footerText(0, field).toDouble(); }
    // The profit field once the profit under way has arrived.
    static QString profit(SalesHistoryForm *s)
    {
        s->list()->waitForProfit();
        return s->Edit1->text();
    }
    static void selectRow(Dataset *list, const QString &field, const QString &value)
    {
        list->fetchAll();
        for (int r = 0; r < list->loadedRows(); ++r)
            if (list->value(r, field) == value) {
                list->moveTo(r);
                return;
            }
        // The test fails when no loaded row holds the value; the cursor is then left where it was.
        FAIL() << value.toStdString();
    }
    QString count(const QString &table) { return scalar(QStringLiteral("select count(*) from ") + table); }
    // Cash rows come as 金额|类别|经手人, joined by ; in insertion order.
    QString cashRows()
    {
        QStringList out;
        for (const QStringList &r : rows(QStringLiteral("select 金额,类别,经手人 from 收支记录 order by rowid")).rows)
            out << r.join(QLatin1Char('|'));
        return out.join(QLatin1Char(';'));
    }
};

TEST_F(SalesHistory, PeriodsFiltersAndProfitOfTheAccessoryList)
{
    Tpeijianxiaoshouchaxun *s = openAccessories();
    ASSERT_NE(s, nullptr);
    Dataset *list = DM1->ADOQuery3;
    // Shown: today's lines, the filter off, the days today.
    EXPECT_TRUE(s->isVisible());
    // CheckBox2 checked means the customer filter is off.
    EXPECT_TRUE(s->CheckBox2->isChecked());
    EXPECT_EQ(s->DateTimePicker1->date(), d.today);
    EXPECT_EQ(column(list, QStringLiteral("配件名称")), QStringList{QStringLiteral("数据线")});
    EXPECT_EQ(profit(s), QStringLiteral("20"));
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("数量")), QStringLiteral("合计"));

    struct Case {
        const char *name;
        Period period;
        QDate from, to;
        QString customer;   // empty: the filter is off
        QStringList names;
        QString profit;
    };
    // This month is 20+15=35 and this year 35+52.5=87.5. The range from last year's day to the
    // year's day includes both ends: 52.5+36=88.5. All is 123.5, and 张三 this year is 20+52.5=72.5.
    // A backwards range yields nothing and 0. All still applies the customer filter, and % is
    // literal.
    const QList<Case> cases = {
        {"today", Period::Today, {}, {}, {}, {QStringLiteral("数据线")}, QStringLiteral("20")},
        {"this month", Period::ThisMonth, {}, {}, {}, {QStringLiteral("数据线"), QStringLiteral("耳机")},
         QStringLiteral("35")},
        {"this year", Period::ThisYear, {}, {}, {},
         {QStringLiteral("充电器"), QStringLiteral("数据线"), QStringLiteral("耳机")}, QStringLiteral("87.5")},
        {"range includes both ends", Period::Range, d.lastYear, d.year, {},
         {QStringLiteral("充电器"), QStringLiteral("贴膜")}, QStringLiteral("88.5")},
        {"range that is backwards", Period::Range, d.today, d.lastYear, {}, {}, QStringLiteral("0")},
        {"all", Period::All, {}, {}, {},
         {QStringLiteral("充电器"), QStringLiteral("数据线"), QStringLiteral("耳机"), QStringLiteral("贴膜")},
         QStringLiteral("123.5")},
        {"this year of one customer", Period::ThisYear, {}, {}, QStringLiteral("张三"),
         {QStringLiteral("充电器"), QStringLiteral("数据线")}, QStringLiteral("72.5")},
        {"all keeps the customer", Period::All, {}, {}, QStringLiteral("王'五"), {QStringLiteral("贴膜")},
         QStringLiteral("36")},
        {"a customer nobody is", Period::All, {}, {}, QStringLiteral("%"), {}, QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.from.isValid()) {
            s->DateTimePicker1->setDate(c.from);
            s->DateTimePicker2->setDate(c.to);
        }
        // The customer box is read only while CheckBox2 is unchecked.
        s->CheckBox2->setChecked(c.customer.isEmpty());
        s->ComboBox4->setEditText(c.customer);
        choose(s->RzMenuButton1, c.period);
        EXPECT_EQ(column(list, QStringLiteral("配件名称")), c.names);
        EXPECT_EQ(profit(s), c.profit);
        // The profit is what the footers add up to.
        EXPECT_DOUBLE_EQ(footer(s->DBGridEh1, QStringLiteral("总售价"))
                             - footer(s->DBGridEh1, QStringLiteral("总进价")),
                         profit(s).toDouble());
    }
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(SalesHistory, SimListIgnoresItsCarrierForAllAndAnEmptyCarrierFindsMissingOnes)
{
    Thaokaxiaoshouchaxun *s = openSims();
    ASSERT_NE(s, nullptr);
    Dataset *list = DM1->ADOQuery7;
    EXPECT_EQ(column(list, QStringLiteral("号码")), QStringList{QStringLiteral("13800000001")});
    EXPECT_EQ(profit(s), QStringLiteral("20"));
    // On this screen the 经手人 column is titled 经办人.
    EXPECT_EQ(s->DBGridEh1->columnTitle(s->DBGridEh1->columnOf(QStringLiteral("经手人"))), QStringLiteral("经办人"));

    struct Case {
        const char *name;
        Period period;
        QString carrier;    // null: the filter is off
        QStringList numbers;
        QString profit;     // commissions play no part
    };
    // This year is 20+25+15=60 and 联通 alone is 25. An empty carrier matches both empty text and
    // null, but only the empty one falls this year, giving 15. All drops the carrier filter:
    // 60+25=85.
    const QList<Case> cases = {
        {"this year, every carrier", Period::ThisYear, {},
         {QStringLiteral("13800000001"), QStringLiteral("13800000002"), QStringLiteral("13800000003")},
         QStringLiteral("60")},
        {"this year of 联通", Period::ThisYear, QStringLiteral("联通"), {QStringLiteral("13800000002")},
         QStringLiteral("25")},
        {"an empty carrier finds empty and missing ones", Period::ThisYear, QStringLiteral(""),
         {QStringLiteral("13800000003")}, QStringLiteral("15")},
        {"all ignores the carrier", Period::All, QStringLiteral("联通"),
         {QStringLiteral("13800000001"), QStringLiteral("13800000002"), QStringLiteral("13800000003"),
          QStringLiteral("13800000004")},
         QStringLiteral("85")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A null QString in the case turns the carrier filter off; an empty one keeps it on.
        s->CheckBox1->setChecked(c.carrier.isNull());
        s->ComboBox1->setEditText(c.carrier);
        choose(s->RzMenuButton1, c.period);
        EXPECT_EQ(column(list, QStringLiteral("号码")), c.numbers);
        EXPECT_EQ(profit(s), c.profit);
        EXPECT_DOUBLE_EQ(footer(s->DBGridEh1, QStringLiteral("售价")) - footer(s->DBGridEh1, QStringLiteral("进价")),
                         profit(s).toDouble());
    }
    // Last year's card has no carrier at all; the empty filter of last year finds it.
    s->DateTimePicker1->setDate(d.lastYear);
    s->DateTimePicker2->setDate(d.lastYear);
    s->CheckBox1->setChecked(false);
    s->ComboBox1->setEditText(QString());
    choose(s->RzMenuButton1, Period::Range);
    EXPECT_EQ(column(list, QStringLiteral("号码")), QStringList{QStringLiteral("13800000004")});
}

TEST_F(SalesHistory, CancellingAnAccessoryLineRestoresStockBooksTheMoneyOutAndFollowsTheProfit)
{
    // 数据线 gets a stock row of 7; 充电器 has none, so its cancel must create one.
    exec(QStringLiteral("insert into 配件管理(配件名称,单位,进价,售价,数量) values('数据线','根',5,15,7)"));
    Tpeijianxiaoshouchaxun *s = openAccessories();
    Dataset *list = DM1->ADOQuery3;
    choose(s->RzMenuButton1, Period::All);
    ASSERT_EQ(profit(s), QStringLiteral("123.5"));

    // Quantity 2 back onto its stock row.
    selectRow(list, QStringLiteral("配件名称"), QStringLiteral("数据线"));
    messages.clear();
    click(s->BitBtn1);
    // The screen asks a question first, then shows an information message once the sale is undone.
    ASSERT_EQ(messages.asked.size(), 2);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Question);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("确实删除配件销售历史记录？该操作不可恢复！"));
    EXPECT_EQ(messages.asked[1].kind, Msg::Kind::Information);
    EXPECT_EQ(messages.asked[1].text,
              QStringLiteral("配件销售历史记录删除成功！该配件库存数量相应增加！收款数量相应减少！"));
    // Stock goes 7+2=9. The money out is the line's total price, 2×15=30, booked under the
    // administrator, and the profit falls by 20 to 103.5.
    EXPECT_EQ(scalar(QStringLiteral("select 数量 from 配件管理 where 配件名称='数据线'")), QStringLiteral("9"));
    EXPECT_EQ(cashRows(), QStringLiteral("-30|配件退货|") + kAdministratorName);
    EXPECT_EQ(list->recordCount(), 3);
    EXPECT_EQ(profit(s), QStringLiteral("103.5"));
    EXPECT_DOUBLE_EQ(footer(s->DBGridEh1, QStringLiteral("总售价")) - footer(s->DBGridEh1, QStringLiteral("总进价")),
                     103.5);

    // A line of 3 whose stock row is gone brings the row back with its prices and quantity.
    selectRow(list, QStringLiteral("配件名称"), QStringLiteral("充电器"));
    click(s->BitBtn1);
    // With no stock row for 充电器 in unit 个, the cancel inserts one from the line's cost, price and
    // quantity.
    EXPECT_EQ(rows(QStringLiteral("select 进价,售价,数量 from 配件管理 where 配件名称='充电器' and 单位='个'"))
                  .rows.value(0)
                  .join(QLatin1Char('|')),
              QStringLiteral("12.5|30|3"));
    EXPECT_EQ(count(QStringLiteral("配件销售记录")), QStringLiteral("2"));
}

TEST_F(SalesHistory, OfTwoIdenticalLinesOneIsCancelled)
{
    // A second line identical to today's one is added, along with a stock row of 0.
    accessoryLine(d.today, QStringLiteral("数据线"), QStringLiteral("根"), 2, 5, 15, QStringLiteral("张三"));
    exec(QStringLiteral("insert into 配件管理(配件名称,单位,进价,售价,数量) values('数据线','根',5,15,0)"));
    Tpeijianxiaoshouchaxun *s = openAccessories();
    ASSERT_EQ(DM1->ADOQuery3->recordCount(), 2);
    // Cancelling row 1 removes one of the two lines, not both, and stock goes 0+2=2.
    DM1->ADOQuery3->moveTo(1);
    click(s->BitBtn1);
    EXPECT_EQ(count(QStringLiteral("配件销售记录 where 配件名称='数据线'")), QStringLiteral("1"));
    EXPECT_EQ(DM1->ADOQuery3->recordCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select 数量 from 配件管理")), QStringLiteral("2"));
}

TEST_F(SalesHistory, CancellingASimLinePutsTheCardBackUnlessItIsInStockAgain)
{
    Thaokaxiaoshouchaxun *s = openSims();
    Dataset *list = DM1->ADOQuery7;
    choose(s->RzMenuButton1, Period::All);
    selectRow(list, QStringLiteral("号码"), QStringLiteral("13800000002"));
    click(s->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("号卡销售历史记录删除成功！该号卡库存相应增加！收款数量相应减少！"));
    // The card returns with its 卡号, commission, price, note and carrier taken from the sale line.
    // The money out is its price of 45, and the profit over All drops to 85−25=60.
    EXPECT_EQ(rows(QStringLiteral("select 卡号,佣金,号码,进价,售价,备注,运营商 from 号卡管理")).rows.value(0).join(QLatin1Char('|')),
              QStringLiteral("89860002|6|13800000002|20|45|靓号|联通"));
    EXPECT_EQ(cashRows(), QStringLiteral("-45|号卡退货|") + kAdministratorName);
    EXPECT_EQ(profit(s), QStringLiteral("60"));

    // A number that is in stock again is refused, and nothing changes.
    exec(QStringLiteral("insert into 号卡管理(号码,售价) values('13800000003',99)"));
    selectRow(list, QStringLiteral("号码"), QStringLiteral("13800000003"));
    messages.clear();
    click(s->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("库存中已经有了该号码：13800000003！"));
    EXPECT_EQ(count(QStringLiteral("号卡销售记录")), QStringLiteral("3"));
    EXPECT_EQ(count(QStringLiteral("号卡管理")), QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("收支记录")), QStringLiteral("1"));
    EXPECT_EQ(list->recordCount(), 3);
}

TEST_F(SalesHistory, ACancellationThatCannotGoThroughChangesNothing)
{
    exec(QStringLiteral("insert into 配件管理(配件名称,单位,进价,售价,数量) values('数据线','根',5,15,7)"));
    // kClerk is added with password 8 and one right, so the clerk can log in and open the
    // accessory screen.
    addOperator(kClerk, QStringLiteral("8"), {QStringLiteral("配件入库及销售情况查询")});
    // Every failed attempt must leave this state: four lines, stock 7, no cash rows and no open
    // transaction.
    auto unchanged = [this] {
        EXPECT_EQ(count(QStringLiteral("配件销售记录")), QStringLiteral("4"));
        EXPECT_EQ(scalar(QStringLiteral("select 数量 from 配件管理")), QStringLiteral("7"));
        EXPECT_EQ(count(QStringLiteral("收支记录")), QStringLiteral("0"));
        EXPECT_FALSE(DM1->ADOConnection1.inTransaction());
    };

    // Not the administrator: refused before the question; the switch is his alone.
    ASSERT_TRUE(login(kClerk, QStringLiteral("8")));
    trigger(QStringLiteral("N36"));
    Tpeijianxiaoshouchaxun *s = peijianxiaoshouchaxun;
    EXPECT_FALSE(s->CheckBox5->isEnabled());
    click(s->BitBtn1);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("对不起，只有系统管理员有删除的权限！"));
    unchanged();

    // The administrator (as the carrier says): Cancel; an empty list; the last statement failing;
    // the line deleted elsewhere while the question was up.
    s->Edit11->setText(kAdministratorName);
    messages.clear();
    // The question is answered No, so only the question is shown.
    messages.answer(false);
    click(s->BitBtn1);
    EXPECT_EQ(messages.asked.size(), 1);
    unchanged();

    // A range of tomorrow empties the list, and cancelling then shows nothing at all.
    s->DateTimePicker1->setDate(d.today.addDays(1));
    s->DateTimePicker2->setDate(d.today.addDays(1));
    choose(s->RzMenuButton1, Period::Range);
    messages.clear();
    click(s->BitBtn1);
    EXPECT_TRUE(messages.asked.isEmpty());

    choose(s->RzMenuButton1, Period::Today);
    // The delete throws before it runs. Its text is shown, the list keeps its line and nothing is
    // written.
    DM1->ADOConnection1.beforeStatement = [](const QString &sql) {
        if (sql.startsWith(QStringLiteral("delete from 配件销售记录")))
            throw DbError(QStringLiteral("磁盘已满"));
    };
    click(s->BitBtn1);
    DM1->ADOConnection1.beforeStatement = nullptr;
    EXPECT_EQ(messages.lastText(), QStringLiteral("磁盘已满"));
    EXPECT_EQ(DM1->ADOQuery3->recordCount(), 1);
    unchanged();

    // A delete of the line runs while the question is up. The cancel then reports the line gone
    // and changes neither stock nor cash.
    messages.onAsk = [this](const Msg::Asked &asked) {
        if (asked.kind == Msg::Kind::Question)
            exec(QStringLiteral("delete from 配件销售记录 where 配件名称='数据线'"));
    };
    click(s->BitBtn1);
    messages.onAsk = nullptr;
    EXPECT_EQ(messages.lastText(), QStringLiteral("该记录已不存在！"));
    EXPECT_EQ(scalar(QStringLiteral("select 数量 from 配件管理")), QStringLiteral("7"));
    EXPECT_EQ(count(QStringLiteral("收支记录")), QStringLiteral("0"));
}

TEST_F(SalesHistory, PurchasePriceSwitchHidesCostsAndProfitAndIsWritten)
{
    Tpeijianxiaoshouchaxun *a = openAccessories();
    EXPECT_TRUE(a->CheckBox5->isEnabled());
    EXPECT_TRUE(a->CheckBox5->isChecked());
    // Unchecking hides the cost columns and the profit field and stores 显示2 as off. 显示3 stays on
    // until the SIM screen's own box is unchecked.
    a->CheckBox5->setChecked(false);
    EXPECT_FALSE(a->DBGridEh1->isColumnVisible(QStringLiteral("进价")));
    EXPECT_FALSE(a->DBGridEh1->isColumnVisible(QStringLiteral("总进价")));
    EXPECT_TRUE(a->DBGridEh1->isColumnVisible(QStringLiteral("售价")));
    EXPECT_TRUE(a->Edit1->isHidden());
    EXPECT_FALSE(ShopSettings::readSwitch(QStringLiteral("显示2")));
    EXPECT_TRUE(ShopSettings::readSwitch(QStringLiteral("显示3")));

    trigger(QStringLiteral("N42"));
    Thaokaxiaoshouchaxun *s = haokaxiaoshouchaxun;
    s->CheckBox5->setChecked(false);
    EXPECT_FALSE(s->DBGridEh1->isColumnVisible(QStringLiteral("进价")));
    EXPECT_TRUE(s->Edit1->isHidden());
    EXPECT_FALSE(ShopSettings::readSwitch(QStringLiteral("显示3")));

    // Read back at the next start.
    restartProgram();
    // After the restart the stored switch unchecks the box and hides the profit field again.
    EXPECT_FALSE(peijianxiaoshouchaxun->CheckBox5->isChecked());
    EXPECT_TRUE(peijianxiaoshouchaxun->Edit1->isHidden());
}

TEST_F(SalesHistory, ExportsProposeTheirNames)
{
    Thaokaxiaoshouchaxun *s = openSims();
    // BitBtn3 and a grid double-click on the SIM screen both propose 号卡销售明细, and the accessory
    // grid's double-click proposes 配件销售历史记录.
    click(s->BitBtn3);
    emit s->DBGridEh1->doubleClicked();
    // The comma operator triggers N36 first, then reads the screen pointer.
    Tpeijianxiaoshouchaxun *a = (trigger(QStringLiteral("N36")), peijianxiaoshouchaxun);
    emit a->DBGridEh1->doubleClicked();
    ASSERT_EQ(fileDialogs.asked.size(), 3);
    EXPECT_EQ(fileDialogs.asked[0].proposedName, QStringLiteral("号卡销售明细"));
    EXPECT_EQ(fileDialogs.asked[1].proposedName, QStringLiteral("号卡销售明细"));
    EXPECT_EQ(fileDialogs.asked[2].proposedName, QStringLiteral("配件销售历史记录"));
}
