/*
 * A grid widget whose first rows are titles drawn by a custom horizontal header and whose
 * remaining rows are data shown by a QTableView, both read from one Model that stores every cell
 * by sheet row number (view row plus fixedRows). Column 0 is drawn like a button column and is
 * never current or editable, so the current cell stays in columns 1 and up. Moves of the current
 * cell are reported through selectCell unless m_silent is set, and each key is reported once
 * through keyPressed, whether it was typed into the view or into a cell editor. View, Delegate and
 * the sheet coordinate through handlingKey, m_fromEditor and m_passedOn to avoid double reports
 * and to pass unused keys on to the sheet's parent.
 */
#include "platform/lineitemsheet.h"
#include <QAbstractTableModel>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

namespace lineitemsheet_detail {

// Text plus optional look overrides; an unset alignment falls back to Model::defaultAlignment, and
// an unset font or color falls back to the view's or the header's own.
struct Cell {
    QString text;
    std::optional<Qt::Alignment> alignment;
    std::optional<QFont> font;
    std::optional<QColor> color;
};
using Row = QVector<Cell>;

// A block in sheet coordinates with half-open ranges: col 1, row 0, colSpan 2, rowSpan 1 covers
// (1,0) and (2,0) but not (3,0) or (1,1).
struct Merge {
    int col, row, colSpan, rowSpan;
    bool covers(int c, int r) const
    {
        return c >= col && c < col + colSpan && r >= row && r < row + rowSpan;
    }
};

// The main Return key and the keypad Enter both count.
bool isEnter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Holds every row of the sheet by sheet row number; the view sees the data
// rows only, the title rows are drawn by the header. Rows are stored lazily,
// and text past the shown rows is kept.
class Model : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Called only after an edit made through setData, with sheet coordinates;
    // LineItemSheet::setCell writes through cellRef and does not call it.
    std::function<void(int col, int row)> onEdited;

    int columns = 5;
    // The sheet has fixedRows + dataRows rows; the view's row count is dataRows alone.
    int fixedRows = 1;
    int dataRows = 4;
    // Indexed by sheet row and grown only by cellRef, so it may be shorter or longer than the
    // shown rows; text in rows past dataRows stays and shows again if the count grows.
    QVector<Row> rows;
    Qt::Alignment defaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QSet<int> readOnly;
    QVector<Merge> titleMerges;
    // One height per title row; setFixedRows keeps its size equal to fixedRows.
    QVector<int> titleHeights{22};
    int defaultHeight = 22;

    // Null for any cell never written; callers read null as empty text with the default look.
    const Cell *cellAt(int col, int row) const
    {
        if (row < 0 || row >= rows.size() || col < 0 || col >= rows[row].size())
            return nullptr;
        return &rows[row][col];
    }
    // Grows storage on demand; callers check for negative coordinates first. With columns 5 and an
    // empty store, cellRef(7,3) makes 4 rows and sizes row 3 to max(8,5) = 8 cells.
    Cell &cellRef(int col, int row)
    {
        if (row >= rows.size())
            rows.resize(row + 1);
        Row &r = rows[row];
        if (col >= r.size())
            r.resize(qMax(col + 1, columns));
        return r[col];
    }
    QString text(int col, int row) const
    {
        const Cell *c = cellAt(col, row);
        return c ? c->text : QString();
    }
    Qt::Alignment alignment(int col, int row) const
    {
        const Cell *c = cellAt(col, row);
        return c && c->alignment ? *c->alignment : defaultAlignment;
    }
    // Returns the first covering merge in list order; mergeCells removes overlaps before adding,
    // so normally at most one covers a cell.
    const Merge *titleMergeAt(int col, int row) const
    {
        for (const Merge &m : titleMerges)
            if (m.covers(col, row))
                return &m;
        return nullptr;
    }

    // Tells the view a cell's look or text changed, when the view shows it.
    void touched(int col, int row)
    {
        // Converts a sheet row to a view row; title rows and stored rows outside the shown range
        // emit nothing.
        const int r = row - fixedRows;
        if (r >= 0 && r < dataRows && col >= 0 && col < columns) {
            const QModelIndex i = index(r, col);
            emit dataChanged(i, i);
        }
    }
    void touchedAll()
    {
        if (dataRows > 0 && columns > 0)
            emit dataChanged(index(0, 0), index(dataRows - 1, columns - 1));
    }

    // The caller must pass a shown data row. Removing the stored row moves all later text up one
    // sheet row, so the text stays with the rows the view shows. When the row was never stored,
    // only the count drops.
    void removeSheetRow(int row)
    {
        const int r = row - fixedRows;
        beginRemoveRows({}, r, r);
        if (row < rows.size())
            rows.remove(row);
        --dataRows;
        endRemoveRows();
    }
    // Shrinking only hides rows from the view; their text stays in rows.
    void setDataRows(int count)
    {
        if (count > dataRows) {
            beginInsertRows({}, dataRows, count - 1);
            dataRows = count;
            endInsertRows();
        } else if (count < dataRows) {
            beginRemoveRows({}, count, dataRows - 1);
            dataRows = count;
            endRemoveRows();
        }
    }
    void setColumns(int count)
    {
        if (count > columns) {
            beginInsertColumns({}, columns, count - 1);
            columns = count;
            endInsertColumns();
        } else if (count < columns) {
            beginRemoveColumns({}, count, columns - 1);
            columns = count;
            endRemoveColumns();
        }
    }
    // Moves the boundary between title rows and data rows; no row is lost.
    void setFixedRows(int count)
    {
        // Raising the count turns the first data rows into title rows, removed from the top of the
        // view; lowering it inserts the last title rows at the top of the view. Stored text keeps
        // its sheet row, so it changes role rather than moving. With fixed 1 and data 4, setting 3
        // removes two view rows and leaves data 2, total 5. With fixed 1 and data 1, setting 3
        // takes only 1 row and the total grows to 3.
        const int diff = count - fixedRows;
        if (diff > 0) {
            const int taken = qMin(diff, dataRows);
            if (taken > 0)
                beginRemoveRows({}, 0, taken - 1);
            fixedRows = count;
            dataRows -= taken;
            if (taken > 0)
                endRemoveRows();
        } else if (diff < 0) {
            beginInsertRows({}, 0, -diff - 1);
            fixedRows = count;
            dataRows += -diff;
            endInsertRows();
        }
        // New title rows get defaultHeight. Merges that start in rows that are no longer titles
        // are dropped, and the rest are clipped to the last title row.
        titleHeights.resize(count, defaultHeight);
        titleMerges.removeIf([count](const Merge &m) { return m.row >= count; });
        for (Merge &m : titleMerges)
            m.rowSpan = qMin(m.rowSpan, count - m.row);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : dataRows;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : columns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int col = index.column();
        // View row r shows sheet row r + fixedRows.
        const int row = index.row() + fixedRows;
        const Cell *c = cellAt(col, row);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return c ? c->text : QString();
        case Qt::TextAlignmentRole:
            return int(alignment(col, row));
        case Qt::FontRole:
            if (c && c->font)
                return *c->font;
            break;
        case Qt::ForegroundRole:
            if (c && c->color)
                return QBrush(*c->color);
            // Column 0 takes the button colors of the palette, so it looks like a row header,
            // unless the cell has its own text color.
            if (col == 0)
                return QGuiApplication::palette().buttonText();
            break;
        case Qt::BackgroundRole:
            if (col == 0)
                return QGuiApplication::palette().button();
            break;
        default:
            break;
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Column 0 is disabled so that neither mouse nor keys make it current.
        if (!index.isValid() || index.column() == 0)
            return Qt::NoItemFlags;
        // Every other column is selectable, and editable unless it is in readOnly.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!readOnly.contains(index.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        const int col = index.column();
        const int row = index.row() + fixedRows;
        const QString text = value.toString();
        // Unchanged text returns true with no signal and no onEdited, so closing an editor without
        // a change is not reported as an edit.
        if (this->text(col, row) == text)
            return true;
        cellRef(col, row).text = text;
        emit dataChanged(index, index);
        if (onEdited)
            onEdited(col, row);
        return true;
    }
};

// Draws the title rows above the data rows, with their merged blocks. Being
// the view's horizontal header, it shares the column widths and the
// horizontal scrolling, and stays put when the rows scroll.
class TitleHeader : public QHeaderView {
public:
    // Sections are not clickable, so a click on a title does not select a column. A minimum size
    // of 1 allows very narrow columns, and Interactive mode lets the user drag the widths.
    TitleHeader(Model *model, QWidget *parent) : QHeaderView(Qt::Horizontal, parent), m_model(model)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(1);
        setDefaultSectionSize(64);
        setSectionResizeMode(QHeaderView::Interactive);
    }

    // Used as the header's fixed height by updateHeaderHeight.
    int totalHeight() const
    {
        int h = 0;
        for (int v : m_model->titleHeights)
            h += v;
        return h;
    }
    // The top y of a title row is the sum of the heights above it.
    int rowTop(int row) const
    {
        int y = 0;
        for (int r = 0; r < row && r < m_model->titleHeights.size(); ++r)
            y += m_model->titleHeights[r];
        return y;
    }
    // In viewport coordinates; the whole block for a merged cell.
    QRect cellRect(int col, int row) const
    {
        // For a merge at col 1, row 0 spanning 2 columns and 2 rows, with heights 22 and 30,
        // cellRect(2,1) starts at section 1, spans the widths of sections 1 and 2, and has y 0 and
        // height 52. Spans are clipped to the existing sections and title rows.
        int c0 = col, r0 = row, cs = 1, rs = 1;
        if (const Merge *m = m_model->titleMergeAt(col, row)) {
            c0 = m->col;
            r0 = m->row;
            cs = m->colSpan;
            rs = m->rowSpan;
        }
        int width = 0;
        for (int c = c0; c < c0 + cs && c < count(); ++c)
            width += sectionSize(c);
        int height = 0;
        for (int r = r0; r < r0 + rs && r < m_model->titleHeights.size(); ++r)
            height += m_model->titleHeights[r];
        const int x = c0 < count() ? sectionViewportPosition(c0) : 0;
        return QRect(x, rowTop(r0), width, height);
    }

    QSize sizeHint() const override { return QSize(length(), totalHeight()); }

protected:
    // Every cell covered by a merge, except its top-left anchor, is skipped, so the block is
    // painted once with the anchor's text and look. Empty rects, such as hidden zero-width
    // columns, are skipped.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(viewport());
        for (int r = 0; r < m_model->fixedRows; ++r) {
            for (int c = 0; c < count(); ++c) {
                const Merge *m = m_model->titleMergeAt(c, r);
                if (m && (m->col != c || m->row != r))
                    continue;
                const QRect rect = cellRect(c, r);
                if (rect.width() > 0 && rect.height() > 0 && rect.intersects(event->rect()))
                    paintCell(p, rect, c, r);
            }
        }
    }

private:
    // Gives a raised button look: light top and left edges, mid-tone bottom and right edges, and
    // text inset 3 pixels across and 1 pixel down.
    void paintCell(QPainter &p, const QRect &rect, int col, int row) const
    {
        p.fillRect(rect, palette().button());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(rect.topLeft(), rect.topRight());
        p.drawLine(rect.topLeft(), rect.bottomLeft());
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
        const Cell *c = m_model->cellAt(col, row);
        if (!c || c->text.isEmpty())
            return;
        p.setFont(c->font ? *c->font : font());
        p.setPen(c->color ? *c->color : palette().color(QPalette::ButtonText));
        p.drawText(rect.adjusted(3, 1, -3, -1), int(m_model->alignment(col, row)), c->text);
    }

    Model *m_model;
};

class Delegate;

class View : public QTableView {
public:
    explicit View(LineItemSheet *sheet) : QTableView(sheet), m_sheet(sheet) {}

    // Set by the LineItemSheet constructor; keyPressEvent dereferences it while an editor is open.
    Delegate *delegate = nullptr;
    // True while the view handles a key that it may pass on to a new editor.
    bool handlingKey = false;

    // Exposes the protected updateGeometries so the sheet can lay out the viewport again after the
    // header height changes.
    void relayout() { updateGeometries(); }
    bool editing() const { return state() == QAbstractItemView::EditingState; }
    // Typing does not jump to a row starting with the typed text.
    void keyboardSearch(const QString &) override {}

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Records the event's address so keyPressEvent can tell a key that bubbled up from an editor
    // from one sent straight to the view.
    bool viewportEvent(QEvent *event) override
    {
        // A key reaches the viewport only on its way up from a cell editor.
        if (event->type() == QEvent::KeyPress)
            m_fromEditor = event;
        return QTableView::viewportEvent(event);
    }
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        // The base stores the text of an editor on the cell left.
        QTableView::currentChanged(current, previous);
        // The sheet is told only after the base has run, so a selectCell handler reads the
        // committed text of the cell that was left.
        m_sheet->currentMoved(current);
    }

private:
    LineItemSheet *m_sheet;
    // Only compared by address, never dereferenced, and cleared on every keyPressEvent.
    QEvent *m_fromEditor = nullptr;
};

class Delegate : public QStyledItemDelegate {
public:
    Delegate(LineItemSheet *sheet, View *view) : QStyledItemDelegate(view), m_sheet(sheet), m_view(view) {}

    // Keyed by column. The function is called each time an editor opens, so the list can change
    // between edits.
    QHash<int, LineItemSheet::ComboItems> combos;
    QWidget *editor() const { return m_editor; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // Records the editor it creates. m_editor is mutable because createEditor is const, and as
        // a QPointer it becomes null once the editor is destroyed.
        const auto it = combos.constFind(index.column());
        if (it == combos.constEnd())
            return m_editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *box = new QComboBox(parent);
        m_editor = box;
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // What is typed is what is stored: no completion from the list.
        box->setCompleter(nullptr);
        box->setFrame(false);
        if (*it)
            box->addItems((*it)());
        return box;
    }
    // Sets the edit text instead of picking a list entry, so a value that is not in the list still
    // shows.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            box->setEditText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // currentText of an editable combo is the typed text, so any text can be stored.
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    // Qt installs the delegate as event filter on each editor it creates, so keys typed in an
    // editor are reported here. While handlingKey is true, the key is the one the view passed to
    // the editor it just opened, and the view reported it already.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *editor = qobject_cast<QWidget *>(object);
            auto *key = static_cast<QKeyEvent *>(event);
            // The key that opened the editor was reported by the view.
            const bool reported = m_view->handlingKey;
            if (editor && isEnter(key)) {
                // Stored at once, so that the screen's Enter reads the new text.
                emit commitData(editor);
                // NoHint leaves the current cell where it is. Returning true keeps the base
                // delegate from acting on Enter again. The key is reported after the close, so a
                // keyPressed handler sees the editor closed.
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                if (!reported)
                    m_sheet->reportKey(key->key());
                return true;
            }
            if (!reported)
                m_sheet->reportKey(key->key());
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    LineItemSheet *m_sheet;
    View *m_view;
    mutable QPointer<QWidget> m_editor;
};

void View::keyPressEvent(QKeyEvent *event)
{
    // Cleared first, so only an event that this call leaves ignored is marked for the sheet to
    // pass on.
    m_sheet->m_passedOn = nullptr;
    // While an editor is open, a key normally arrives here on its way up from
    // the editor, which has reported it already. One sent straight to the view
    // goes to the editor, as the keyboard would send it.
    const bool fromEditor = event == m_fromEditor;
    m_fromEditor = nullptr;
    // The editor reports the key itself through the delegate's filter.
    if (!fromEditor && editing() && delegate->editor()) {
        QCoreApplication::sendEvent(delegate->editor(), event);
        event->accept();
        return;
    }
    // A key typed on the view itself is reported here; one from an editor was reported by the
    // filter.
    if (!fromEditor)
        m_sheet->reportKey(event->key());
    // Enter is accepted here and goes no further, so the base view never acts on it.
    if (isEnter(event)) {
        event->accept();
        return;
    }
    {
        // AnyKeyPressed lets the base open an editor and hand this key to it; the flag keeps the
        // delegate filter from reporting the key a second time. The rollback restores the previous
        // value afterwards.
        QScopedValueRollback<bool> handling(handlingKey, true);
        QTableView::keyPressEvent(event);
    }
    // The view is a child of the sheet, so an ignored key reaches LineItemSheet::keyPressEvent
    // next, which recognises it by this pointer.
    if (!event->isAccepted())
        m_sheet->m_passedOn = event;
}

} // namespace lineitemsheet_detail

using namespace lineitemsheet_detail;

LineItemSheet::LineItemSheet(QWidget *parent)
    : QWidget(parent), m_model(new Model(this)), m_view(new View(this))
{
    // The header and delegate are installed before any key can arrive, and view->delegate is set
    // so keyPressEvent can reach the editor.
    m_header = new TitleHeader(m_model, m_view);
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_model);
    m_delegate = new Delegate(this, m_view);
    m_view->setItemDelegate(m_delegate);
    m_view->delegate = m_delegate;

    // The vertical header is hidden but still holds the data row heights.
    QHeaderView *rows = m_view->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(m_model->defaultHeight);

    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing any key on a cell opens its editor and passes the key on, which is the case
    // handlingKey exists for.
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                            | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    m_model->onEdited = [this](int col, int row) { emit cellEdited(col, row); };
    // Clicks on column 0 are not reported, and the row is converted to a sheet row.
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() > 0)
            emit cellClicked(index.column(), index.row() + fixedRowCount());
    });

    updateHeaderHeight();
    ensureCurrent();
}

LineItemSheet::~LineItemSheet() = default;

// ---- Shape -----------------------------------------------------------------

void LineItemSheet::setColumnCount(int count)
{
    {
        // The model is silenced so that the view moving the current cell out of a removed column
        // is not reported; at least 1 column remains. ensureCurrent then places a current cell if
        // none is left and syncs m_lastCol and m_lastRow.
        QScopedValueRollback<bool> silent(m_silent, true);
        m_model->setColumns(qMax(1, count));
    }
    ensureCurrent();
    m_header->viewport()->update();
}

int LineItemSheet::columnCount() const { return m_model->columns; }

void LineItemSheet::setFixedRowCount(int count)
{
    {
        QScopedValueRollback<bool> silent(m_silent, true);
        m_model->setFixedRows(qMax(0, count));
        // A new layout starts on its first line.
        placeCurrent(1, firstDataRow(), false);
    }
    updateHeaderHeight();
    ensureCurrent();
}

int LineItemSheet::fixedRowCount() const { return m_model->fixedRows; }

void LineItemSheet::setRowCount(int count)
{
    {
        QScopedValueRollback<bool> silent(m_silent, true);
        // count is the total sheet row count; only the data rows change. With 2 title rows,
        // setRowCount(10) gives 8 data rows, and setRowCount(1) gives 0, leaving rowCount at 2.
        m_model->setDataRows(qMax(0, count - m_model->fixedRows));
    }
    ensureCurrent();
}

int LineItemSheet::rowCount() const { return m_model->fixedRows + m_model->dataRows; }

bool LineItemSheet::removeRow(int row)
{
    // Only shown data rows can be removed; the text of later rows moves up one row.
    if (row < fixedRowCount() || row >= rowCount())
        return false;
    // Read before the removal, because the view moves the current cell during it.
    const int col = currentCol();
    const int current = currentRow();
    {
        QScopedValueRollback<bool> silent(m_silent, true);
        m_model->removeSheetRow(row);
        // The view would step back to the row above; the sheet keeps the row number.
        if (current == row && row >= firstDataRow() && rowCount() > firstDataRow())
            placeCurrent(col, qMin(row, rowCount() - 1), false);
    }
    ensureCurrent();
    return true;
}

// ---- Text ------------------------------------------------------------------

QString LineItemSheet::cell(int col, int row) const { return m_model->text(col, row); }

void LineItemSheet::setCell(int col, int row, const QString &text)
{
    // Negative coordinates are ignored, and identical text returns before any storage grows. No
    // cellEdited signal is sent; that is only for user edits.
    if (col < 0 || row < 0 || m_model->text(col, row) == text)
        return;
    m_model->cellRef(col, row).text = text;
    // Title rows repaint the header. For data rows past the shown range, the text is stored and
    // touched emits nothing.
    if (row < fixedRowCount())
        m_header->viewport()->update();
    else
        m_model->touched(col, row);
}

void LineItemSheet::clearDataColumns(int firstCol, int lastCol)
{
    // Clears text only, and keeps the look. Both ends are inclusive, lastCol below firstCol does
    // nothing, and stored rows beyond the shown ones are cleared too.
    for (int r = fixedRowCount(); r < m_model->rows.size(); ++r) {
        Row &cells = m_model->rows[r];
        for (int c = qMax(0, firstCol); c <= lastCol && c < cells.size(); ++c)
            cells[c].text.clear();
    }
    m_model->touchedAll();
}

void LineItemSheet::clearAll()
{
    // Covers title and data text in every stored row.
    for (Row &cells : m_model->rows)
        for (Cell &c : cells)
            c.text.clear();
    m_model->touchedAll();
    m_header->viewport()->update();
}

// ---- Look ------------------------------------------------------------------

void LineItemSheet::mergeCells(int col, int row, int colSpan, int rowSpan)
{
    // A title block is clipped to the title rows, and every merge overlapping it is removed first,
    // so a 1x1 request only unmerges. With 2 title rows, mergeCells(1,1,3,5) becomes 3 columns by
    // 1 row and is kept. A data block becomes a view span, and rows past rowCount are ignored.
    if (col < 0 || row < 0 || colSpan < 1 || rowSpan < 1)
        return;
    const int fixed = fixedRowCount();
    if (row < fixed) {
        Merge merge{col, row, colSpan, qMin(rowSpan, fixed - row)};
        m_model->titleMerges.removeIf([&merge](const Merge &m) {
            return m.col < merge.col + merge.colSpan && merge.col < m.col + m.colSpan
                && m.row < merge.row + merge.rowSpan && merge.row < m.row + m.rowSpan;
        });
        if (colSpan > 1 || merge.rowSpan > 1)
            m_model->titleMerges.append(merge);
        m_header->viewport()->update();
    } else if (row < rowCount()) {
        m_view->setSpan(row - fixed, col, rowSpan, colSpan);
    }
}

void LineItemSheet::setDefaultAlignment(Qt::Alignment alignment)
{
    // Applies to every title and data cell without its own alignment.
    m_model->defaultAlignment = alignment;
    m_model->touchedAll();
    m_header->viewport()->update();
}

Qt::Alignment LineItemSheet::defaultAlignment() const { return m_model->defaultAlignment; }

void LineItemSheet::setCellAlignment(int col, int row, Qt::Alignment alignment)
{
    if (col < 0 || row < 0)
        return;
    // Stored even for rows that are not shown; touched then emits nothing.
    m_model->cellRef(col, row).alignment = alignment;
    row < fixedRowCount() ? m_header->viewport()->update() : m_model->touched(col, row);
}

void LineItemSheet::setCellFont(int col, int row, const QFont &font)
{
    if (col < 0 || row < 0)
        return;
    m_model->cellRef(col, row).font = font;
    row < fixedRowCount() ? m_header->viewport()->update() : m_model->touched(col, row);
}

void LineItemSheet::setCellColor(int col, int row, const QColor &color)
{
    if (col < 0 || row < 0)
        return;
    m_model->cellRef(col, row).color = color;
    row < fixedRowCount() ? m_header->viewport()->update() : m_model->touched(col, row);
}

void LineItemSheet::setColumnWidth(int col, int width)
{
    if (col < 0 || col >= columnCount())
        return;
    // A width of 0 or less hides the column, and columnWidth then reports 0, so the pair
    // round-trips.
    if (width <= 0) {
        m_view->setColumnHidden(col, true);
        return;
    }
    m_view->setColumnHidden(col, false);
    m_view->setColumnWidth(col, width);
}

int LineItemSheet::columnWidth(int col) const
{
    if (col < 0 || col >= columnCount() || m_view->isColumnHidden(col))
        return 0;
    return m_view->columnWidth(col);
}

void LineItemSheet::setRowHeight(int row, int height)
{
    // A height of 0 is accepted. Title heights are summed into the header height, and data heights
    // live in the view.
    if (row < 0 || row >= rowCount() || height < 0)
        return;
    if (row < fixedRowCount()) {
        m_model->titleHeights[row] = height;
        updateHeaderHeight();
    } else {
        m_view->setRowHeight(row - fixedRowCount(), height);
    }
}

int LineItemSheet::rowHeight(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    if (row < fixedRowCount())
        return m_model->titleHeights[row];
    return m_view->rowHeight(row - fixedRowCount());
}

void LineItemSheet::setDefaultRowHeight(int height)
{
    if (height < 1)
        return;
    m_model->defaultHeight = height;
    // Overwrites every title and data row height, including heights set one by one.
    m_model->titleHeights.fill(height);
    // Resizes the rows there are, as well as later ones.
    m_view->verticalHeader()->setDefaultSectionSize(height);
    for (int r = 0; r < m_model->dataRows; ++r)
        if (m_view->rowHeight(r) != height)
            m_view->setRowHeight(r, height);
    updateHeaderHeight();
}

// ---- Editing ---------------------------------------------------------------

void LineItemSheet::setColumnReadOnly(int col, bool readOnly)
{
    // Takes effect through Model::flags the next time the view asks for a cell's flags.
    if (readOnly)
        m_model->readOnly.insert(col);
    else
        m_model->readOnly.remove(col);
}

// Column 0 counts as read-only even though it is not in the set, matching Model::flags.
bool LineItemSheet::isColumnReadOnly(int col) const { return col == 0 || m_model->readOnly.contains(col); }

void LineItemSheet::setComboColumn(int col, ComboItems items)
{
    // An empty function removes the combo; the change applies from the next editor opened.
    if (items)
        m_delegate->combos.insert(col, std::move(items));
    else
        m_delegate->combos.remove(col);
}

bool LineItemSheet::isComboColumn(int col) const { return m_delegate->combos.contains(col); }

void LineItemSheet::setRowSelect(bool on)
{
    // Changes only what is selected; the current cell stays a single cell.
    m_view->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

bool LineItemSheet::isEditing() const { return m_view->editing(); }

bool LineItemSheet::editCurrentCell()
{
    const QModelIndex index = m_view->currentIndex();
    // False when there is no current cell or the cell is read-only, as column 0 always is.
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable))
        return false;
    m_view->edit(index);
    // Reports whether an editor is actually open afterwards.
    return isEditing();
}

// ---- Current cell ----------------------------------------------------------

int LineItemSheet::currentCol() const
{
    // -1 when there is no current cell; currentRow returns sheet row numbers.
    const QModelIndex index = m_view->currentIndex();
    return index.isValid() ? index.column() : -1;
}

int LineItemSheet::currentRow() const
{
    const QModelIndex index = m_view->currentIndex();
    return index.isValid() ? index.row() + fixedRowCount() : -1;
}

void LineItemSheet::setCurrentCell(int col, int row) { placeCurrent(col, row, true); }

// Keeps the current column, but at least column 1, so with no current cell it uses column 1.
void LineItemSheet::setCurrentRow(int row) { placeCurrent(qMax(1, currentCol()), row, true); }

// With no current cell, currentRow is -1 and placeCurrent does nothing.
void LineItemSheet::setCurrentCol(int col) { placeCurrent(col, currentRow(), true); }

QTableView *LineItemSheet::view() const { return m_view; }

QRect LineItemSheet::cellRect(int col, int row) const
{
    // Returns a rect relative to the sheet widget; a merged title cell gives its whole block, and
    // any coordinate out of range gives an empty rect.
    if (col < 0 || col >= columnCount() || row < 0 || row >= rowCount())
        return {};
    if (row < fixedRowCount()) {
        const QRect r = m_header->cellRect(col, row);
        return QRect(m_header->viewport()->mapTo(this, r.topLeft()), r.size());
    }
    const QRect r = m_view->visualRect(indexOf(col, row));
    return QRect(m_view->viewport()->mapTo(this, r.topLeft()), r.size());
}

// ---- Internals -------------------------------------------------------------

QModelIndex LineItemSheet::indexOf(int col, int row) const
{
    // A title row gives a negative view row, which makes an invalid index.
    return m_model->index(row - fixedRowCount(), col);
}

void LineItemSheet::placeCurrent(int col, int row, bool report)
{
    // Only data rows can be current, and fewer than 2 columns leaves no column that can be
    // current.
    if (row < fixedRowCount() || row >= rowCount() || columnCount() < 2)
        return;
    // With 5 columns, col 9 becomes 4 and col 0 becomes 1.
    col = qBound(1, col, columnCount() - 1);
    // Stays silent inside an already silent block; report false adds silence for this move only.
    QScopedValueRollback<bool> silent(m_silent, m_silent || !report);
    m_view->setCurrentIndex(indexOf(col, row));
}

void LineItemSheet::ensureCurrent()
{
    // Shape changes can shift sheet row numbers without a currentChanged call, so the last
    // position is read again here to keep the next selectCell's old position right.
    if (!m_view->currentIndex().isValid())
        placeCurrent(1, firstDataRow(), false);
    m_lastCol = currentCol();
    m_lastRow = currentRow();
}

void LineItemSheet::currentMoved(const QModelIndex &current)
{
    const int oldCol = m_lastCol;
    const int oldRow = m_lastRow;
    // The last position is updated even while silent; only the signal is held back, and -1 marks
    // no current cell.
    m_lastCol = current.isValid() ? current.column() : -1;
    m_lastRow = current.isValid() ? current.row() + fixedRowCount() : -1;
    if (m_silent || (oldCol == m_lastCol && oldRow == m_lastRow))
        return;
    emit selectCell(oldCol, oldRow, m_lastCol, m_lastRow);
}

void LineItemSheet::reportKey(int key) { emit keyPressed(key); }

void LineItemSheet::keyPressEvent(QKeyEvent *event)
{
    // Matches only the event the view just ignored, so an unrelated key sent to the sheet is never
    // passed straight up.
    if (event == m_passedOn) {
        // The view had no use for it: on to the parent, as for any widget.
        m_passedOn = nullptr;
        event->ignore();
        return;
    }
    // Sent to the sheet itself: handled as if typed into it.
    QCoreApplication::sendEvent(m_view, event);
    event->accept();
}

void LineItemSheet::updateHeaderHeight()
{
    const int height = m_header->totalHeight();
    // With no title rows the header is hidden; relayout moves the viewport to match the new header
    // height.
    m_header->setVisible(fixedRowCount() > 0);
    m_header->setFixedHeight(height);
    m_view->relayout();
    m_header->viewport()->update();
}
