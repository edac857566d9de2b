/*
 * Adapts a RowSource to a Qt table model: the source's non-internal columns become the model's
 * columns, and its loaded rows become the model's rows. Up to windowFrom rows they map one to one;
 * past that, they are seen through a movable window of m_windowRows rows starting at m_offset.
 * setSource wires the source's signals to handlers that send the narrowest model notification they
 * can. They fall back to rebuild(), a full reset, when a change is out of order or the model is
 * windowed. The grid moves the window with setWindow, and sourceRow/modelRow translate between the
 * two row numberings.
 */
#include "platform/rowsourcemodel.h"
#include <algorithm>

// Shared by every model; rebuild compares the loaded row count with it, so 20000 rows stay
// unwindowed and 20001 are windowed.
int RowSourceModel::windowFrom = 20000;

RowSourceModel::RowSourceModel(QObject *parent) : QAbstractTableModel(parent) {}

void RowSourceModel::setSource(RowSource *source)
{
    // Drops only this model's connections to the old source, so other receivers of its signals
    // keep theirs.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &RowSource::reset, this, [this] {
            m_offset = 0;
            rebuild();
        });
        connect(m_source, &RowSource::rowsAppended, this, [this](int first, int last) {
            // Anything but a contiguous append at the end needs a reset, since rebuild is where
            // the model switches to a window. So does an append that carries an unwindowed list
            // past windowFrom rows (19990 rows plus rows 19990..20009).
            if (first != m_rows || last < first || (!m_windowed && last >= windowFrom)) {
                rebuild();
                return;
            }
            // A windowed model changes shape only when its window reaches the list's end and so
            // gains rows; otherwise only the total moves.
            if (m_windowed) {
                const int shown = rowCount();
                m_rows = last + 1;
                if (rowCount() != shown)
                    rebuild();
                emit totalChanged();
                return;
            }
            beginInsertRows({}, first, last);
            m_rows = last + 1;
            endInsertRows();
        });
        connect(m_source, &RowSource::rowRemoved, this, [this](int row) {
            // Under a window a removal shifts the rows the window shows, so the model resets
            // instead of removing one row.
            if (m_windowed || row < 0 || row >= m_rows) {
                rebuild();
                return;
            }
            beginRemoveRows({}, row, row);
            --m_rows;
            endRemoveRows();
        });
        // The same rows in another order: every cell changes, nothing else.
        connect(m_source, &RowSource::rowsReordered, this, [this] { windowChanged(0, m_rows - 1); });
        connect(m_source, &RowSource::rowsChanged, this, &RowSourceModel::windowChanged);
        connect(m_source, &RowSource::rowsRefreshed, this, &RowSourceModel::refreshed);
        connect(m_source, &QObject::destroyed, this, &RowSourceModel::rebuild);
    }
    rebuild();
}

void RowSourceModel::rebuild()
{
    // Kept to tell whether the list's length changed across the reset.
    const int total = m_rows;
    beginResetModel();
    m_columns.clear();
    m_rows = 0;
    if (m_source) {
        for (int c = 0; c < m_source->columnCount(); ++c)
            if (!m_source->isInternalColumn(c))
                m_columns.append(c);
        m_rows = m_source->loadedRows();
    }
    // m_offset survives for a list that stays windowed, clamped to the last row, so a refresh
    // keeps the grid where it was; the reset handler zeroes it beforehand.
    const bool windowed = m_rows > windowFrom;
    if (!windowed)
        m_offset = 0;
    m_windowed = windowed;
    m_offset = std::clamp(m_offset, 0, std::max(0, m_rows - 1));
    endResetModel();
    // A windowed model always reports the total, because its rowCount does not reflect the list's
    // length.
    if (m_windowed || total != m_rows)
        emit totalChanged();
}

void RowSourceModel::refreshed()
{
    const int rows = m_source ? m_source->loadedRows() : 0;
    if (m_windowed || rows > windowFrom) {
        // The window stays where it is.
        rebuild();
        return;
    }
    // Rows come and go at the end, so that the views keep their place.
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    // The cells of every remaining row may have changed as well.
    windowChanged(0, m_rows - 1);
}

void RowSourceModel::windowChanged(int first, int last)
{
    // Maps a range of the list's rows onto the model and clips it to the window. With offset 1000
    // and 100 rows shown, list rows 950..1020 become model rows 0..20. A range wholly outside
    // gives first > last and no signal.
    first = std::max(first - offset(), 0);
    last = std::min(last - offset(), rowCount() - 1);
    if (first <= last && !m_columns.isEmpty())
        emit dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1));
}

void RowSourceModel::setWindow(int offset, int rows)
{
    // Only a windowed model has a window to move; an offset past the end is pulled back to the
    // last row, and the window holds at least one row.
    if (!m_windowed)
        return;
    offset = std::clamp(offset, 0, std::max(0, m_rows - 1));
    rows = std::max(1, rows);
    if (offset == m_offset && rows == m_windowRows)
        return;
    const int shown = rowCount();
    // Rows the window will hold: with 30000 rows, offset 29950 and 100 rows asked, this is 50, so
    // a full window of 100 loses its last 50.
    const int now = std::clamp(m_rows - offset, 0, rows);
    // Rows moved along: their cells change, and the few rows the window
    // gains or loses at the list's end come or go.
    if (now < shown) {
        beginRemoveRows({}, now, shown - 1);
        // State changes between begin and end so the views read the new rowCount when the removal
        // finishes.
        m_offset = offset;
        m_windowRows = rows;
        endRemoveRows();
    } else if (now > shown) {
        beginInsertRows({}, shown, now - 1);
        m_offset = offset;
        m_windowRows = rows;
        endInsertRows();
    } else {
        m_offset = offset;
        m_windowRows = rows;
    }
    // windowChanged takes the list's row numbers, hence m_offset; only rows present both before
    // and after the move are reported changed.
    windowChanged(m_offset, m_offset + std::min(shown, now) - 1);
}

int RowSourceModel::modelRow(int sourceRow) const
{
    const int row = sourceRow - offset();
    return row >= 0 && row < rowCount() ? row : -1;
}

int RowSourceModel::modelColumn(const QString &name) const
{
    if (!m_source)
        return -1;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_source->columnName(m_columns[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RowSourceModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Windowed: the rows from the offset to the list's end, at most m_windowRows.
    return m_windowed ? std::clamp(m_rows - m_offset, 0, m_windowRows) : m_rows;
}

int RowSourceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant RowSourceModel::data(const QModelIndex &index, int role) const
{
    if (!m_source || !index.isValid() || index.row() >= rowCount())
        return {};
    const int c = m_columns.value(index.column(), -1);
    if (c < 0)
        return {};
    if (role == Qt::DisplayRole)
        return m_source->cellText(sourceRow(index.row()), c);
    if (role == Qt::TextAlignmentRole && m_source->isNumericColumn(c))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RowSourceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return sourceRow(section) + 1;
    const int c = m_columns.value(section, -1);
    return (m_source && c >= 0) ? m_source->columnName(c) : QVariant();
}

bool RowSourceModel::canFetchMore(const QModelIndex &parent) const
{
    // A window shows what the list has counted; the grid's own scroll bar reaches the rest.
    return !parent.isValid() && m_source && !m_windowed && m_source->canFetchMore();
}

void RowSourceModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && m_source)
        m_source->fetchMore();
}
