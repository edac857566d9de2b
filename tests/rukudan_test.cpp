/*
 * Drives the Trukudan slip docked by command N14: SetUp fills the lookup tables and one stock row,
 * then docks the slip into s. A batch is described in the combos and in Edit4/Edit5, sized in
 * AdvSpinEdit1 and listed in column 1 of AdvStringGrid2, and BitBtn5 copies it as lines into
 * AdvStringGrid1. BitBtn1 checks the lines, stores them into 库存资料, 入库明细 and 入库单 so that a failure
 * leaves none of them written, then offers a print. Further tests cover reprinting through rubuda
 * and importing IMEIs through daoruchuanma from workbooks written here, built byte by byte or kept
 * with the fixtures.
 */
#include "support/slipfixture.h"
#include "app/mainfrm.h"
#include "rules/permissions.h"
#include "data/dm1frm.h"
#include "handset/daoruchuanmafrm.h"
#include "handset/rubudafrm.h"
#include "handset/rukudanfrm.h"
#include "platform/exportwriters.h"
#include "platform/lineitemsheet.h"
#include "platform/report.h"
#include "platform/xlsreader.h"
#include "support/biff8craft.h"
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

namespace {

// Whether a cell of the first sheet is stored as a number.
bool isNumberCell(const QString &path, int row, int column)
{
    QFile file(path);
    // Returns false for a file that will not open and for a cell the sheet lacks, so the caller's
    // assertion fails either way.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Rows and columns count from zero: row 1, column 1 is the first IMEI under the heading.
    const Biff8::Sheet sheet = Biff8::Workbook(file.readAll()).sheet(0);
    const Biff8::Cell *cell = sheet.find(row, column);
    return cell && cell->kind == Biff8::CellKind::Number;
}

// The one IMEI already in 库存资料; adding or typing it must be refused, and it is the single row
// expectNothingStored allows.
const QString kInStock = QStringLiteral("860000000000999");

} // namespace

class StockInSlip : public SlipFixture {
protected:
    Trukudan *s = nullptr;

    void SetUp() override
    {
        SlipFixture::SetUp();
        // Two brands, 星辰 with two models and 华彩 with one, so ComboBox2 holds 2 entries and
        // ComboBox3 holds 2 or 1 depending on the brand.
        exec(QStringLiteral("insert into 机型 values('星辰','X1'),('星辰','X2'),('华彩','H9')"));
        exec(QStringLiteral("insert into 颜色 values('黑'),('白')"));
        exec(QStringLiteral("insert into 配件类型 values('全套')"));
        exec(QStringLiteral("insert into 商家 values('甲商家')"));
        exec(QStringLiteral("insert into 入库原因 values('新进')"));
        exec(QStringLiteral("insert into 库房名称 values('主库'),('二库')"));
        // Stored with 机型 '旧机' only, which is enough for the in-stock checks.
        exec(QStringLiteral("insert into 库存资料(串码,机型) values(?,'旧机')"), {kInStock});
        ASSERT_NO_FATAL_FAILURE(openSlip(QStringLiteral("N14")));
        s = rukudan;
        ASSERT_NE(s, nullptr);
    }

    // AdvStringGrid1 holds the slip's lines; AdvStringGrid2 is the IMEI list a batch is built
    // from.
    LineItemSheet *slip() { return s->AdvStringGrid1; }
    LineItemSheet *list() { return s->AdvStringGrid2; }

    // Clears before typing so the digits replace the old value, then presses Enter, which resizes
    // the IMEI list to the quantity and moves focus into it.
    void setQuantity(int n)
    {
        s->AdvSpinEdit1->clear();
        type(s->AdvSpinEdit1, QString::number(n));
        pressEnter(s->AdvSpinEdit1);
    }
    // Describes a batch as the operator does: prices, quantity, the IMEIs in
    // the list, then "添加".
    void addBatch(const QStringList &imeis, const QString &cost = {}, const QString &floor = {}, int quantity = -1)
    {
        setText(s->Edit4, cost);
        setText(s->Edit5, floor);
        // A negative quantity means one per IMEI; the wrong-count case passes 3 for two IMEIs.
        setQuantity(quantity < 0 ? int(imeis.size()) : quantity);
        // Column 1 is emptied first so no IMEIs of an earlier batch remain below the new ones.
        list()->clearDataColumns(1, 1);
        for (int i = 0; i < imeis.size(); ++i)
            list()->setCell(1, i, imeis[i]);
        click(s->BitBtn5);
    }
    // A whole line typed straight into the slip.
    void typeLine(int row, const QString &imei, const QString &cost, const QString &floor, const QString &day)
    {
        // Fills column 1 with the IMEI, 2 and 3 with brand and model, 5 with the cost, 9 with the
        // floor and 10 with the day.
        slip()->setCell(1, row, imei);
        slip()->setCell(2, row, QStringLiteral("星辰"));
        slip()->setCell(3, row, QStringLiteral("X1"));
        slip()->setCell(5, row, cost);
        slip()->setCell(9, row, floor);
        slip()->setCell(10, row, day);
    }
    // Reads IMEIs from kFirstDataRow onward; the tests put the first line on row 2.
    QStringList slipImeis() { return imeisOn(slip(), Trukudan::kFirstDataRow); }
    void expectNothingStored()
    {
        // Only kInStock from SetUp may be in 库存资料, and the line and header tables stay empty.
        EXPECT_EQ(count(QStringLiteral("库存资料")), QStringLiteral("1"));
        EXPECT_EQ(count(QStringLiteral("入库明细")), QStringLiteral("0"));
        EXPECT_EQ(count(QStringLiteral("入库单")), QStringLiteral("0"));
    }
    // A worksheet for the import, made with our own writer.
    QString write(const ExportTable &sheet, const QString &name)
    {
        // Written with the program's own export writer, so the file has the layout that writer
        // produces.
        const QString path = file(name);
        EXPECT_TRUE(writeXls(sheet, path));
        return path;
    }
};

TEST_F(StockInSlip, ShowingFillsTheListsAndDrawsANumberEachTimeDocked)
{
    EXPECT_EQ(mainForm->RzPageControl1->tabText(1), QStringLiteral("入库单"));
    // With 入库单 empty the first number is 0000000001; later it follows the highest stored one, as
    // 0000000041 leads to 0000000042 below.
    EXPECT_EQ(s->Label8->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(s->DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(s->Edit2->text(), kAdministratorName);
    EXPECT_EQ(s->ComboBox1->currentText(), QStringLiteral("主库"));
    EXPECT_EQ(s->ComboBox2->count(), 2); // distinct brands
    EXPECT_EQ(s->ComboBox2->currentText(), QStringLiteral("星辰"));
    EXPECT_EQ(s->ComboBox3->count(), 2);
    EXPECT_EQ(s->ComboBox4->currentText(), QStringLiteral("黑"));
    EXPECT_EQ(s->ComboBox6->currentText(), QStringLiteral("甲商家"));
    EXPECT_EQ(slip()->cell(0, 0), QStringLiteral("手机入库单"));
    EXPECT_EQ(slip()->cell(1, 1), QStringLiteral("串码"));
    // 1002 rows: the heading on row 0, column titles on row 1 and 1000 numbered line rows, the
    // last numbered 1000.
    EXPECT_EQ(slip()->rowCount(), 1002);
    EXPECT_EQ(slip()->cell(0, 1001), QStringLiteral("1000"));

    // Picking a brand reloads the models; typing one does not.
    pick(s->ComboBox2, QStringLiteral("华彩"));
    EXPECT_EQ(s->ComboBox3->count(), 1);
    EXPECT_EQ(s->ComboBox3->currentText(), QStringLiteral("H9"));
    EXPECT_EQ(QApplication::focusWidget(), s->ComboBox3);
    s->ComboBox2->setEditText(QStringLiteral("星辰"));
    EXPECT_EQ(s->ComboBox3->currentText(), QStringLiteral("H9"));

    addBatch({QStringLiteral("111")}, QStringLiteral("100"), QStringLiteral("120"));
    setText(s->Edit4, QStringLiteral("5"));
    // Switching tabs is not showing the slip again.
    mainForm->RzPageControl1->setCurrentIndex(6);
    mainForm->RzPageControl1->setCurrentIndex(1);
    EXPECT_EQ(s->Edit4->text(), QStringLiteral("5"));

    // "退出" releases the tab; the next docking shows a fresh number, the lines stay.
    click(s->BitBtn4);
    EXPECT_FALSE(mainForm->docked[1]);
    EXPECT_TRUE(mainForm->RzPageControl1->tabText(1).isEmpty());
    exec(QStringLiteral("insert into 入库单(编号) values('0000000041')"));
    trigger(QStringLiteral("N14"));
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->Label8->text(), QStringLiteral("0000000042"));
    EXPECT_TRUE(s->Edit4->text().isEmpty());
    EXPECT_EQ(slipImeis(), QStringList{QStringLiteral("111")});
    EXPECT_EQ(s->Edit3->text(), QStringLiteral("100"));
}

TEST_F(StockInSlip, EnterWalksTheInputsAndTheImeiListUpToAdd)
{
    // Enter moves focus along this order, from the warehouse combo down to the quantity.
    const QList<QWidget *> chain = {s->ComboBox1, s->ComboBox2, s->ComboBox3, s->ComboBox4, s->ComboBox5,
                                    s->ComboBox6, s->ComboBox7, s->Edit4,     s->Edit5,     s->AdvSpinEdit1};
    for (int i = 0; i + 1 < chain.size(); ++i) {
        pressEnter(chain[i]);
        EXPECT_EQ(QApplication::focusWidget(), chain[i + 1]) << i;
    }
    // Edit4 keeps only digits, minus and point: 1a2-x.5 becomes 12-.5.
    type(s->Edit4, QStringLiteral("1a2-x.5"));
    EXPECT_EQ(s->Edit4->text(), QStringLiteral("12-.5"));

    // Quantity 2 gives a two-row list numbered in column 0 with the cursor on row 0.
    setQuantity(2);
    EXPECT_TRUE(list()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(list()->rowCount(), 2);
    EXPECT_EQ(list()->cell(0, 1), QStringLiteral("2"));
    EXPECT_EQ(list()->currentRow(), 0);
    // Enter after an IMEI moves down a row; after the last row focus jumps to BitBtn5.
    QTest::keyClicks(list()->view(), QStringLiteral("111"));
    QTest::keyClick(list()->view(), Qt::Key_Return);
    EXPECT_EQ(list()->currentRow(), 1);
    QTest::keyClicks(list()->view(), QStringLiteral("222"));
    QTest::keyClick(list()->view(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), s->BitBtn5);
    // An empty cost is stored on the line as 0, and the day column gets today.
    setText(s->Edit4, QString());
    click(s->BitBtn5);
    EXPECT_EQ(slipImeis(), (QStringList{QStringLiteral("111"), QStringLiteral("222")}));
    EXPECT_EQ(slip()->cell(5, 2), QStringLiteral("0")); // empty price added as 0
    EXPECT_EQ(slip()->cell(10, 3), today());
    // Adding empties the list, sets the quantity back to 1 and returns focus to ComboBox2 for the
    // next batch.
    EXPECT_TRUE(list()->cell(1, 0).isEmpty());
    EXPECT_EQ(s->AdvSpinEdit1->value(), 1);
    EXPECT_EQ(QApplication::focusWidget(), s->ComboBox2);
}

TEST_F(StockInSlip, AddRefusesABadBatchWholeAndKeepsTheList)
{
    addBatch({QStringLiteral("860000000000001")}, QStringLiteral("100"), QStringLiteral("110"));
    ASSERT_EQ(slipImeis().size(), 1);
    struct Case {
        const char *name;
        QStringList batch;
        int quantity;
        QString message;
        int listRow;
        bool fillSlip = false;
    };
    const QString a = QStringLiteral("860000000000011"), b = QStringLiteral("860000000000012");
    // listRow is where the list cursor must land: on the offending IMEI, or on row 0 when the
    // count or the space is wrong. The padded third IMEI counts as a repeat of a, so IMEIs are
    // trimmed before comparing.
    const QList<Case> cases = {
        {"on the slip",
         {a, QStringLiteral("860000000000001")},
         2,
         QStringLiteral("表格中已经有了该串码：860000000000001！"),
         1},
        {"in stock", {a, kInStock}, 2, QStringLiteral("库存中已经有了该串码：") + kInStock + QStringLiteral("！"), 1},
        {"wrong count", {a, b}, 3, QStringLiteral("本次添加的串码数量不正确，串码数量应该为：3！"), 0},
        {"twice in the batch",
         {a, b, QStringLiteral(" ") + a + QStringLiteral(" ")},
         3,
         QStringLiteral("本次添加的串码中有重复的串码：") + a + QStringLiteral("！"),
         2},
        {"more than the free rows",
         {a, b},
         2,
         QStringLiteral("表格中只剩1个空行，放不下本次添加的2个串码！请先保存本单据。"),
         0,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows 3 to 1000 are filled, so with row 2 used only row 1001 is free and two IMEIs cannot
        // fit; this case is last because the slip stays full.
        if (c.fillSlip)
            for (int r = 3; r < 1001; ++r)
                slip()->setCell(1, r, QStringLiteral("P%1").arg(r));
        const QStringList before = slipImeis();
        messages.clear();
        addBatch(c.batch, QStringLiteral("200"), QStringLiteral("210"), c.quantity);
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
        EXPECT_EQ(messages.asked[0].caption, QStringLiteral("提示"));
        EXPECT_EQ(messages.asked[0].text, c.message);
        // A refused batch adds nothing, keeps the list as typed and keeps Edit4, so the operator
        // can correct it and press again.
        EXPECT_EQ(slipImeis(), before);
        EXPECT_EQ(list()->currentRow(), c.listRow);
        for (int i = 0; i < c.batch.size(); ++i)
            EXPECT_EQ(list()->cell(1, i), c.batch[i]);
        EXPECT_EQ(s->Edit4->text(), QStringLiteral("200"));
    }
}

TEST_F(StockInSlip, SaveWritesStockLinesAndHeaderWithTotalsOfTheLines)
{
    pick(s->ComboBox1, QStringLiteral("二库"));
    addBatch({QStringLiteral("A1"), QStringLiteral("A2")}, QStringLiteral("1200"), QStringLiteral("1300"));
    pick(s->ComboBox2, QStringLiteral("华彩"));
    // B1 gets an empty cost and floor, so its line holds 0 and Edit3 totals 1200+1200+0+500=2900.
    addBatch({QStringLiteral("B1")});
    addBatch({QStringLiteral("C1")}, QStringLiteral("500"), QStringLiteral("600"));
    EXPECT_EQ(s->Edit3->text(), QStringLiteral("2900"));
    // A line deleted and a price typed into the sheet just before saving.
    slip()->setCurrentCell(1, 5);
    click(s->BitBtn6);
    EXPECT_EQ(slip()->rowCount(), 1001);
    // A cost typed into row 4 is saved as B1's 进价, so saving reads the sheet, not the batch
    // values.
    slip()->setCell(5, 4, QStringLiteral("800.5"));
    s->Edit2->setText(QStringLiteral("张三"));

    messages.answer(false); // no printed slip
    click(s->BitBtn1);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Question);
    EXPECT_EQ(messages.asked[0].caption, QStringLiteral("询问"));
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("保存成功!打印入库单吗?"));
    EXPECT_TRUE(previews.shown.isEmpty());

    // Sorted by 串码 the rows are A1, A2 and B1; 机型 joins brand and model, as in 星辰X1.
    const QueryResult stock
        = rows(QStringLiteral("select 当前库,串码,机型,进价,底价,配件,颜色,供应商,入库日期,入库原因 from 库存资料 "
                              "where 串码<>? order by 串码"),
               {kInStock});
    ASSERT_EQ(stock.rows.size(), 3);
    EXPECT_EQ(stock.rows[0], (QStringList{QStringLiteral("二库"), QStringLiteral("A1"), QStringLiteral("星辰X1"),
                                          QStringLiteral("1200"), QStringLiteral("1300"), QStringLiteral("全套"),
                                          QStringLiteral("黑"), QStringLiteral("甲商家"), today(),
                                          QStringLiteral("新进")}));
    EXPECT_EQ(stock.rows[2][2], QStringLiteral("华彩H9"));
    EXPECT_EQ(stock.rows[2][3], QStringLiteral("800.5"));
    EXPECT_EQ(stock.rows[2][4], QStringLiteral("0"));
    // The cost is stored as a real number, not as text.
    EXPECT_EQ(scalar(QStringLiteral("select typeof(进价) from 库存资料 where 串码='B1'")), QStringLiteral("real"));

    const QueryResult lines = rows(QStringLiteral(
        "select 当前库,入库单号,入库日期,串码,机型,进价,底价,经手人 from 入库明细 order by 编号"));
    ASSERT_EQ(lines.rows.size(), 3);
    EXPECT_EQ(lines.rows[2], (QStringList{QStringLiteral("二库"), QStringLiteral("0000000001"), today(),
                                          QStringLiteral("B1"), QStringLiteral("华彩H9"), QStringLiteral("800.5"),
                                          QStringLiteral("0"), QStringLiteral("张三")}));
    // Header totals come from the saved lines: 1200+1200+800.5=3200.5 and 1300+1300+0=2600.
    const QueryResult header = rows(QStringLiteral("select 编号,合计进价,合计底价,进货日期,经手人 from 入库单"));
    ASSERT_EQ(header.rows.size(), 1);
    EXPECT_EQ(header.rows[0], (QStringList{QStringLiteral("0000000001"), QStringLiteral("3200.5"),
                                           QStringLiteral("2600"), today(), QStringLiteral("张三")}));

    // The slip is emptied; its number stays shown until the next one is drawn.
    EXPECT_TRUE(slipImeis().isEmpty());
    EXPECT_EQ(slip()->cell(0, 2), QStringLiteral("1"));
    EXPECT_TRUE(s->Edit3->text().isEmpty());
    EXPECT_EQ(s->Label8->text(), QStringLiteral("0000000001"));
}

TEST_F(StockInSlip, QuotesInEveryTextAreStoredAsTyped)
{
    // A quote in every input, one followed by a comment marker, to see each value stored
    // unaltered.
    s->ComboBox1->setEditText(QStringLiteral("主'库"));
    s->ComboBox2->setEditText(QStringLiteral("O'Brien"));
    s->ComboBox3->setEditText(QStringLiteral("X\"1'"));
    s->ComboBox4->setEditText(QStringLiteral("黑'白"));
    s->ComboBox5->setEditText(QStringLiteral("全';--"));
    s->ComboBox6->setEditText(QStringLiteral("甲'商"));
    s->ComboBox7->setEditText(QStringLiteral("新'进"));
    s->Edit2->setText(QStringLiteral("张'三"));
    addBatch({QStringLiteral("Q'1")}, QStringLiteral("1"), QStringLiteral("2"));
    messages.answer(false);
    click(s->BitBtn1);
    const QueryResult line = rows(QStringLiteral(
        "select 当前库,串码,机型,配件,颜色,供应商,入库原因,经手人 from 入库明细"));
    ASSERT_EQ(line.rows.size(), 1);
    // 机型 is brand and model joined; 配件 comes from ComboBox5 and 颜色 from ComboBox4.
    EXPECT_EQ(line.rows[0], (QStringList{QStringLiteral("主'库"), QStringLiteral("Q'1"), QStringLiteral("O'BrienX\"1'"),
                                         QStringLiteral("全';--"), QStringLiteral("黑'白"), QStringLiteral("甲'商"),
                                         QStringLiteral("新'进"), QStringLiteral("张'三")}));
    EXPECT_EQ(scalar(QStringLiteral("select 机型 from 库存资料 where 串码=?"), {QStringLiteral("Q'1")}),
              QStringLiteral("O'BrienX\"1'"));
    EXPECT_EQ(scalar(QStringLiteral("select 经手人 from 入库单")), QStringLiteral("张'三"));
}

TEST_F(StockInSlip, SaveRefusesABadSheetBeforeWritingAndSelectsTheRow)
{
    struct Case {
        const char *name;
        std::function<void()> edit;
        QString message;
        int col, row;
    };
    // Each case starts from lines s1 and s2 on rows 2 and 3; col and row name the cell the save
    // must select, and -1 skips that check.
    const QList<Case> cases = {
        {"price not a number", [&] { slip()->setCell(9, 3, QStringLiteral("12a")); },
         QStringLiteral("请输入正确的数字！"), 9, 3},
        {"twice on the slip",
         [&] { typeLine(4, QStringLiteral("s2"), QStringLiteral("1"), QStringLiteral("1"), today()); },
         QStringLiteral("表格中有重复的串码：s2！"), 1, 4},
        {"typed while in stock", [&] { typeLine(4, kInStock, QStringLiteral("1"), QStringLiteral("1"), today()); },
         QStringLiteral("库存中已经有了该串码：") + kInStock + QStringLiteral("！"), 1, 4},
        {"day not a date", [&] { slip()->setCell(10, 2, QStringLiteral("2024/5/6")); },
         QStringLiteral("入库日期不正确：2024/5/6！"), 10, 2},
        {"half-filled line", [&] { slip()->setCell(9, 3, QString()); }, QStringLiteral("请将表格填写完整！"), -1, 3},
        {"lines only below row 12",
         [&] {
             // With the sheet cleared, a complete line on row 13 alone still counts as an empty
             // slip.
             slip()->clearDataColumns(1, 10);
             typeLine(13, QStringLiteral("s13"), QStringLiteral("1"), QStringLiteral("1"), today());
         },
         QStringLiteral("对不起！空表不能保存！"), -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        slip()->clearDataColumns(1, 10);
        typeLine(2, QStringLiteral("s1"), QStringLiteral("10"), QStringLiteral("11"), today());
        typeLine(3, QStringLiteral("s2"), QStringLiteral("20"), QStringLiteral("21"), today());
        // The cursor starts away from the expected cell, so a matching selection shows the save
        // moved it.
        slip()->setCurrentCell(2, 2);
        c.edit();
        ASSERT_NO_FATAL_FAILURE(saveRefused(s->BitBtn1, c.message));
        if (c.row >= 0) {
            EXPECT_EQ(slip()->currentRow(), c.row);
        }
        if (c.col >= 0) {
            EXPECT_EQ(slip()->currentCol(), c.col);
        }
        expectNothingStored();
    }
}

TEST_F(StockInSlip, AFailureInsideTheSaveStoresNothingAndKeepsTheLines)
{
    // One case fails the second insert into 入库明细, the other the commit.
    const QList<SaveFailure> cases = {
        failingStatement("second line fails", QStringLiteral("insert into 入库明细"), 2, QStringLiteral("磁盘已满")),
        failingCommit(),
    };
    addBatch({QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")}, QStringLiteral("10"),
             QStringLiteral("20"));
    for (const SaveFailure &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(saveFailing(c, s->BitBtn1));
        expectNothingStored();
        // After a failed save the three lines, the floor 20 on row 4 and the cost total 10*3=30
        // all remain.
        EXPECT_EQ(slipImeis(), (QStringList{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")}));
        EXPECT_EQ(slip()->cell(9, 4), QStringLiteral("20"));
        EXPECT_EQ(s->Edit3->text(), QStringLiteral("30"));
    }

    // The retry stores three lines under 0000000001, so failed attempts use up no number.
    messages.answer(false);
    click(s->BitBtn1);
    EXPECT_EQ(count(QStringLiteral("入库明细")), QStringLiteral("3"));
    const QueryResult header = rows(QStringLiteral("select 编号,合计进价 from 入库单"));
    ASSERT_EQ(header.rows.size(), 1);
    EXPECT_EQ(header.rows[0], (QStringList{QStringLiteral("0000000001"), QStringLiteral("30")}));
    EXPECT_TRUE(slipImeis().isEmpty());
}

TEST_F(StockInSlip, TheSlipIsStoredBeforeThePrintQuestionAndAFailingPreviewKeepsIt)
{
    addBatch({QStringLiteral("P1"), QStringLiteral("P2")}, QStringLiteral("10"), QStringLiteral("20"));
    QString storedAtQuestion;
    // Counts stored lines at the moment the print question is asked.
    messages.onAsk = [&](const Msg::Asked &a) {
        if (a.text == QStringLiteral("保存成功!打印入库单吗?"))
            storedAtQuestion = scalar(QStringLiteral("select count(*) from 入库明细"));
    };
    // The preview throws; its message is shown, while the slip already stored stays stored and no
    // transaction is left open.
    previews.onShow = [](const Report &) { throw AppError(QStringLiteral("打印机出错")); };
    messages.answer(true);
    click(s->BitBtn1);
    messages.onAsk = nullptr;
    previews.onShow = nullptr;
    EXPECT_EQ(storedAtQuestion, QStringLiteral("2"));
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("打印机出错"))) << messages.lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("入库单")), QStringLiteral("1"));
    EXPECT_TRUE(slipImeis().isEmpty());
    EXPECT_FALSE(DM1->ADOConnection1.inTransaction());
}

TEST_F(StockInSlip, PrintedSlipReadsTheCommittedSlipAndPrintsAgainByNumber)
{
    addBatch({QStringLiteral("356938035643809"), QStringLiteral("356938035643810")}, QStringLiteral("1000"),
             QStringLiteral("1100.5"));
    pick(s->ComboBox2, QStringLiteral("华彩"));
    addBatch({QStringLiteral("356938035643811")}, QStringLiteral("900"), QStringLiteral("950"));
    QString committedDuringPreview;
    // The preview counts one header, so it reads the committed slip.
    previews.onShow = [&](const Report &) { committedDuringPreview = count(QStringLiteral("入库单")); };
    messages.answer(true);
    click(s->BitBtn1);
    ASSERT_EQ(previews.shown.size(), 1);
    EXPECT_EQ(committedDuringPreview, QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("入库单")), QStringLiteral("1"));

    // Totals: 1000+1000+900=2900 and 1100.5*2+950=3151; the 华彩 line is numbered 3, after the two
    // of the first batch.
    const QString text = previews.lastText();
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), kShopName + QStringLiteral("入库单")) << text.toStdString();
    for (const QString &expected :
         {QStringLiteral("单号  0000000001  入库日期  ") + today() + QStringLiteral("  经手人  ") + kAdministratorName,
          QStringLiteral("序号  串码  机型  颜色  配件  供应商  入库原因  进价  底价  当前库"),
          QStringLiteral("1  356938035643809  星辰X1  黑  全套  甲商家  新进  1000  1100.5  主库"),
          QStringLiteral("3  356938035643811  华彩H9  黑  全套  甲商家  新进  900  950  主库"),
          QStringLiteral("合计进价:2900  合计底价:3151"), kClosing})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("打印日期："))) << text.toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("1 of 1"))) << text.toStdString();

    // The reprint: the same slip by its number (Enter presses "补打"); a
    // number without lines prints an empty slip without a word.
    click(s->BitBtn2);
    ASSERT_TRUE(rubuda->isVisible());
    type(rubuda->Edit1, QStringLiteral("0000000001"));
    pressEnter(rubuda->Edit1);
    ASSERT_EQ(previews.shown.size(), 2);
    // Only the text before the 打印日期 marker is compared, since the last line is printed anew with
    // the print date.
    EXPECT_EQ(previews.lastText().section(QStringLiteral("打印日期："), 0, 0),
              text.section(QStringLiteral("打印日期："), 0, 0));
    rubuda->Edit1->setText(QStringLiteral("0000000099"));
    messages.clear();
    click(rubuda->BitBtn1);
    ASSERT_EQ(previews.shown.size(), 3);
    EXPECT_FALSE(previews.lastText().contains(QStringLiteral("356938035643809")));
    EXPECT_TRUE(messages.asked.isEmpty());
    rubuda->hide();
}

TEST_F(StockInSlip, ImportCopiesTheImeiColumnOfAWorksheetIntoTheList)
{
    QList<QStringList> rows;
    // 24 rows with IMEIs from 356938035643800 upward, a row with a blank IMEI inserted at index 3
    // and a padded text IMEI at the end: 26 rows, 25 of them with an IMEI.
    for (int i = 0; i < 24; ++i)
        rows << QStringList{QString::number(i + 1), QString::number(356938035643800LL + i), QString()};
    rows.insert(3, {QStringLiteral("x"), QString(), QStringLiteral("blank IMEI")});
    rows << QStringList{QString(), QStringLiteral("  86A000000000001 "), QString()};
    ReportRows good({QStringLiteral("序号"), QStringLiteral("串码"), QStringLiteral("备注")}, rows);
    // Columns 0 and 1 are written as numbers, so the import must turn a 15-digit number back into
    // its digits.
    good.setNumeric({0, 1});
    const QString goodPath = write(good, QStringLiteral("good.xls"));
    ASSERT_TRUE(isNumberCell(goodPath, 1, 1)); // a 15-digit IMEI stored as a number
    // The same rows under the heading 号码 instead of 串码.
    ReportRows noHeading({QStringLiteral("序号"), QStringLiteral("号码"), QStringLiteral("备注")}, rows);
    noHeading.setNumeric({0, 1});
    const QString noHeadingPath = write(noHeading, QStringLiteral("noheading.xls"));

    // A quantity of 10 and a typed IMEI show that a successful import replaces them and a failed
    // one does not.
    setQuantity(10);
    list()->setCell(1, 0, QStringLiteral("typed"));
    s->N1->trigger();
    Tdaoruchuanma *d = daoruchuanma;
    ASSERT_TRUE(d->isVisible());
    EXPECT_TRUE(d->Edit2->text().isEmpty());
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("sheet1"));

    click(d->BitBtn1);
    EXPECT_EQ(messages.asked.last().kind, Msg::Kind::Warning);
    EXPECT_EQ(messages.asked.last().caption, QStringLiteral("警告"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("请正确选择相关EXCEL文件的路径！"));

    fileDialogs.answer(noHeadingPath);
    // BitBtn3 browses and copies the chosen path into Edit2.
    click(d->BitBtn3);
    EXPECT_EQ(d->Edit2->text(), noHeadingPath);
    EXPECT_EQ(fileDialogs.asked.last().title, QStringLiteral("请选择相应的Excel文件"));
    EXPECT_EQ(fileDialogs.asked.last().filter, QStringLiteral("Excel(*.xls)|*.xls"));

    // A missing heading or sheet: an error, the dialog stays, the list is untouched.
    struct Bad { QString path, sheet, mentions; };
    for (const Bad &b : {Bad{noHeadingPath, QStringLiteral("sheet1"), QStringLiteral("串码")},
                         Bad{goodPath, QStringLiteral("库存"), QStringLiteral("库存")}}) {
        d->Edit2->setText(b.path);
        d->Edit1->setText(b.sheet);
        messages.clear();
        click(d->BitBtn1);
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
        EXPECT_TRUE(messages.asked[0].text.contains(b.mentions)) << messages.asked[0].text.toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(list()->cell(1, 0), QStringLiteral("typed"));
    }

    d->Edit2->setText(QStringLiteral(" ") + goodPath + QStringLiteral(" "));
    d->Edit1->clear(); // an empty name means sheet1
    messages.clear();
    click(d->BitBtn1);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Information);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("从EXCEL批量复制串码成功!"));
    EXPECT_FALSE(d->isVisible());
    // The quantity and list follow the worksheet: 25 IMEIs with the blank skipped, so row 3 holds
    // 356938035643803 and the trimmed text IMEI lands on row 24.
    EXPECT_EQ(s->AdvSpinEdit1->value(), 25);
    EXPECT_EQ(list()->rowCount(), 25);
    EXPECT_EQ(list()->cell(1, 0), QStringLiteral("356938035643800"));
    EXPECT_EQ(list()->cell(1, 3), QStringLiteral("356938035643803")); // the blank row skipped
    EXPECT_EQ(list()->cell(1, 24), QStringLiteral("86A000000000001"));
    EXPECT_EQ(list()->cell(0, 24), QStringLiteral("25"));

    click(s->BitBtn5);
    EXPECT_EQ(slipImeis().size(), 25);
    EXPECT_EQ(slipImeis().value(24), QStringLiteral("86A000000000001"));
}

TEST_F(StockInSlip, ForeignWorkbooksGiveAClearErrorOrExactlyTheirImeis)
{
    // Workbooks no test of ours wrote: saved by a spreadsheet program, crafted
    // or damaged, and one whose IMEIs are formulas (=A2+1, ="86"&"…"). Each
    // ends in an error box that leaves the list as it was, or in exactly the
    // IMEIs of its 串码 column.
    using namespace Craft;
    // Heading 串码 in A1, then a plain number, a numeric formula, a text formula, a formula with
    // empty text and another numeric formula; the empty one is dropped, and each formula gives the
    // result stored with it.
    Book formulas;
    formulas.strings = {QStringLiteral("串码")};
    formulas.sheets = {{QStringLiteral("Sheet1"),
                        labelSst(0, 0, 0) + number(1, 0, 860123456789012.0) + formulaNumber(2, 0, 860123456789013.0)
                            + formulaText(3, 0, QStringLiteral("860123456789077")) + formulaText(4, 0, QString())
                            + formulaNumber(5, 0, 860123456789014.0)}};
    const QString formulaPath = file(QStringLiteral("公式串码.xls"));
    {
        QFile f(formulaPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(formulas.file());
    }

    // Workbooks kept with the fixtures; the loop after the case list checks that each .xls there
    // has a case.
    const QDir hostile(QStringLiteral(SHOUJI_TEST_FIXTURES "/hostile"));
    struct Case { QString path; QStringList imeis; QString error; };
    auto imeis = [](qint64 first, int n) {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << QString::number(first + i);
        return l;
    };
    // A case either lists the exact IMEIs or names text the error must contain, along with the
    // file name.
    const QList<Case> cases = {
        {formulaPath, {QStringLiteral("860123456789012"), QStringLiteral("860123456789013"),
                       QStringLiteral("860123456789077"), QStringLiteral("860123456789014")}, {}},
        {hostile.filePath(QStringLiteral("import-segv-second-short-dimensions.xls")), imeis(860123456789012, 1), {}},
        {hostile.filePath(QStringLiteral("import-corner-cell.xls")), imeis(860123456789000, 5), {}},
        {hostile.filePath(QStringLiteral("import-stack-overflow-dirname-length.xls")), {}, QStringLiteral("名称长度不对")},
        {hostile.filePath(QStringLiteral("import-template-roundtrip-lo.xls")), {}, QStringLiteral("单元格A15是逻辑值TRUE")},
        {hostile.filePath(QStringLiteral("import-kinds-lo.xls")), {}, QStringLiteral("单元格A3是逻辑值TRUE")},
        {hostile.filePath(QStringLiteral("import-boolerr.xls")), {}, QStringLiteral("单元格A4是逻辑值TRUE")},
    };
    for (const QString &name : hostile.entryList({QStringLiteral("*.xls")}, QDir::Files))
        EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](const Case &c) { return c.path.endsWith(name); }))
            << "no expectation for " << name.toStdString();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A quantity of 2 and a typed IMEI go in first, so a failed import can be seen leaving
        // both.
        setQuantity(2);
        list()->setCell(1, 0, QStringLiteral("typed"));
        s->N1->trigger();
        Tdaoruchuanma *d = daoruchuanma;
        d->Edit2->setText(c.path);
        messages.clear();
        click(d->BitBtn1);
        ASSERT_EQ(messages.asked.size(), 1);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
            EXPECT_TRUE(messages.lastText().contains(c.error)) << messages.lastText().toStdString();
            EXPECT_TRUE(messages.lastText().contains(QFileInfo(c.path).fileName())) << messages.lastText().toStdString();
            EXPECT_EQ(list()->cell(1, 0), QStringLiteral("typed"));
            EXPECT_EQ(s->AdvSpinEdit1->value(), 2);
            // The dialog stays open after an error, so it is hidden before the next case.
            d->hide();
            continue;
        }
        EXPECT_EQ(messages.lastText(), QStringLiteral("从EXCEL批量复制串码成功!"));
        EXPECT_FALSE(d->isVisible());
        QStringList listed;
        for (int r = 0; r < list()->rowCount(); ++r)
            listed << list()->cell(1, r);
        EXPECT_EQ(listed, c.imeis);
    }
}

TEST(StockInTemplate, TheBuildPlacesTheImeiTemplate)
{
    // The template next to the delivered database holds only the 串码 heading and no rows.
    const QString path = QFileInfo(deliveredDatabase()).dir().filePath(QStringLiteral("串码信息.xls"));
    const XlsReader sheet(path, QStringLiteral("sheet1"));
    EXPECT_EQ(sheet.headings(), QStringList{QStringLiteral("串码")});
    EXPECT_EQ(sheet.rowCount(), 0);
}

TEST_F(StockInSlip, Screenshots)
{
    mainForm->resize(1200, 800);
    addBatch({QStringLiteral("356938035643809"), QStringLiteral("356938035643810")}, QStringLiteral("1000"),
             QStringLiteral("1100"));
    pick(s->ComboBox2, QStringLiteral("华彩"));
    addBatch({QStringLiteral("356938035643811")}, QStringLiteral("900"), QStringLiteral("950"));
    // A second batch is left half entered, so the screenshot shows the list in use.
    setQuantity(3);
    list()->setCell(1, 0, QStringLiteral("356938035643812"));
    EXPECT_TRUE(saveScreenshot(mainForm, QStringLiteral("Trukudan")));
    s->N1->trigger();
    EXPECT_TRUE(saveScreenshot(daoruchuanma, QStringLiteral("Tdaoruchuanma")));
    daoruchuanma->hide();
    click(s->BitBtn2);
    EXPECT_TRUE(saveScreenshot(rubuda, QStringLiteral("Trubuda")));
    rubuda->hide();
}
