/*
 * Drives the accessory and SIM-card stock-in screens, and the Excel import reached from the SIM
 * screen, logged in as administrator. Helpers fill a sheet from a given row, read back its filled
 * rows, seed stock and stock-in journal rows, and write a workbook to import. The tests check
 * several things: saves merge each line into the stock row of the same name and unit; checks
 * refuse before anything is written; a failing statement rolls the whole save or import back.
 * Others cover how the name picker and the Enter key behave. A last test reads the import template
 * kept beside the delivered database.
 */
#include "support/shopfixture.h"
#include "app/mainfrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "goods/daorufrm.h"
#include "goods/haokarukufrm.h"
#include "goods/peijianrukufrm.h"
#include "platform/datagrid.h"
#include "platform/exportwriters.h"
#include "platform/lineitemsheet.h"
#include "platform/report.h"
#include "platform/xlsreader.h"
#include "rules/permissions.h"
#include "screenkit/screenroutines.h"
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

namespace {

using Lines = QList<QStringList>;

// Writes a sheet's lines from row 1, column 1 on.
void fill(LineItemSheet *sheet, const Lines &lines, int firstRow = 1)
{
    // Writes each given cell, null ones included. Cells past a line's end are not touched.
    for (int i = 0; i < lines.size(); ++i)
        for (int c = 0; c < lines[i].size(); ++c)
            sheet->setCell(c + 1, firstRow + i, lines[i][c]);
}

// Reads rows 1 to the last, columns 1 to columns, and keeps only rows with a non-empty cell. The
// result is packed: value(1) is the second filled row, whatever its row number.
Lines sheetLines(const LineItemSheet *sheet, int columns)
{
    Lines out;
    for (int r = 1; r < sheet->rowCount(); ++r) {
        QStringList cells;
        bool any = false;
        for (int c = 1; c <= columns; ++c) {
            cells << sheet->cell(c, r);
            any = any || !cells.last().isEmpty();
        }
        if (any)
            out << cells;
    }
    return out;
}

} // namespace

// Fixture for the stock-in tests. It starts from the shop fixture's data with the administrator
// logged in.
class GoodsStockIn : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        ASSERT_TRUE(loginAsAdministrator());
    }

    Tpeijianruku *openAccessories()
    {
        // Triggers the menu action and records a non-fatal failure if the screen is not shown.
        trigger(QStringLiteral("N33"));
        EXPECT_TRUE(peijianruku->isVisible());
        return peijianruku;
    }
    Thaokaruku *openSims()
    {
        trigger(QStringLiteral("N39"));
        EXPECT_TRUE(haokaruku->isVisible());
        return haokaruku;
    }
    // Shows a dialog again, as the operator opening it anew.
    void reshow(QDialog *d)
    {
        d->hide();
        Modal::exec(d);
    }

    void stock(const QString &name, const QString &unit, double cost, double price, double quantity)
    {
        // Values are bound, so names holding quotes, % or _ are stored exactly as written.
        exec(QStringLiteral("insert into 配件管理(配件名称,单位,进价,售价,数量) values(?,?,?,?,?)"),
             {name, unit, cost, price, quantity});
    }
    void stockInLine(const QString &name, const QString &unit, double cost, double price, const QString &day)
    {
        // Every journal line gets quantity 1 and a fixed operator. Only name, unit, prices and day
        // vary, which is what the picker test compares.
        exec(QStringLiteral("insert into 配件入库记录(配件名称,单位,进价,售价,数量,日期,经手人) values(?,?,?,?,1,?,'甲')"),
             {name, unit, cost, price, day});
    }
    Lines table(const QString &sql)
    {
        Lines out;
        for (const QStringList &row : rows(sql).rows)
            out << row;
        return out;
    }
    QString write(const ReportRows &sheet, const QString &name)
    {
        // The path lies in the fixture's file area. The test fails if the writer refuses.
        const QString path = file(name);
        EXPECT_TRUE(writeXls(sheet, path));
        return path;
    }
    // Runs the import of a workbook from the SIM-card stock-in.
    void import(const QString &path)
    {
        // Order matters. The file dialog's answer is queued before the browse button is clicked.
        // Messages are cleared only after that, so the caller sees only what the import itself
        // says.
        click(haokaruku->BitBtn3);
        EXPECT_TRUE(daoru->isVisible());
        // The import dialog offers sheet1 as the sheet name.
        EXPECT_EQ(daoru->Edit1->text(), QStringLiteral("sheet1"));
        fileDialogs.answer(path);
        click(daoru->BitBtn3);
        messages.clear();
        click(daoru->BitBtn1);
    }
};

TEST_F(GoodsStockIn, AccessorySavesAddToTheStockRowOfNameAndUnit)
{
    struct Case {
        const char *name;
        Lines stocked;      // 配件名称, 单位, 进价, 售价, 数量
        Lines sheet;        // the sheet's columns 1 to 6
        Lines expected;     // the stock afterwards, by name and unit
        int lines;          // 配件入库记录 written
    };
    // The name holds a quote, % and _, so both the stock lookup and the insert must take it
    // literally.
    const QString cable = QStringLiteral("数据线'5%_");
    // Worked cases: an existing pair goes 2 + 3 = 5, with 5.5 and 12 replacing 4 and 9. One pair
    // twice goes 2 + 1 = 3 at the later 22 and 38, with two journal lines. A negative line goes 5
    // − 2 = 3. The note-only row is neither stored nor journaled.
    const Case cases[] = {
        {"a new pair gets a row", {}, {{cable, QStringLiteral("根"), QStringLiteral("5"), QStringLiteral("10"),
                                        QStringLiteral("3"), QStringLiteral("新到")}},
         {{cable, QStringLiteral("根"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("3")}}, 1},
        {"an existing pair: prices replaced, quantity added",
         {{cable, QStringLiteral("根"), QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("2")}},
         {{cable, QStringLiteral("根"), QStringLiteral("5.5"), QStringLiteral("12"), QStringLiteral("3")}},
         {{cable, QStringLiteral("根"), QStringLiteral("5.5"), QStringLiteral("12"), QStringLiteral("5")}}, 1},
        {"one pair twice: one row, both quantities, the later prices",
         {},
         {{QStringLiteral("耳机"), QStringLiteral("副"), QStringLiteral("20"), QStringLiteral("35"), QStringLiteral("2")},
          {QStringLiteral("耳机"), QStringLiteral("副"), QStringLiteral("22"), QStringLiteral("38"), QStringLiteral("1")}},
         {{QStringLiteral("耳机"), QStringLiteral("副"), QStringLiteral("22"), QStringLiteral("38"), QStringLiteral("3")}},
         2},
        {"another unit is another row",
         {{cable, QStringLiteral("根"), QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("2")}},
         {{cable, QStringLiteral("包"), QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("1")}},
         {{cable, QStringLiteral("包"), QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("1")},
          {cable, QStringLiteral("根"), QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("2")}},
         1},
        {"a negative quantity lowers the stock",
         {{cable, QStringLiteral("根"), QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("5")}},
         {{cable, QStringLiteral("根"), QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("-2")}},
         {{cable, QStringLiteral("根"), QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("3")}}, 1},
        {"a row with a note only is not stored",
         {},
         {{cable, QStringLiteral("根"), QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("1")},
          {QString(), QString(), QString(), QString(), QString(), QStringLiteral("只有备注")}},
         {{cable, QStringLiteral("根"), QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("1")}}, 1},
    };
    Tpeijianruku *s = openAccessories();
    // Column 1's heading names the key that opens the picker. Rows are numbered to 1000.
    EXPECT_EQ(s->AdvStringGrid1->cell(1, 0), QStringLiteral("配件名称(回车)"));
    EXPECT_EQ(s->AdvStringGrid1->cell(0, 1000), QStringLiteral("1000"));
    EXPECT_FALSE(s->Panel1->isVisible());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied and the dialog is shown again for each case, so every case
        // starts from its own stocked rows.
        exec(QStringLiteral("delete from 配件管理"));
        exec(QStringLiteral("delete from 配件入库记录"));
        for (const QStringList &r : c.stocked)
            stock(r[0], r[1], r[2].toDouble(), r[3].toDouble(), r[4].toDouble());
        reshow(s);
        fill(s->AdvStringGrid1, c.sheet);
        QString storedAtSuccess;
        // Reads the journal count while the success message is being asked. That proves the lines
        // are committed before the operator is told.
        messages.onAsk = [&](const Msg::Asked &) {
            storedAtSuccess = scalar(QStringLiteral("select count(*) from 配件入库记录"));
        };
        messages.clear();
        click(s->BitBtn1);
        messages.onAsk = nullptr;
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Information);
        EXPECT_EQ(messages.asked[0].text, QStringLiteral("配件入库成功！"));
        EXPECT_EQ(storedAtSuccess, QString::number(c.lines));
        EXPECT_EQ(table(QStringLiteral("select 配件名称,单位,进价,售价,数量 from 配件管理 order by 配件名称,单位")),
                  c.expected);
        // After success the sheet is empty, but the row numbers in column 0 remain.
        EXPECT_TRUE(sheetLines(s->AdvStringGrid1, 6).isEmpty());
        EXPECT_EQ(s->AdvStringGrid1->cell(0, 1), QStringLiteral("1"));
    }
    // The last case's line, as logged: the typed values, today, the operator.
    EXPECT_EQ(table(QStringLiteral("select 备注,配件名称,单位,进价,售价,数量,日期,经手人 from 配件入库记录")),
              Lines({{QString(), cable, QStringLiteral("根"), QStringLiteral("4"), QStringLiteral("9"),
                      QStringLiteral("1"), today(), kAdministratorName}}));
}

TEST_F(GoodsStockIn, AccessorySaveRefusesBeforeWritingAndAFailureStoresNothing)
{
    struct Case {
        const char *name;
        Lines sheet;
        int firstRow;
        QString message;
        int col, row;       // the cell made current
    };
    const QString n = QStringLiteral("数据线");
    const QString u = QStringLiteral("根");
    // The cursor goes to the offending cell. A half-filled row goes to (1,1). The letters in row
    // 2's purchase price go to (3,2). The leading blank in the quantity counts as no number and
    // goes to (5,1). A line on row 13 alone is refused as an empty sheet.
    const Case cases[] = {
        {"half-filled row",
         {{n, u, QStringLiteral("5"), QString(), QStringLiteral("1")}},
         1,
         QStringLiteral("请将表格填写完整！"),
         1,
         1},
        {"only row 13 filled",
         {{n, u, QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("1")}},
         13,
         QStringLiteral("对不起！空表不能保存！"),
         -1,
         -1},
        {"letters in a price",
         {{n, u, QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("1")},
          {n, u, QStringLiteral("5元"), QStringLiteral("9"), QStringLiteral("1")}},
         1,
         kNotANumberText,
         3,
         2},
        {"a blank before the quantity",
         {{n, u, QStringLiteral("5"), QStringLiteral("9"), QStringLiteral(" 1")}},
         1,
         kNotANumberText,
         5,
         1},
    };
    Tpeijianruku *s = openAccessories();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog is shown again before each case is typed.
        reshow(s);
        fill(s->AdvStringGrid1, c.sheet, c.firstRow);
        messages.clear();
        click(s->BitBtn1);
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
        EXPECT_EQ(messages.asked[0].text, c.message);
        if (c.col > 0) {
            EXPECT_EQ(s->AdvStringGrid1->currentCol(), c.col);
            EXPECT_EQ(s->AdvStringGrid1->currentRow(), c.row);
        }
        // Each refusal comes before any journal line is written.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from 配件入库记录")), QStringLiteral("0"));
    }

    // The second line's log fails: nothing of the sheet is stored, the sheet stays.
    reshow(s);
    const Lines typed = {{n, u, QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("1"), QString()},
                         {QStringLiteral("耳机"), QStringLiteral("副"), QStringLiteral("20"), QStringLiteral("35"),
                          QStringLiteral("2"), QString()}};
    fill(s->AdvStringGrid1, typed);
    int seen = 0;
    // Throws on the second journal insert, after the first line's stock and journal rows were
    // written inside the transaction.
    DM1->ADOConnection1.beforeStatement = [&](const QString &sql) {
        if (sql.startsWith(QStringLiteral("insert into 配件入库记录")) && ++seen == 2)
            throw DbError(QStringLiteral("磁盘已满"));
    };
    messages.clear();
    click(s->BitBtn1);
    DM1->ADOConnection1.beforeStatement = nullptr;
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Plain);
    // The message puts the failing line's row, 2 here, ahead of the database text.
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("第2行：磁盘已满"));
    // Both tables are empty, so the first line's writes were rolled back along with the second's.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 配件管理")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 配件入库记录")), QStringLiteral("0"));
    EXPECT_EQ(sheetLines(s->AdvStringGrid1, 6), typed);
    EXPECT_FALSE(s->Panel1->isVisible());
    // The transaction is closed after the failure.
    EXPECT_FALSE(DM1->ADOConnection1.inTransaction());
}

TEST_F(GoodsStockIn, ThePickerListsNamesLiterallyAndFillsTheNewestLine)
{
    // Four stock rows, one holding a literal % in its name. Then three journal lines of one name
    // across two days, two of them on the same day.
    stock(QStringLiteral("数据线"), QStringLiteral("根"), 4, 9, 10);
    stock(QStringLiteral("数据线加长"), QStringLiteral("根"), 6, 12, 5);
    stock(QStringLiteral("耳机"), QStringLiteral("副"), 20, 35, 2);
    stock(QStringLiteral("5%折扣卡"), QStringLiteral("张"), 1, 2, 50);
    stockInLine(QStringLiteral("数据线"), QStringLiteral("根"), 3, 8, QStringLiteral("2024-01-01"));
    stockInLine(QStringLiteral("数据线"), QStringLiteral("根"), 4, 9, QStringLiteral("2024-03-05"));
    // Written later on the same day: this one is the newest.
    stockInLine(QStringLiteral("数据线"), QStringLiteral("包"), 30, 50, QStringLiteral("2024-03-05"));
    Tpeijianruku *s = openAccessories();
    LineItemSheet *g = s->AdvStringGrid1;
    // Types into column 1 and presses Enter there, which is what opens the picker.
    auto enterName = [&](int row, const QString &text) {
        g->setCell(1, row, text);
        g->setCurrentCell(1, row);
        QTest::keyClick(g->view(), Qt::Key_Return);
    };
    // The names in the picker's list, sorted so the checks do not depend on list order.
    auto listed = [&] {
        QStringList names;
        Dataset *q = DM1->ADOQuery32;
        for (int r = 0; r < q->recordCount(); ++r)
            names << q->value(r, QStringLiteral("配件名称"));
        names.sort();
        return names;
    };

    struct Case {
        const char *typed;
        QStringList names;  // empty: the picker stays hidden
    };
    // xyz matches nothing, so the picker stays hidden. % and _ are matched as text: % finds only
    // the name holding it, and _ finds none.
    const Case cases[] = {
        {"xyz", {}},
        {"加长", {QStringLiteral("数据线加长")}},
        {"数据", {QStringLiteral("数据线"), QStringLiteral("数据线加长")}},
        {"%", {QStringLiteral("5%折扣卡")}},
        {"_", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        s->GroupBox1->hide();
        enterName(1, QString::fromUtf8(c.typed));
        EXPECT_EQ(s->GroupBox1->isVisible(), !c.names.isEmpty());
        if (!c.names.isEmpty()) {
            EXPECT_EQ(listed(), c.names);
        }
    }
    // Typing in the search box re-runs the list; the picker stays.
    enterName(2, QStringLiteral("数据"));
    // Typing in the search box reruns the list while the picker stays open.
    type(s->Edit2, QStringLiteral("耳"));
    EXPECT_TRUE(s->GroupBox1->isVisible());
    EXPECT_EQ(listed(), QStringList({QStringLiteral("耳机")}));
    // A pasted text of any length is looked for as written, letters in either case.
    const QString longName = QStringLiteral("USB") + QString(20000, QChar(0x7EBF)) + QStringLiteral("加长");
    stock(longName, QStringLiteral("根"), 1, 2, 3);
    // Lower-case Latin letters find the upper-case name, and the long text raises no message.
    s->Edit2->setText(QStringLiteral("usb") + QString(20000, QChar(0x7EBF)));
    EXPECT_EQ(listed(), QStringList({longName}));
    EXPECT_TRUE(messages.asked.isEmpty()) << messages.lastText().toStdString();
    s->Edit2->setText(QStringLiteral("耳"));

    // Moves the list's current record to the name and double-clicks, as the operator choosing it
    // would. The assert stops the test if the list lacks the name.
    auto pickName = [&](const QString &name) {
        Dataset *q = DM1->ADOQuery32;
        for (int r = 0; r < q->recordCount(); ++r)
            if (q->value(r, QStringLiteral("配件名称")) == name)
                q->moveTo(r);
        ASSERT_EQ(q->fieldAsString(QStringLiteral("配件名称")), name);
        emit s->DBGridEh1->doubleClicked();
    };
    // A name without stock-in lines takes unit and prices from its stock row.
    pickName(QStringLiteral("耳机"));
    EXPECT_FALSE(s->GroupBox1->isVisible());
    // value(1) is row 2, because row 1 still holds the last typed search. Quantity is left empty,
    // and the cursor waits in its column, 5.
    EXPECT_EQ(sheetLines(g, 5).value(1), QStringList({QStringLiteral("耳机"), QStringLiteral("副"), QStringLiteral("20"),
                                                      QStringLiteral("35"), QString()}));
    EXPECT_EQ(g->currentCol(), 5);
    EXPECT_EQ(g->currentRow(), 2);

    // Of two lines of one day the one written last wins.
    enterName(3, QStringLiteral("数据线"));
    // Row 3 takes unit and prices from the newest journal line. Of the two written on the same
    // day, it is the one written later, even though its unit differs from the stock row's.
    pickName(QStringLiteral("数据线"));
    EXPECT_EQ(sheetLines(g, 5).value(2), QStringList({QStringLiteral("数据线"), QStringLiteral("包"), QStringLiteral("30"),
                                                      QStringLiteral("50"), QString()}));
}

TEST_F(GoodsStockIn, SimSheetMovesOnEnterAndStocksANumberAgain)
{
    // An existing stock row for the number the sheet then stocks again.
    exec(QStringLiteral("insert into 号卡管理(号码,卡号,进价,售价,佣金,运营商) values('13800000001','K1',10,50,5,'移动')"));
    Thaokaruku *s = openSims();
    LineItemSheet *g = s->AdvStringGrid1;
    // Column 7 holds the card number, and column 5 is a drop-down.
    EXPECT_EQ(g->cell(7, 0), QStringLiteral("卡号"));
    EXPECT_TRUE(g->isComboColumn(5));

    g->setCurrentCell(1, 1);
    // Each Enter moves one column right, from 2 up to 7, on the same row.
    for (int col = 2; col <= 7; ++col) {
        QTest::keyClick(g->view(), Qt::Key_Return);
        EXPECT_EQ(g->currentCol(), col);
        EXPECT_EQ(g->currentRow(), 1);
    }
    // From column 7, Enter wraps to column 1 of the next row.
    QTest::keyClick(g->view(), Qt::Key_Return);
    EXPECT_EQ(g->currentCol(), 1);
    EXPECT_EQ(g->currentRow(), 2);
    g->setCurrentCell(7, 1000);
    // On the last row, 1000, Enter in column 7 stays where it is.
    QTest::keyClick(g->view(), Qt::Key_Return);
    EXPECT_EQ(g->currentCol(), 7);
    EXPECT_EQ(g->currentRow(), 1000);

    // A line with letters in the commission is refused before anything is written.
    fill(g, {{QStringLiteral("13800000001"), QStringLiteral("12"), QStringLiteral("60"), QStringLiteral("8"),
              QStringLiteral("联'通"), QStringLiteral("备%注"), QStringLiteral("K2")},
             {QStringLiteral("13900000002"), QStringLiteral("12"), QStringLiteral("60"), QStringLiteral("八")}});
    messages.clear();
    click(s->BitBtn1);
    // Row 2's commission is not a number, so the save stops with the cursor on (4,2). Row 1,
    // although valid, is not stored either, as the journal count below shows.
    EXPECT_EQ(messages.lastText(), kNotANumberText);
    EXPECT_EQ(g->currentCol(), 4);
    EXPECT_EQ(g->currentRow(), 2);
    g->setCell(4, 2, QStringLiteral("8"));
    messages.clear();
    click(s->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("号卡入库成功！"));
    EXPECT_TRUE(sheetLines(g, 7).isEmpty());
    // The number already in stock gets a second row instead of being merged. The quote and % are
    // kept as typed.
    EXPECT_EQ(table(QStringLiteral("select 号码,卡号,进价,售价,佣金,运营商,备注 from 号卡管理 where 号码='13800000001' "
                                   "order by rowid")),
              Lines({{QStringLiteral("13800000001"), QStringLiteral("K1"), QStringLiteral("10"), QStringLiteral("50"),
                      QStringLiteral("5"), QStringLiteral("移动"), QString()},
                     {QStringLiteral("13800000001"), QStringLiteral("K2"), QStringLiteral("12"), QStringLiteral("60"),
                      QStringLiteral("8"), QStringLiteral("联'通"), QStringLiteral("备%注")}}));
    // Both lines are journaled with today and the operator, and the commission is stored as a
    // real.
    EXPECT_EQ(table(QStringLiteral("select 号码,日期,经手人,typeof(佣金) from 号卡入库记录 order by rowid")),
              Lines({{QStringLiteral("13800000001"), today(), kAdministratorName, QStringLiteral("real")},
                     {QStringLiteral("13900000002"), today(), kAdministratorName, QStringLiteral("real")}}));
}

TEST_F(GoodsStockIn, ImportReadsTheWholeSheetFirstAndStoresAllOrNothing)
{
    // The SIM screen must be open, because import() starts from its button.
    openSims();
    // Headings in another order, one more than needed; the numbers stored as numbers.
    const QStringList headings = {QStringLiteral("运营商"), QStringLiteral("号码"), QStringLiteral("备注"),
                                  QStringLiteral("佣金"),   QStringLiteral("售价"), QStringLiteral("进价"),
                                  QStringLiteral("卡号"),   QStringLiteral("其他")};
    // Columns are found by heading whatever their order, and the extra heading is ignored.
    ReportRows good(headings, {{QStringLiteral("移动"), QStringLiteral("13800000001"), QStringLiteral("O'Neil"),
                                QStringLiteral("5"), QStringLiteral("50"), QStringLiteral("10.5"), QStringLiteral("K1"),
                                QStringLiteral("x")},
                               {QStringLiteral("联通"), QStringLiteral("13800000002"), QString(), QString(), QString(),
                                QString(), QStringLiteral("K2"), QString()},
                               {QStringLiteral("联通"), QString(), QString(), QStringLiteral("1"), QString(), QString(),
                                QStringLiteral("K3"), QString()},
                               {QStringLiteral("联通"), QStringLiteral("   "), QString(), QString(), QString(), QString(),
                                QStringLiteral("K4"), QString()}});
    // Column 1, the numbers, is written as numeric cells, yet the stored numbers keep the same
    // digits.
    good.setNumeric({1});
    import(write(good, QStringLiteral("good.xls")));
    EXPECT_EQ(messages.lastText(), QStringLiteral("从EXCEL批量导入号卡成功!"));
    EXPECT_FALSE(daoru->isVisible());
    // Rows with no number, or only blanks, are skipped. Empty prices and commission are stored as
    // 0.
    EXPECT_EQ(table(QStringLiteral("select 号码,卡号,进价,售价,佣金,运营商,备注 from 号卡管理 order by rowid")),
              Lines({{QStringLiteral("13800000001"), QStringLiteral("K1"), QStringLiteral("10.5"), QStringLiteral("50"),
                      QStringLiteral("5"), QStringLiteral("移动"), QStringLiteral("O'Neil")},
                     {QStringLiteral("13800000002"), QStringLiteral("K2"), QStringLiteral("0"), QStringLiteral("0"),
                      QStringLiteral("0"), QStringLiteral("联通"), QString()}}));
    EXPECT_EQ(table(QStringLiteral("select 号码,日期,经手人 from 号卡入库记录 order by rowid")),
              Lines({{QStringLiteral("13800000001"), today(), kAdministratorName},
                     {QStringLiteral("13800000002"), today(), kAdministratorName}}));

    struct Refusal {
        const char *name;
        std::function<QString()> workbook;
        QString sheet;
        Msg::Kind kind;
        QString contains;
    };
    // Two good rows, then the given one. A fault on the last row shows whether the first two were
    // held back.
    auto withLastRow = [&](const QStringList &last) {
        ReportRows r(headings, {{QStringLiteral("移动"), QStringLiteral("13900000001"), QString(), QString(), QString(),
                                 QString(), QString(), QString()},
                                {QStringLiteral("移动"), QStringLiteral("13900000002"), QString(), QString(), QString(),
                                 QString(), QString(), QString()},
                                last});
        return write(r, QStringLiteral("bad.xls"));
    };
    // The bad row is reported as worksheet row 4, because the headings take row 1.
    const Refusal refusals[] = {
        {"a bad last row", [&] {
             return withLastRow({QStringLiteral("移动"), QStringLiteral("13900000003"), QString(), QString(), QString(),
                                 QStringLiteral("abc"), QString(), QString()});
         }, {}, Msg::Kind::Error, QStringLiteral("工作表第4行“进价”列的“abc”不是正确的数字")},
        {"no card in the sheet", [&] {
             return write(ReportRows(headings, {}), QStringLiteral("empty.xls"));
         }, {}, Msg::Kind::Error, QStringLiteral("工作表中没有可导入的号卡！")},
        {"a missing heading", [&] {
             return write(ReportRows({QStringLiteral("号码"), QStringLiteral("卡号"), QStringLiteral("进价"),
                                      QStringLiteral("售价"), QStringLiteral("备注"), QStringLiteral("运营商")},
                                     {{QStringLiteral("13900000001")}}),
                          QStringLiteral("noheading.xls"));
         }, {}, Msg::Kind::Error, QStringLiteral("佣金")},
        {"a wrong sheet", [&] { return file(QStringLiteral("good.xls")); }, QStringLiteral("号卡"), Msg::Kind::Error,
         QStringLiteral("号卡")},
        {"not a workbook", [&] {
             QFile f(file(QStringLiteral("note.xls")));
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("just some text");
             return f.fileName();
         }, {}, Msg::Kind::Error, QStringLiteral("note.xls")},
    };
    // Each refusal sets the path directly and keeps the dialog open. The two cards of the good
    // import remain the only stock.
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        const QString path = r.workbook();
        click(haokaruku->BitBtn3);
        daoru->Edit2->setText(path);
        // Only the wrong-sheet case changes the sheet name, to one the workbook lacks.
        if (!r.sheet.isEmpty())
            daoru->Edit1->setText(r.sheet);
        messages.clear();
        click(daoru->BitBtn1);
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].kind, r.kind);
        EXPECT_TRUE(messages.asked[0].text.contains(r.contains)) << messages.asked[0].text.toStdString();
        EXPECT_TRUE(daoru->isVisible());
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from 号卡管理")), QStringLiteral("2"));
        daoru->hide();
    }

    // A failure while storing leaves nothing of the sheet and the dialog open.
    const QString path = withLastRow({QStringLiteral("移动"), QStringLiteral("13900000003"), QString(), QString(),
                                      QString(), QString(), QString(), QString()});
    click(haokaruku->BitBtn3);
    daoru->Edit2->setText(path);
    int seen = 0;
    // Fails the third journal insert, which belongs to the workbook's row 4.
    DM1->ADOConnection1.beforeStatement = [&](const QString &sql) {
        if (sql.startsWith(QStringLiteral("insert into 号卡入库记录")) && ++seen == 3)
            throw DbError(QStringLiteral("磁盘已满"));
    };
    messages.clear();
    click(daoru->BitBtn1);
    DM1->ADOConnection1.beforeStatement = nullptr;
    ASSERT_EQ(messages.asked.size(), 1);
    // The message names worksheet row 4. Both counts stay at 2, so the rows stored before the
    // failure were rolled back with it.
    EXPECT_TRUE(messages.asked[0].text.startsWith(QStringLiteral("工作表第4行：磁盘已满")));
    EXPECT_TRUE(daoru->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 号卡管理")), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 号卡入库记录")), QStringLiteral("2"));

    // An empty path is refused with the warning.
    daoru->Edit2->setText(QStringLiteral("  "));
    messages.clear();
    // A path made only of blanks counts as no path.
    click(daoru->BitBtn1);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Warning);
    EXPECT_EQ(messages.asked[0].caption, QStringLiteral("警告"));
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("请正确选择相关EXCEL文件的路径！"));
}

TEST(SimImportTemplate, HoldsTheSevenHeadings)
{
    // The template lies in the same folder as the delivered database.
    const QString path = QFileInfo(deliveredDatabase()).dir().filePath(QStringLiteral("号卡导入格式.xls"));
    const XlsReader sheet(path, QStringLiteral("sheet1"));
    EXPECT_EQ(sheet.headings(), QStringList({QStringLiteral("号码"), QStringLiteral("卡号"), QStringLiteral("进价"),
                                             QStringLiteral("售价"), QStringLiteral("备注"), QStringLiteral("佣金"),
                                             QStringLiteral("运营商")}));
    // The template holds headings only, with no data rows.
    EXPECT_EQ(sheet.rowCount(), 0);
}
