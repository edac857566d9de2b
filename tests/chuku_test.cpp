/*
 * Tests the handset sale slip Tchuku, docked in a tab of the main window through menu item N15.
 * The tests cover the IMEI and model searches, the member card lookup and search, the live totals
 * and points, and saving into 出库单, 出库明细, 收支记录 and 流水记录 with stock removal and member points. They
 * also check refusals and failures that must store nothing, printing and reprinting through
 * chubuda, and the purchase-price switch. Before each test the SaleSlip fixture seeds two sale
 * reasons, a points ratio of 100, four handsets and two members. Helpers such as scan, sell,
 * lookUpCard and save drive the screen's inputs.
 */
#include "support/slipfixture.h"
#include "app/forms.h"
#include "app/mainfrm.h"
#include "rules/permissions.h"
#include "data/dm1frm.h"
#include "data/shopsettings.h"
#include "handset/chubudafrm.h"
#include "handset/chukufrm.h"
#include "platform/datagrid.h"
#include "platform/lineitemsheet.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

// This member starts with 5 points; VIP002 starts with 0.
const QString kCard = QStringLiteral("VIP001");

// Handsets in stock: IMEI, model, purchase price, floor price.
struct Handset {
    QString imei, model, cost, floor;
};
// The first three IMEIs share the prefix 35693803564380, so searching it finds three, and only the
// fourth contains 1111111. Selling the first three gives a cost total of 800 + 800 + 700.5 =
// 2300.5 and a floor total of 900 + 900 + 850 = 2650.
const QList<Handset> kStock = {
    {QStringLiteral("356938035643801"), QStringLiteral("星辰X1"), QStringLiteral("800"), QStringLiteral("900")},
    {QStringLiteral("356938035643802"), QStringLiteral("星辰X1"), QStringLiteral("800"), QStringLiteral("900")},
    {QStringLiteral("356938035643803"), QStringLiteral("华彩H9"), QStringLiteral("700.5"), QStringLiteral("850")},
    {QStringLiteral("861111111111111"), QStringLiteral("远航Y7"), QStringLiteral("500"), QStringLiteral("600")},
};

} // namespace

class SaleSlip : public SlipFixture {
protected:
    Tchuku *s = nullptr;

    void SetUp() override
    {
        SlipFixture::SetUp();
        exec(QStringLiteral("insert into 出库原因 values('零售'),('批发')"));
        // With a ratio of 100, points equal the sale total divided by 100; a sale of 1000 shows 10
        // in Edit13.
        exec(QStringLiteral("update 积分比例 set 积分比例=100"));
        for (const Handset &h : kStock)
            stock(h);
        exec(QStringLiteral("insert into 会员卡信息(会员卡号,会员姓名,手机,积分) values(?,?,?,?),(?,?,?,?)"),
             {kCard, QStringLiteral("王五"), QStringLiteral("13900000001"), 5, QStringLiteral("VIP002"),
              QStringLiteral("赵六"), QStringLiteral("13900000002"), 0});
        // A fatal failure while opening aborts SetUp; on success, s is the global chuku that the
        // docked screen uses.
        ASSERT_NO_FATAL_FAILURE(openSlip(QStringLiteral("N15")));
        s = chuku;
        ASSERT_NE(s, nullptr);
    }

    void stock(const Handset &h)
    {
        // Every handset stocked here goes to 主库 with 全套, 黑 and 甲商家, and these values reappear in
        // slip lines, stored rows and the printed slip.
        exec(QStringLiteral("insert into 库存资料(当前库,串码,机型,进价,底价,配件,颜色,供应商,入库日期,入库原因) "
                            "values('主库',?,?,?,?,'全套','黑','甲商家','2024-01-02','新进')"),
             {h.imei, h.model, h.cost.toDouble(), h.floor.toDouble()});
    }

    LineItemSheet *slip() { return s->AdvStringGrid1; }

    void setPrice(const QString &price) { setText(s->Edit7, price); }
    // Scans an IMEI (or types part of one) and presses Enter.
    void scan(const QString &imei)
    {
        // The search runs on Enter in Edit6, and the text may be only part of an IMEI.
        setText(s->Edit6, imei);
        pressEnter(s->Edit6);
    }
    void sell(const QStringList &imeis, const QString &price)
    {
        // The price goes in first because a scan without a price is refused. Each line takes the
        // reason and price present at its scan, so successive sell calls can add lines at
        // different prices.
        setPrice(price);
        for (const QString &imei : imeis)
            scan(imei);
    }
    void lookUpCard(const QString &card)
    {
        setText(s->Edit11, card);
        pressEnter(s->Edit11);
    }
    void save(bool print = false)
    {
        // Queues the reply to the question that follows a successful save: true prints, false does
        // not.
        messages.answer(print);
        click(s->BitBtn1);
    }
    // Starts reading at the first data row, so the two title rows are never taken for IMEIs.
    QStringList slipImeis() { return imeisOn(slip(), Tchuku::kFirstDataRow); }
    QString points(const QString &card = kCard)
    {
        return scalar(QStringLiteral("select 积分 from 会员卡信息 where 会员卡号=?"), {card});
    }
    // Used after each refusal or failure: no slip, line, cash or journal row is stored, stock
    // still holds all four handsets, and the member keeps 5 points.
    void expectNothingStored()
    {
        EXPECT_EQ(count(QStringLiteral("出库单")), QStringLiteral("0"));
        EXPECT_EQ(count(QStringLiteral("出库明细")), QStringLiteral("0"));
        EXPECT_EQ(count(QStringLiteral("收支记录")), QStringLiteral("0"));
        EXPECT_EQ(count(QStringLiteral("流水记录")), QStringLiteral("0"));
        EXPECT_EQ(count(QStringLiteral("库存资料")), QString::number(kStock.size()));
        EXPECT_EQ(points(), QStringLiteral("5"));
    }
    void pickFromList(QComboBox *box, const QString &text)
    {
        // The popup is closed again before picking, so the refilled list is used without leaving a
        // popup open.
        QTest::keyClick(box, Qt::Key_F4); // refills the list as a drop-down does
        box->hidePopup();
        pick(box, text);
    }
};

TEST_F(SaleSlip, DockedSlipShowsFreshInputsAndKeepsItsLinesAcrossClosing)
{
    QTabWidget *tabs = mainForm->RzPageControl1;
    EXPECT_EQ(s->parentWidget(), mainForm->Panel[2]);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("出库单(销售单)"));
    EXPECT_EQ(tabs->currentIndex(), 2);
    // With 出库单 empty, the first number shown is 0000000001, ten digits wide.
    EXPECT_EQ(s->Label8->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(s->DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(s->Edit2->text(), kAdministratorName);
    EXPECT_EQ(s->Edit5->text(), kAdministratorName);
    EXPECT_TRUE(s->CheckBox1->isEnabled());
    EXPECT_EQ(s->ComboBox3->count(), 2);
    EXPECT_EQ(s->ComboBox3->currentText(), QStringLiteral("零售"));
    EXPECT_EQ(QApplication::focusWidget(), s->ComboBox3);
    EXPECT_EQ(s->Edit9->text(), kShopName + QStringLiteral("销售单"));
    EXPECT_EQ(s->Edit10->text(), kClosing);
    // Two title rows and then 1000 numbered lines make 1002 rows; cell takes column then row, so
    // row 1001 holds serial 1000.
    EXPECT_EQ(slip()->rowCount(), 1002);
    EXPECT_EQ(slip()->cell(0, 0), QStringLiteral("手机出库单"));
    const QStringList titles = {QStringLiteral("序号"), QStringLiteral("串码"),   QStringLiteral("型号"),
                                QStringLiteral("配件"), QStringLiteral("进价"),   QStringLiteral("售价"),
                                QStringLiteral("颜色"), QStringLiteral("供应商"), QStringLiteral("出库原因"),
                                QStringLiteral("底价"), QStringLiteral("备注"),   QStringLiteral("当前库")};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(slip()->cell(c, 1), titles[c]) << c;
    EXPECT_EQ(slip()->cell(0, 1001), QStringLiteral("1000"));
    EXPECT_FALSE(s->Panel1->isVisible());
    EXPECT_FALSE(s->Panel2->isVisible());

    // Enter walks reason -> price -> IMEI, and customer -> phone -> "保存" (not pressed).
    pressEnter(s->ComboBox3);
    EXPECT_EQ(QApplication::focusWidget(), s->Edit7);
    // The price input keeps only digits, minus and dot: "1a2-x.5" becomes "12-.5".
    type(s->Edit7, QStringLiteral("1a2-x.5"));
    EXPECT_EQ(s->Edit7->text(), QStringLiteral("12-.5"));
    pressEnter(s->Edit7);
    EXPECT_EQ(QApplication::focusWidget(), s->Edit6);
    // The empty asked list proves that Enter on the phone only moves focus to 保存 and does not
    // save.
    pressEnter(s->ComboBox1);
    EXPECT_EQ(QApplication::focusWidget(), s->ComboBox2);
    pressEnter(s->ComboBox2);
    EXPECT_EQ(QApplication::focusWidget(), s->BitBtn1);
    EXPECT_TRUE(messages.asked.isEmpty());

    sell({kStock[0].imei, kStock[2].imei}, QStringLiteral("1000"));
    lookUpCard(kCard);
    slip()->setCurrentCell(1, 2);
    mainForm->resize(1100, 760);
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(mainForm, QStringLiteral("Tchuku")));

    // "退出" releases the tab; docking again shows fresh inputs and number, the lines stay.
    click(s->BitBtn4);
    EXPECT_FALSE(mainForm->docked[2]);
    EXPECT_TRUE(tabs->tabText(2).isEmpty());
    // The next number follows the highest stored one, worked out again on each show: after
    // 0000000041 it is 0000000042.
    exec(QStringLiteral("insert into 出库单(编号) values('0000000041')"));
    trigger(QStringLiteral("N15"));
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->Label8->text(), QStringLiteral("0000000042"));
    EXPECT_TRUE(s->Edit7->text().isEmpty());
    EXPECT_TRUE(s->Edit11->text().isEmpty());
    EXPECT_TRUE(s->Edit13->text().isEmpty());
    EXPECT_TRUE(s->ComboBox1->currentText().isEmpty());
    // The lines and the 2000 total survive closing; only the inputs and the points preview are
    // emptied.
    EXPECT_EQ(slipImeis(), (QStringList{kStock[0].imei, kStock[2].imei}));
    EXPECT_EQ(s->Edit4->text(), QStringLiteral("2000"));
}

TEST_F(SaleSlip, ImeiSearchAddsOneHitListsManyAndRefusesWhatItCannotUse)
{
    // Reason and price come first.
    s->ComboBox3->setEditText(QString());
    setPrice(QStringLiteral("1000"));
    scan(QStringLiteral("3569"));
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
    EXPECT_EQ(messages.asked[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("对不起！请填写出库原因！"));
    EXPECT_EQ(QApplication::focusWidget(), s->ComboBox3);
    s->ComboBox3->setCurrentIndex(1);
    setPrice(QString());
    messages.clear();
    scan(QStringLiteral("3569"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("对不起！请填写销售价格！"));
    EXPECT_EQ(QApplication::focusWidget(), s->Edit7);
    EXPECT_TRUE(slipImeis().isEmpty());

    // No hit: a message, and both search inputs are emptied.
    setPrice(QStringLiteral("1000"));
    // Edit8 is filled before the failed scan to show that the model search input is emptied as
    // well.
    setText(s->Edit8, QStringLiteral("星辰"));
    messages.clear();
    scan(QStringLiteral("999999"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("对不起！库存中无类似串码！"));
    EXPECT_TRUE(s->Edit6->text().isEmpty());
    EXPECT_TRUE(s->Edit8->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), s->Edit6);

    // One hit: added at once with the reason and price of the inputs.
    messages.clear();
    // Only the fourth handset contains 1111111, so it goes onto the first data line at once. The
    // cells from column 1 to 11 are IMEI, model, accessory, cost, price, color, supplier, reason,
    // floor, note and store.
    scan(QStringLiteral("1111111"));
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_EQ(slipImeis(), QStringList{kStock[3].imei});
    const QStringList line = {kStock[3].imei,           QStringLiteral("远航Y7"),
                              QStringLiteral("全套"),   QStringLiteral("500"),
                              QStringLiteral("1000"),   QStringLiteral("黑"),
                              QStringLiteral("甲商家"), QStringLiteral("批发"),
                              QStringLiteral("600"),    QString(),
                              QStringLiteral("主库")};
    for (int c = 1; c <= 11; ++c)
        EXPECT_EQ(slip()->cell(c, 2), line[c - 1]) << c;
    // Edit4 is the sale total, Edit3 the cost total and Edit1 the floor total; Edit13 is 1000 /
    // 100 = 10 points.
    EXPECT_EQ(s->Edit4->text(), QStringLiteral("1000"));
    EXPECT_EQ(s->Edit3->text(), QStringLiteral("500"));
    EXPECT_EQ(s->Edit1->text(), QStringLiteral("600"));
    EXPECT_EQ(s->Edit13->text(), QStringLiteral("10"));
    EXPECT_EQ(QApplication::focusWidget(), s->Edit6);

    // The same handset again is refused.
    scan(kStock[3].imei);
    EXPECT_EQ(messages.lastText(), QStringLiteral("对不起！出库单中已有此串码！"));
    EXPECT_EQ(slipImeis().size(), 1);

    // Many hits: the pick list; Enter (or a double click) adds the current row.
    messages.clear();
    // Three handsets match, so the pick list opens with focus on its grid instead of adding one;
    // the record at index 1 is the second handset.
    scan(QStringLiteral("35693803564380"));
    EXPECT_TRUE(s->Panel1->isVisible());
    EXPECT_EQ(s->Panel1->title(), QStringLiteral("请双击选中的串码"));
    EXPECT_EQ(QApplication::focusWidget(), s->DBGridEh1->view());
    EXPECT_EQ(DM1->ADOQuery12->recordCount(), 3);
    DM1->ADOQuery12->moveTo(1);
    QTest::keyClick(s->DBGridEh1->view(), Qt::Key_Return);
    EXPECT_FALSE(s->Panel1->isVisible());
    EXPECT_EQ(slipImeis(), (QStringList{kStock[3].imei, kStock[1].imei}));
    EXPECT_TRUE(messages.asked.isEmpty());

    // The model search opens the list even for a single handset; "×" only hides it.
    setText(s->Edit8, QStringLiteral("华彩"));
    pressEnter(s->Edit8);
    EXPECT_TRUE(s->Panel1->isVisible());
    EXPECT_EQ(DM1->ADOQuery12->recordCount(), 1);
    click(s->SpeedButton1);
    EXPECT_FALSE(s->Panel1->isVisible());
    EXPECT_EQ(slipImeis().size(), 2);
    setText(s->Edit8, QStringLiteral("没有的型号"));
    click(s->BitBtn6);
    EXPECT_FALSE(s->Panel1->isVisible());
    EXPECT_TRUE(messages.asked.isEmpty());

    // Enter in the IMEI column of the sheet lists the matches; the handset
    // picked goes to the first empty line, the typed cell keeps its text.
    slip()->setCell(1, 6, QStringLiteral("643803"));
    slip()->setCurrentCell(1, 6);
    QTest::keyClick(slip()->view(), Qt::Key_Return);
    EXPECT_TRUE(s->Panel1->isVisible());
    s->DBGridEh1->doubleClicked();
    EXPECT_EQ(slip()->cell(1, 4), kStock[2].imei);
    EXPECT_EQ(slip()->cell(1, 6), QStringLiteral("643803"));
    // No match: nothing happens.
    slip()->setCell(1, 7, QStringLiteral("000000"));
    slip()->setCurrentCell(1, 7);
    QTest::keyClick(slip()->view(), Qt::Key_Return);
    EXPECT_FALSE(s->Panel1->isVisible());
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(SaleSlip, SaleWithACardStoresSlipLinesCashAndPoints)
{
    // The slip's own date goes onto the header and lines; the cash row later uses today
    // regardless.
    s->DateTimePicker1->setDate(QDate(2024, 3, 1));
    s->Edit2->setText(QStringLiteral("张三"));
    // Three handsets at 1000 make a 3000 total and 3000 / 100 = 30 points.
    sell({kStock[0].imei, kStock[1].imei, kStock[2].imei}, QStringLiteral("1000"));
    EXPECT_EQ(s->Edit4->text(), QStringLiteral("3000"));
    EXPECT_EQ(s->Edit13->text(), QStringLiteral("30"));
    lookUpCard(kCard);
    EXPECT_EQ(s->ComboBox1->currentText(), QStringLiteral("王五"));
    EXPECT_EQ(s->ComboBox2->currentText(), QStringLiteral("13900000001"));
    EXPECT_EQ(s->Edit14->text(), QStringLiteral("5"));
    slip()->setCell(10, 3, QStringLiteral("送贴膜"));

    // The reply queued by save is false, so the question appears but no preview follows.
    save();
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Question);
    EXPECT_EQ(messages.asked[0].caption, QStringLiteral("询问"));
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("保存成功!打印销售单吗?"));
    EXPECT_TRUE(previews.shown.isEmpty());

    const QueryResult header = rows(QStringLiteral("select 编号,合计进价,合计售价,合计底价,日期,经手人 from 出库单"));
    ASSERT_EQ(header.rows.size(), 1);
    // The cost and floor totals add the stocked values, 2300.5 and 2650, and the operator comes
    // from Edit2, not from the login.
    EXPECT_EQ(header.rows[0], (QStringList{QStringLiteral("0000000001"), QStringLiteral("2300.5"),
                                           QStringLiteral("3000"), QStringLiteral("2650"), QStringLiteral("2024-03-01"),
                                           QStringLiteral("张三")}));
    // The totals are stored as numbers, not as the text typed on the screen.
    EXPECT_EQ(scalar(QStringLiteral("select typeof(合计售价) from 出库单")), QStringLiteral("real"));
    const QueryResult lines = rows(QStringLiteral(
        "select 会员卡号,当前库,顾客名称,联系电话,备注,出库单号,出库日期,串码,机型,进价,售价,底价,配件,颜色,供应商,"
        "出库原因,经手人 from 出库明细 order by 编号"));
    ASSERT_EQ(lines.rows.size(), 3);
    EXPECT_EQ(lines.rows[1],
              (QStringList{kCard, QStringLiteral("主库"), QStringLiteral("王五"), QStringLiteral("13900000001"),
                           QStringLiteral("送贴膜"), QStringLiteral("0000000001"), QStringLiteral("2024-03-01"),
                           kStock[1].imei, QStringLiteral("星辰X1"), QStringLiteral("800"), QStringLiteral("1000"),
                           QStringLiteral("900"), QStringLiteral("全套"), QStringLiteral("黑"),
                           QStringLiteral("甲商家"), QStringLiteral("零售"), QStringLiteral("张三")}));
    EXPECT_EQ(rows(QStringLiteral("select 串码 from 库存资料")).rows, (QVector<QStringList>{{kStock[3].imei}}));
    // The cash row carries today, whatever day the slip has.
    const QueryResult cash = rows(QStringLiteral("select 金额,日期,类别,经手人 from 收支记录"));
    ASSERT_EQ(cash.rows.size(), 1);
    EXPECT_EQ(cash.rows[0], (QStringList{QStringLiteral("3000"), today(), QStringLiteral("手机销售"),
                                         QStringLiteral("张三")}));
    // The member's 5 points plus the 30 earned give 35, and one journal row records the +30.
    EXPECT_EQ(points(), QStringLiteral("35"));
    EXPECT_EQ(points(QStringLiteral("VIP002")), QStringLiteral("0"));
    const QueryResult journal =
        rows(QStringLiteral("select 备注,会员卡号,会员姓名,电话,增减积分,增减原因,日期,经手人 from 流水记录"));
    ASSERT_EQ(journal.rows.size(), 1);
    EXPECT_EQ(
        journal.rows[0],
        (QStringList{QStringLiteral("购物消费增加积分"), kCard, QStringLiteral("王五"), QStringLiteral("13900000001"),
                     QStringLiteral("30"), QStringLiteral("购物消费"), today(), QStringLiteral("张三")}));

    // The screen is emptied for the next sale; the number shown is the next.
    EXPECT_TRUE(slipImeis().isEmpty());
    EXPECT_EQ(s->Edit4->text(), QStringLiteral("0"));
    EXPECT_EQ(s->Edit13->text(), QStringLiteral("0"));
    EXPECT_TRUE(s->Edit3->text().isEmpty());
    EXPECT_TRUE(s->Edit11->text().isEmpty());
    EXPECT_TRUE(s->Edit14->text().isEmpty());
    EXPECT_TRUE(s->ComboBox1->currentText().isEmpty());
    EXPECT_EQ(s->Label8->text(), QStringLiteral("0000000002"));
    EXPECT_EQ(QApplication::focusWidget(), s->Edit6);
}

TEST_F(SaleSlip, WithoutACardNoMemberChangesAndReopeningThenSavingWorks)
{
    sell({kStock[0].imei}, QStringLiteral("1234.5"));
    s->ComboBox1->setEditText(QStringLiteral("路人甲"));
    // Showing the slip again empties the points field; the save works them out anyway.
    click(s->BitBtn4);
    trigger(QStringLiteral("N15"));
    ASSERT_TRUE(s->Edit13->text().isEmpty());
    s->ComboBox1->setEditText(QStringLiteral("路人甲"));
    save();
    EXPECT_EQ(messages.lastText(), QStringLiteral("保存成功!打印销售单吗?"));
    EXPECT_EQ(count(QStringLiteral("出库明细")), QStringLiteral("1"));
    // Under SQLite, || with a NULL gives NULL, so the "|路人甲" result shows the card is stored as
    // empty text rather than NULL.
    EXPECT_EQ(scalar(QStringLiteral("select 会员卡号 || '|' || 顾客名称 from 出库明细")), QStringLiteral("|路人甲"));
    EXPECT_EQ(scalar(QStringLiteral("select 金额 from 收支记录")), QStringLiteral("1234.5"));
    EXPECT_EQ(count(QStringLiteral("流水记录")), QStringLiteral("0"));
    EXPECT_EQ(points(), QStringLiteral("5"));
    EXPECT_EQ(points(QStringLiteral("VIP002")), QStringLiteral("0"));
}

TEST_F(SaleSlip, SaveRefusesBeforeWritingAnything)
{
    // Each case starts from an empty sheet, no card, a ratio row of 100 and two handsets sold at
    // 1000, then applies its one change before saving.
    struct Case {
        const char *name;
        std::function<void()> edit;
        QString message;
        QWidget *focus = nullptr;
    };
    const QList<Case> cases = {
        {"card that does not exist", [&] { s->Edit11->setText(QStringLiteral("NOPE")); },
         QStringLiteral("此卡号不存在！"), s->Edit11},
        {"points ratio zero", [&] { exec(QStringLiteral("update 积分比例 set 积分比例=0")); },
         QStringLiteral("对不起！积分比例必须大于零，请先设置积分比例！")},
        {"points ratio missing", [&] { exec(QStringLiteral("delete from 积分比例")); },
         QStringLiteral("对不起！积分比例必须大于零，请先设置积分比例！")},
        {"price not a number", [&] { slip()->setCell(5, 3, QStringLiteral("1.2.3")); },
         QStringLiteral("请输入正确的数字！")},
        // Two of them would store an infinite total, cash amount and points.
        {"two prices of 1 and 308 zeros",
         [&] {
             // Each 1e308 is a finite double, but two of them sum past the largest double into
             // infinity.
             for (int row : {2, 3})
                 slip()->setCell(5, row, QStringLiteral("1") + QString(308, QLatin1Char('0')));
         },
         QStringLiteral("数字太大！请输入不超过15位的数字！")},
        {"half-filled line", [&] { slip()->setCell(9, 3, QString()); }, QStringLiteral("请将表格填写完整！")},
        {"empty sheet", [&] { slip()->clearDataColumns(1, 11); }, QStringLiteral("对不起！空表不能保存！")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        slip()->clearDataColumns(1, 11);
        s->Edit11->clear();
        // The ratio row is deleted and inserted rather than updated, because one case removes the
        // row altogether.
        exec(QStringLiteral("delete from 积分比例"));
        exec(QStringLiteral("insert into 积分比例 values(100)"));
        sell({kStock[0].imei, kStock[1].imei}, QStringLiteral("1000"));
        c.edit();
        ASSERT_NO_FATAL_FAILURE(saveRefused(s->BitBtn1, c.message));
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), c.focus);
        }
        expectNothingStored();
        // A refusal must not leave a transaction open on the connection.
        EXPECT_FALSE(DM1->ADOConnection1.inTransaction());
    }
}

TEST_F(SaleSlip, AFailureInsideTheSaveStoresNothingAndKeepsTheSale)
{
    // One case makes a statement on 收支记录 fail with a disk-full message; the other makes the commit
    // itself fail.
    const QList<SaveFailure> cases = {
        failingStatement("cash journal fails", QStringLiteral("收支记录"), 1, QStringLiteral("磁盘已满")),
        failingCommit(),
    };
    sell({kStock[0].imei, kStock[2].imei}, QStringLiteral("1000"));
    lookUpCard(kCard);
    for (const SaveFailure &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(saveFailing(c, s->BitBtn1));
        expectNothingStored();
        EXPECT_EQ(slipImeis(), (QStringList{kStock[0].imei, kStock[2].imei}));
        // After each failure, the slip still holds both lines with the 850 floor, the 2000 total,
        // 20 points, the card and member name, and the unused number.
        EXPECT_EQ(slip()->cell(9, 3), QStringLiteral("850"));
        EXPECT_EQ(s->Edit4->text(), QStringLiteral("2000"));
        EXPECT_EQ(s->Edit13->text(), QStringLiteral("20"));
        EXPECT_EQ(s->Edit11->text(), kCard);
        EXPECT_EQ(s->ComboBox1->currentText(), QStringLiteral("王五"));
        EXPECT_EQ(s->Label8->text(), QStringLiteral("0000000001"));
    }
    // Once the failures are removed, the same sale saves normally: 5 + 20 = 25 points.
    save();
    EXPECT_EQ(count(QStringLiteral("出库明细")), QStringLiteral("2"));
    EXPECT_EQ(points(), QStringLiteral("25"));
}

TEST_F(SaleSlip, AFailingPreviewLeavesTheSaleStored)
{
    sell({kStock[0].imei}, QStringLiteral("1000"));
    // The preview throws after the sale has been committed, so the error is shown, yet the line
    // stays stored and the slip is cleared.
    previews.onShow = [](const Report &) { throw AppError(QStringLiteral("打印机出错")); };
    save(true);
    previews.onShow = nullptr;
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("打印机出错"))) << messages.lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("出库明细")), QStringLiteral("1"));
    EXPECT_TRUE(slipImeis().isEmpty());
    EXPECT_FALSE(DM1->ADOConnection1.inTransaction());
}

TEST_F(SaleSlip, AHandsetGoneFromStockOrTwiceOnTheSlipRollsBackNamingIt)
{
    sell({kStock[0].imei, kStock[1].imei, kStock[2].imei}, QStringLiteral("1000"));
    // Sold or deleted on another screen after it was added.
    exec(QStringLiteral("delete from 库存资料 where 串码=?"), {kStock[1].imei});
    save();
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Plain);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("库存中已没有此串码：") + kStock[1].imei + QStringLiteral("！"));
    EXPECT_EQ(slip()->currentRow(), 3);
    EXPECT_EQ(count(QStringLiteral("出库单")), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("出库明细")), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("库存资料")), QStringLiteral("3"));
    EXPECT_EQ(slipImeis().size(), 3);

    // A line typed over with an IMEI already on the slip (in other letters' case).
    stock(kStock[1]);
    exec(QStringLiteral("insert into 库存资料(串码,进价,底价) values('abc123',1,1)"));
    slip()->setCell(1, 3, QStringLiteral("abc123"));
    slip()->setCell(1, 4, QStringLiteral("ABC123"));
    messages.clear();
    save();
    EXPECT_EQ(messages.lastText(), QStringLiteral("出库单中有重复的串码：ABC123！"));
    EXPECT_EQ(count(QStringLiteral("出库明细")), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("库存资料")), QStringLiteral("5"));
}

TEST_F(SaleSlip, DeletingALineThenSavingAtOnceStoresTheRemainingLines)
{
    sell({kStock[0].imei}, QStringLiteral("1000"));
    sell({kStock[2].imei}, QStringLiteral("2050"));
    sell({kStock[3].imei}, QStringLiteral("333"));
    lookUpCard(kCard);
    ASSERT_EQ(s->Edit4->text(), QStringLiteral("3383"));

    // Cancel keeps the line.
    slip()->setCurrentRow(3);
    messages.answer(false);
    click(s->BitBtn3);
    EXPECT_EQ(messages.lastText(), QStringLiteral("确实删除该行？"));
    EXPECT_EQ(messages.asked.last().caption, QStringLiteral("删除询问"));
    EXPECT_EQ(slipImeis().size(), 3);

    messages.answer(true);
    // The menu item deletes as BitBtn3 does. The row is removed, not just emptied, so the sheet
    // has 1001 rows and the serials renumber. The total becomes 1000 + 333 = 1333.
    s->N1->trigger();
    EXPECT_EQ(slipImeis(), (QStringList{kStock[0].imei, kStock[3].imei}));
    EXPECT_EQ(slip()->rowCount(), 1001);
    EXPECT_EQ(slip()->cell(0, 3), QStringLiteral("2"));
    EXPECT_EQ(s->Edit4->text(), QStringLiteral("1333"));

    // A price typed into the sheet counts without moving on first.
    slip()->setCell(5, 3, QStringLiteral("367"));
    save();
    EXPECT_EQ(rows(QStringLiteral("select 合计售价, 合计进价, 合计底价 from 出库单")).rows,
              (QVector<QStringList>{{QStringLiteral("1367"), QStringLiteral("1300"), QStringLiteral("1500")}}));
    EXPECT_EQ(scalar(QStringLiteral("select 金额 from 收支记录")), QStringLiteral("1367"));
    EXPECT_EQ(scalar(QStringLiteral("select 增减积分 from 流水记录")), QStringLiteral("13.67"));
    EXPECT_EQ(points(), QStringLiteral("18.67"));
    EXPECT_EQ(rows(QStringLiteral("select 串码 from 库存资料 order by 串码")).rows,
              (QVector<QStringList>{{kStock[1].imei}, {kStock[2].imei}}));
}

TEST_F(SaleSlip, ANegativeSaleRoundsItsPointsByMagnitude)
{
    // -1055.5 / 100 = -10.555, rounded by magnitude to -10.56; the member goes from 5 to -5.56.
    sell({kStock[3].imei}, QStringLiteral("-1055.5"));
    EXPECT_EQ(s->Edit13->text(), QStringLiteral("-10.56"));
    lookUpCard(kCard);
    save();
    EXPECT_EQ(scalar(QStringLiteral("select 增减积分 from 流水记录")), QStringLiteral("-10.56"));
    EXPECT_EQ(points(), QStringLiteral("-5.56"));
    EXPECT_EQ(scalar(QStringLiteral("select 金额 from 收支记录")), QStringLiteral("-1055.5"));
}

TEST_F(SaleSlip, PointsPreviewWithoutAUsableRatioSaysSoAndKeepsItsText)
{
    sell({kStock[0].imei}, QStringLiteral("1000"));
    ASSERT_EQ(s->Edit13->text(), QStringLiteral("10"));
    // Once the ratio is zero, adding a line raises an error captioned with the application name;
    // the sale total still becomes 2000, but the points preview keeps its old 10.
    exec(QStringLiteral("update 积分比例 set 积分比例=0"));
    messages.clear();
    sell({kStock[1].imei}, QStringLiteral("1000"));
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
    EXPECT_EQ(messages.asked[0].caption, QApplication::applicationDisplayName());
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("积分比例必须大于零，无法换算积分。"));
    EXPECT_EQ(s->Edit4->text(), QStringLiteral("2000"));
    EXPECT_EQ(s->Edit13->text(), QStringLiteral("10"));
}

TEST_F(SaleSlip, MemberLookUpSearchHistoryAndCustomerPhone)
{
    // A card typed that does not exist.
    lookUpCard(QStringLiteral("VIP00"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("此卡号不存在！"));
    EXPECT_EQ(QApplication::focusWidget(), s->Edit11);
    EXPECT_TRUE(s->ComboBox1->currentText().isEmpty());

    // The member search lists every member with a name, then narrows as typed.
    messages.clear();
    click(s->BitBtn7);
    EXPECT_TRUE(s->Panel2->isVisible());
    EXPECT_EQ(s->ComboBox4->currentText(), QStringLiteral("会员姓名"));
    EXPECT_EQ(DM1->ADOQuery35->recordCount(), 2);
    EXPECT_EQ(QApplication::focusWidget(), s->DBGridEh2->view());
    // The second search field, narrowed by "02", leaves one member. Enter in Edit12 moves to the
    // grid, and Enter there fills in that member's card, name and points.
    s->ComboBox4->setCurrentIndex(1);
    type(s->Edit12, QStringLiteral("02"));
    ASSERT_EQ(DM1->ADOQuery35->recordCount(), 1);
    pressEnter(s->Edit12);
    EXPECT_EQ(QApplication::focusWidget(), s->DBGridEh2->view());
    QTest::keyClick(s->DBGridEh2->view(), Qt::Key_Return);
    EXPECT_FALSE(s->Panel2->isVisible());
    EXPECT_EQ(s->Edit11->text(), QStringLiteral("VIP002"));
    EXPECT_EQ(s->ComboBox1->currentText(), QStringLiteral("赵六"));
    EXPECT_EQ(s->Edit14->text(), QStringLiteral("0"));
    EXPECT_TRUE(messages.asked.isEmpty());

    // A member deleted meanwhile: the pick says so and closes the search.
    click(s->BitBtn7);
    type(s->Edit12, QStringLiteral("02"));
    // The member is deleted between listing and picking, so the pick reports the missing card and
    // closes the search.
    exec(QStringLiteral("delete from 会员卡信息 where 会员卡号='VIP002'"));
    s->DBGridEh2->doubleClicked();
    EXPECT_EQ(messages.lastText(), QStringLiteral("此卡号不存在！"));
    EXPECT_FALSE(s->Panel2->isVisible());

    // Sales of the card, for "历史记录".
    sell({kStock[0].imei}, QStringLiteral("1000"));
    lookUpCard(kCard);
    save();
    sell({kStock[1].imei}, QStringLiteral("900"));
    s->ComboBox1->setEditText(QStringLiteral("路人甲"));
    s->ComboBox2->setEditText(QStringLiteral("13700000000"));
    save();
    lookUpCard(kCard);
    EXPECT_EQ(DM1->ADOQuery36->recordCount(), 1);
    // Spaces around the card do not stop its history from showing only that card's sale; a history
    // dialog, if one exists, must have been shown modally.
    s->Edit11->setText(QStringLiteral(" ") + kCard + QStringLiteral(" "));
    const int shownBefore = modal.shown;
    click(s->BitBtn10);
    ASSERT_EQ(DM1->ADOQuery36->recordCount(), 1);
    EXPECT_EQ(DM1->ADOQuery36->fieldAsString(QStringLiteral("串码")), kStock[0].imei);
    if (auto *list = qobject_cast<QDialog *>(Forms::find(QStringLiteral("huiyuanlishi")))) {
        EXPECT_EQ(modal.shown, shownBefore + 1);
        list->hide();
    }
    // With the card cleared, the history lists the sale that has no card.
    s->Edit11->clear();
    click(s->BitBtn10);
    EXPECT_EQ(DM1->ADOQuery36->recordCount(), 1); // the sale without a card
    EXPECT_EQ(DM1->ADOQuery36->fieldAsString(QStringLiteral("串码")), kStock[1].imei);
    if (auto *list = qobject_cast<QDialog *>(Forms::find(QStringLiteral("huiyuanlishi"))))
        list->hide();

    // The customer list offers stored names; picking one brings its latest phone.
    pickFromList(s->ComboBox1, QStringLiteral("路人甲"));
    EXPECT_EQ(s->ComboBox2->currentText(), QStringLiteral("13700000000"));
    pickFromList(s->ComboBox1, QStringLiteral("王五"));
    EXPECT_EQ(s->ComboBox2->currentText(), QStringLiteral("13900000001"));
    QTest::keyClick(s->ComboBox2, Qt::Key_F4);
    s->ComboBox2->hidePopup();
    EXPECT_EQ(s->ComboBox2->count(), 2);
}

TEST_F(SaleSlip, QuotesInNamesAndSearchesAreTakenAsTyped)
{
    // The IMEI, names, phone and reason carry quotes, and the IMEI also a percent sign, to check
    // that each is stored and searched as typed.
    stock({QStringLiteral("Q'1%"), QStringLiteral("O'Brien 5"), QStringLiteral("1"), QStringLiteral("2")});
    exec(QStringLiteral("insert into 会员卡信息(会员卡号,会员姓名,手机,积分) values(?,?,?,0)"),
         {QStringLiteral("K'1"), QStringLiteral("O'Neil"), QStringLiteral("1'3")});
    exec(QStringLiteral("insert into 出库原因 values(?)"), {QStringLiteral("赠'送")});

    // A quote or a wildcard character searches for itself.
    s->ComboBox3->setEditText(QStringLiteral("赠'送"));
    setPrice(QStringLiteral("10"));
    scan(QStringLiteral("'1%"));
    EXPECT_EQ(slipImeis(), QStringList{QStringLiteral("Q'1%")});
    messages.clear();
    // "_" finds nothing, even though several IMEIs exist in stock.
    scan(QStringLiteral("_"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("对不起！库存中无类似串码！"));
    setText(s->Edit8, QStringLiteral("O'B"));
    click(s->BitBtn6);
    EXPECT_EQ(DM1->ADOQuery12->recordCount(), 1);
    click(s->SpeedButton1);

    click(s->BitBtn7);
    type(s->Edit12, QStringLiteral("'N"));
    ASSERT_EQ(DM1->ADOQuery35->recordCount(), 1);
    s->DBGridEh2->doubleClicked();
    EXPECT_EQ(s->Edit11->text(), QStringLiteral("K'1"));
    EXPECT_EQ(s->ComboBox1->currentText(), QStringLiteral("O'Neil"));

    slip()->setCell(10, 2, QStringLiteral("备'注"));
    s->Edit2->setText(QStringLiteral("张'三"));
    save();
    const QueryResult line =
        rows(QStringLiteral("select 会员卡号,顾客名称,联系电话,备注,串码,机型,出库原因,经手人 from 出库明细"));
    ASSERT_EQ(line.rows.size(), 1);
    EXPECT_EQ(line.rows[0], (QStringList{QStringLiteral("K'1"), QStringLiteral("O'Neil"), QStringLiteral("1'3"),
                                         QStringLiteral("备'注"), QStringLiteral("Q'1%"), QStringLiteral("O'Brien 5"),
                                         QStringLiteral("赠'送"), QStringLiteral("张'三")}));
    // The single sale of 10 earns 10 / 100 = 0.1 points.
    EXPECT_EQ(points(QStringLiteral("K'1")), QStringLiteral("0.1"));
    EXPECT_EQ(scalar(QStringLiteral("select 会员姓名 from 流水记录")), QStringLiteral("O'Neil"));
}

TEST_F(SaleSlip, PurchasePriceSwitchIsTheAdministratorsAndPicksThePrintedColumns)
{
    // Unchecking hides the cost column and the cost total and saves the 显示 switch as off. The
    // stored rows still carry the cost, but the print query ADOQuery28 has no 进价 field.
    s->CheckBox1->setChecked(false);
    EXPECT_EQ(slip()->columnWidth(4), 0);
    EXPECT_FALSE(s->Edit3->isVisibleTo(s));
    EXPECT_FALSE(ShopSettings::readSwitch(QStringLiteral("显示")));
    sell({kStock[0].imei}, QStringLiteral("1000"));
    save(true);
    // Hidden, yet stored; and the printed slip's statement leaves it out.
    EXPECT_EQ(rows(QStringLiteral("select 进价, 合计进价 from 出库明细, 出库单")).rows,
              (QVector<QStringList>{{QStringLiteral("800"), QStringLiteral("800")}}));
    EXPECT_EQ(DM1->ADOQuery28->fieldIndex(QStringLiteral("进价")), -1);
    s->CheckBox1->setChecked(true);
    EXPECT_EQ(slip()->columnWidth(4), 60);
    EXPECT_TRUE(s->Edit3->isVisibleTo(s));
    EXPECT_TRUE(ShopSettings::readSwitch(QStringLiteral("显示")));

    // Another operator sees the box as the file says, and cannot change it.
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"), {QStringLiteral("出库(销售)")});
    ShopSettings::writeSwitch(QStringLiteral("显示"), false);
    restartProgram();
    ASSERT_TRUE(login(QStringLiteral("店员"), QStringLiteral("pw")));
    trigger(QStringLiteral("N15"));
    ASSERT_TRUE(chuku->isVisible());
    EXPECT_EQ(chuku->Edit2->text(), QStringLiteral("店员"));
    EXPECT_FALSE(chuku->CheckBox1->isEnabled());
    EXPECT_FALSE(chuku->CheckBox1->isChecked());
    EXPECT_EQ(chuku->AdvStringGrid1->columnWidth(4), 0);
}

TEST_F(SaleSlip, PrintedSlipShowsEveryBandAndPrintsAgainByNumber)
{
    sell({kStock[0].imei, kStock[2].imei}, QStringLiteral("1000"));
    slip()->setCell(5, 3, QStringLiteral("1500.5"));
    slip()->setCell(10, 2, QStringLiteral("送贴膜"));
    lookUpCard(kCard);
    QString storedAtQuestion;
    // Counts stored slips at the moment of the print question; a count of 1 shows that the save
    // was committed before asking.
    messages.onAsk = [&](const Msg::Asked &a) {
        if (a.text == QStringLiteral("保存成功!打印销售单吗?"))
            storedAtQuestion = count(QStringLiteral("出库单"));
    };
    save(true);
    messages.onAsk = nullptr;
    ASSERT_EQ(previews.shown.size(), 1);
    EXPECT_EQ(storedAtQuestion, QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("出库单")), QStringLiteral("1"));
    EXPECT_EQ(previews.shown[0].name, QStringLiteral("手机销售单"));

    const QString text = previews.lastText();
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), kShopName + QStringLiteral("销售单")) << text.toStdString();
    for (const QString &expected :
         {QStringLiteral("录单日期：  ") + today() + QStringLiteral("  单据编号：  0000000001  经手人：  ")
              + kAdministratorName,
          QStringLiteral("会员卡号：  VIP001  顾客名称：  王五  联系电话：  13900000001"),
          QStringLiteral("序号  商品全名  配件  颜色  金额  串码  备注"),
          QStringLiteral("1  星辰X1  全套  黑  1000  ") + kStock[0].imei + QStringLiteral("  送贴膜"),
          QStringLiteral("2  华彩H9  全套  黑  1500.5  ") + kStock[2].imei + QStringLiteral("  "),
          QStringLiteral("收款帐户：现金  合计金额：2500.5元"), kClosing})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // No purchase price is printed.
    EXPECT_FALSE(text.contains(QStringLiteral("700.5"))) << text.toStdString();

    // The reprint, by number (Enter presses "补打"), with the card as the first print.
    click(s->BitBtn2);
    ASSERT_TRUE(chubuda->isVisible());
    EXPECT_EQ(chubuda->windowTitle(), QStringLiteral("出库单补打"));
    EXPECT_TRUE(chubuda->Edit1->text().isEmpty());
    type(chubuda->Edit1, QStringLiteral("0000000001"));
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(chubuda, QStringLiteral("Tchubuda")));
    pressEnter(chubuda->Edit1);
    ASSERT_EQ(previews.shown.size(), 2);
    EXPECT_EQ(previews.lastText().section(QStringLiteral("打印日期："), 0, 0),
              text.section(QStringLiteral("打印日期："), 0, 0));
    EXPECT_GE(DM1->ADOQuery28->fieldIndex(QStringLiteral("进价")), 0);
    // With the switch off the purchase price is not read; a number without lines prints an empty slip.
    ShopSettings::writeSwitch(QStringLiteral("显示"), false);
    chubuda->Edit1->setText(QStringLiteral("0000000099"));
    messages.clear();
    click(chubuda->BitBtn1);
    ASSERT_EQ(previews.shown.size(), 3);
    EXPECT_EQ(DM1->ADOQuery28->fieldIndex(QStringLiteral("进价")), -1);
    EXPECT_FALSE(previews.lastText().contains(kStock[0].imei));
    EXPECT_TRUE(messages.asked.isEmpty());
    click(chubuda->BitBtn2);
    EXPECT_FALSE(chubuda->isVisible());
}
