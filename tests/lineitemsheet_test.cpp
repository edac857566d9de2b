/*
 * Drives a LineItemSheet through its own calls and through simulated keys and mouse clicks. The
 * tests cover row removal, the merged title and fixed rows, the selectCell and keyPressed signals,
 * combo and read-only columns, and text written past the last row. Most tests use the SlipSheet
 * fixture, which builds a fresh, shown and focused 11-column sheet with two fixed rows before each
 * test. Every cell call here takes the column first, then the row. Keys go to whichever widget
 * holds focus, so once typing opens a cell editor, the editor receives them.
 */
#include "platform/lineitemsheet.h"
#include "support/shopfixture.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One selectCell report, holding the cell left and the cell entered; the defaulted equality lets
// EXPECT_EQ compare whole moves.
struct Move {
    int oldCol, oldRow, newCol, newRow;
    bool operator==(const Move &) const = default;
};

// Prints a move as "(col,row)->(col,row)" so a failing comparison shows both moves.
std::ostream &operator<<(std::ostream &os, const Move &m)
{
    return os << "(" << m.oldCol << "," << m.oldRow << ")->(" << m.newCol << "," << m.newRow << ")";
}

// Laid out like the handset stock-in slip: a merged title, the column titles,
// 1000 lines.
void layOutSlip(LineItemSheet &sheet)
{
    // There are 11 columns for the 11 titles, and 1002 rows: the title row, the column-title row
    // and 1000 lines.
    sheet.setColumnCount(11);
    sheet.setFixedRowCount(2);
    sheet.setRowCount(1002);
    sheet.setDefaultAlignment(Qt::AlignCenter);
    // The title spans all 11 columns from column 0, so any cellRect in row 0 gives the same
    // rectangle.
    sheet.mergeCells(0, 0, 11);
    sheet.setRowHeight(0, 35);
    QFont big = sheet.font();
    big.setPointSize(18);
    big.setBold(true);
    sheet.setCellFont(0, 0, big);
    sheet.setCellColor(0, 0, Qt::blue);
    sheet.setCell(0, 0, QStringLiteral("手机入库单"));
    const QStringList titles = {"序号", "串码", "品牌", "型号", "配件", "进价", "颜色", "供应商", "入库原因", "底价", "入库日期"};
    for (int c = 0; c < titles.size(); ++c)
        sheet.setCell(c, 1, titles[c]);
    // Column 0 numbers the lines from 1: row 2 shows "1" and row 1001 shows "1000".
    for (int r = 2; r < sheet.rowCount(); ++r)
        sheet.setCell(0, r, QString::number(r - 1));
    sheet.setColumnWidth(0, 40);
    sheet.setColumnWidth(1, 130);
}

void showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    // An ASSERT inside a void helper ends only the helper, not the calling test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// Keys go where the operator's keyboard would send them: to the focus widget,
// which becomes the cell editor once typing starts.
QWidget *focused(LineItemSheet &sheet)
{
    QWidget *w = QApplication::focusWidget();
    // With nothing focused, keys go to the sheet's view, so a key press is not lost.
    return w ? w : sheet.view();
}
void key(LineItemSheet &sheet, Qt::Key k) { QTest::keyClick(focused(sheet), k); }
void type(LineItemSheet &sheet, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClicks(focused(sheet), QString(c));
        else  // QTest has no key code for it: send the text alone, as an input method would
            QTest::sendKeyEvent(QTest::Click, focused(sheet), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
void click(LineItemSheet &sheet, int col, int row)
{
    QWidget *viewport = sheet.view()->viewport();
    // cellRect is in the sheet's coordinates, so it is mapped into the viewport, which takes the
    // view's mouse events.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(&sheet, sheet.cellRect(col, row).center()));
}

class SlipSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        layOutSlip(sheet);
        sheet.resize(900, 420);
        showActive(&sheet);
        sheet.setFocus();
    }
    LineItemSheet sheet;
};

} // namespace

TEST_F(SlipSheet, RemovingARowMovesTheRowsBelowUpAndShrinksTheSheet)
{
    const QStringList lines = {"A", "B", "C", "D"};
    for (int i = 0; i < lines.size(); ++i)
        sheet.setCell(1, 2 + i, lines[i]);
    // The current cell sits on line "B" (row 3) when that row is removed.
    sheet.setCurrentCell(3, 3);

    ASSERT_TRUE(sheet.removeRow(3));
    EXPECT_EQ(sheet.rowCount(), 1001);
    EXPECT_EQ(sheet.cell(1, 2), "A");
    EXPECT_EQ(sheet.cell(1, 3), "C");
    EXPECT_EQ(sheet.cell(1, 4), "D");
    // Row 6 was empty before the shift, so row 5 is now blank.
    EXPECT_EQ(sheet.cell(1, 5), "");
    // The current cell stays on the same row number, now holding the next line.
    EXPECT_EQ(sheet.currentRow(), 3);
    EXPECT_EQ(sheet.currentCol(), 3);

    // Title rows and rows past the end are not removed.
    for (int row : {0, 1, 1001}) {
        // Rows 0 and 1 are fixed, and with 1001 rows the last index is 1000. Each refusal leaves
        // the count unchanged.
        EXPECT_FALSE(sheet.removeRow(row)) << row;
        EXPECT_EQ(sheet.rowCount(), 1001);
    }
    sheet.setCurrentCell(1, 1000);
    ASSERT_TRUE(sheet.removeRow(1000));
    // Removing row 1000 leaves indexes up to 999, so the current row steps back instead of
    // pointing past the end.
    EXPECT_EQ(sheet.currentRow(), 999);
}

TEST_F(SlipSheet, MergedTitleSpansEveryColumnAndStaysWhenTheLinesScroll)
{
    const QRect title = sheet.cellRect(0, 0);
    EXPECT_EQ(sheet.cellRect(6, 0), title);
    EXPECT_EQ(title.left(), sheet.cellRect(0, 1).left());
    EXPECT_EQ(title.right(), sheet.cellRect(10, 1).right());
    EXPECT_EQ(title.height(), 35);
    // Row 1 is not merged, so neighbouring title cells keep separate rectangles.
    EXPECT_NE(sheet.cellRect(1, 1), sheet.cellRect(2, 1));
    EXPECT_EQ(sheet.cell(0, 0), "手机入库单");

    const QRect titles = sheet.cellRect(5, 1);
    sheet.setCurrentCell(1, 900);
    EXPECT_EQ(sheet.cellRect(5, 1), titles);
    EXPECT_GT(sheet.cellRect(1, 900).top(), titles.bottom());

    // A hidden column (width 0) leaves the title spanning the others.
    sheet.setColumnWidth(4, 0);
    EXPECT_EQ(sheet.columnWidth(4), 0);
    EXPECT_EQ(sheet.cellRect(0, 0).right(), sheet.cellRect(10, 1).right());
}

TEST_F(SlipSheet, SelectCellReportsTheCellLeftAndTheCellEntered)
{
    QList<Move> moves;
    QString leftText;
    QObject::connect(&sheet, &LineItemSheet::selectCell, [&](int oc, int orow, int nc, int nr) {
        moves.append({oc, orow, nc, nr});
        // This is read inside the slot, so it holds what the left cell contained when the move was
        // reported.
        leftText = sheet.cell(oc, orow);
    });
    sheet.setCurrentCell(1, 2);
    moves.clear();

    struct Step {
        const char *what;
        std::function<void()> act;
        Move expected;
    };
    const Step steps[] = {
        {"right arrow", [&] { key(sheet, Qt::Key_Right); }, {1, 2, 2, 2}},
        {"down arrow", [&] { key(sheet, Qt::Key_Down); }, {2, 2, 2, 3}},
        {"mouse click", [&] { click(sheet, 5, 7); }, {2, 3, 5, 7}},
        {"program", [&] { sheet.setCurrentCell(9, 12); }, {5, 7, 9, 12}},
        {"check moves the row", [&] { sheet.setCurrentRow(4); }, {9, 12, 9, 4}},
    };
    for (const Step &s : steps) {
        moves.clear();
        s.act();
        // Each way of moving must give exactly one report.
        ASSERT_EQ(moves.size(), 1) << s.what;
        EXPECT_EQ(moves[0], s.expected) << s.what;
    }

    // Column 0 and the title rows never become current.
    sheet.setCurrentCell(1, 2);
    moves.clear();
    key(sheet, Qt::Key_Left);
    key(sheet, Qt::Key_Up);
    click(sheet, 0, 5);
    // Left would reach column 0, Up would reach title row 1, and the click targets column 0. None
    // of these is reported.
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(sheet.currentCol(), 1);
    EXPECT_EQ(sheet.currentRow(), 2);

    // A price typed into a cell is stored before the move is reported, so the
    // screen's totals see it.
    sheet.setCurrentCell(5, 2);
    type(sheet, "800.5");
    EXPECT_TRUE(sheet.isEditing());
    moves.clear();
    key(sheet, Qt::Key_Down);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0], (Move{5, 2, 5, 3}));
    // Down both stores "800.5" and moves to (5,3); leftText shows that the value was stored first.
    EXPECT_EQ(leftText, "800.5");
}

TEST_F(SlipSheet, EnterIsOnlyReportedAfterTheTypedTextIsStored)
{
    // In a dialog, as the accessory screens are: Enter must not press its default button.
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *inner = new LineItemSheet(&dialog);
    inner->setColumnCount(4);
    inner->setRowCount(11);
    layout->addWidget(inner);
    auto *ok = new QPushButton(QStringLiteral("保存"), &dialog);
    // A stray Return in a dialog would press this default button, and okPressed catches that.
    ok->setDefault(true);
    layout->addWidget(ok);
    bool okPressed = false;
    QObject::connect(ok, &QPushButton::clicked, [&] { okPressed = true; });
    showActive(&dialog);
    inner->setFocus();

    QList<int> keys;
    QString atEnter;
    QObject::connect(inner, &LineItemSheet::keyPressed, [&](int k) {
        keys.append(k);
        // This is read when Return is reported, to show that the typed text is already in the
        // cell.
        if (k == Qt::Key_Return)
            atEnter = inner->cell(1, 1);
    });
    QList<QPoint> edited;
    QObject::connect(inner, &LineItemSheet::cellEdited, [&](int c, int r) { edited.append({c, r}); });
    int moves = 0;
    QObject::connect(inner, &LineItemSheet::selectCell, [&] { ++moves; });

    // Typed at the focus widget (the cell editor once typing starts), and sent
    // straight to the sheet as the test kit's type() and pressEnter() do.
    struct Way {
        const char *what;
        std::function<void(const QString &)> type;
        std::function<void()> enter;
    };
    // The first way sends keys through the focused editor; the second sends them to the sheet
    // widget even while an editor is open. Both must give the same signals.
    const Way ways[] = {
        {"keyboard", [&](const QString &t) { type(*inner, t); }, [&] { key(*inner, Qt::Key_Return); }},
        {"to the sheet", [&](const QString &t) { QTest::keyClicks(inner, t); },
         [&] { QTest::keyClick(inner, Qt::Key_Return); }},
    };
    for (const Way &w : ways) {
        // The cell is emptied so the second way does not start with "86" already in it.
        inner->setCell(1, 1, "");
        keys.clear();
        edited.clear();
        w.type("86");
        w.enter();
        EXPECT_EQ(keys, (QList<int>{Qt::Key_8, Qt::Key_6, Qt::Key_Return})) << w.what;
        EXPECT_EQ(atEnter, "86") << w.what;
        // The whole entry gives one cellEdited, not one per key.
        EXPECT_EQ(edited, (QList<QPoint>{{1, 1}})) << w.what;
        EXPECT_FALSE(inner->isEditing()) << w.what;
        EXPECT_EQ(moves, 0) << w.what;
        // Return ends editing without moving down: there is no selectCell, and the row stays 1.
        EXPECT_EQ(inner->currentRow(), 1) << w.what;

        keys.clear();
        w.enter();  // not editing now
        // Return is reported whether or not an editor was open.
        EXPECT_EQ(keys, (QList<int>{Qt::Key_Return})) << w.what;
    }
    EXPECT_FALSE(okPressed);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(LineItemSheet, ComboColumnOffersTheScreensListAndTakesAnyText)
{
    LineItemSheet sheet;
    sheet.setColumnCount(8);
    sheet.setRowCount(1001);
    sheet.setColumnReadOnly(3, true);
    QStringList carriers = {"星网", "云通"};
    int asked = 0;
    // carriers is captured by reference, so appending to it later changes what the next opening
    // offers.
    sheet.setComboColumn(5, [&] {
        ++asked;
        return carriers;
    });
    showActive(&sheet);
    sheet.setFocus();

    auto editor = [] { return qobject_cast<QComboBox *>(QApplication::focusWidget()); };
    sheet.setCurrentCell(5, 1);
    ASSERT_TRUE(sheet.editCurrentCell());
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->isEditable());
    EXPECT_EQ(editor()->count(), 2);
    EXPECT_EQ(editor()->currentText(), "");
    type(sheet, "广电");
    key(sheet, Qt::Key_Return);
    // The combo is editable, so text that is not in its list is stored as typed.
    EXPECT_EQ(sheet.cell(5, 1), "广电");

    // The list is asked for again at each opening.
    carriers.append("海讯");
    ASSERT_TRUE(sheet.editCurrentCell());
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(editor()->count(), 3);
    // The editor opens on the stored text even though that text is not a list item.
    EXPECT_EQ(editor()->currentText(), "广电");
    editor()->setCurrentIndex(2);
    key(sheet, Qt::Key_Return);
    EXPECT_EQ(sheet.cell(5, 1), "海讯");

    // Other columns edit as plain text; a read-only one not at all.
    sheet.setCurrentCell(4, 2);
    type(sheet, "x");
    // A plain QLineEdit in the viewport shows that column 4 is not a combo column.
    EXPECT_NE(sheet.view()->viewport()->findChild<QLineEdit *>(), nullptr);
    key(sheet, Qt::Key_Return);
    EXPECT_EQ(sheet.cell(4, 2), "x");
    sheet.setCurrentCell(3, 2);
    type(sheet, "y");
    // Column 3 is read-only: typing opens no editor and leaves the cell empty.
    EXPECT_FALSE(sheet.isEditing());
    EXPECT_EQ(sheet.cell(3, 2), "");
}

TEST(LineItemSheet, TextWrittenPastTheLastRowShowsWhenTheSheetGrows)
{
    // An IMEI list: no title row, as many rows as the quantity.
    LineItemSheet list;
    list.setColumnCount(2);
    list.setFixedRowCount(0);
    list.setRowCount(10);
    for (int r = 0; r < 25; ++r)
        list.setCell(1, r, QStringLiteral("IMEI%1").arg(r));
    // The writes to rows 10–24 are kept, but they grow neither the sheet nor its model.
    EXPECT_EQ(list.rowCount(), 10);
    EXPECT_EQ(list.view()->model()->rowCount(), 10);

    list.setRowCount(25);
    // Growing to 25 rows shows the text written earlier at row 24.
    EXPECT_EQ(list.view()->model()->index(24, 1).data().toString(), "IMEI24");
    EXPECT_EQ(list.currentRow(), 0);
}

TEST_F(SlipSheet, Screenshot)
{
    const QStringList line = {"1", "860000000000001", "华星", "X1", "充电器", "1200", "黑", "鑫源", "进货", "1100", "2024-03-01"};
    // The loop starts at column 1 because column 0 already holds the line numbers.
    for (int c = 1; c < line.size(); ++c) {
        sheet.setCell(c, 2, line[c]);
        sheet.setCell(c, 3, line[c]);
    }
    sheet.setCell(1, 3, "860000000000002");
    sheet.setCell(5, 3, "800.5");
    sheet.setCurrentCell(5, 3);
    EXPECT_TRUE(saveScreenshot(&sheet, QStringLiteral("LineItemSheet")));
}
