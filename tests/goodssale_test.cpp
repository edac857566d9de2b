/*
 * Drives the accessory and SIM-card sale screens through the fixture. SetUp seeds stock of both
 * kinds and logs in. The helpers open a screen by triggering its menu action, type lines into its
 * sheet, move the cursor off a row, and save with the answer to the print question queued in
 * advance. Each test then checks the rows written to the sale journals, the stock and cash tables,
 * the messages asked and the receipt preview. A derived fixture runs every connection over a disk
 * whose log syncs can be made to fail, and compares what the live program reports with what a copy
 * taken as a crash would show after a restart.
 */
#include "support/slipfixture.h"
#include "support/walsyncfailure.h"
#include "app/mainfrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "goods/haokaxiaoshoufrm.h"
#include "goods/peijianxiaoshoufrm.h"
#include "platform/datagrid.h"
#include "platform/lineitemsheet.h"
#include "rules/permissions.h"
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {
// Operator added in the SIM test. Because this name is put into the screen's operator field, the
// cash row and the receipt carry it instead of the administrator.
const QString kClerk = QStringLiteral("孙店员");
using A = Tpeijianxiaoshou;
using S = Thaokaxiaoshou;
} // namespace

// Fixture shared by every sale test. The rows SetUp inserts are the stock each test starts from.
class GoodsSale : public SlipFixture {
protected:
    void SetUp() override
    {
        SlipFixture::SetUp();
        // Seeds four accessories. The second has a fractional purchase price, used in the cost
        // sums. The third has a null purchase price, which a sale must refuse. The fourth has a
        // literal % in its name, so searches can be shown to take % as text.
        exec(QStringLiteral("insert into 配件管理(配件名称,单位,进价,售价,数量) values"
                            "('数据线','根',5,15,2),('耳机','副',20.5,39,10),('充电器','个',null,30,4),"
                            "('100%纯棉套','个',1,3,9)"));
        // Seeds four cards. The last has neither purchase nor sale price, so a sale has to supply
        // its price by hand.
        exec(QStringLiteral("insert into 号卡管理(卡号,佣金,号码,进价,售价,备注,运营商) values"
                            "('89860001',8,'13800000001',30,50,'靓号','移动'),"
                            "('89860002',6,'13800000002',20,45,'','联通'),"
                            "('89860003',0,'13800000003',10,25,'','电信'),"
                            "('89860004',5,'13800000004',null,null,'无价','移动')"));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the
        // administrator logged in.
        ASSERT_TRUE(loginAsAdministrator());
    }

    // Triggers the screen's menu action and returns the form pointer the main window holds.
    // Callers check that it is visible.
    A *openAccessories()
    {
        trigger(QStringLiteral("N34"));
        return peijianxiaoshou;
    }
    S *openSims()
    {
        trigger(QStringLiteral("N40"));
        return haokaxiaoshou;
    }
    // Types a line's cells, the cursor on that row.
    static void line(LineItemSheet *g, int row, const QStringList &cells)
    {
        // The cursor enters column 2 first so it reaches the row without passing through column 1,
        // which opens the picker. Null cells are skipped and keep what the row holds; any non-null
        // string is written, even an empty one.
        g->setCurrentCell(2, row);
        for (int c = 0; c < cells.size(); ++c)
            if (!cells[c].isNull())
                g->setCell(c + 1, row, cells[c]);
    }
    // Moves the cursor off its row, away from column 1.
    static void leave(LineItemSheet *g) { g->setCurrentCell(g->currentCol() == 3 ? 2 : 3, 999); }
    void save(QAbstractButton *button, bool print = false)
    {
        // The answer is queued before the click because the question is asked while the click
        // runs. The test with true sees a preview; the test with false sees none.
        messages.answer(print);
        click(button);
    }
    // Flattens the cash journal in insertion order, with fields joined by '|' and rows by ';'. One
    // sale of 192 reads as 192, its category and its operator joined by '|'.
    QString cash()
    {
        QStringList out;
        for (const QStringList &r : rows(QStringLiteral("select 金额,类别,经手人 from 收支记录 order by rowid")).rows)
            out << r.join(QLatin1Char('|'));
        return out.join(QLatin1Char(';'));
    }
    QString stockOf(const QString &name)
    {
        return scalar(QStringLiteral("select 数量 from 配件管理 where 配件名称=?"), {name});
    }
};

TEST_F(GoodsSale, AccessorySaleTakesStockBelowZeroJournalsTheLinesAndPrintsTheReceipt)
{
    // Two earlier sales of one customer, both numbered 0000000000 and dated apart. The next sale
    // is numbered 0000000001, and picking this customer fills the phone from the later-dated sale.
    exec(QStringLiteral("insert into 配件销售记录(编号,顾客名称,联系电话,日期) values"
                        "('0000000000','刘一','13500000001','2024-01-01'),('0000000000','刘一','13500000002','2025-03-01')"));
    A *a = openAccessories();
    ASSERT_TRUE(a && a->isVisible());
    LineItemSheet *g = a->AdvStringGrid1;
    // Row 0 holds the headings, and column 0 numbers the rows from 1 to 1000.
    EXPECT_EQ(g->rowCount(), 1001);
    EXPECT_EQ(g->cell(1, 0), QStringLiteral("配件名称(鼠标单击)"));
    EXPECT_EQ(g->cell(0, 1000), QStringLiteral("1000"));
    EXPECT_EQ(a->Edit9->text(), kShopName + QStringLiteral("配件销售单"));
    EXPECT_FALSE(a->GroupBox1->isVisible());

    // Column 1 opens the picker over every accessory; the search takes % as typed.
    g->setCurrentCell(2, 1);
    // Entering column 2 leaves the picker hidden; only column 1 opens it.
    EXPECT_FALSE(a->GroupBox1->isVisible());
    g->setCurrentCell(1, 1);
    EXPECT_TRUE(a->GroupBox1->isVisible());
    // With no search text, all four stock rows are listed.
    EXPECT_EQ(DM1->ADOQuery1->recordCount(), 4);
    setText(a->Edit4, QStringLiteral("%"));
    // Only the name holding a literal % matches, so % is not a wildcard here.
    EXPECT_EQ(DM1->ADOQuery1->recordCount(), 1);
    setText(a->Edit4, QStringLiteral("数据"));
    ASSERT_EQ(DM1->ADOQuery1->recordCount(), 1);
    // A double click takes the current list row into the sheet: name, unit, the stock quantity 2
    // in column 3 and the sale price 15. The cursor stays in column 1.
    emit a->DBGridEh1->doubleClicked();
    EXPECT_FALSE(a->GroupBox1->isVisible());
    EXPECT_EQ(g->currentCol(), 1);
    for (const auto &[col, text] : QList<QPair<int, QString>>{{1, QStringLiteral("数据线")}, {2, QStringLiteral("根")},
                                                              {3, QStringLiteral("2")}, {4, QStringLiteral("15")}})
        EXPECT_EQ(g->cell(col, 1), text) << col;

    // Five of two in stock; the amount and total follow the row the cursor leaves.
    g->setCell(A::ColQuantity, 1, QStringLiteral("5"));
    // The note holds a quote, so the journal and the receipt can be shown to keep it as typed.
    g->setCell(A::ColNote, 1, QStringLiteral("送'膜"));
    leave(g);
    // 5 × 15 = 75, worked out when the cursor left row 1.
    EXPECT_EQ(g->cell(A::ColAmount, 1), QStringLiteral("75"));
    line(g, 2, {QStringLiteral("耳机"), QStringLiteral("副"), QStringLiteral("10"), QStringLiteral("39"),
                QStringLiteral("1"), QString()});
    leave(g);
    // Once row 2 is left as well, the total is 75 + 1 × 39 = 114.
    EXPECT_EQ(a->Edit1->text(), QStringLiteral("114"));
    // The quantity changed and saved at once: the line carries the new amount.
    g->setCell(A::ColQuantity, 2, QStringLiteral("3"));

    // Picking a customer fills the phone of his latest sale.
    QTest::keyClick(a->ComboBox1, Qt::Key_F4);
    a->ComboBox1->hidePopup();
    pick(a->ComboBox1, QStringLiteral("刘一"));
    // Of the customer's two earlier sales, the phone of the later-dated one is filled.
    EXPECT_EQ(a->ComboBox2->currentText(), QStringLiteral("13500000002"));
    // A typed name with a quote replaces the picked one. The phone that was already filled stays.
    a->ComboBox1->setEditText(QStringLiteral("王'五"));

    QString storedAtQuestion;
    // Runs when the print question is asked. At that point both lines are already in the journal
    // and the sheet is already empty, so the sale is committed before the question.
    messages.onAsk = [&](const Msg::Asked &asked) {
        if (asked.kind == Msg::Kind::Question) {
            storedAtQuestion = count(QStringLiteral("配件销售记录 where 编号='0000000001'"));
            EXPECT_TRUE(g->cell(1, 1).isEmpty());
        }
    };
    save(a->BitBtn1, true);
    messages.onAsk = nullptr;
    ASSERT_EQ(messages.asked.size(), 1) << messages.lastText().toStdString();
    EXPECT_EQ(messages.asked[0].caption, QStringLiteral("询问"));
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("配件销售成功！打印小票吗？确定打印，取消不打印！"));
    EXPECT_EQ(storedAtQuestion, QStringLiteral("2"));

    // The field shows the number just used, one past the seeded 0000000000.
    EXPECT_EQ(a->Edit3->text(), QStringLiteral("0000000001"));
    const QueryResult lines =
        rows(QStringLiteral("select 编号,顾客名称,联系电话,备注,总进价,总售价,配件名称,单位,进价,售价,数量,日期,经手人 "
                            "from 配件销售记录 where 编号='0000000001' order by rowid"));
    ASSERT_EQ(lines.rows.size(), 2);
    EXPECT_EQ(lines.rows[0].join(QLatin1Char('|')),
              QStringLiteral("0000000001|王'五|13500000002|送'膜|25|75|数据线|根|5|15|5|") + today() + QLatin1Char('|')
                  + kAdministratorName);
    EXPECT_EQ(lines.rows[1].join(QLatin1Char('|')),
              QStringLiteral("0000000001|王'五|13500000002||61.5|117|耳机|副|20.5|39|3|") + today() + QLatin1Char('|')
                  + kAdministratorName);
    // 2 − 5 = −3, so a sale may take stock below zero. The other line gives 10 − 3 = 7.
    EXPECT_EQ(stockOf(QStringLiteral("数据线")), QStringLiteral("-3"));
    EXPECT_EQ(stockOf(QStringLiteral("耳机")), QStringLiteral("7"));
    // One cash row covers the whole sale: 75 + 117 = 192.
    EXPECT_EQ(cash(), QStringLiteral("192|配件销售|") + kAdministratorName);
    // The screen was emptied after the commit.
    EXPECT_TRUE(g->cell(A::ColQuantity, 2).isEmpty());
    EXPECT_TRUE(a->Edit1->text().isEmpty());
    EXPECT_TRUE(a->ComboBox1->currentText().isEmpty());
    EXPECT_EQ(a->ComboBox1->count(), 0);

    // The print answer was true, so exactly one receipt preview was shown.
    ASSERT_EQ(previews.shown.size(), 1);
    const QStringList text = previews.lastText().split(QLatin1Char('\n'));
    for (const QString &expected :
         {kShopName + QStringLiteral("配件销售单"),
          QStringLiteral("录单日期：  ") + today() + QStringLiteral("  单据编号：  0000000001  经手人：  ")
              + kAdministratorName,
          QStringLiteral("顾客名称：  王'五  联系电话：  13500000002"),
          QStringLiteral("序号  配件名称  单位  售价  数量  金额  备注"),
          QStringLiteral("1  数据线  根  15  5  75  送'膜"), QStringLiteral("2  耳机  副  39  3  117  "),
          QStringLiteral("收款帐户：现金  合计金额：192元"), kClosing})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << previews.lastText().toStdString();

    // The next sale counts on; Cancel at the question still stores it.
    line(g, 1, {QStringLiteral("耳机"), QStringLiteral("副"), QStringLiteral("7"), QStringLiteral("40"),
                QStringLiteral("-2"), QStringLiteral("-80")});
    // A quantity of −2 at 40 returns stock: 7 − (−2) = 9. Answering false skips the preview, but
    // the sale is still stored as 0000000002.
    save(a->BitBtn1, false);
    EXPECT_EQ(a->Edit3->text(), QStringLiteral("0000000002"));
    EXPECT_EQ(stockOf(QStringLiteral("耳机")), QStringLiteral("9"));
    EXPECT_EQ(previews.shown.size(), 1);
    EXPECT_TRUE(g->cell(1, 1).isEmpty());
}

TEST_F(GoodsSale, SimSaleOfThreeCardsRemovesThemAndJournalsTheirPrices)
{
    // The operator holds only the SIM sale right. Typed into the operator field, the name becomes
    // the agent on picked lines and the operator on the cash row.
    addOperator(kClerk, QStringLiteral("6"), {QStringLiteral("号卡销售")});
    S *s = openSims();
    ASSERT_TRUE(s && s->isVisible());
    s->Edit2->setText(kClerk);
    LineItemSheet *g = s->AdvStringGrid1;

    // Column 1 opens the picker on what the cell holds, focus in its search.
    g->setCurrentCell(2, 1);
    // Every seeded number contains seven zeros in a row, so all four match this cell text when the
    // picker opens on it.
    g->setCell(S::ColNumber, 1, QStringLiteral("0000000"));
    g->setCurrentCell(1, 1);
    EXPECT_TRUE(s->GroupBox1->isVisible());
    EXPECT_EQ(DM1->ADOQuery33->recordCount(), 4);
    setText(s->Edit4, QStringLiteral("02"));
    // The search text narrows the list to a single card.
    ASSERT_EQ(DM1->ADOQuery33->recordCount(), 1);
    emit s->DBGridEh1->doubleClicked();
    EXPECT_FALSE(s->GroupBox1->isVisible());
    // After the pick, the cursor moves to the buyer column. The line takes the operator as agent
    // and the card's card number.
    EXPECT_EQ(g->currentCol(), S::ColBuyer);
    EXPECT_EQ(g->cell(S::ColAgent, 1), kClerk);
    EXPECT_EQ(g->cell(S::ColCard, 1), QStringLiteral("89860002"));
    g->setCell(S::ColBuyer, 1, QStringLiteral("赵六"));

    // Typed and looked up with Enter: the agent stays empty; a card without a price is found.
    for (const auto &[row, number] : QList<QPair<int, QString>>{{2, QStringLiteral("13800000001")},
                                                                {3, QStringLiteral("13800000004")},
                                                                {4, QStringLiteral("13899999999")}}) {
        // Enter in the number column looks the typed number up in stock. The unknown number on row
        // 4 raises the not-in-stock message, and the test then blanks that row itself.
        g->setCurrentCell(S::ColNumber, row);
        g->setCell(S::ColNumber, row, number);
        s->AdvStringGrid1KeyPress(Qt::Key_Return);
    }
    EXPECT_EQ(g->cell(S::ColPrice, 2), QStringLiteral("50"));
    // The card without prices is still found, and its note is filled.
    EXPECT_EQ(g->cell(S::ColNote, 3), QStringLiteral("无价"));
    EXPECT_TRUE(g->cell(S::ColAgent, 2).isEmpty());
    EXPECT_EQ(messages.lastText(), QStringLiteral("对不起！库存中无此号码！"));
    g->setCell(S::ColNumber, 4, QString());
    // The price-less card is sold at a typed price.
    g->setCell(S::ColPrice, 3, QStringLiteral("10"));
    leave(g);
    // 45 + 50 + 10 = 105.
    EXPECT_EQ(s->Edit1->text(), QStringLiteral("105"));

    messages.clear();
    save(s->BitBtn1, true);
    ASSERT_EQ(messages.asked.size(), 1) << messages.lastText().toStdString();
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("号卡销售成功！打印小票吗？确定打印，取消不打印！"));
    EXPECT_EQ(cash(), QStringLiteral("105|号卡销售|") + kClerk);
    // Only the unsold card is left: sold cards are deleted from stock, not counted down.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(号码) from 号卡管理")), QStringLiteral("13800000003"));
    const QueryResult lines = rows(QStringLiteral("select 编号,卡号,运营商,佣金,号码,进价,售价,备注,姓名,经手人 "
                                                  "from 号卡销售记录 order by rowid"));
    ASSERT_EQ(lines.rows.size(), 3);
    // Lines that were typed and looked up have no buyer and no agent. The price-less card keeps an
    // empty purchase price and is journaled at the typed 10.
    EXPECT_EQ(lines.rows[0].join(QLatin1Char('|')),
              QStringLiteral("0000000001|89860002|联通|6|13800000002|20|45||赵六|") + kClerk);
    EXPECT_EQ(lines.rows[1].join(QLatin1Char('|')),
              QStringLiteral("0000000001|89860001|移动|8|13800000001|30|50|靓号||"));
    EXPECT_EQ(lines.rows[2].join(QLatin1Char('|')), QStringLiteral("0000000001|89860004|移动|5|13800000004||10|无价||"));
    EXPECT_TRUE(g->cell(S::ColCard, 1).isEmpty());

    const QStringList text = previews.lastText().split(QLatin1Char('\n'));
    for (const QString &expected :
         {kShopName + QStringLiteral("号卡销售单"),
          QStringLiteral("录单日期：  ") + today() + QStringLiteral("  单据编号：  0000000001  经手人：  ") + kClerk,
          QStringLiteral("序号  卡号  运营商  号码  姓名  售价  备注"),
          QStringLiteral("1  89860002  联通  13800000002  赵六  45  "),
          QStringLiteral("收款帐户：现金  合计金额：105元")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << previews.lastText().toStdString();
    // Unlike the accessory receipt, the SIM receipt has no customer line.
    EXPECT_FALSE(previews.lastText().contains(QStringLiteral("顾客名称")));
}

TEST_F(GoodsSale, RefusalsWriteNothing)
{
    // One refused save. The lines are typed from row 1. The message comes either as an error or,
    // when plain is true, as a plain message. The cursor cell is checked only where col or row is
    // positive.
    struct Case {
        const char *name;
        bool sim;
        QList<QStringList> lines; // from row 1
        QString message;
        bool plain;               // refused inside the transaction
        int col = -1, row = -1;   // the cell made current
    };
    const QString num = QStringLiteral("13800000001");
    // Two prices of 9 followed by 307 zeros overflow a double once added. A price of 1 followed by
    // 308 zeros, times a quantity of 10, overflows a single amount. Both cases get the too-big
    // message.
    const QList<Case> cases = {
        {"a half-filled line", false, {{QStringLiteral("数据线"), QStringLiteral("根"), QString(), QStringLiteral("15")}},
         QStringLiteral("请将表格填写完整！"), false, -1, 1},
        {"a line below row 12 only", false, {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {QStringLiteral("数据线"),
         QStringLiteral("根"), QStringLiteral("2"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("15")}},
         QStringLiteral("对不起！空表不能保存！"), false},
        {"a price that is text", false, {{QStringLiteral("数据线"), QStringLiteral("根"), QStringLiteral("2"),
         QStringLiteral("abc"), QStringLiteral("1"), QStringLiteral("15")}}, QStringLiteral("请输入正确的数字！"), false,
         A::ColPrice, 1},
        {"a quantity with a comma", false, {{QStringLiteral("数据线"), QStringLiteral("根"), QStringLiteral("2"),
         QStringLiteral("15"), QStringLiteral("1,5"), QStringLiteral("15")}}, QStringLiteral("请输入正确的数字！"), false,
         A::ColQuantity, 1},
        {"a quantity of blanks", false, {{QStringLiteral("数据线"), QStringLiteral("根"), QStringLiteral("2"),
         QStringLiteral("15"), QStringLiteral("  "), QStringLiteral("15")}}, QStringLiteral("请输入正确的数字！"), false,
         A::ColQuantity, 1},
        // The amount is worked out as the cursor leaves the line, so it stays empty.
        {"two prices of 9 and 307 zeros", false, {{QStringLiteral("数据线"), QStringLiteral("根"), QStringLiteral("2"),
         QStringLiteral("9") + QString(307, QLatin1Char('0')), QStringLiteral("1")}, {QStringLiteral("耳机"),
         QStringLiteral("副"), QStringLiteral("10"), QStringLiteral("9") + QString(307, QLatin1Char('0')),
         QStringLiteral("1")}}, QStringLiteral("数字太大！请输入不超过15位的数字！"), false, A::ColPrice, 1},
        {"1 and 308 zeros times ten", false, {{QStringLiteral("数据线"), QStringLiteral("根"), QStringLiteral("2"),
         QStringLiteral("15"), QStringLiteral("1")}, {QStringLiteral("耳机"), QStringLiteral("副"), QStringLiteral("10"),
         QStringLiteral("1") + QString(308, QLatin1Char('0')), QStringLiteral("10")}},
         QStringLiteral("数字太大！请输入不超过15位的数字！"), false, A::ColPrice, 2},
        {"an accessory not in stock", false, {{QStringLiteral("数据线"), QStringLiteral("根"), QStringLiteral("2"),
         QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("15")}, {QStringLiteral("数据线"), QStringLiteral("条"),
         QStringLiteral("2"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("15")}},
         QStringLiteral("对不起！库存中无此配件！"), false, -1, 2},
        {"a stock row without a purchase price", false, {{QStringLiteral("充电器"), QStringLiteral("个"),
         QStringLiteral("4"), QStringLiteral("30"), QStringLiteral("1"), QStringLiteral("30")}},
         QStringLiteral("库存中此配件的进价为空：充电器（个）！"), true, 1, 1},
        {"an empty commission", true, {{num, QStringLiteral("50"), {}, {}, {}, {}, QString(QLatin1String(""))}},
         QStringLiteral("请输入正确的数字！"), false, S::ColCommission, 1},
        {"a card not in stock", true, {{num, QStringLiteral("50"), {}, {}, {}, {}, QStringLiteral("8")},
         {QStringLiteral("13899999999"), QStringLiteral("1"), {}, {}, {}, {}, QStringLiteral("0")}},
         QStringLiteral("对不起！库存中无此号码！"), false, -1, 2},
        {"one card twice", true, {{num, QStringLiteral("50"), {}, {}, {}, {}, QStringLiteral("8")},
         {num, QStringLiteral("50"), {}, {}, {}, {}, QStringLiteral("8")}},
         QStringLiteral("号卡销售单中有重复的号码：13800000001！"), true, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both screens are driven through GoodsSaleForm, which supplies the sheet and the save
        // button.
        GoodsSaleForm *f = c.sim ? static_cast<GoodsSaleForm *>(openSims()) : static_cast<GoodsSaleForm *>(openAccessories());
        LineItemSheet *g = f->AdvStringGrid1;
        for (int i = 0; i < c.lines.size(); ++i)
            line(g, i + 1, c.lines[i]);
        // The cursor is parked on row 30, so the checks below show that the refusal moved it to
        // the offending cell.
        g->setCurrentCell(2, 30);
        messages.clear();
        click(f->BitBtn1);
        ASSERT_EQ(messages.asked.size(), 1) << messages.lastText().toStdString();
        EXPECT_EQ(messages.asked[0].kind, c.plain ? Msg::Kind::Plain : Msg::Kind::Error);
        EXPECT_EQ(messages.asked[0].text, c.message);
        if (c.row > 0) {
            EXPECT_EQ(g->currentRow(), c.row);
        }
        if (c.col > 0) {
            EXPECT_EQ(g->currentCol(), c.col);
        }
        // Nothing is written anywhere, including in the cases refused inside the transaction: the
        // stock stays at 2 and all four cards remain.
        EXPECT_EQ(count(QStringLiteral("收支记录")), QStringLiteral("0"));
        EXPECT_EQ(count(QStringLiteral("配件销售记录")), QStringLiteral("0"));
        EXPECT_EQ(count(QStringLiteral("号卡销售记录")), QStringLiteral("0"));
        EXPECT_EQ(count(QStringLiteral("号卡管理")), QStringLiteral("4"));
        EXPECT_EQ(stockOf(QStringLiteral("数据线")), QStringLiteral("2"));
        // After a refusal, the sheet still holds its last typed line.
        EXPECT_EQ(g->cell(1, c.lines.size()), c.lines.last().value(0));
        f->close();
    }
}

TEST_F(GoodsSale, AFailureInsideTheSaveStoresNothingAndKeepsTheSheet)
{
    S *s = openSims();
    LineItemSheet *g = s->AdvStringGrid1;
    // Two cards, 50 + 45 = 95. The first line has a buyer, so the test can check that the sheet
    // survives.
    line(g, 1, {QStringLiteral("13800000001"), QStringLiteral("50"), {}, QStringLiteral("赵六"), {}, {},
                QStringLiteral("8")});
    line(g, 2, {QStringLiteral("13800000002"), QStringLiteral("45"), {}, {}, {}, {}, QStringLiteral("6")});
    leave(g);
    // Two failures in turn: the second journal insert throws, then the commit fails. Each is
    // handed to saveFailing together with the save button.
    for (const SaveFailure &c : {failingStatement("the second line fails", QStringLiteral("insert into 号卡销售记录"), 2,
                                                  QStringLiteral("磁盘已满")),
                                 failingCommit()}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(saveFailing(c, s->BitBtn1));
        // Nothing is stored: all four cards remain and there is no journal or cash row. The sheet,
        // the total and the hidden Panel1 are as before.
        EXPECT_EQ(count(QStringLiteral("号卡管理")), QStringLiteral("4"));
        EXPECT_EQ(count(QStringLiteral("号卡销售记录")), QStringLiteral("0"));
        EXPECT_EQ(count(QStringLiteral("收支记录")), QStringLiteral("0"));
        EXPECT_EQ(g->cell(S::ColBuyer, 1), QStringLiteral("赵六"));
        EXPECT_EQ(s->Edit1->text(), QStringLiteral("95"));
        EXPECT_FALSE(s->Panel1->isVisible());
    }
    // A failing receipt leaves the sale stored and the sheet empty.
    previews.onShow = [](const Report &) { throw AppError(QStringLiteral("打印机出错")); };
    save(s->BitBtn1, true);
    previews.onShow = nullptr;
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("打印机出错")));
    EXPECT_EQ(count(QStringLiteral("号卡销售记录")), QStringLiteral("2"));
    EXPECT_TRUE(g->cell(1, 1).isEmpty());
}

TEST_F(GoodsSale, PickerSearchesTakeAPasteOfAnyLength)
{
    // A name more than 20000 characters long, inserted as a bound value.
    const QString longName = QStringLiteral("Type-C") + QString(20000, QChar(0x58F3)) + QStringLiteral("套");
    exec(QStringLiteral("insert into 配件管理(配件名称,单位,进价,售价,数量) values(?,'个',1,2,3)"), {longName});
    struct Case {
        const char *name;
        std::function<GoodsSaleForm *()> open;
        Dataset *list;
        QString column;
        QStringList found;
    };
    // The accessory search finds the long name from lower-case Latin letters. The SIM list, whose
    // column checked is the number, finds nothing.
    const QList<Case> cases = {
        {"accessories", [&] { return openAccessories(); }, DM1->ADOQuery1, QStringLiteral("配件名称"), {longName}},
        {"SIM cards", [&] { return openSims(); }, DM1->ADOQuery33, QStringLiteral("号码"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GoodsSaleForm *f = c.open();
        f->AdvStringGrid1->setCurrentCell(1, 1);
        messages.clear();
        // The whole paste reaches the search in one setText. No message may be raised.
        f->Edit4->setText(QStringLiteral("type-c") + QString(20000, QChar(0x58F3)));
        EXPECT_TRUE(messages.asked.isEmpty()) << messages.lastText().toStdString();
        QStringList found;
        for (int r = 0; r < c.list->recordCount(); ++r)
            found << c.list->value(r, c.column);
        EXPECT_EQ(found, c.found);
        f->close();
    }
}

// Every connection of the program goes through the failing disk: it is made
// before the fixture starts the program.
class GoodsSaleOnAFailingDisk : public GoodsSale {
protected:
    // The member is built with the fixture object, before SetUp starts the program and its
    // connections open.
    WalSyncFailure disk;
};

TEST_F(GoodsSaleOnAFailingDisk, ACommitWhoseLogSyncFailsIsToldAsARestartFindsIt)
{
    // failures is how many log syncs fail once armed. told is the message expected.
    // inFileAfterCrash is whether a start from the crash copy finds the second sale.
    struct Case {
        const char *name;
        int failures; // syncs of the log that fail
        QString told;
        bool inFileAfterCrash;
    };
    const QList<Case> cases = {
        {"the commit's sync fails", 1, QStringLiteral("读写数据库文件时出错，这次的内容没有保存，可以再保存一次。"),
         false},
        // Dropping the commit's frames needs the earlier sale copied into
        // the file first, which syncs the log again.
        {"the disk keeps failing", WalSyncFailure::kEvery,
         QStringLiteral("读写数据库文件时出错，无法确定这次的内容是否已经保存。请退出并重新启动程序，"
                        "查看这次的内容是否已经保存，没有保存时再重新录入。"),
         true},
    };
    const QString headphones = QStringLiteral("select count(*) from 配件销售记录 where 配件名称='耳机'");
    // The screen is opened once and serves both cases.
    A *a = openAccessories();
    LineItemSheet *g = a->AdvStringGrid1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A sale stored before: its frames wait in the log.
        line(g, 1, {QStringLiteral("数据线"), QStringLiteral("根"), QStringLiteral("2"), QStringLiteral("15"),
                    QStringLiteral("1")});
        leave(g);
        // The first sale is saved while the disk is healthy, so its frames are waiting in the log
        // when the second save begins.
        save(a->BitBtn1);
        line(g, 1, {QStringLiteral("耳机"), QStringLiteral("副"), QStringLiteral("10"), QStringLiteral("39"),
                    QStringLiteral("1")});
        leave(g);
        // The disk is armed only for the second save.
        disk.arm(c.failures);
        messages.clear();
        save(a->BitBtn1);
        // A crash now: the next start finds the file and its log as they stand.
        QTemporaryDir crashed;
        // The copy is taken while the disk is still armed, as a crash at that moment would leave
        // it.
        copyAsACrashLeavesIt(file(QStringLiteral("shouji.db")), crashed.filePath(QStringLiteral("shouji.db")));
        disk.disarm();

        // In both cases there is one plain message with the database error text as details, and
        // the line stays on the sheet for another try.
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Plain);
        EXPECT_EQ(messages.asked[0].text, c.told);
        EXPECT_EQ(messages.asked[0].details, QStringLiteral("disk I/O error"));
        EXPECT_EQ(g->cell(A::ColName, 1), QStringLiteral("耳机"));
        Database restarted;
        restarted.open(crashed.filePath(QStringLiteral("shouji.db")));
        // With one failed sync, the sale is absent from the crash copy. With every sync failing,
        // it is present, which is why that message asks the operator to restart and check.
        EXPECT_EQ(restarted.scalar(headphones), c.inFileAfterCrash ? QStringLiteral("1") : QStringLiteral("0"));

        // Saved again without a restart: stored once.
        save(a->BitBtn1);
        EXPECT_TRUE(g->cell(A::ColName, 1).isEmpty());
        EXPECT_EQ(scalar(headphones), QStringLiteral("1"));
        // The sale is removed so the next case counts from zero.
        exec(QStringLiteral("delete from 配件销售记录 where 配件名称='耳机'"));
    }
}

TEST_F(GoodsSale, Screenshots)
{
    A *a = openAccessories();
    line(a->AdvStringGrid1, 1, {QStringLiteral("数据线"), QStringLiteral("根"), QStringLiteral("2"),
                                QStringLiteral("15"), QStringLiteral("5"), QStringLiteral("75")});
    // Entering column 1 of row 2 opens the picker, so the picker appears in the shot.
    a->AdvStringGrid1->setCurrentCell(1, 2);
    // Pending events are processed so the shot shows the laid-out screen.
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(a, QStringLiteral("Tpeijianxiaoshou")));
    a->close();
    S *s = openSims();
    // Column 2 first, then column 1, as in the sale test, so the picker opens on row 1.
    s->AdvStringGrid1->setCurrentCell(2, 1);
    s->AdvStringGrid1->setCurrentCell(1, 1);
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(s, QStringLiteral("Thaokaxiaoshou")));
}
