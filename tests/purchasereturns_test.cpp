/*
 * Tests the purchase return and purchase exchange paths of the caituihuan screen against the stock
 * table 库存资料 and the record table 退换记录. The PurchaseReturns fixture seeds two warehouses and four
 * handsets through fillShop. openScreen signs kClerk in with both rights and binds the screen to
 * DM1->ADOQuery39 before the tests call open with N60 (return) or N61 (exchange). stockRow,
 * stockRows and recordColumns read the tables back, so each test can compare exact stored values.
 * The tests cover what a save writes, what a refusal or failed save leaves unchanged, and how the
 * searches match.
 */
#include "support/returnsfixture.h"
#include "app/mainfrm.h"
#include "data/dm1frm.h"
#include "handset/caigouhuanhuofrm.h"
#include "handset/caigoutuihuofrm.h"
#include "handset/caituihuanfrm.h"
#include "platform/datagrid.h"
#include "rules/permissions.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// Caption expected on every refusal message box.
const QString kCaption = QStringLiteral("提示");
// Operator who signs in; it must appear in Edit3 and as the handler in each record.
const QString kClerk = QStringLiteral("小李");

// Handsets in stock, as the stock-in slip writes them (售价 left to its default).
struct Handset {
    QString imei, model, colour, kit, supplier;
    // QVariant so that a null cost is bound as SQL NULL rather than as an empty string or 0.
    QVariant cost, floor;
    QString warehouse;
};
// kStock[0] is in the main warehouse with cost 800.5, and kStock[1] is in the other warehouse with
// a null cost. kStock[2] has an empty warehouse. kStock[3] holds %, _, a backslash and quotes, for
// the literal-match searches.
const QList<Handset> kStock = {
    {QStringLiteral("356938035643801"), QStringLiteral("星辰X1"), QStringLiteral("黑"), QStringLiteral("全套"),
     QStringLiteral("甲商家"), 800.5, 900, QStringLiteral("主库")},
    {QStringLiteral("356938035643802"), QStringLiteral("星辰X2"), QStringLiteral("白"), QStringLiteral("裸机"),
     QStringLiteral("乙商家"), QVariant(), 950, QStringLiteral("分库")},
    {QStringLiteral("ABC12345"), QStringLiteral("华彩星辰H9"), QStringLiteral("金"), QStringLiteral("全套"),
     QStringLiteral("甲商家"), 700, 850, QString()},
    {QStringLiteral("xy35%69_1\\"), QStringLiteral("远航'Y7"), QStringLiteral("蓝"), QStringLiteral("全套"),
     QStringLiteral("丙'商家"), 500, 600, QStringLiteral("主库")},
};

class PurchaseReturns : public EntryScreenFixture<Tcaituihuan> {
protected:
    void fillShop() override
    {
        // Exactly two warehouse names, which the combo count check relies on.
        exec(QStringLiteral("insert into 库房名称 values('主库'),('分库')"));
        for (const Handset &h : kStock)
            stockIn(h);
    }
    void openScreen() override
    {
        // Wrapped so that a fatal failure inside signIn also aborts openScreen.
        ASSERT_NO_FATAL_FAILURE(signIn(kClerk, {QStringLiteral("采购退货"), QStringLiteral("采购换货")}));
        useEntryScreen(caituihuan, DM1->ADOQuery39);
    }

    void stockIn(const Handset &h)
    {
        // Values are bound, so quotes in the data pass unchanged. The date and reason are fixed,
        // so they can be told apart from what an exchange writes.
        exec(QStringLiteral("insert into 库存资料([当前库],[串码],[机型],[进价],[底价],[配件],[颜色],[供应商],"
                            "[入库日期],[入库原因]) values (?,?,?,?,?,?,?,?,'2024-01-02','新进')"),
             {h.warehouse, h.imei, h.model, h.cost, h.floor, h.kit, h.colour, h.supplier});
    }

    QStringList stockRow(const QString &imei)
    {
        // typeof(进价) tells a stored real apart from NULL. 售价 is included so the exchange test can
        // prove that the sale price survives.
        const QueryResult r = rows(QStringLiteral("select 串码,机型,配件,颜色,供应商,进价,底价,入库日期,入库原因,当前库,"
                                                  "typeof(进价),售价 from 库存资料 where 串码=?"),
                                   {imei});
        // An empty list means that IMEI is not in stock.
        return r.isEmpty() ? QStringList() : r.rows[0];
    }
    QVector<QStringList> stockRows()
    {
        // Full rows in rowid order, used as before and after snapshots to prove that nothing
        // changed.
        return rows(QStringLiteral("select * from 库存资料 order by rowid")).rows;
    }
    static QString recordColumns()
    {
        // These 26 columns hold the old handset, the new handset, the sale price and the customer.
        // The return test compares them and then the extra time column separately.
        return QStringLiteral("备注,串码,机型,配件,颜色,供应商,进价,typeof(进价),底价,当前库,日期,经手人,类别,"
                              "新串码,新机型,新配件,新颜色,新供应商,新进价,typeof(新进价),新底价,售价,会员卡号,"
                              "顾客名称,联系电话,新售价");
    }
};

} // namespace

TEST_F(PurchaseReturns, ReturnTakesTheHandsetOutOfStockAndRecordsIt)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("N60")));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("采购退货"));
    EXPECT_EQ(s->BitBtn5->text(), QStringLiteral("采购退货"));
    EXPECT_EQ(s->N1->text(), QStringLiteral("采购退货"));
    EXPECT_EQ(s->DBGridEh1->popupMenu(), s->PopupMenu1);
    EXPECT_EQ(s->Edit3->text(), kClerk);
    // Two warehouses, with the first one preselected.
    EXPECT_EQ(s->ComboBox1->count(), 2);
    EXPECT_EQ(s->ComboBox1->currentText(), QStringLiteral("主库"));

    // The whole stock, its columns and footers.
    EXPECT_EQ(listed().size(), kStock.size());
    QStringList titles;
    for (int c = 0; c < s->DBGridEh1->columnCount(); ++c)
        titles << s->DBGridEh1->columnTitle(c);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("串码"), QStringLiteral("型号"), QStringLiteral("颜色"),
                                   QStringLiteral("配件"), QStringLiteral("供应商"), QStringLiteral("进价"),
                                   QStringLiteral("底价"), QStringLiteral("入库日期"), QStringLiteral("入库原因"),
                                   QStringLiteral("当前库")}));
    EXPECT_TRUE(s->DBGridEh1->frozenFirstColumn());
    s->DBGridEh1->refreshFooters();
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("串码")), QStringLiteral("合计数量"));
    // The count footer shows 4, the number of stock rows.
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("机型")), QStringLiteral("4"));
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("供应商")), QStringLiteral("合计进/底价"));
    // 800.5 + 700 + 500 = 2000.5; the null cost of kStock[1] adds nothing.
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("进价")), QStringLiteral("2000.5"));
    // 900 + 950 + 850 + 600 = 3300.
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("底价")), QStringLiteral("3300"));

    // The dialog shows the handset current when it opened; Enter in the note
    // focuses "确定退货", and Enter there presses it.
    Tcaigoutuihuo *d = caigoutuihuo;
    // kStock[1] is chosen for its null cost, which shows as an empty Edit6 and must stay NULL in
    // the record.
    ASSERT_NO_FATAL_FAILURE(openDialogOn(kStock[1].imei, d));
    const QList<QPair<QLineEdit *, QString>> shown
        = {{d->Edit1, kStock[1].imei},        {d->Edit2, QStringLiteral("星辰X2")}, {d->Edit3, QStringLiteral("裸机")},
           {d->Edit4, QStringLiteral("白")},  {d->Edit5, QStringLiteral("乙商家")}, {d->Edit6, QString()},
           {d->Edit8, QStringLiteral("950")}, {d->Edit9, QStringLiteral("分库")}};
    expectShown(shown);
    EXPECT_TRUE(d->Edit18->text().isEmpty());
    // The note contains a quote, and the save is triggered by Enter rather than by a click.
    ASSERT_NO_FATAL_FAILURE(
        noteThenSaveByEnter(d->Edit18, d->BitBtn1, QStringLiteral("屏幕坏点'"), QStringLiteral("采购退货成功！")));

    EXPECT_FALSE(d->isVisible());
    // A return deletes the stock row, and the list drops it without a manual refresh.
    EXPECT_TRUE(stockRow(kStock[1].imei).isEmpty());
    EXPECT_EQ(listed().size(), kStock.size() - 1);
    EXPECT_FALSE(listed().contains(kStock[1].imei));
    const QueryResult r = rows(QStringLiteral("select ") + recordColumns() + QStringLiteral(",时间 from 退换记录"));
    ASSERT_EQ(r.rows.size(), 1);
    // The empty purchase price stays empty; nothing of a new handset or customer.
    EXPECT_EQ(r.rows[0].mid(0, 26),
              (QStringList{QStringLiteral("屏幕坏点'"),
                           kStock[1].imei,
                           QStringLiteral("星辰X2"),
                           QStringLiteral("裸机"),
                           QStringLiteral("白"),
                           QStringLiteral("乙商家"),
                           QString(),
                           QStringLiteral("null"),
                           QStringLiteral("950"),
                           QStringLiteral("分库"),
                           today(),
                           kClerk,
                           QStringLiteral("采购退货"),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QStringLiteral("null"),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString()}));
    // The time column, read after the 26 compared ones, holds 8 characters.
    EXPECT_EQ(r.rows[0][26].size(), 8);
}

TEST_F(PurchaseReturns, ExchangeRewritesTheStockRowAsTheNewHandset)
{
    // Sets a sale price on kStock[0], so the test can check that the exchange keeps it and copies
    // it into the hidden fields.
    exec(QStringLiteral("update 库存资料 set 售价=1500 where 串码=?"), {kStock[0].imei});
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("N61")));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("采购换货"));
    EXPECT_EQ(s->BitBtn5->text(), QStringLiteral("采购换货"));
    Tcaigouhuanhuo *d = caigouhuanhuo;
    // The popup item opens the same dialog.
    ASSERT_NO_FATAL_FAILURE(openFromPopup(kStock[0].imei, d));

    // New fields start as copies of the old, but for the IMEI, which takes the focus.
    EXPECT_EQ(d->Edit1->text(), kStock[0].imei);
    EXPECT_EQ(d->Edit7->text(), QStringLiteral("1500"));
    // Both sale-price fields hold 1500 but stay hidden.
    EXPECT_FALSE(d->Edit7->isVisibleTo(d));
    EXPECT_FALSE(d->Edit16->isVisibleTo(d));
    const QList<QPair<QLineEdit *, QString>> copies = {
        {d->Edit11, QStringLiteral("星辰X1")}, {d->Edit12, QStringLiteral("全套")}, {d->Edit13, QStringLiteral("黑")},
        {d->Edit14, QStringLiteral("甲商家")}, {d->Edit15, QStringLiteral("800.5")}, {d->Edit16, QStringLiteral("1500")},
        {d->Edit17, QStringLiteral("900")}};
    for (const auto &[field, text] : copies)
        EXPECT_EQ(field->text(), text) << field->objectName().toStdString();
    EXPECT_TRUE(d->Edit10->text().isEmpty());
    // The new IMEI is the only new field left empty, and it has the focus.
    EXPECT_EQ(QApplication::focusWidget(), d->Edit10);

    // Enter walks the new fields to the note and then only focuses "保存";
    // the prices take digits, the point and the minus sign.
    QList<QWidget *> chain = {d->Edit10, d->Edit11, d->Edit12, d->Edit13, d->Edit14,
                              d->Edit15, d->Edit17, d->Edit18, d->BitBtn1};
    for (int i = 0; i + 1 < chain.size(); ++i) {
        QTest::keyClick(chain[i], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), chain[i + 1]) << i;
    }
    EXPECT_TRUE(messages.asked.isEmpty());
    d->Edit15->clear();
    type(d->Edit15, QStringLiteral("a1-2.5x"));
    // The filter works per character, so "a1-2.5x" becomes "1-2.5". Misplaced minus signs such as
    // "1-2" pass input and are refused only at save.
    EXPECT_EQ(d->Edit15->text(), QStringLiteral("1-2.5"));

    // The padded values must be stored trimmed: the IMEI, the model, and " 910 " as 910.
    d->Edit10->setText(QStringLiteral("  861111111111111 "));
    d->Edit11->setText(QStringLiteral(" 星辰X1 Pro "));
    d->Edit13->setText(QStringLiteral("银"));
    d->Edit14->setText(QStringLiteral("乙'商家"));
    d->Edit15->setText(QStringLiteral("820"));
    d->Edit17->setText(QStringLiteral(" 910 "));
    d->Edit18->setText(QStringLiteral("换新"));
    expectSuccessAfterCommit(QStringLiteral("采购换货成功！"));
    click(d->BitBtn1);
    ASSERT_NO_FATAL_FAILURE(expectOneSuccess(QStringLiteral("采购换货成功！")));
    EXPECT_FALSE(d->isVisible());

    // The old row, in the old warehouse with its sale price, now holds the new handset.
    EXPECT_TRUE(stockRow(kStock[0].imei).isEmpty());
    // The new row keeps the main warehouse and the 1500 sale price. Its date becomes today and its
    // reason the exchange reason, and its cost is stored as a real.
    EXPECT_EQ(stockRow(QStringLiteral("861111111111111")),
              (QStringList{QStringLiteral("861111111111111"), QStringLiteral("星辰X1 Pro"), QStringLiteral("全套"),
                           QStringLiteral("银"), QStringLiteral("乙'商家"), QStringLiteral("820"),
                           QStringLiteral("910"), today(), QStringLiteral("采购换货"), QStringLiteral("主库"),
                           QStringLiteral("real"), QStringLiteral("1500")}));
    // The count is unchanged, so the old row was rewritten rather than a row added.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from 库存资料")).rows[0][0], QString::number(kStock.size()));
    EXPECT_TRUE(listed().contains(QStringLiteral("861111111111111")));
    const QueryResult r = rows(QStringLiteral("select ") + recordColumns() + QStringLiteral(" from 退换记录"));
    ASSERT_EQ(r.rows.size(), 1);
    // The record holds the old and new handsets. The sale price, customer and new sale price
    // columns stay empty.
    EXPECT_EQ(r.rows[0],
              (QStringList{QStringLiteral("换新"),
                           kStock[0].imei,
                           QStringLiteral("星辰X1"),
                           QStringLiteral("全套"),
                           QStringLiteral("黑"),
                           QStringLiteral("甲商家"),
                           QStringLiteral("800.5"),
                           QStringLiteral("real"),
                           QStringLiteral("900"),
                           QStringLiteral("主库"),
                           today(),
                           kClerk,
                           QStringLiteral("采购换货"),
                           QStringLiteral("861111111111111"),
                           QStringLiteral("星辰X1 Pro"),
                           QStringLiteral("全套"),
                           QStringLiteral("银"),
                           QStringLiteral("乙'商家"),
                           QStringLiteral("820"),
                           QStringLiteral("real"),
                           QStringLiteral("910"),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString()}));
}

TEST_F(PurchaseReturns, ExchangeRefusalsWriteNothingAndFocusTheirField)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("N61")));
    Tcaigouhuanhuo *d = caigouhuanhuo;
    ASSERT_NO_FATAL_FAILURE(openDialogOn(QStringLiteral("ABC12345"), d));
    // Snapshot that each refusal must leave untouched.
    const QVector<QStringList> before = stockRows();
    struct Case {
        const char *name;
        QString imei, cost, floor;
        QString message;
        QLineEdit *focus;
    };
    const QString noImei = QStringLiteral("新串码不能为空！");
    const QString noCost = QStringLiteral("新进价不能为空，如果不管理进价请写“0”！");
    const QString noFloor = QStringLiteral("新底价不能为空，如果不管理底价请写“0”！");
    const QString badNumber = QStringLiteral("请输入正确的数字！");
    const QString inStock = QStringLiteral("库存中已经有了该串码，请仔细核对！");
    // The cases are blank fields, malformed prices and an IMEI already in stock. The IMEI check is
    // case-insensitive after trimming: "XY35%69_1\" matches kStock[3], and " abc12345" matches the
    // handset being exchanged.
    const Case cases[] = {
        {"empty new IMEI", QString(), QStringLiteral("1"), QStringLiteral("1"), noImei, d->Edit10},
        {"new IMEI of blanks", QStringLiteral("   "), QStringLiteral("1"), QStringLiteral("1"), noImei, d->Edit10},
        {"empty purchase price", QStringLiteral("N1"), QStringLiteral(" "), QStringLiteral("1"), noCost, d->Edit15},
        {"empty floor price", QStringLiteral("N1"), QStringLiteral("1"), QString(), noFloor, d->Edit17},
        {"purchase price 1.2.3", QStringLiteral("N1"), QStringLiteral("1.2.3"), QStringLiteral("1"), badNumber,
         d->Edit15},
        {"purchase price -", QStringLiteral("N1"), QStringLiteral("-"), QStringLiteral("1"), badNumber, d->Edit15},
        {"purchase price 1-2", QStringLiteral("N1"), QStringLiteral("1-2"), QStringLiteral("1"), badNumber, d->Edit15},
        {"floor price pasted letters", QStringLiteral("N1"), QStringLiteral("1"), QStringLiteral("12元"), badNumber,
         d->Edit17},
        {"floor price .", QStringLiteral("N1"), QStringLiteral("1"), QStringLiteral("."), badNumber, d->Edit17},
        {"new IMEI in stock", kStock[0].imei, QStringLiteral("1"), QStringLiteral("1"), inStock, d->Edit10},
        {"new IMEI in stock, other case", QStringLiteral("XY35%69_1\\"), QStringLiteral("1"), QStringLiteral("1"),
         inStock, d->Edit10},
        {"the old IMEI", QStringLiteral("ABC12345"), QStringLiteral("1"), QStringLiteral("1"), inStock, d->Edit10},
        {"the old IMEI, other case", QStringLiteral(" abc12345"), QStringLiteral("1"), QStringLiteral("1"), inStock,
         d->Edit10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        d->Edit10->setText(c.imei);
        d->Edit15->setText(c.cost);
        d->Edit17->setText(c.floor);
        // Focusing the button first proves that the refusal itself moves the focus to the faulty
        // field.
        d->BitBtn1->setFocus();
        ASSERT_NO_FATAL_FAILURE(saveRefused(d->BitBtn1, c.message));
        EXPECT_EQ(messages.asked[0].caption, kCaption);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
        EXPECT_TRUE(d->isVisible());
        // A refusal leaves the trimmed IMEI in the field, so " abc12345" reads back as "abc12345".
        EXPECT_EQ(d->Edit10->text(), c.imei.trimmed());
        EXPECT_EQ(stockRows(), before);
        EXPECT_EQ(count(QStringLiteral("退换记录")), QStringLiteral("0"));
    }
}

TEST_F(PurchaseReturns, FailedSaveRollsBackAndKeepsTheDialog)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("N60")));
    const QString gone = QStringLiteral("库存中已没有此串码：356938035643801！");

    // The handset left the stock after the dialog opened (the list still shows it).
    for (const QString &mode : {QStringLiteral("采购退货"), QStringLiteral("采购换货")}) {
        SCOPED_TRACE(mode.toStdString());
        // Each pass sets BitBtn5's text to the mode and expects the matching dialog to open.
        s->BitBtn5->setText(mode);
        QDialog *d = mode == QStringLiteral("采购退货") ? static_cast<QDialog *>(caigoutuihuo) : caigouhuanhuo;
        ASSERT_NO_FATAL_FAILURE(openDialogOn(kStock[0].imei, d));
        // The handset leaves stock behind the open dialog; the list still shows it.
        exec(QStringLiteral("delete from 库存资料 where 串码=?"), {kStock[0].imei});
        // A new IMEI for the exchange dialog, later checked to be absent from stock.
        caigouhuanhuo->Edit10->setText(QStringLiteral("N9"));
        messages.clear();
        click(d->findChild<QPushButton *>(QStringLiteral("BitBtn1")));
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Plain);
        EXPECT_EQ(messages.asked[0].text, gone);
        EXPECT_TRUE(d->isVisible());
        // No transaction may be left open after the refused save.
        EXPECT_FALSE(DM1->ADOConnection1.inTransaction());
        EXPECT_EQ(count(QStringLiteral("退换记录")), QStringLiteral("0"));
        EXPECT_TRUE(stockRow(QStringLiteral("N9")).isEmpty());
        d->hide();
        stockIn(kStock[0]);
        // Restocks and refreshes, so the next pass finds the handset listed again.
        click(s->BitBtn8);
    }

    // A statement or the commit fails: nothing changes, the input stays, no success box.
    const QVector<QStringList> restocked = stockRows();
    // The first three fail a statement whose text contains the given fragment; the last fails the
    // commit.
    const SaveFailure failures[] = {
        failingStatement("record fails", QStringLiteral("退换记录"), 1, QStringLiteral("磁盘已满")),
        failingStatement("stock change fails", QStringLiteral("库存资料 set"), 1, QStringLiteral("磁盘已满")),
        failingStatement("stock delete fails", QStringLiteral("delete from 库存资料"), 1, QStringLiteral("磁盘已满")),
        failingCommit(),
    };
    for (const QString &mode : {QStringLiteral("采购退货"), QStringLiteral("采购换货")}) {
        s->BitBtn5->setText(mode);
        const bool exchange = mode == QStringLiteral("采购换货");
        QDialog *d = exchange ? static_cast<QDialog *>(caigouhuanhuo) : caigoutuihuo;
        for (const SaveFailure &f : failures) {
            SCOPED_TRACE(mode.toStdString() + ": " + f.name);
            // The return deletes the stock row and the exchange rewrites it, so each mode skips
            // the failure of the statement it never runs.
            if (QString::fromLatin1(f.name).contains(exchange ? QStringLiteral("delete") : QStringLiteral("change")))
                continue;
            ASSERT_NO_FATAL_FAILURE(openDialogOn(kStock[2].imei, d));
            caigouhuanhuo->Edit10->setText(QStringLiteral("N9"));
            ASSERT_NO_FATAL_FAILURE(saveFailingKeepsDialog(f, d));
            // The typed input survives the failure.
            EXPECT_EQ(caigouhuanhuo->Edit10->text(), QStringLiteral("N9"));
            EXPECT_EQ(stockRows(), restocked);
            EXPECT_EQ(count(QStringLiteral("退换记录")), QStringLiteral("0"));
            // The list shows the same rows, on the handset picked.
            EXPECT_EQ(DM1->ADOQuery39->fieldAsString(QStringLiteral("串码")), kStock[2].imei);
            d->hide();
        }
    }
}

TEST_F(PurchaseReturns, SearchesMatchTheTypedTextLiterally)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("N60")));
    // kStock[1] is the handset in the other warehouse; kStock[2] has none.
    exec(QStringLiteral("insert into 库存资料(串码,机型,当前库) values('NULLWH','星辰N',null)"));
    const QString all = QStringLiteral("*");
    struct Case {
        const char *name;
        std::function<void()> search;
        QStringList found;
    };
    auto brand = [this](const QString &t) { return [this, t] { s->Edit1->setText(t); click(s->BitBtn2); }; };
    auto supplier = [this](const QString &t) { return [this, t] { s->Edit2->setText(t); click(s->BitBtn3); }; };
    auto warehouse = [this](const QString &t) {
        return [this, t] { s->ComboBox1->setEditText(t); click(s->BitBtn7); };
    };
    // The IMEI search has no button; setting the text alone filters the list.
    auto imei = [this](const QString &t) { return [this, t] { s->Edit4->setText(t); }; };
    // The brand is a prefix of the model, so 华彩星辰H9 is not found. Supplier and warehouse must
    // match exactly. The IMEI is a case-insensitive substring. %, _ and the backslash are literal:
    // as a wildcard, "9_" would also match kStock[0], which contains "93".
    const Case cases[] = {
        {"brand prefix", brand(QStringLiteral("星辰")), {kStock[0].imei, kStock[1].imei, QStringLiteral("NULLWH")}},
        {"brand inside the model is no prefix", brand(QStringLiteral("X1")), {}},
        {"brand with a quote", brand(QStringLiteral("远航'")), {kStock[3].imei}},
        {"empty brand lists everything", brand(QString()), {all}},
        {"brand %", brand(QStringLiteral("%")), {}},
        {"supplier", supplier(QStringLiteral("甲商家")), {kStock[0].imei, QStringLiteral("ABC12345")}},
        {"supplier with a quote", supplier(QStringLiteral("丙'商家")), {kStock[3].imei}},
        {"warehouse picked", warehouse(QStringLiteral("分库")), {kStock[1].imei}},
        {"warehouse typed, not in the list", warehouse(QStringLiteral("后仓")), {}},
        {"empty warehouse text: rows with an empty warehouse", warehouse(QString()), {QStringLiteral("ABC12345")}},
        {"part of an IMEI", imei(QStringLiteral("6438")), {kStock[0].imei, kStock[1].imei}},
        {"IMEI %", imei(QStringLiteral("%")), {kStock[3].imei}},
        {"IMEI _", imei(QStringLiteral("9_")), {kStock[3].imei}},
        {"IMEI backslash", imei(QStringLiteral("1\\")), {kStock[3].imei}},
        {"IMEI in other case", imei(QStringLiteral("abc")), {QStringLiteral("ABC12345")}},
        {"IMEI quote", imei(QStringLiteral("'")), {}},
        {"whole stock again", [this] { click(s->BitBtn1); }, {all}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.search();
        QStringList found = listed();
        // {all} stands for the full list: 4 seeded handsets plus NULLWH, which makes 5.
        if (c.found == QStringList{all}) {
            EXPECT_EQ(found.size(), kStock.size() + 1);
        } else {
            // No order is given; the index chosen decides it.
            QStringList expected = c.found;
            found.sort();
            expected.sort();
            EXPECT_EQ(found, expected);
        }
    }
    EXPECT_TRUE(messages.asked.isEmpty());

    // "刷新" re-runs the statement in place; on an empty list the action does nothing.
    s->Edit4->setText(QStringLiteral("6438"));
    exec(QStringLiteral("delete from 库存资料 where 串码=?"), {kStock[0].imei});
    click(s->BitBtn8);
    // With kStock[0] deleted, the refresh keeps the "6438" filter and leaves only kStock[1].
    EXPECT_EQ(listed(), QStringList{kStock[1].imei});
    s->Edit4->setText(QStringLiteral("nothing"));
    modal.shown = 0;
    click(s->BitBtn5);
    s->N1->trigger();
    // On the empty list, neither the button nor the popup item opens a dialog.
    EXPECT_EQ(modal.shown, 0);
    EXPECT_FALSE(caigoutuihuo->isVisible());

    // Showing again resets the fields and lists everything.
    s->hide();
    s->Edit1->setText(QStringLiteral("x"));
    s->Edit2->setText(QStringLiteral("y"));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("N60")));
    EXPECT_TRUE(s->Edit1->text().isEmpty());
    EXPECT_TRUE(s->Edit2->text().isEmpty());
    EXPECT_TRUE(s->Edit4->text().isEmpty());
    // kStock[0] was deleted and NULLWH added, so the count is 4 - 1 + 1 = 4, which equals
    // kStock.size().
    EXPECT_EQ(listed().size(), kStock.size());
    // BitBtn6 closes the screen.
    click(s->BitBtn6);
    EXPECT_FALSE(s->isVisible());
}
