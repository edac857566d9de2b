/*
 * Exercises the stock query window that the N17 action opens. It lists handsets, accessories and
 * SIM cards on separate tabs and offers filters, a per-model summary, printing, export, delete,
 * modify, transfer and direct stock-out. The StockQuery fixture seeds two warehouses, two
 * stock-out reasons and five handsets. It also adds three stock-in lines, two of them for the
 * first IMEI, plus two accessories and two SIM cards. The tests then act through the window's
 * buttons and popup actions. Each result is read back from DM1's datasets or straight from the
 * database.
 */
#include "support/shopfixture.h"
#include "app/mainfrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "data/shopsettings.h"
#include "handset/huancangkufrm.h"
#include "handset/huizongfrm.h"
#include "handset/kucunchaxunfrm.h"
#include "handset/kucunxiugaifrm.h"
#include "handset/zhijiechukufrm.h"
#include "platform/datagrid.h"
#include "rules/permissions.h"
#include "screenkit/screenroutines.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
using Lines = QList<QStringList>;
const QString kClerk = QStringLiteral("店员");
const QString kCaption = QStringLiteral("提示");
const QString kDeleteRefusal = QStringLiteral("对不起，只有系统管理员有删除权限！");

const QString kImei1 = QStringLiteral("860000000000001");
const QString kImei2 = QStringLiteral("860000000000012");
// The third and fourth IMEIs hold a percent sign and an underscore, so the filters can be shown to
// match these characters literally rather than as wildcards.
const QString kImei3 = QStringLiteral("86%0000000003");
const QString kImei4 = QStringLiteral("86_0000000004");
const QString kImei5 = QStringLiteral("860000000000005");
} // namespace

class StockQuery : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        // Two warehouses, which is why the transfer dialog later offers exactly two entries.
        exec(QStringLiteral("insert into 库房名称 values('主库'),('二库')"));
        // 赠送 is inserted first and is the reason the stock-out dialog proposes by default.
        exec(QStringLiteral("insert into 出库原因 values('赠送'),('报损')"));
        const char *stock =
            "insert into 库存资料(串码,机型,颜色,配件,供应商,进价,底价,入库日期,入库原因,当前库) values"
            "(?,'星辰X1','黑','全套','甲商家',1000,1100,'2024-01-02','新进','主库'),"
            "(?,'星辰X2','白','全套','乙商家',1500,1600,'2024-01-03','新进','二库'),"
            "(?,'华彩H9','黑','裸机','甲商家',800,900,'2024-01-04','新进','主库'),"
            "(?,'华彩H9','黑','裸机','',700,750,'2024-01-05','退回','主库'),"
            "(?,'O''Phone 1','金','全套','O''Neil',2000,2100,'2024-01-06','新进','主库')";
        // Purchase prices add to 1000 + 1500 + 800 + 700 + 2000 = 6000 and floor prices to 1100 +
        // 1600 + 900 + 750 + 2100 = 6450; the fourth handset has an empty supplier and the fifth
        // has quotes in both model and supplier.
        exec(QString::fromUtf8(stock), {kImei1, kImei2, kImei3, kImei4, kImei5});
        // The first handset was received twice.
        exec(QStringLiteral("insert into 入库明细(入库单号,串码,机型,进价,底价,当前库,入库日期,经手人) values"
                            "('0000000001',?,'星辰X1',900,1000,'主库','2023-05-01','甲'),"
                            "('0000000002',?,'星辰X1',1000,1100,'主库','2024-01-02','甲'),"
                            "('0000000002',?,'星辰X2',1500,1600,'二库','2024-01-03','甲')"),
             {kImei1, kImei1, kImei2});
        exec(QStringLiteral("insert into 配件管理(配件名称,单位,进价,售价,数量) values('耳机','副',20,35,2),('充电器','个',15,30,4)"));
        exec(QStringLiteral("insert into 号卡管理(号码,卡号,进价,售价,佣金,运营商) values"
                            "('13800000001','K1',10,50,5,'移动'),('13800000002','K2',20,60,6,'联通')"));
    }

    // Logs in either as administrator or as the clerk with the given rights, then opens the query
    // window through N17; by default the clerk may only query.
    void open(bool administrator = true, const QStringList &rights = {QStringLiteral("库存明细查询")})
    {
        if (administrator) {
            ASSERT_TRUE(loginAsAdministrator());
        } else {
            addOperator(kClerk, QStringLiteral("pw"), rights);
            ASSERT_TRUE(login(kClerk, QStringLiteral("pw")));
        }
        trigger(QStringLiteral("N17"));
        ASSERT_TRUE(kucunchaxun->isVisible());
    }
    static QStringList column(Dataset *q, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < q->recordCount(); ++r)
            out << q->value(r, field);
        return out;
    }
    QStringList listed() { return column(DM1->ADOQuery26, QStringLiteral("串码")); }
    // Moves the handset list's current row to the given IMEI; delete, modify, transfer and
    // stock-out all act on that current row.
    void select(const QString &imei)
    {
        const int at = listed().indexOf(imei);
        ASSERT_GE(at, 0) << imei.toStdString();
        DM1->ADOQuery26->moveTo(at);
    }
    // Runs a query and returns every row as strings, so whole tables can be compared in one
    // expectation.
    Lines table(const QString &sql, const QVariantList &params = {})
    {
        Lines out;
        for (const QStringList &row : rows(sql, params).rows)
            out << row;
        return out;
    }
};

TEST_F(StockQuery, ShowingListsTheThreeStocksAndFiltersMatchLiterally)
{
    open();
    Tkucunchaxun *s = kucunchaxun;
    EXPECT_EQ(s->PageControl1->currentIndex(), 0);
    EXPECT_EQ(listed().size(), 5);
    EXPECT_EQ(column(DM1->ADOQuery2, QStringLiteral("配件名称")),
              QStringList({QStringLiteral("充电器"), QStringLiteral("耳机")}));
    // The handset list is the first tab and holds all five handsets; accessories are sorted by
    // name.
    EXPECT_EQ(s->Edit3->text(), QStringLiteral("100"));
    EXPECT_EQ(column(DM1->ADOQuery6, QStringLiteral("号码")).size(), 2);
    EXPECT_EQ(s->ComboBox1->currentText(), QStringLiteral("主库"));
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("串码")), QStringLiteral("合计数量"));
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("机型")), QStringLiteral("5"));
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("供应商")), QStringLiteral("合计进/底价"));
    // Footers give the count under the model column, 5, and the summed purchase price, 6000.
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("进价")), QStringLiteral("6000"));
    EXPECT_EQ(s->DBGridEh1->columnTitle(s->DBGridEh1->columnOf(QStringLiteral("机型"))), QStringLiteral("型号"));
    // The SIM-card tab has no count footer.
    EXPECT_EQ(s->DBGridEh3->footerText(0, QStringLiteral("运营商")), QString());

    struct Filter {
        const char *name;
        QLineEdit *input;      // nullptr: the warehouse box or no input
        QString text;
        QPushButton *button;   // nullptr: typing in the IMEI box
        QStringList imeis;
    };
    // Each entry sets one box and presses its button, or just types in the IMEI box, which filters
    // without a button. Text left in the other boxes does not narrow the result: after the brand
    // O' the supplier filter still returns both 甲商家 rows. So each button runs its own statement.
    const Filter filters[] = {
        {"all", nullptr, {}, s->BitBtn1, {kImei1, kImei2, kImei3, kImei4, kImei5}},
        {"brand", s->Edit1, QStringLiteral("星辰"), s->BitBtn2, {kImei1, kImei2}},
        {"empty brand", s->Edit1, QString(), s->BitBtn2, {kImei1, kImei2, kImei3, kImei4, kImei5}},
        {"a model alone", s->Edit1, QStringLiteral("X1"), s->BitBtn2, {}},
        {"a quote in the brand", s->Edit1, QStringLiteral("O'"), s->BitBtn2, {kImei5}},
        {"supplier", s->Edit2, QStringLiteral("甲商家"), s->BitBtn3, {kImei1, kImei3}},
        {"empty supplier", s->Edit2, QString(), s->BitBtn3, {kImei4}},
        {"supplier with a quote", s->Edit2, QStringLiteral("O'Neil"), s->BitBtn3, {kImei5}},
        {"warehouse", nullptr, QStringLiteral("二库"), s->BitBtn7, {kImei2}},
        {"IMEI part", s->Edit5, QStringLiteral("00000000"), nullptr, {kImei1, kImei2, kImei3, kImei4, kImei5}},
        {"IMEI narrowed", s->Edit5, QStringLiteral("0000001"), nullptr, {kImei1, kImei2}},
        {"percent", s->Edit5, QStringLiteral("%"), nullptr, {kImei3}},
        {"underscore", s->Edit5, QStringLiteral("6_"), nullptr, {kImei4}},
        {"IMEI emptied", s->Edit5, QString(), nullptr, {kImei1, kImei2, kImei3, kImei4, kImei5}},
    };
    for (const Filter &f : filters) {
        SCOPED_TRACE(f.name);
        if (f.input)
            f.input->setText(f.text);
        else if (f.button == s->BitBtn7)
            s->ComboBox1->setEditText(f.text);
        if (f.button)
            click(f.button);
        EXPECT_EQ(listed(), f.imeis);
        // The count footer follows each filter, down to 0 for an empty list.
        EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("机型")), QString::number(f.imeis.size()));
    }

    // The summary after a filter still covers the whole stock.
    s->Edit5->setText(QStringLiteral("0000001"));
    click(s->BitBtn18);
    EXPECT_TRUE(huizong->isVisible());
    EXPECT_EQ(huizong->windowTitle(), QStringLiteral("库存按型号汇总查询结果"));
    // Four models (星辰X1, 星辰X2, 华彩H9, O'Phone 1) although the list is filtered to two handsets;
    // 华彩H9 sums to 2 handsets and 800 + 700 = 1500.
    EXPECT_EQ(column(DM1->ADOQuery37, QStringLiteral("总数量")).size(), 4);
    EXPECT_EQ(table(QStringLiteral("select count(*) from 库存资料")).value(0).value(0), QStringLiteral("5"));
    Dataset *sum = DM1->ADOQuery37;
    const int h9 = column(sum, QStringLiteral("机型")).indexOf(QStringLiteral("华彩H9"));
    ASSERT_GE(h9, 0);
    EXPECT_EQ(sum->value(h9, QStringLiteral("总数量")), QStringLiteral("2"));
    EXPECT_EQ(sum->value(h9, QStringLiteral("总进价")), QStringLiteral("1500"));
    huizong->hide();

    // Refresh keeps the statement; showing again resets every list.
    exec(QStringLiteral("delete from 库存资料 where 串码=?"), {kImei2});
    // Refresh reruns the last IMEI filter, 0000001, so with the second handset deleted only the
    // first remains.
    click(s->BitBtn8);
    EXPECT_EQ(listed(), QStringList({kImei1}));
    s->hide();
    // Showing the window again drops the filter and clears the IMEI box, giving the four handsets
    // left.
    Modal::exec(s);
    EXPECT_EQ(listed().size(), 4);
    EXPECT_TRUE(s->Edit5->text().isEmpty());
}

TEST_F(StockQuery, ThePurchasePriceSwitchHidesTheColumnsAndPicksThePrint)
{
    open();
    Tkucunchaxun *s = kucunchaxun;
    EXPECT_TRUE(s->CheckBox5->isEnabled());
    EXPECT_TRUE(s->CheckBox5->isChecked());
    click(s->BitBtn4);
    ASSERT_EQ(previews.shown.size(), 1);
    QString printed = previews.lastText();
    // Printed totals match the footers: 6000 purchase and 6450 floor.
    EXPECT_TRUE(printed.contains(QStringLiteral("合计进价:6000"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("合计底价:6450")));

    s->CheckBox5->click();
    // Unchecking stores 显示101 as "0" and hides the purchase column on all three tabs.
    EXPECT_EQ(ShopSettings::read(QStringLiteral("显示101"), QString()), QStringLiteral("0"));
    for (DataGrid *grid : {s->DBGridEh1, s->DBGridEh2, s->DBGridEh3})
        EXPECT_FALSE(grid->isColumnVisible(QStringLiteral("进价")));
    // The footer text beside it stays.
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("供应商")), QStringLiteral("合计进/底价"));
    click(s->BitBtn4);
    ASSERT_EQ(previews.shown.size(), 2);
    printed = previews.lastText();
    EXPECT_FALSE(printed.contains(QStringLiteral("进价"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("合计底价:6450")));
    // With the switch off, each printed line skips the purchase price: row number, date, IMEI,
    // model, accessories, colour, floor price, supplier, reason, warehouse.
    EXPECT_TRUE(printed.contains(QStringLiteral("1  2024-01-02  860000000000001  星辰X1  全套  黑  1100  甲商家  新进  主库")))
        << printed.toStdString();

    // The export leaves the hidden column out.
    const QString path = file(QStringLiteral("stock.csv"));
    fileDialogs.answer(path, 2);
    click(s->BitBtn5);
    EXPECT_EQ(fileDialogs.asked.last().proposedName, QStringLiteral("手机库存信息"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("进价")));
}

TEST_F(StockQuery, AClerkCannotSwitchDeleteOrModifyButMayExportTheGoodsTabs)
{
    // The clerk holds only the query right, so the switch is disabled and every changing action
    // must be refused.
    open(false);
    Tkucunchaxun *s = kucunchaxun;
    EXPECT_FALSE(s->CheckBox5->isEnabled());
    struct Refusal {
        const char *name;
        std::function<void()> act;
        Msg::Kind kind;
        QString caption, text;
    };
    // Delete buttons, the double click on the handset grid and the modify popup all give the
    // administrator-only refusal as an error. The stock-out popup gives a plain 无此权限！ with no
    // caption.
    const Refusal refusals[] = {
        {"handset delete", [&] { click(s->BitBtn17); }, Msg::Kind::Error, kCaption, kDeleteRefusal},
        {"accessory delete", [&] { click(s->BitBtn9); }, Msg::Kind::Error, kCaption, kDeleteRefusal},
        {"SIM-card delete", [&] { click(s->BitBtn11); }, Msg::Kind::Error, kCaption, kDeleteRefusal},
        {"double click", [&] { emit s->DBGridEh1->doubleClicked(); }, Msg::Kind::Error, kCaption, kDeleteRefusal},
        {"popup 库存修改", [&] { s->N2->trigger(); }, Msg::Kind::Error, kCaption, kDeleteRefusal},
        {"popup 直接出库", [&] { s->N1->trigger(); }, Msg::Kind::Plain, QString(), QStringLiteral("无此权限！")},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        messages.clear();
        r.act();
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].kind, r.kind);
        EXPECT_EQ(messages.asked[0].caption, r.caption);
        EXPECT_EQ(messages.asked[0].text, r.text);
        // No dialog opens after a refusal.
        EXPECT_FALSE(kucunxiugai->isVisible());
        EXPECT_FALSE(zhijiechuku->isVisible());
    }
    // No refusal removed anything; all five handsets are still stored.
    EXPECT_EQ(table(QStringLiteral("select count(*) from 库存资料")).value(0).value(0), QStringLiteral("5"));

    // A double click on the goods tabs exports.
    const struct {
        DataGrid *grid;
        QString name;
    } exports[] = {{s->DBGridEh2, QStringLiteral("配件库存信息")}, {s->DBGridEh3, QStringLiteral("号卡库存信息")}};
    for (const auto &e : exports) {
        fileDialogs.answer(file(e.name + QStringLiteral(".xls")));
        messages.clear();
        emit e.grid->doubleClicked();
        EXPECT_EQ(fileDialogs.asked.last().proposedName, e.name);
        EXPECT_EQ(messages.lastText(), QStringLiteral("导出数据成功！"));
    }
}

TEST_F(StockQuery, DeletingAHandsetTakesTheRowShownAndKeepsItsStockInLines)
{
    open();
    Tkucunchaxun *s = kucunchaxun;
    select(kImei1);
    // The confirmation is answered no, so nothing is deleted and all five stay listed.
    messages.answer(false);
    messages.clear();
    click(s->BitBtn17);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("确实删除手机库存记录？该操作不可恢复！"));
    EXPECT_EQ(listed().size(), 5);

    select(kImei1);
    messages.clear();
    click(s->BitBtn17);
    EXPECT_EQ(messages.lastText(), QStringLiteral("手机库存信息删除成功！"));
    EXPECT_EQ(table(QStringLiteral("select count(*) from 库存资料 where 串码=?"), {kImei1}).value(0).value(0),
              QStringLiteral("0"));
    // Deleting removes only the 库存资料 row; both stock-in lines for the IMEI remain.
    EXPECT_EQ(table(QStringLiteral("select count(*) from 入库明细 where 串码=?"), {kImei1}).value(0).value(0),
              QStringLiteral("2"));
    EXPECT_FALSE(listed().contains(kImei1));

    // A row already gone: the error is shown.
    select(kImei2);
    exec(QStringLiteral("delete from 库存资料 where 串码=?"), {kImei2});
    messages.clear();
    click(s->BitBtn17);
    // The first message is the confirmation, the second the error raised because the row vanished
    // after it was listed.
    ASSERT_EQ(messages.asked.size(), 2);
    EXPECT_EQ(messages.asked[1].kind, Msg::Kind::Error);
    EXPECT_NE(messages.asked[1].text, QStringLiteral("手机库存信息删除成功！"));
    // So too on the accessory tab.
    s->PageControl1->setCurrentIndex(1);
    DM1->ADOQuery2->moveTo(column(DM1->ADOQuery2, QStringLiteral("配件名称")).indexOf(QStringLiteral("耳机")));
    exec(QStringLiteral("delete from 配件管理 where 配件名称='耳机'"));
    messages.clear();
    click(s->BitBtn9);
    ASSERT_EQ(messages.asked.size(), 2);
    EXPECT_EQ(messages.asked[1].kind, Msg::Kind::Error);
    EXPECT_NE(messages.asked[1].text, QStringLiteral("配件库存信息删除成功！"));

    // An empty list: delete, transfer, stock-out and modify do nothing.
    s->Edit5->setText(QStringLiteral("无此串码"));
    messages.clear();
    click(s->BitBtn17);
    s->N3->trigger();
    s->N1->trigger();
    s->N2->trigger();
    emit s->DBGridEh1->doubleClicked();
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_FALSE(huancangku->isVisible());
    EXPECT_FALSE(zhijiechuku->isVisible());
    EXPECT_FALSE(kucunxiugai->isVisible());
}

TEST_F(StockQuery, ModifyRewritesTheStockRowAndEveryStockInLineOfTheImei)
{
    open();
    Tkucunchaxun *s = kucunchaxun;
    s->Edit1->setText(QStringLiteral("星辰"));
    click(s->BitBtn2);
    select(kImei1);
    s->N2->trigger();
    Tkucunxiugai *d = kucunxiugai;
    ASSERT_TRUE(d->isVisible());
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_EQ(d->Edit1->text(), kImei1);
    EXPECT_EQ(d->ComboBox1->currentText(), QStringLiteral("星辰X1"));
    EXPECT_EQ(d->Edit2->text(), QStringLiteral("1000"));
    EXPECT_EQ(d->DateTimePicker1->date(), QDate(2024, 1, 2));
    EXPECT_EQ(d->ComboBox6->currentText(), QStringLiteral("主库"));
    // Focus starts on the model box, and Enter on the warehouse box moves it to the save button.
    EXPECT_EQ(QApplication::focusWidget(), d->ComboBox1);
    pressEnter(d->ComboBox6);
    EXPECT_EQ(QApplication::focusWidget(), d->BitBtn1);

    // Letters in a price are refused; nothing is written.
    d->Edit2->setText(QStringLiteral("12a"));
    messages.clear();
    click(d->BitBtn1);
    // A price with letters is refused and focus returns to that price box.
    EXPECT_EQ(messages.lastText(), kNotANumberText);
    EXPECT_EQ(QApplication::focusWidget(), d->Edit2);

    // A failing second update stores nothing.
    d->Edit2->clear();
    d->Edit3->setText(QStringLiteral("  "));
    d->ComboBox1->setEditText(QStringLiteral(" 星辰X1Pro "));
    d->ComboBox6->setEditText(QStringLiteral("二库"));
    // Throws on the update of 入库明细, which comes after the 库存资料 update. The unchanged stock row
    // below shows both updates share one transaction.
    DM1->ADOConnection1.beforeStatement = [](const QString &sql) {
        if (sql.startsWith(QStringLiteral("update 入库明细")))
            throw DbError(QStringLiteral("磁盘已满"));
    };
    messages.clear();
    click(d->BitBtn1);
    DM1->ADOConnection1.beforeStatement = nullptr;
    EXPECT_EQ(messages.lastText(), QStringLiteral("磁盘已满"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(table(QStringLiteral("select 机型,进价 from 库存资料 where 串码=?"), {kImei1}),
              Lines({{QStringLiteral("星辰X1"), QStringLiteral("1000")}}));

    // Empty prices are 0; both stock-in lines follow; the headers are untouched.
    messages.clear();
    // Saving again without the hook: the empty and blank prices become 0, the model is trimmed to
    // 星辰X1Pro, and the warehouse becomes 二库.
    click(d->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("手机库存信息修改成功！与之对应的入库明细也相应改动完毕！"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->Edit2->text(), QStringLiteral("0"));
    const QStringList changed = {QStringLiteral("星辰X1Pro"), QStringLiteral("0"), QStringLiteral("0"),
                                 QStringLiteral("二库"), QStringLiteral("2024-01-02")};
    EXPECT_EQ(table(QStringLiteral("select 机型,进价,底价,当前库,入库日期 from 库存资料 where 串码=?"), {kImei1}),
              Lines({changed}));
    // Both stock-in lines take the new values, including the entry day, although the first one
    // held 2023-05-01 and a price of 900.
    EXPECT_EQ(table(QStringLiteral("select 机型,进价,底价,当前库,入库日期 from 入库明细 where 串码=?"), {kImei1}),
              Lines({changed, changed}));
    // Receipt numbers of the stock-in lines are left as they were.
    EXPECT_EQ(table(QStringLiteral("select 入库单号 from 入库明细 where 串码=? order by 编号"), {kImei1}),
              Lines({{QStringLiteral("0000000001")}, {QStringLiteral("0000000002")}}));
    // The list is reopened with its brand filter.
    EXPECT_EQ(listed(), QStringList({kImei1, kImei2}));
    EXPECT_EQ(DM1->ADOQuery26->value(0, QStringLiteral("机型")), QStringLiteral("星辰X1Pro"));

    // A stored day that is not a day: reported, today shown, the rest loaded.
    exec(QStringLiteral("update 库存资料 set 入库日期='去年' where 串码=?"), {kImei2});
    click(s->BitBtn8);
    select(kImei2);
    messages.clear();
    // Double click opens the same modify dialog. The stored day 去年 is not a date, so it is named
    // in an error, the picker falls back to today and the other fields still load.
    emit s->DBGridEh1->doubleClicked();
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("去年")));
    EXPECT_EQ(d->DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(d->ComboBox1->currentText(), QStringLiteral("星辰X2"));

    // The handset gone meanwhile: rolled back with its IMEI named.
    exec(QStringLiteral("delete from 库存资料 where 串码=?"), {kImei2});
    messages.clear();
    click(d->BitBtn1);
    // The handset was deleted while the dialog was open, so saving rolls back, names the IMEI and
    // leaves the stock-in line with its old model.
    EXPECT_EQ(messages.lastText(), QStringLiteral("库存中已没有此串码：") + kImei2 + QStringLiteral("！"));
    EXPECT_EQ(table(QStringLiteral("select 机型 from 入库明细 where 串码=?"), {kImei2}),
              Lines({{QStringLiteral("星辰X2")}}));
}

TEST_F(StockQuery, TransferChangesOnlyTheWarehouseOfTheStockRow)
{
    open();
    Tkucunchaxun *s = kucunchaxun;
    select(kImei1);
    s->N3->trigger();
    Thuancangku *d = huancangku;
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->Label5->text(), kImei1);
    EXPECT_EQ(d->Label6->text(), QStringLiteral("星辰X1"));
    EXPECT_EQ(d->Label7->text(), QStringLiteral("主库"));
    EXPECT_EQ(d->ComboBox1->count(), 2);
    // A name with a quote and outside the warehouse list is stored verbatim, with no message.
    d->ComboBox1->setEditText(QStringLiteral("三'库"));
    messages.clear();
    click(d->BitBtn2);
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(table(QStringLiteral("select 当前库 from 库存资料 where 串码=?"), {kImei1}),
              Lines({{QStringLiteral("三'库")}}));
    // Transfer rewrites only the stock row; the stock-in lines keep 主库.
    EXPECT_EQ(table(QStringLiteral("select distinct 当前库 from 入库明细 where 串码=?"), {kImei1}),
              Lines({{QStringLiteral("主库")}}));
    EXPECT_EQ(DM1->ADOQuery26->value(listed().indexOf(kImei1), QStringLiteral("当前库")), QStringLiteral("三'库"));

    // An empty target is taken; a handset gone meanwhile is named.
    select(kImei2);
    s->N3->trigger();
    d->ComboBox1->setEditText(QString());
    click(d->BitBtn2);
    // An empty target is stored as an empty warehouse.
    EXPECT_EQ(table(QStringLiteral("select 当前库 from 库存资料 where 串码=?"), {kImei2}), Lines({{QString()}}));
    select(kImei3);
    s->N3->trigger();
    exec(QStringLiteral("delete from 库存资料 where 串码=?"), {kImei3});
    messages.clear();
    click(d->BitBtn2);
    EXPECT_EQ(messages.lastText(), QStringLiteral("库存中已没有此串码：") + kImei3 + QStringLiteral("！"));
    // When the handset has gone, the dialog stays open after naming the IMEI.
    EXPECT_TRUE(d->isVisible());
}

TEST_F(StockQuery, DirectStockOutIsOneSaleInOneTransaction)
{
    // This operator holds the stock-out right as well as the query right, unlike the clerk refused
    // earlier.
    addOperator(QStringLiteral("库管"), QStringLiteral("pw"), {QStringLiteral("库存明细查询"), QStringLiteral("出库")});
    ASSERT_TRUE(login(QStringLiteral("库管"), QStringLiteral("pw")));
    trigger(QStringLiteral("N17"));
    Tkucunchaxun *s = kucunchaxun;
    ASSERT_TRUE(s->isVisible());
    Tzhijiechuku *d = zhijiechuku;

    select(kImei1);
    s->N1->trigger();
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->Edit1->text(), kImei1);
    // The dialog proposes the floor price 1100 and the purchase price 1000, the first reason and
    // today.
    EXPECT_EQ(d->Edit6->text(), QStringLiteral("1100"));
    EXPECT_EQ(d->Edit8->text(), QStringLiteral("1000"));
    EXPECT_EQ(d->ComboBox1->currentText(), QStringLiteral("赠送"));
    EXPECT_EQ(d->DateTimePicker1->date(), QDate::currentDate());
    // The price takes neither letters nor a minus; a pasted one is refused.
    type(d->Edit7, QStringLiteral("-1a2"));
    // Typing drops the minus and the letter, leaving 12; text set directly bypasses this, which is
    // why it is checked again on save.
    EXPECT_EQ(d->Edit7->text(), QStringLiteral("12"));
    struct Refusal {
        QString price;
        Msg::Kind kind;
        QString message;
    };
    const Refusal refusals[] = {{QString(), Msg::Kind::Plain, QStringLiteral("售价不能为空!")},
                                {QStringLiteral("-5"), Msg::Kind::Error, kNotANumberText},
                                {QStringLiteral("1.2.3"), Msg::Kind::Error, kNotANumberText}};
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.message.toStdString());
        d->Edit7->setText(r.price);
        messages.clear();
        click(d->BitBtn1);
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].kind, r.kind);
        EXPECT_EQ(messages.asked[0].text, r.message);
        EXPECT_EQ(table(QStringLiteral("select count(*) from 出库单")).value(0).value(0), QStringLiteral("0"));
    }

    // A failure at the cash row leaves everything as before.
    d->Edit7->setText(QStringLiteral("1300"));
    d->DateTimePicker1->setDate(QDate::currentDate().addDays(-1));
    // Throws at the cash record, the last of the three writes; all three tables stay empty and the
    // handset stays in stock.
    DM1->ADOConnection1.beforeStatement = [](const QString &sql) {
        if (sql.contains(QStringLiteral("收支记录")))
            throw DbError(QStringLiteral("磁盘已满"));
    };
    messages.clear();
    click(d->BitBtn1);
    DM1->ADOConnection1.beforeStatement = nullptr;
    EXPECT_EQ(messages.lastText(), QStringLiteral("磁盘已满"));
    for (const char *t : {"出库单", "出库明细", "收支记录"})
        EXPECT_EQ(table(QStringLiteral("select count(*) from ") + QString::fromUtf8(t)).value(0).value(0),
                  QStringLiteral("0"))
            << t;
    EXPECT_EQ(table(QStringLiteral("select count(*) from 库存资料 where 串码=?"), {kImei1}).value(0).value(0),
              QStringLiteral("1"));

    // Saved: the first number, the sale dated as picked, the cash row today;
    // committed before the success is said.
    messages.clear();
    QString storedAtSuccess;
    // Counts cash rows at the moment the success message appears; seeing 1 shows the commit
    // happens before it.
    messages.onAsk = [&](const Msg::Asked &) {
        storedAtSuccess = table(QStringLiteral("select count(*) from 收支记录")).value(0).value(0);
    };
    click(d->BitBtn1);
    messages.onAsk = nullptr;
    EXPECT_EQ(storedAtSuccess, QStringLiteral("1"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("保存成功!"));
    EXPECT_EQ(messages.asked.last().kind, Msg::Kind::Plain);
    EXPECT_FALSE(d->isVisible());
    const QString yesterday = dayText(QDate::currentDate().addDays(-1));
    // The first number is ten digits, 0000000001. Totals are the handset's purchase 1000, the
    // entered 1300 and its floor 1100, dated the picked yesterday.
    EXPECT_EQ(table(QStringLiteral("select 编号,合计进价,合计售价,合计底价,日期,经手人 from 出库单")),
              Lines({{QStringLiteral("0000000001"), QStringLiteral("1000"), QStringLiteral("1300"), QStringLiteral("1100"),
                      yesterday, QStringLiteral("库管")}}));
    EXPECT_EQ(
        table(QStringLiteral("select 出库单号,出库日期,串码,机型,进价,售价,底价,配件,颜色,供应商,出库原因,经手人,"
                             "typeof(售价) from 出库明细")),
        Lines({{QStringLiteral("0000000001"), yesterday, kImei1, QStringLiteral("星辰X1"), QStringLiteral("1000"),
                QStringLiteral("1300"), QStringLiteral("1100"), QStringLiteral("全套"), QStringLiteral("黑"),
                QStringLiteral("甲商家"), QStringLiteral("赠送"), QStringLiteral("库管"), QStringLiteral("real")}}));
    // The cash row is dated today, not the picked day, and holds the sale price.
    EXPECT_EQ(table(QStringLiteral("select 金额,日期,类别,经手人 from 收支记录")),
              Lines({{QStringLiteral("1300"), today(), QStringLiteral("手机销售"), QStringLiteral("库管")}}));
    EXPECT_EQ(table(QStringLiteral("select count(*) from 库存资料 where 串码=?"), {kImei1}).value(0).value(0),
              QStringLiteral("0"));
    EXPECT_FALSE(listed().contains(kImei1));

    // The same handset again, from a dialog still holding it: refused, nothing written.
    Modal::exec(d);
    d->Edit7->setText(QStringLiteral("1"));
    messages.clear();
    click(d->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("库存中已没有此串码：") + kImei1 + QStringLiteral("！"));
    EXPECT_EQ(table(QStringLiteral("select count(*) from 出库单")).value(0).value(0), QStringLiteral("1"));
    d->hide();

    // The number follows the largest one, whoever wrote it.
    exec(QStringLiteral("insert into 出库单(编号) values('0000000041')"));
    select(kImei2);
    s->N1->trigger();
    d->Edit7->setText(QStringLiteral("1600"));
    click(d->BitBtn1);
    EXPECT_EQ(table(QStringLiteral("select 出库单号 from 出库明细 where 串码=?"), {kImei2}),
              Lines({{QStringLiteral("0000000042")}}));
}
