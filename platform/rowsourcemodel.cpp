#include "platform/rowsourcemodel.h"
#include <algorithm>

namespace {
constexpr int kManyRows = 20000;
}

RowSourceModel::RowSourceModel(QObject *parent) : QAbstractTableModel(parent) {}

void RowSourceModel::setSource(RowSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &RowSource::reset, this, &RowSourceModel::rebuild);
        connect(m_source, &RowSource::rowsAppended, this, [this](int first, int last) {
            // A long list learning its count grows by millions of rows at once:
            // the views take that quicker as a new list than as rows inserted.
            if (first != m_rows || last < first || last - first >= kManyRows) {
                rebuild();
                return;
            }
            beginInsertRows({}, first, last);
            m_rows = last + 1;
            endInsertRows();
        });
        connect(m_source, &RowSource::rowRemoved, this, [this](int row) {
            if (row < 0 || row >= m_rows) {
                rebuild();
                return;
            }
            beginRemoveRows({}, row, row);
            --m_rows;
            endRemoveRows();
        });
        // The same rows in another order: every cell changes, nothing else.
        connect(m_source, &RowSource::rowsReordered, this, [this] {
            if (m_rows > 0 && !m_columns.isEmpty())
                emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
        });
        connect(m_source, &RowSource::rowsChanged, this, [this](int first, int last) {
            first = std::max(first, 0);
            last = std::min(last, m_rows - 1);
            if (first <= last && !m_columns.isEmpty())
                emit dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1));
        });
        connect(m_source, &QObject::destroyed, this, &RowSourceModel::rebuild);
    }
    rebuild();
}

void RowSourceModel::rebuild()
{
    beginResetModel();
    m_columns.clear();
    m_rows = 0;
    if (m_source) {
        for (int c = 0; c < m_source->columnCount(); ++c)
            if (!m_source->isInternalColumn(c))
                m_columns.append(c);
        m_rows = m_source->loadedRows();
    }
    endResetModel();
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
    return parent.isValid() ? 0 : m_rows;
}

int RowSourceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant RowSourceModel::data(const QModelIndex &index, int role) const
{
    if (!m_source || !index.isValid() || index.row() >= m_rows)
        return {};
    const int c = m_columns.value(index.column(), -1);
    if (c < 0)
        return {};
    if (role == Qt::DisplayRole)
        return m_source->cellText(index.row(), c);
    if (role == Qt::TextAlignmentRole && m_source->isNumericColumn(c))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RowSourceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const int c = m_columns.value(section, -1);
    return (m_source && c >= 0) ? m_source->columnName(c) : QVariant();
}

bool RowSourceModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_source && m_source->canFetchMore();
}

void RowSourceModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && m_source)
        m_source->fetchMore();
}
