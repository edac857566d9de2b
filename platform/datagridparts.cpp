/*
 * Adapts the grid's list model to the screen's columns and draws what DataGrid shows around it.
 * GridColumnModel relays every reset, insertion, removal and data change of the RowSourceModel.
 * Around resets and removals it also emits changing and changed, so the grid can act before and
 * after the views react. GridView keeps a second table over its left edge for the frozen column.
 * GridFooterBar paints the footer cells under the header sections, reading DataGrid's private
 * footer state through friendship. GridFindDialog gathers the search settings and hands them to
 * DataGrid::startFind, which may answer later.
 */
#include "platform/datagridparts.h"
#include "platform/messagebox.h"
#include "platform/rowsourcemodel.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QVBoxLayout>

// ---- GridColumnModel

GridColumnModel::GridColumnModel(RowSourceModel *rows, QObject *parent)
    : QAbstractTableModel(parent), m_rows(rows)
{
    // changing comes before beginResetModel, so the grid can still read the old rows and columns
    // before the views drop them.
    connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        emit changing();
        beginResetModel();
    });
    // The list's fields may differ after a reset, so the map is rebuilt before endResetModel;
    // otherwise the views would count the old columns.
    connect(rows, &QAbstractItemModel::modelReset, this, [this] {
        remap();
        endResetModel();
        emit changed(true);
    });
    // Insertions are only relayed; changing and changed are kept for resets and removals.
    connect(rows, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(rows, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int first, int last) {
        emit changing();
        beginRemoveRows({}, first, last);
    });
    connect(rows, &QAbstractItemModel::rowsRemoved, this, [this] {
        endRemoveRows();
        emit changed(false);
    });
    // A change in the list becomes a change over every grid column of the same rows, because the
    // map may reorder or skip list columns. With no columns, index(row, -1) would be invalid, so
    // nothing is emitted.
    connect(rows, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &b) {
        if (!m_map.isEmpty())
            emit dataChanged(index(a.row(), 0), index(b.row(), int(m_map.size()) - 1));
    });
    // The list may already hold fields before any columns are set, so the map is built now.
    remap();
}

// The same sequence as a list reset, so the grid treats new columns like a reopen (changed(true)).
void GridColumnModel::setColumns(const QList<GridColumn> &columns)
{
    emit changing();
    beginResetModel();
    m_columns = columns;
    remap();
    endResetModel();
    emit changed(true);
}

void GridColumnModel::remap()
{
    m_map.clear();
    m_fields.clear();
    m_titles.clear();
    // Without screen columns the list's own header text serves as both field and title, one grid
    // column per list column.
    if (m_columns.isEmpty()) {
        for (int c = 0; c < m_rows->columnCount(); ++c) {
            const QString name = m_rows->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            m_map.append(c);
            m_fields << name;
            m_titles << name;
        }
        return;
    }
    // Order follows the screen's list. A field the list lacks still gets a grid column; data()
    // shows nothing for it when its mapped index is negative.
    for (const GridColumn &col : m_columns) {
        m_map.append(m_rows->modelColumn(col.field));
        m_fields << col.field;
        m_titles << col.shownTitle();
    }
}

int GridColumnModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows->rowCount();
}

int GridColumnModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_map.size());
}

QVariant GridColumnModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // value(…, -1) also covers a column beyond the map, which then reads as empty.
    const int c = m_map.value(index.column(), -1);
    if (c < 0)
        return {};
    return m_rows->data(m_rows->index(index.row(), c), role);
}

QVariant GridColumnModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles.value(section);
    // Row numbers are shown from 1: section 0 reads "1".
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

// Lazy loading passes straight through to the list model, so the view's scrolling can pull more
// rows.
bool GridColumnModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_rows->canFetchMore({});
}

void GridColumnModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        m_rows->fetchMore({});
}

// ---- GridHeader

GridHeader::GridHeader(std::function<int(int)> marker, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_marker(std::move(marker))
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = rect;
    // Marker example: marker(3) = -2 with marker(-1) = 2 draws a descending arrow and the title
    // followed by " 2". With a single key no number is added.
    const int m = m_marker ? m_marker(logicalIndex) : 0;
    if (m != 0) {
        // An arrow pointing up marks an ascending key.
        opt.sortIndicator = m > 0 ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
        if (m_marker(-1) > 1)
            opt.text += QStringLiteral(" %1").arg(std::abs(m));
    }
    // The brush origin is moved to the section's corner so the style's gradients line up per
    // section, then put back for the next section.
    const QPointF origin = painter->brushOrigin();
    painter->setBrushOrigin(opt.rect.topLeft());
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->setBrushOrigin(origin);
}

// ---- GridView

GridView::GridView(DataGrid *grid) : QTableView(grid), m_grid(grid) {}

void GridView::setFrozenColumn(int column)
{
    // The column is stored even when the overlay goes, so frozenColumn() reports what was asked.
    m_frozenColumn = column;
    if (column < 0 || !model()) {
        delete m_frozen;
        m_frozen = nullptr;
        return;
    }
    // The overlay is made once and reused for later calls.
    if (!m_frozen) {
        m_frozen = new QTableView(this);
        m_frozen->setObjectName(QStringLiteral("frozenColumn"));
        // A click on the frozen column gives the keys to the grid itself.
        m_frozen->setFocusPolicy(Qt::ClickFocus);
        m_frozen->setFocusProxy(this);
        m_frozen->setFrameShape(QFrame::NoFrame);
        m_frozen->setEditTriggers(editTriggers());
        m_frozen->setSelectionBehavior(selectionBehavior());
        m_frozen->setSelectionMode(selectionMode());
        m_frozen->setWordWrap(false);
        m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->verticalHeader()->hide();
        m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_frozen->setModel(model());
        // Sharing the model and the selection model makes a selection in either view the same
        // selection.
        m_frozen->setSelectionModel(selectionModel());
        m_frozen->setStyleSheet(QStringLiteral("QTableView { border-right: 1px solid palette(mid); }"));
        // The scroll bars are linked both ways. setValue with an unchanged value emits nothing, so
        // the pair does not loop.
        connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
                &QAbstractSlider::setValue);
        // The main viewport goes beneath the overlay, so the overlay covers the left edge.
        viewport()->stackUnder(m_frozen);
        m_frozen->show();
    }
    updateFrozen();
}

int GridView::frozenWidth() const
{
    return m_frozen ? columnWidth(m_frozenColumn) : 0;
}

void GridView::updateFrozen()
{
    if (!m_frozen)
        return;
    // Called whenever the view lays itself out (after every batch of rows):
    // only what changed, as the row height applies to every row.
    const int n = model() ? model()->columnCount() : 0;
    // Every column but the frozen one is hidden in the overlay. Each setting below is compared
    // first because this runs on every layout.
    for (int c = 0; c < n; ++c)
        if (m_frozen->isColumnHidden(c) != (c != m_frozenColumn))
            m_frozen->setColumnHidden(c, c != m_frozenColumn);
    if (m_frozen->verticalHeader()->defaultSectionSize() != verticalHeader()->defaultSectionSize())
        m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    if (m_frozen->columnWidth(m_frozenColumn) != columnWidth(m_frozenColumn))
        m_frozen->setColumnWidth(m_frozenColumn, columnWidth(m_frozenColumn));
    if (m_frozen->horizontalHeader()->height() != horizontalHeader()->height())
        m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // The overlay starts where the viewport does, after the frame and the row header. It is one
    // pixel wider for its right border line and tall enough for the title row plus the rows.
    const int left = frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    const QRect area(left, frameWidth(), columnWidth(m_frozenColumn) + 1,
                     viewport()->height() + horizontalHeader()->height());
    if (m_frozen->geometry() != area)
        m_frozen->setGeometry(area);
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // The width is shared out again on every resize while fitting to width is on.
    if (m_grid->m_fitToWidth)
        m_grid->applyFitToWidth();
    updateFrozen();
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    // A window of a very long list never scrolls by itself: the grid moves it.
    if (m_grid->isWindowed())
        verticalScrollBar()->setRange(0, 0);
    updateFrozen();
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // After a move left, a cell whose left edge lies under the overlay is scrolled clear of it.
    // Example: frozenWidth 80, cell at x 30, scroll value 200 becomes 150.
    if (m_frozen && action == MoveLeft && current.column() != m_frozenColumn) {
        const int x = visualRect(current).left();
        if (x < frozenWidth())
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - frozenWidth());
    }
    return current;
}

void GridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!m_frozen) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // The frozen column never scrolls sideways; other columns must not end up under it.
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    // The frozen column is always in sight, so any sideways scroll the base class made for it is
    // undone.
    if (index.column() == m_frozenColumn) {
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    const int x = visualRect(index).left();
    if (x < frozenWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - frozenWidth());
}

// ---- GridFooterBar

GridFooterBar::GridFooterBar(DataGrid *grid) : QWidget(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("footer"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize GridFooterBar::sizeHint() const
{
    const int rows = m_grid->footerRowCount();
    // Height is one row height per footer row plus one pixel for the bottom line; the width is
    // nominal, as the layout stretches the bar.
    return {100, rows * m_grid->m_view->verticalHeader()->defaultSectionSize() + 1};
}

void GridFooterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int rows = m_grid->footerRowCount();
    if (rows == 0)
        return;
    GridView *view = m_grid->m_view;
    const QHeaderView *header = view->horizontalHeader();
    const QRect area = view->viewport()->geometry();   // in the view's coordinates
    const int left = area.left(), right = area.right();
    const int frozen = view->frozenColumn();
    const int frozenRight = left + view->frozenWidth();
    const int h = view->verticalHeader()->defaultSectionSize();
    // Cell borders are always drawn; texts only once footers have been asked for since the list
    // last changed.
    const bool ready = !m_grid->m_footersDirty;
    const QColor line = palette().color(QPalette::Mid);

    // clipLeft stops scrolled columns from painting into the frozen column's place; cells wholly
    // outside the clip or past the right edge are skipped.
    auto paintColumn = [&](int c, int x, int clipLeft) {
        const int w = header->sectionSize(c);
        if (w <= 0 || x + w <= clipLeft || x > right)
            return;
        p.save();
        p.setClipRect(QRect(QPoint(clipLeft, 0), QPoint(right, height())));
        for (int r = 0; r < rows; ++r) {
            const QRect cell(x, r * h, w, h);
            p.setPen(line);
            // Each cell loses its last pixel column so neighbours share one dividing line.
            p.drawRect(cell.adjusted(0, 0, -1, 0));
            if (!ready)
                continue;
            const QString text = m_grid->m_footerTexts.value(r).value(c);
            if (text.isEmpty())
                continue;
            // Only counts and sums are right-aligned. Without screen columns the kind is None, so
            // every text is left-aligned.
            const GridFooter::Kind kind = m_grid->m_columns.isEmpty()
                ? GridFooter::None : m_grid->m_columns.value(c).footers.value(r).kind;
            const bool number = kind == GridFooter::Sum || kind == GridFooter::Count;
            const QRect inner = cell.adjusted(4, 0, -5, 0);
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(inner, (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
        }
        p.restore();
    };
    // sectionViewportPosition already allows for sideways scrolling. The frozen column is painted
    // last, at the left edge, over anything scrolled there.
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c) || c == frozen)
            continue;
        paintColumn(c, left + header->sectionViewportPosition(c), frozen >= 0 ? frozenRight : left);
    }
    if (frozen >= 0 && !header->isSectionHidden(frozen))
        paintColumn(frozen, left, left);
}

// ---- GridFindDialog

GridFindDialog::GridFindDialog(DataGrid *grid) : QDialog(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("findDialog"));
    setWindowTitle(QStringLiteral("查找"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("findText"));
    m_column = new QComboBox(this);
    m_column->setObjectName(QStringLiteral("findColumn"));
    m_match = new QComboBox(this);
    m_match->setObjectName(QStringLiteral("findMatch"));
    m_match->addItems({QStringLiteral("字段任意部分"), QStringLiteral("整个字段"), QStringLiteral("字段开头")});
    m_case = new QCheckBox(QStringLiteral("区分大小写"), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("查找内容:"), m_text);
    form->addRow(QStringLiteral("查找范围:"), m_column);
    form->addRow(QStringLiteral("匹配:"), m_match);
    form->addRow(QString(), m_case);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *next = buttons->addButton(QStringLiteral("查找下一个"), QDialogButtonBox::ActionRole);
    next->setDefault(true);
    QPushButton *close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    connect(next, &QPushButton::clicked, this, &GridFindDialog::findNext);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void GridFindDialog::reload()
{
    // The previous choice is kept by field. When it is gone, or was the empty field of "全部列",
    // index 0 (all columns) is chosen.
    const QString was = m_column->currentData().toString();
    m_column->clear();
    m_column->addItem(QStringLiteral("全部列"), QString());
    for (int c = 0; c < m_grid->columnCount(); ++c)
        if (m_grid->isColumnVisible(m_grid->columnField(c)))
            m_column->addItem(m_grid->columnTitle(c), m_grid->columnField(c));
    const int i = m_column->findData(was);
    m_column->setCurrentIndex(i < 0 ? 0 : i);
}

void GridFindDialog::findNext()
{
    const QString text = m_text->text();
    if (text.isEmpty())
        return;
    // The cast relies on the combo items being added in the enum's order: Contains, Whole, Start.
    const GridFindMatch match = static_cast<GridFindMatch>(m_match->currentIndex());
    // The answer may come after the search runs beside the window, when the dialog may already be
    // gone; the message shows only if it still exists and nothing was found.
    QPointer<GridFindDialog> self(this);
    m_grid->startFind(text, m_column->currentData().toString(), match, m_case->isChecked(), [self, text](bool found) {
        if (self && !found)
            Msg::information(self->windowTitle(), QStringLiteral("找不到“%1”。").arg(text));
    });
}
