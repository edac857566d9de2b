/*
 * A table widget that shows a RowSource's rows and keeps the source's current row, sort order,
 * column totals and search in step with the view. Data passes from the RowSource through a
 * RowSourceModel, which can expose only a window of a long list, and a GridColumnModel, which
 * picks and titles the columns, into a GridView. The source owns the current row: a move in the
 * view is pushed to it by viewRowChanged, and its own moves are pulled back by followSource and
 * showSourceRow. The m_syncing counter silences the view's echoes while the grid moves the view
 * itself. Footer totals are asked of the source, possibly later, and a ticket number drops any
 * answer that has gone stale.
 */
#include "platform/datagrid.h"
#include "platform/datagridparts.h"
#include "platform/guard.h"
#include "platform/numbertext.h"
#include "platform/rowsourcemodel.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Rows measured when fitting widths: enough for a screenful, never the whole list.
constexpr int kFitRows = 200;
// The widest a fitted column may become, in pixels; contentWidths caps each measured width at this
// value.
constexpr int kMaxFitWidth = 400;

// Reads until the source has no more to give. A fetch that adds no rows while still claiming more
// ends the loop, so a source that cannot progress does not spin forever.
void fetchEverything(RowSource *s)
{
    while (s->canFetchMore()) {
        const int before = s->loadedRows();
        s->fetchMore();
        if (s->loadedRows() == before && s->canFetchMore())
            break;
    }
}

// Exports the grid's visible columns straight from the source. The constructor fetches every row
// first, so rowCount covers the whole list and not just the part loaded so far. m_columns maps
// each export column to a source column.
class GridExportTable : public ExportTable {
public:
    GridExportTable(RowSource *source, QVector<int> columns, QStringList titles)
        : m_source(source), m_columns(std::move(columns)), m_titles(std::move(titles))
    {
        if (m_source)
            fetchEverything(m_source);
    }
    int columnCount() const override { return int(m_columns.size()); }
    QString title(int column) const override { return m_titles.value(column); }
    int rowCount() const override { return m_source ? m_source->loadedRows() : 0; }
    QString cell(int row, int column) const override
    {
        // A column outside m_columns, or one mapped to -1 because it has no source column, yields
        // an empty cell.
        const int c = m_columns.value(column, -1);
        if (!m_source || c < 0)
            return QString();
        // A long list holds a window of its rows: each row is read as written.
        if (row != m_read) {
            // readRow runs only when the row changes, so the many cell calls for one row read it
            // once. Reading row by row keeps these reads to one per row.
            m_source->readRow(row);
            m_read = row;
        }
        return m_source->cellText(row, c);
    }
    bool isNumeric(int column) const override
    {
        const int c = m_columns.value(column, -1);
        return m_source && c >= 0 && m_source->isNumericColumn(c);
    }

private:
    // QPointer becomes null if the source is destroyed; each member then reports no rows and empty
    // cells instead of touching it.
    QPointer<RowSource> m_source;
    QVector<int> m_columns;
    QStringList m_titles;
    // The last row passed to readRow, or -1 before any. It is mutable because cell() is const.
    mutable int m_read = -1;
};

// Rows a source read in one go, under the grid's titles.
class TitledExportTable : public ExportTable {
public:
    TitledExportTable(std::shared_ptr<const ExportTable> rows, QStringList titles)
        : m_rows(std::move(rows)), m_titles(std::move(titles))
    {
    }
    // Every member dereferences m_rows, so the table must be built with a non-null one;
    // exportTable only builds it that way.
    int columnCount() const override { return m_rows->columnCount(); }
    QString title(int column) const override { return m_titles.value(column); }
    int rowCount() const override { return m_rows->rowCount(); }
    QString cell(int row, int column) const override { return m_rows->cell(row, column); }
    bool isNumeric(int column) const override { return m_rows->isNumeric(column); }

private:
    std::shared_ptr<const ExportTable> m_rows;
    QStringList m_titles;
};

} // namespace

DataGrid::DataGrid(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    m_sourceModel = new RowSourceModel(this);
    m_model = new GridColumnModel(m_sourceModel, this);

    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setFrameShape(QFrame::NoFrame);
    // The header calls sortMarker to learn which titles carry a sort arrow and in what order.
    auto *header = new GridHeader([this](int column) { return sortMarker(column); }, m_view);
    m_view->setHorizontalHeader(header);
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(false);
    m_view->setTabKeyNavigation(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view's own horizontal bar stays hidden. m_hbar mirrors it and sits below the footer bar
    // in the layout, so the totals lie between the rows and the scroll bar.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One height for every row: the view never measures rows one by one.
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // For example, a font 16 pixels high gives 22-pixel rows.
    m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Key presses arrive at the view, while wheel, mouse and context-menu events arrive at its
    // viewport; eventFilter handles both.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    setFocusProxy(m_view);

    m_footer = new GridFooterBar(this);
    m_footer->hide();
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_hbar->setObjectName(QStringLiteral("horizontalScrollBar"));
    m_hbar->hide();
    // A very long list is scrolled by the grid itself, over a window of rows.
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_vbar->setObjectName(QStringLiteral("verticalScrollBar"));
    m_vbar->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *rows = new QHBoxLayout;
    rows->setSpacing(0);
    rows->addWidget(m_view, 1);
    rows->addWidget(m_vbar);
    layout->addLayout(rows, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_hbar);

    header->viewport()->installEventFilter(this);
    // sectionClicked carries no modifiers, so Ctrl is read from m_titleModifiers, which
    // eventFilter records when the title is pressed.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        titleClicked(column, m_titleModifiers & Qt::ControlModifier);
    });
    // A resized frozen column must resize its overlay. The footer repaints so its texts stay under
    // their columns.
    connect(header, &QHeaderView::sectionResized, this, [this](int section) {
        if (section == m_view->frozenColumn())
            m_view->updateFrozen();
        m_footer->update();
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] { emit doubleClicked(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { viewRowChanged(current.isValid() ? current.row() : -1); });

    // While rows come and go the view moves its own cursor; the source decides.
    connect(m_model, &GridColumnModel::changing, this, [this] { ++m_syncing; });
    connect(m_model, &GridColumnModel::changed, this, [this](bool reset) {
        --m_syncing;
        layoutChanged(reset);
    });

    QScrollBar *inner = m_view->horizontalScrollBar();
    connect(inner, &QAbstractSlider::rangeChanged, this, &DataGrid::syncScrollBar);
    // The two scroll bars drive each other. The loop ends at once because a slider emits
    // valueChanged only when its value actually changes.
    connect(inner, &QAbstractSlider::valueChanged, this, [this](int v) {
        m_hbar->setValue(v);
        m_footer->update();
    });
    connect(m_hbar, &QAbstractSlider::valueChanged, inner, &QAbstractSlider::setValue);

    // A change in the list's length changes the range of the grid's own vertical bar.
    connect(m_sourceModel, &RowSourceModel::totalChanged, this, &DataGrid::updateWindow);
    // In windowed mode the bar's value is the first row of the window: moving it reloads the
    // window and re-marks the current row within it.
    connect(m_vbar, &QAbstractSlider::valueChanged, this, [this](int top) {
        m_sourceModel->setWindow(top, windowRows());
        selectCurrentInWindow();
        // The end of a list still being read asks for more.
        RowSource *s = source();
        // Top at maximum means the last page is shown.
        if (s && top >= m_vbar->maximum() && s->canFetchMore())
            guard([&] { s->fetchMore(); });
    });
}

DataGrid::~DataGrid() = default;

QTableView *DataGrid::view() const
{
    return m_view;
}

bool DataGrid::isWindowed() const { return m_sourceModel->isWindowed(); }

RowSource *DataGrid::source() const
{
    return m_sourceModel->source();
}

// Drops every connection from the old source to this grid, so the old list can no longer move it.
// The closing sourceReset clears keys, recomputes totals and refits columns for the new list.
void DataGrid::setSource(RowSource *source)
{
    if (RowSource *old = m_sourceModel->source())
        disconnect(old, nullptr, this, nullptr);
    m_sortKeys.clear();
    m_sourceModel->setSource(source);
    if (source) {
        connect(source, &RowSource::reset, this, &DataGrid::sourceReset);
        // Removing a row changes counts and sums, so the totals are asked for again.
        connect(source, &RowSource::rowRemoved, this, &DataGrid::scheduleFooters);
        connect(source, &RowSource::currentRowChanged, this, &DataGrid::followSource);
        connect(source, &RowSource::rowsReordered, this, [this] {
            if (RowSource *s = this->source())
                followSource(s->currentRow());
        });
        // Read again for a change to the database: the view stays where it is.
        connect(source, &RowSource::rowsRefreshed, this, [this] {
            scheduleFooters();
            if (RowSource *s = this->source())
                showSourceRow(s->currentRow(), false);
        });
    }
    sourceReset();
}

// The footer bar is shown only when some column has footers, and its height is fixed to its hint,
// or to zero when it is hidden.
void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    m_model->setColumns(columns);
    m_sortKeys.clear();
    const int rows = footerRowCount();
    m_footer->setVisible(rows > 0);
    m_footer->setFixedHeight(rows > 0 ? m_footer->sizeHint().height() : 0);
    scheduleFooters();
}

int DataGrid::columnCount() const
{
    return m_model->columnCount();
}

// Compares field names without regard to case and returns the first match, or -1 when no column
// has the field.
int DataGrid::columnOf(const QString &field) const
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->field(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString DataGrid::columnField(int column) const
{
    return m_model->field(column);
}

QString DataGrid::columnTitle(int column) const
{
    return m_model->title(column);
}

// The same lookup, but against the source's own columns; returns -1 when there is no source.
int DataGrid::sourceColumnOf(const QString &field) const
{
    const RowSource *s = source();
    if (!s)
        return -1;
    for (int c = 0; c < s->columnCount(); ++c)
        if (s->columnName(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// With no column list set, hidden fields are remembered lowercased in m_hiddenFields; removeAll
// first keeps each field in the list at most once. Otherwise every column whose field matches,
// ignoring case, takes the new flag.
void DataGrid::setColumnVisible(const QString &field, bool visible)
{
    if (m_columns.isEmpty()) {
        m_hiddenFields.removeAll(field.toLower());
        if (!visible)
            m_hiddenFields << field.toLower();
    } else {
        for (GridColumn &col : m_columns)
            if (col.field.compare(field, Qt::CaseInsensitive) == 0)
                col.visible = visible;
    }
    applyColumnState();
    // A newly shown column may still have a stale width, so it is fitted again.
    if (visible && m_autoFit)
        fitColumnsToContents();
}

bool DataGrid::isColumnVisible(const QString &field) const
{
    const int c = columnOf(field);
    // An unknown field counts as not visible.
    return c >= 0 && !m_view->isColumnHidden(c);
}

// Applies the hidden flags to the view and freezes the first visible column when freezing is on.
// The frozen view gets a sorting header of its own, wired like the main one.
void DataGrid::applyColumnState()
{
    int firstVisible = -1;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_view->setColumnHidden(c, m_columns.isEmpty() ? m_hiddenFields.contains(m_model->field(c).toLower())
                                                       : !m_columns.value(c).visible);
        if (firstVisible < 0 && !m_view->isColumnHidden(c))
            firstVisible = c;
    }
    m_view->setFrozenColumn(m_frozen ? firstVisible : -1);
    if (QTableView *frozen = m_view->frozenView()) {
        // The qobject_cast check makes this wiring happen once per frozen view rather than on
        // every call.
        if (!qobject_cast<GridHeader *>(frozen->horizontalHeader())) {
            auto *header = new GridHeader([this](int column) { return sortMarker(column); }, frozen);
            frozen->setHorizontalHeader(header);
            // Fixed mode stops the frozen column's title from being dragged to another width.
            header->setSectionResizeMode(QHeaderView::Fixed);
            header->viewport()->installEventFilter(this);
            connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
                titleClicked(column, m_titleModifiers & Qt::ControlModifier);
            });
            connect(frozen, &QAbstractItemView::doubleClicked, this, [this] { emit doubleClicked(); });
            frozen->viewport()->installEventFilter(this);
            m_view->updateFrozen();
        }
    }
    if (m_fitToWidth)
        applyFitToWidth();
    m_footer->update();
}

void DataGrid::layoutChanged(bool reset)
{
    // A nested change is left to the outer one, which ends in its own layoutChanged.
    if (m_syncing)
        return;
    // After a reset the hidden and frozen state is applied again to the rebuilt columns.
    if (reset)
        applyColumnState();
    // A window moved along by the grid stays where it is.
    if (m_sourceModel->isWindowed())
        selectCurrentInWindow();
    else if (RowSource *s = source())
        followSource(s->currentRow());
}

void DataGrid::sourceReset()
{
    // A sort of our own reorders the same rows: keys and totals stay.
    if (m_sorting)
        return;
    m_sortKeys.clear();
    scheduleFooters();
    if (m_autoFit)
        fitColumnsToContents();
}

// Rows that fit fully, plus one for a partly shown row at the bottom. For example, a 220-pixel
// viewport with 22-pixel rows gives 10 + 1 = 11. The max(1, …) guards against a zero height.
int DataGrid::windowRows() const
{
    const int height = std::max(1, m_view->verticalHeader()->defaultSectionSize());
    return std::max(1, m_view->viewport()->height() / height) + 1;
}

void DataGrid::updateWindow()
{
    // Outside windowed mode the grid's bar is put away and the view scrolls itself again.
    if (!m_sourceModel->isWindowed()) {
        if (m_vbar->isVisible()) {
            m_vbar->hide();
            m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        return;
    }
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int rows = windowRows();
    // The signal blocker stops the range and value changes below from reloading the window part
    // way through; the window is set once at the end.
    const QSignalBlocker quiet(m_vbar);
    // For example, 1000 rows with 11 window rows give a range of 0 to 990, so the last position
    // shows the final 10 full rows. The page step is 10.
    m_vbar->setRange(0, std::max(0, m_sourceModel->totalRows() - (rows - 1)));
    m_vbar->setPageStep(rows - 1);
    m_vbar->setSingleStep(1);
    m_vbar->setValue(m_sourceModel->offset());
    m_vbar->show();
    m_sourceModel->setWindow(m_vbar->value(), rows);
    selectCurrentInWindow();
}

// Moves the window only as far as needed. With top 100, 10 full rows and row 115, the new top is
// 106, so row 115 becomes the last full row. A row above the top becomes the new top.
void DataGrid::scrollToRow(int row)
{
    if (!m_sourceModel->isWindowed())
        return;
    const int shown = windowRows() - 1;
    const int top = m_vbar->value();
    if (row < top)
        m_vbar->setValue(row);
    else if (row >= top + shown)
        m_vbar->setValue(row - shown + 1);
}

// Marks the source's current row if it lies inside the window, and clears the selection if it does
// not. The column of the current cell is kept, moving right past hidden columns. m_syncing keeps
// this move from being pushed back to the source.
void DataGrid::selectCurrentInWindow()
{
    RowSource *s = source();
    QItemSelectionModel *sm = m_view->selectionModel();
    ++m_syncing;
    const int row = s ? m_sourceModel->modelRow(s->currentRow()) : -1;
    int column = sm->currentIndex().isValid() ? sm->currentIndex().column() : 0;
    if (row >= 0) {
        while (column < m_model->columnCount() - 1 && m_view->isColumnHidden(column))
            ++column;
        sm->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        sm->clear();
    }
    --m_syncing;
}

void DataGrid::followSource(int row) { showSourceRow(row, true); }

// Outside windowed mode this selects the source's row in the view, scrolling to it only when
// asked. Rows at or past rowCount, or -1, clear the selection.
void DataGrid::showSourceRow(int row, bool scroll)
{
    if (m_sourceModel->isWindowed()) {
        if (scroll)
            scrollToRow(row);
        selectCurrentInWindow();
        return;
    }
    QItemSelectionModel *sm = m_view->selectionModel();
    ++m_syncing;
    if (row >= 0 && row < m_model->rowCount()) {
        int column = sm->currentIndex().isValid() ? sm->currentIndex().column() : -1;
        // With no usable current column, the first visible column is used; if every column is
        // hidden it stops at the last one.
        if (column < 0 || m_view->isColumnHidden(column)) {
            column = 0;
            while (column < m_model->columnCount() - 1 && m_view->isColumnHidden(column))
                ++column;
        }
        const QModelIndex index = m_model->index(row, column);
        // A view moves to a new current row by itself.
        if (index.isValid() && (scroll || sm->currentIndex().row() != row)) {
            sm->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            if (scroll)
                m_view->scrollTo(index);
        }
    } else {
        // Past the end (or no rows): no row is current.
        sm->clear();
    }
    --m_syncing;
}

// Pushes a row the user chose in the view to the source, mapping view rows to source rows through
// the window. Moves made by the grid itself arrive while m_syncing is set and are ignored.
void DataGrid::viewRowChanged(int row)
{
    if (m_syncing || row < 0)
        return;
    if (RowSource *s = source())
        guard([&] { s->setCurrentRow(m_sourceModel->sourceRow(row)); });
}

// In windowed mode the grid moves the current row itself, since the view holds only the window.
// Only Ctrl and keypad modifiers are allowed.
bool DataGrid::windowKey(QKeyEvent *key)
{
    RowSource *s = source();
    if (!m_sourceModel->isWindowed() || !s || key->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier))
        return false;
    const int last = m_sourceModel->totalRows() - 1;
    // A page is one row less than the full rows shown, so one row of the old page stays in sight;
    // 11 window rows give a page of 9.
    const int page = windowRows() - 2;
    int row = s->currentRow();
    switch (key->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_PageUp: row -= std::max(1, page); break;
    case Qt::Key_PageDown: row += std::max(1, page); break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = last; break;
    default: return false;
    }
    // The max guards an empty list, where last is -1 and the row settles at 0.
    row = std::clamp(row, 0, std::max(0, last));
    guard([&] { s->setCurrentRow(row); });
    // The row is taken back from the source, which may not have accepted the one asked for.
    followSource(s->currentRow());
    return true;
}

int DataGrid::currentRow() const
{
    const RowSource *s = source();
    return s ? s->currentRow() : -1;
}

void DataGrid::setRowSelect(bool wholeRows)
{
    const auto b = wholeRows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems;
    m_view->setSelectionBehavior(b);
    if (QTableView *f = m_view->frozenView())
        f->setSelectionBehavior(b);
}

// ---- footers

int DataGrid::footerRowCount() const
{
    // The footer bar has as many lines as the longest footer list of any column.
    int rows = 0;
    for (const GridColumn &c : m_columns)
        rows = std::max(rows, int(c.footers.size()));
    return rows;
}

// Marks the totals stale and asks for them again. While rows are still being fetched the request
// is put off to the event loop; m_footerScheduled keeps it to one pending call, and a direct
// requestFooters in the meantime cancels it by clearing the flag.
void DataGrid::scheduleFooters()
{
    m_footersDirty = true;
    m_footersPending = false;
    ++m_footerTicket;   // an answer under way is for rows no longer shown
    m_footer->update();
    if (m_footerScheduled || footerRowCount() == 0)
        return;
    RowSource *s = source();
    if (!s || !s->canFetchMore()) {
        requestFooters();
        return;
    }
    // Rows still arriving: ask after the first screen has painted.
    m_footerScheduled = true;
    QTimer::singleShot(0, this, [this] {
        if (m_footerScheduled)
            requestFooters();
    });
}

void DataGrid::refreshFooters()
{
    requestFooters();
}

// Asks the source for the row count and the sums the footers need. Each source column is summed
// once: footers summing "amount" in columns 2 and 5 both point at index 0 of m_footerSums, through
// m_footerSumIndex.
void DataGrid::requestFooters()
{
    m_footerScheduled = false;
    m_footersDirty = false;
    m_footersPending = false;
    const int ticket = ++m_footerTicket;
    const int rows = footerRowCount();
    // The columns to sum, each once, and where each footer's sum is.
    m_footerSums.clear();
    m_footerSumIndex = QVector<QVector<int>>(rows, QVector<int>(m_columns.size(), -1));
    bool totalsNeeded = false;
    for (int c = 0; c < m_columns.size(); ++c) {
        const GridColumn &col = m_columns[c];
        for (int r = 0; r < col.footers.size(); ++r) {
            const GridFooter &f = col.footers[r];
            if (f.kind == GridFooter::Count)
                totalsNeeded = true;
            if (f.kind != GridFooter::Sum)
                continue;
            totalsNeeded = true;
            // A sum footer without its own field sums its column's field; a field the source lacks
            // gets no sum and shows blank.
            const int sc = sourceColumnOf(f.field.isEmpty() ? col.field : f.field);
            if (sc < 0)
                continue;
            int i = int(m_footerSums.indexOf(sc));
            if (i < 0) {
                i = int(m_footerSums.size());
                m_footerSums.append(sc);
            }
            m_footerSumIndex[r][c] = i;
        }
    }
    // Text footers show at once, and counts and sums stay blank until the totals arrive.
    showFooters(nullptr);
    if (!totalsNeeded)
        return;
    RowSource *s = source();
    if (!s) {
        RowTotals none;
        none.sums.fill(0.0, m_footerSums.size());
        showFooters(&none);
        return;
    }
    try {
        RowTotals now;
        QPointer<DataGrid> self(this);
        // requestTotals returns true when it filled now at once. Otherwise the callback comes
        // later, and it is dropped if the grid is gone or a newer request has taken the ticket.
        const bool atOnce = s->requestTotals(m_footerSums, now, [self, ticket](const RowTotals &t) {
            if (!self || self->m_footerTicket != ticket)
                return;
            self->m_footersPending = false;
            self->showFooters(&t);
        });
        if (atOnce)
            showFooters(&now);
        else
            m_footersPending = true;
    } catch (const std::exception &) {
        // A list that cannot be read shows no totals; its own error shows where it is read.
    }
}

void DataGrid::showFooters(const RowTotals *totals)
{
    const int rows = footerRowCount();
    // Totals whose sums do not match the current sum list in size are treated as unknown, so
    // counts and sums show blank.
    const bool known = totals && totals->sums.size() == m_footerSums.size();
    m_footerTexts = QVector<QStringList>(rows, QStringList());
    for (int r = 0; r < rows; ++r) {
        QStringList &line = m_footerTexts[r];
        for (int c = 0; c < m_columns.size(); ++c) {
            const GridFooter f = m_columns[c].footers.value(r);
            QString text;
            switch (f.kind) {
            case GridFooter::None:
                break;
            case GridFooter::Text:
                text = f.text;
                break;
            case GridFooter::Count:
                if (known)
                    text = QString::number(totals->rows);
                break;
            case GridFooter::Sum:
                if (known && m_footerSumIndex[r][c] >= 0)
                    text = formatNumber(totals->sums[m_footerSumIndex[r][c]]);
                break;
            }
            line << text;
        }
    }
    m_footer->update();
}

// Brings the footer texts up to date before they are read: a stale or scheduled request runs now,
// and an answer still pending is waited for through the source.
void DataGrid::waitForFooters()
{
    if (m_footersDirty || m_footerScheduled)
        requestFooters();
    if (m_footersPending)
        if (RowSource *s = source())
            s->waitForTotals();
}

QString DataGrid::footerText(int footerRow, int column)
{
    waitForFooters();
    // A footer line or column out of range, including -1 for an unknown field, yields an empty
    // string.
    return m_footerTexts.value(footerRow).value(column);
}

QString DataGrid::footerText(int footerRow, const QString &field)
{
    return footerText(footerRow, columnOf(field));
}

// ---- widths

void DataGrid::setFrozenFirstColumn(bool frozen)
{
    m_frozen = frozen;
    applyColumnState();
}

void DataGrid::setAutoFitColumns(bool on)
{
    m_autoFit = on;
    if (on)
        fitColumnsToContents();
}

void DataGrid::setFitToWidth(bool on)
{
    if (on && !m_fitToWidth) {
        // Kept to give the columns back their own widths when fitting ends;
        // a hidden column keeps its width in the header meanwhile.
        m_ownWidths.clear();
        for (int c = 0; c < m_model->columnCount(); ++c)
            m_ownWidths << (m_view->isColumnHidden(c) ? -1 : m_view->columnWidth(c));
    } else if (!on && m_fitToWidth) {
        // Only columns that were visible when fitting began get their width back.
        for (int c = 0; c < m_ownWidths.size() && c < m_model->columnCount(); ++c)
            if (m_ownWidths[c] > 0)
                m_view->setColumnWidth(c, m_ownWidths[c]);
        m_view->updateFrozen();
        m_footer->update();
    }
    m_fitToWidth = on;
    if (on)
        applyFitToWidth();
}

// Measures each column from its title, with room for the sort mark, from up to kFitRows rows
// starting at the top visible row, and from the footers. Footer texts are measured only while they
// are current.
QVector<int> DataGrid::contentWidths() const
{
    const int n = m_model->columnCount();
    QVector<int> widths(n, 0);
    const QFontMetrics cells(m_view->font());
    const QFontMetrics titles(m_view->horizontalHeader()->font());
    // rowAt returns -1 when no row is shown, so measuring then starts at row 0.
    const int top = std::max(0, m_view->rowAt(0));
    const int rows = std::min(m_model->rowCount(), top + kFitRows);
    const QStyle *st = m_view->style();
    const int cellMargin = 2 * (st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1) + 6;
    // Room for the title, its sort arrow and the header's margins.
    const int titleMargin = 2 * st->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_view)
        + st->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, m_view) + 12;
    for (int c = 0; c < n; ++c) {
        int w = titles.horizontalAdvance(m_model->title(c)) + titleMargin;
        for (int r = top; r < rows; ++r)
            w = std::max(w, cells.horizontalAdvance(m_model->data(m_model->index(r, c), Qt::DisplayRole).toString())
                                + cellMargin);
        if (!m_footersDirty)
            for (const QStringList &line : std::as_const(m_footerTexts))
                w = std::max(w, cells.horizontalAdvance(line.value(c)) + 12);
        widths[c] = std::min(w, kMaxFitWidth);
    }
    return widths;
}

void DataGrid::fitColumnsToContents()
{
    if (m_fitToWidth) {
        applyFitToWidth();
        return;
    }
    const QVector<int> widths = contentWidths();
    for (int c = 0; c < widths.size(); ++c)
        if (!m_view->isColumnHidden(c))
            m_view->setColumnWidth(c, widths[c]);
    m_view->updateFrozen();
    m_footer->update();
}

// Shares the viewport's width among the visible columns in proportion to their content widths.
// With 600 pixels and widths 100, 200 and 100 (total 400), the columns get 150 and 300, and the
// last takes the remaining 150.
void DataGrid::applyFitToWidth()
{
    const int available = m_view->viewport()->width();
    if (available <= 0)
        return;
    const QVector<int> widths = contentWidths();
    qint64 total = 0;
    int last = -1;
    for (int c = 0; c < widths.size(); ++c)
        if (!m_view->isColumnHidden(c)) {
            total += widths[c];
            last = c;
        }
    if (total <= 0)
        return;
    int used = 0;
    for (int c = 0; c < widths.size(); ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        // Each column is at least 16 pixels wide. The 64-bit product keeps width times available
        // from overflowing. The last column absorbs rounding so the widths add up to the available
        // width.
        const int w = c == last ? std::max(16, available - used)
                                : std::max(16, int(qint64(widths[c]) * available / total));
        used += w;
        m_view->setColumnWidth(c, w);
    }
    m_view->updateFrozen();
    m_footer->update();
}

// Copies the view's hidden horizontal bar onto m_hbar and shows m_hbar only when there is
// something to scroll.
void DataGrid::syncScrollBar()
{
    const QScrollBar *inner = m_view->horizontalScrollBar();
    m_hbar->setRange(inner->minimum(), inner->maximum());
    m_hbar->setPageStep(inner->pageStep());
    m_hbar->setSingleStep(inner->singleStep());
    m_hbar->setValue(inner->value());
    m_hbar->setVisible(inner->maximum() > inner->minimum());
    m_footer->update();
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The number of window rows depends on the height, so the window and the bar's range are
    // rebuilt.
    updateWindow();
    m_footer->update();
}

// ---- sorting

int DataGrid::sortMarker(int column) const
{
    if (column < 0)
        return int(m_sortKeys.size());
    for (int i = 0; i < m_sortKeys.size(); ++i)
        if (m_sortKeys[i].first == column)
            return m_sortKeys[i].second ? i + 1 : -(i + 1);
    return 0;
}

// Ctrl adds the column as a new ascending key or flips the direction of an existing one. A plain
// click on the only key flips it, and any other plain click sorts by this column alone, ascending.
void DataGrid::titleClicked(int column, bool addKey)
{
    if (!m_sortingEnabled || !source() || column < 0 || column >= columnCount())
        return;
    if (!m_columns.isEmpty() && !m_columns[column].sortable)
        return;
    // A column not backed by a column of the rows has nothing to sort by.
    if (m_model->rowsColumn(column) < 0)
        return;
    QList<QPair<int, bool>> keys = m_sortKeys;
    int at = -1;
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].first == column)
            at = i;
    if (addKey) {
        if (at >= 0)
            keys[at].second = !keys[at].second;
        else
            keys.append({column, true});
    } else if (keys.size() == 1 && at == 0) {
        keys[0].second = !keys[0].second;
    } else {
        keys = {{column, true}};
    }
    sortBy(keys);
}

// Maps each grid column to a source column and drops keys that have none; shown keeps the same
// keys so the markers match what was sorted.
void DataGrid::sortBy(const QList<QPair<int, bool>> &keys)
{
    RowSource *s = source();
    if (!s)
        return;
    QList<QPair<int, bool>> sourceKeys;
    QList<QPair<int, bool>> shown;
    for (const auto &k : keys) {
        const int c = m_sourceModel->sourceColumn(m_model->rowsColumn(k.first));
        if (c < 0)
            continue;
        sourceKeys.append({c, k.second});
        shown.append(k);
    }
    if (sourceKeys.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The source's reset during its own sort reaches sourceReset, which keeps the keys and totals
    // while this flag is set.
    m_sorting = true;
    const bool ok = guard([&] { s->sortRows(sourceKeys); });
    m_sorting = false;
    QApplication::restoreOverrideCursor();
    // The new keys replace the old ones only when guard reports that the sort succeeded.
    if (ok)
        m_sortKeys = shown;
    // Both headers repaint so the sort markers follow the new keys.
    m_view->horizontalHeader()->viewport()->update();
    if (QTableView *f = m_view->frozenView())
        f->horizontalHeader()->viewport()->update();
}

// ---- popup menu, keys, find

void DataGrid::setPopupMenu(QMenu *menu)
{
    m_menu = menu;
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // In windowed mode the view holds only the window, so the wheel moves the grid's bar instead.
    if (event->type() == QEvent::Wheel && m_sourceModel->isWindowed()
        && (watched == m_view->viewport() || (m_view->frozenView() && watched == m_view->frozenView()->viewport()))) {
        // Three rows a notch, as the views scroll by themselves.
        const QPoint angle = static_cast<QWheelEvent *>(event)->angleDelta();
        // A notch is 120 units of angle. Scrolling up is positive and moves the top back: a delta
        // of 240 moves the window up 6 rows.
        m_vbar->setValue(m_vbar->value() - angle.y() * 3 / 120);
        return true;
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Find)) {
            showFindDialog();
            return true;
        }
        // Every key is reported to listeners before the windowed keys are handled, including keys
        // the grid then consumes.
        emit keyPressed(key->key(), key->modifiers());
        if (windowKey(key))
            return true;
        // Enter belongs to the grid's screen, not to the dialog's default button.
        return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    }
    // Only header viewports have a QHeaderView as their parent. Every watched object is a widget,
    // so the cast holds.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QHeaderView *>(static_cast<QWidget *>(watched)->parentWidget()))
        // Whether Ctrl was held when the title was pressed: it adds a sort key.
        m_titleModifiers = static_cast<QMouseEvent *>(event)->modifiers();
    // From a viewport, the parent table view gives the row under the mouse. A menu asked for on
    // the view itself, as from the keyboard, opens without moving the current row.
    if (event->type() == QEvent::ContextMenu && m_menu) {
        auto *w = qobject_cast<QWidget *>(watched);
        auto *view = w ? qobject_cast<QTableView *>(w->parentWidget()) : nullptr;
        auto *e = static_cast<QContextMenuEvent *>(event);
        if (view) {
            // The menu acts on the row under the mouse.
            const QModelIndex index = view->indexAt(e->pos());
            if (index.isValid())
                view->selectionModel()->setCurrentIndex(
                    index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        if (view || watched == m_view) {
            m_menu->popup(e->globalPos());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Searches the visible grid columns that come from the source, or the one named field, starting
// after the current row. The result returns true when done has already been called and false when
// the answer comes later through land.
bool DataGrid::startFind(const QString &text, const QString &field, GridFindMatch match, bool caseSensitive,
                         std::function<void(bool)> done)
{
    RowSource *s = source();
    RowFind find;
    find.text = text;
    // The match kind is converted by numeric value, so the two enums must keep the same order.
    find.match = RowFind::Match(int(match));
    find.caseSensitive = caseSensitive;
    if (field.isEmpty()) {
        for (int c = 0; c < columnCount(); ++c) {
            const int sc = m_sourceModel->sourceColumn(m_model->rowsColumn(c));
            if (sc >= 0 && !m_view->isColumnHidden(c))
                find.columns.append(sc);
        }
    } else if (const int sc = sourceColumnOf(field); sc >= 0) {
        find.columns.append(sc);
    }
    // With nothing to search, done reports a miss at once.
    if (!s || text.isEmpty() || find.columns.isEmpty()) {
        done(false);
        return true;
    }
    find.after = s->currentRow();
    QPointer<RowSource> from(s);
    // Moves the source to a found row, unless the source has been destroyed in the meantime, and
    // reports whether a row was found.
    auto land = [from, done](int row) {
        if (from && row >= 0)
            from->setCurrentRow(row);
        done(from && row >= 0);
    };
    int found = -1;
    bool now = false;
    // A long list is searched beside the window; its answer moves the current row.
    guard([&] { now = s->findRow(find, found, land); });
    if (now)
        land(found);
    return now;
}

bool DataGrid::findNext(const QString &text, const QString &field, GridFindMatch match, bool caseSensitive)
{
    bool found = false;
    // A search answered later is waited for through the source's waitForRows, so findNext returns
    // only after its answer.
    if (!startFind(text, field, match, caseSensitive, [&found](bool hit) { found = hit; }))
        if (RowSource *s = source())
            s->waitForRows();
    return found;
}

// The dialog is created once, on first use, as the grid's child. It is reloaded each time it
// opens, with its text selected for typing over.
void DataGrid::showFindDialog()
{
    if (!m_find)
        m_find = new GridFindDialog(this);
    m_find->reload();
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    m_find->textEdit()->setFocus();
    m_find->textEdit()->selectAll();
}

// ---- export

std::unique_ptr<ExportTable> DataGrid::exportTable() const
{
    QVector<int> columns;
    QStringList titles;
    for (int c = 0; c < columnCount(); ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        // A column with no source column maps to -1, which exports as empty cells.
        columns.append(m_sourceModel->sourceColumn(m_model->rowsColumn(c)));
        titles << m_model->title(c);
    }
    // A long list is written as one reading gives it: its length and rows alike.
    if (source())
        if (std::shared_ptr<const ExportTable> rows = source()->rowsAsRead(columns))
            return std::make_unique<TitledExportTable>(std::move(rows), titles);
    return std::make_unique<GridExportTable>(source(), columns, titles);
}
