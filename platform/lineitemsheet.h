#pragma once
#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QModelIndex;
class QTableView;

namespace lineitemsheet_detail {
class Model;
class View;
class TitleHeader;
class Delegate;
}

// An editable grid of text cells for typing the lines of a slip. Title rows sit
// fixed at the top (0, 1 or 2 of them), column 0 is fixed and holds the running
// numbers, the data rows follow the title rows.
//
// Cells are addressed as (column, row) with row 0 the first title row, so the
// first data row is fixedRowCount(). Column 0 and the title rows are never
// edited by the operator and never become the current cell.
//
// The sheet leaves Enter to its screen: it only reports the key (after
// storing a cell being edited), so each screen decides what Enter does.
class LineItemSheet : public QWidget {
    Q_OBJECT
public:
    // The entries of a combo-box editor, asked for each time the editor opens.
    using ComboItems = std::function<QStringList()>;

    explicit LineItemSheet(QWidget *parent = nullptr);
    ~LineItemSheet() override;

    // ---- Shape --------------------------------------------------------------
    void setColumnCount(int count);
    int columnCount() const;
    // Turns the top rows into title rows or back; the number of rows stays.
    void setFixedRowCount(int count);
    int fixedRowCount() const;
    int firstDataRow() const { return fixedRowCount(); }
    // All rows, title rows included. Text written past the last row is kept
    // and shows when the sheet grows again.
    void setRowCount(int count);
    int rowCount() const;
    // Removes a data row: the rows below move up and the sheet has one row
    // fewer. The current cell stays on the same row number (the last row when
    // the last was removed), without a selectCell report. Returns false for a
    // title row or a row past the end.
    bool removeRow(int row);

    // ---- Text ---------------------------------------------------------------
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    // Empties columns firstCol..lastCol of every data row.
    void clearDataColumns(int firstCol, int lastCol);
    // Empties every cell, title rows included; the look stays.
    void clearAll();

    // ---- Look ---------------------------------------------------------------
    // Draws the cells of the block as one, showing the text of its top-left cell.
    void mergeCells(int col, int row, int colSpan, int rowSpan = 1);
    // The default is left and vertically centred.
    void setDefaultAlignment(Qt::Alignment alignment);
    Qt::Alignment defaultAlignment() const;
    void setCellAlignment(int col, int row, Qt::Alignment alignment);
    void setCellFont(int col, int row, const QFont &font);
    void setCellColor(int col, int row, const QColor &color);
    // A width of 0 hides the column; its cells keep their text.
    void setColumnWidth(int col, int width);
    int columnWidth(int col) const;
    void setRowHeight(int row, int height);
    int rowHeight(int row) const;
    // Sets every row, title rows included, and the rows added later.
    void setDefaultRowHeight(int height);

    // ---- Editing ------------------------------------------------------------
    void setColumnReadOnly(int col, bool readOnly);
    bool isColumnReadOnly(int col) const;
    // The column edits through an editable combo box whose list comes from
    // items() each time the editor opens; any other text may be typed.
    void setComboColumn(int col, ComboItems items);
    bool isComboColumn(int col) const;
    // A click selects (highlights) the whole row; editing stays per cell.
    void setRowSelect(bool on);
    bool isEditing() const;
    // Opens the editor on the current cell; false when it cannot be edited.
    bool editCurrentCell();

    // ---- Current cell -------------------------------------------------------
    // -1 when the sheet has no data row.
    int currentCol() const;
    int currentRow() const;
    // Moves the current cell (a data row, a column from 1); reports it through
    // selectCell like a move by the operator.
    void setCurrentCell(int col, int row);
    void setCurrentRow(int row);
    void setCurrentCol(int col);

    // ---- For focus handling and tests ----------------------------------------
    QTableView *view() const;
    // The cell's place in this widget's coordinates (the whole block when merged).
    QRect cellRect(int col, int row) const;

signals:
    // The current cell moved, by mouse, keyboard or program. Sent after the
    // text being edited in the cell left is stored, so totals can be
    // recomputed from it. oldCol/oldRow are -1 when there was no current cell.
    void selectCell(int oldCol, int oldRow, int newCol, int newRow);
    // A mouse click in a data cell, also on the current one.
    void cellClicked(int col, int row);
    // A key pressed in the sheet or its cell editor. For Enter the cell being
    // edited is stored first; the sheet does nothing else with Enter.
    void keyPressed(int key);
    // The operator changed a cell's text by editing it.
    void cellEdited(int col, int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class lineitemsheet_detail::View;
    friend class lineitemsheet_detail::Delegate;

    void currentMoved(const QModelIndex &current);
    void reportKey(int key);
    void placeCurrent(int col, int row, bool report);
    void ensureCurrent();
    void updateHeaderHeight();
    QModelIndex indexOf(int col, int row) const;

    lineitemsheet_detail::Model *m_model;
    lineitemsheet_detail::View *m_view;
    lineitemsheet_detail::TitleHeader *m_header;
    lineitemsheet_detail::Delegate *m_delegate;
    int m_lastCol = -1;
    int m_lastRow = -1;
    bool m_silent = false;
    // A key the view passed up unused, on its way to the parent.
    QEvent *m_passedOn = nullptr;
};
