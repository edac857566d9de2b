/*
 * Tests the sheet helpers CheckSheetComplete, IsSheetEmpty, SumGridColumn and NumberGridRows on
 * LineItemSheet objects built in memory. A Msg::Script in scope captures the message boxes, so
 * each test checks both the return value and the single error message that was raised, if any.
 */
#include "screenkit/sheetroutines.h"
#include "platform/guard.h"
#include "platform/lineitemsheet.h"
#include "platform/messagebox.h"
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One sheet row to fill, given as column and text pairs.
struct Line {
    int row;
    QList<QPair<int, QString>> cells;
};

// A sheet with fixedRows title rows and 1000 lines, filled with the given lines.
std::unique_ptr<LineItemSheet> sheetWith(int fixedRows, int columns, const QList<Line> &lines)
{
    auto sheet = std::make_unique<LineItemSheet>();
    sheet->setColumnCount(columns);
    sheet->setFixedRowCount(fixedRows);
    // The row count includes the fixed rows, so with 2 fixed rows the last line is row 1001, the
    // row the "last line" case uses.
    sheet->setRowCount(fixedRows + 1000);
    for (const Line &l : lines)
        for (const auto &[col, text] : l.cells)
            sheet->setCell(col, l.row, text);
    return sheet;
}

// Requires exactly one message, of kind Error, with caption 提示 and the given text.
void expectRefusal(const Msg::Script &script, const QString &text)
{
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].kind, Msg::Kind::Error);
    EXPECT_EQ(script.asked[0].caption, "提示");
    EXPECT_EQ(script.asked[0].text, text);
}

} // namespace

TEST(SheetRoutines, CheckSheetCompleteRefusesTheFirstHalfFilledRowAndMakesItCurrent)
{
    const QString full = "8600", price = "1000", floor = "900";
    struct Case {
        const char *what;
        QList<Line> lines;
        int refusedRow;  // -1: accepted
    };
    // Handset sale slip: required columns 1, 5, 9.
    const Case cases[] = {
        {"complete line", {{2, {{1, full}, {5, price}, {9, floor}}}}, -1},
        {"no floor price", {{2, {{1, full}, {5, price}, {9, floor}}}, {6, {{1, full}, {5, price}}}}, 6},
        {"only a note", {{3, {{10, "备注"}, {2, "X1"}}}}, -1},
        {"blanks count as filled", {{2, {{1, full}, {5, price}, {9, " "}}}}, -1},
        {"first of two", {{9, {{5, price}}}, {4, {{9, floor}}}}, 4},
        {"last line", {{1001, {{1, full}}}}, 1001},
    };
    for (const Case &c : cases) {
        auto sheet = sheetWith(2, 12, c.lines);
        // The current cell is put on row 500 first, so the test can tell whether a refusal moved
        // it.
        sheet->setCurrentCell(3, 500);
        Msg::Script script;
        const bool accepted = CheckSheetComplete(sheet.get(), 2, kHandsetSaleRequiredColumns);
        EXPECT_EQ(accepted, c.refusedRow < 0) << c.what;
        if (c.refusedRow < 0) {
            EXPECT_TRUE(script.asked.isEmpty()) << c.what;
            EXPECT_EQ(sheet->currentRow(), 500) << c.what;
        } else {
            expectRefusal(script, "请将表格填写完整！");
            EXPECT_EQ(sheet->currentRow(), c.refusedRow) << c.what;
        }
    }
}

TEST(SheetRoutines, IsSheetEmptyLooksAtColumnOneUpToRowTwelve)
{
    struct Case {
        const char *what;
        int fixedRows;
        int row;  // the only line, -1 for none
        QString text;
        bool empty;
    };
    // Only column 1 up to row 12 is looked at, whatever the fixed row count: a line in row 12
    // counts, while a line in row 13 or 14 leaves the sheet empty.
    const Case cases[] = {
        {"stock-in line in row 6", 2, 6, "8600", false},
        {"stock-in line in row 14", 2, 14, "8600", true},
        {"stock-in line in row 12", 2, 12, "8600", false},
        {"accessory line in row 1", 1, 1, "充电器", false},
        {"accessory line in row 13", 1, 13, "充电器", true},
        {"a blank is not empty", 1, 3, " ", false},
        {"nothing", 2, -1, "", true},
    };
    for (const Case &c : cases) {
        auto sheet = sheetWith(c.fixedRows, 8, {});
        if (c.row >= 0)
            sheet->setCell(1, c.row, c.text);
        Msg::Script script;
        EXPECT_EQ(IsSheetEmpty(sheet.get(), c.fixedRows), c.empty) << c.what;
        if (c.empty)
            expectRefusal(script, "对不起！空表不能保存！");
        else
            EXPECT_TRUE(script.asked.isEmpty()) << c.what;
    }
}

TEST(SheetRoutines, SumGridColumnAddsTheFilledCells)
{
    struct Case {
        const char *what;
        QStringList cells;  // column 5 of rows 2, 3, ...
        QString sum;        // empty: the sum is refused
    };
    // Empty cells are skipped and the sum is written as short text, so 0.1 plus 0.2 shows "0.3".
    // Letters or a lone blank raise AppError, and the field keeps its old text.
    const Case cases[] = {
        {"prices", {"1200", "", "800.5"}, "2000.5"},
        {"no lines", {}, "0"},
        {"tenths", {"0.1", "0.2"}, "0.3"},
        {"negative", {"-50", "20"}, "-30"},
        {"letters", {"1200", "12a"}, ""},
        {"blanks", {"1200", " "}, ""},
    };
    for (const Case &c : cases) {
        auto sheet = sheetWith(2, 11, {});
        sheet->setCell(5, 1, "进价");
        for (int i = 0; i < c.cells.size(); ++i)
            sheet->setCell(5, 2 + i, c.cells[i]);
        QLineEdit field("previous");
        if (c.sum.isEmpty()) {
            try {
                SumGridColumn(sheet.get(), 5, &field);
                ADD_FAILURE() << c.what << ": no error";
            } catch (const AppError &e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("第%1行“进价”").arg(c.cells.size())))
                    << c.what << ": " << e.message().toStdString();
            }
            EXPECT_EQ(field.text(), "previous") << c.what;
        } else {
            SumGridColumn(sheet.get(), 5, &field);
            EXPECT_EQ(field.text(), c.sum) << c.what;
        }
    }
}

TEST(SheetRoutines, NumberGridRowsNumbersTheLinesLeftAfterARemoval)
{
    auto sheet = sheetWith(2, 11, {});
    // Numbering, removing row 5 and numbering again leaves 1001 rows. Row n from row 2 on shows
    // n-1, and title row 1 stays blank.
    NumberGridRows(sheet.get());
    ASSERT_TRUE(sheet->removeRow(5));
    NumberGridRows(sheet.get());
    EXPECT_EQ(sheet->cell(0, 1), "");
    EXPECT_EQ(sheet->cell(0, 2), "1");
    EXPECT_EQ(sheet->cell(0, 5), "4");
    EXPECT_EQ(sheet->cell(0, 1000), "999");
    EXPECT_EQ(sheet->rowCount(), 1001);
}
