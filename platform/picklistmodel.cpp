/*
 * Keeps a pick list's entries as UTF-8 packed into one byte buffer, each row being a start offset
 * and size into it. Entries are pulled from a PickListFeed in batches: setFeed reads the first
 * inside a model reset, then the view's canFetchMore/fetchMore calls read later ones and announce
 * them as inserted rows. The feed is dropped once it runs dry or fails, which ends fetching.
 * keepOnly and clear replace everything with a fixed list and no feed. Edits append new bytes and
 * repoint the row, so the buffer only grows until the next reset.
 */
#include "platform/picklistmodel.h"
#include "platform/guard.h"
#include <algorithm>

namespace {

// Later batches grow with what was read, up to a limit: scrolling to the end
// of a long list takes a few steps, none of them long.
constexpr int kMaxBatch = 32768;

} // namespace

// Static, so it applies to every model; setFeed reads this many, and fetchMore never reads fewer.
int PickListModel::firstBatch = 256;

PickListModel::PickListModel(QObject *parent) : QAbstractListModel(parent) { }

PickListModel::~PickListModel() = default;

void PickListModel::setFeed(std::unique_ptr<PickListFeed> feed)
{
    beginResetModel();
    m_feed = std::move(feed);
    m_text.clear();
    m_entries.clear();
    // Not announced as inserted rows: endResetModel tells the view about them.
    read(firstBatch, false);
    endResetModel();
}

void PickListModel::keepOnly(const QStringList &entries)
{
    beginResetModel();
    m_feed.reset();
    // Give the memory back, not just the rows.
    m_text = QByteArray();
    // Swapping with an empty vector frees its capacity, which clear() would keep.
    std::vector<std::pair<quint32, quint32>>().swap(m_entries);
    for (const QString &e : entries) {
        const QByteArray utf8 = e.toUtf8();
        append(utf8.constData(), utf8.size());
    }
    endResetModel();
}

void PickListModel::fetchAll()
{
    // Loops until read drops the feed, which it does once the feed reports nothing left or fails.
    while (m_feed)
        read(kMaxBatch, true);
}

void PickListModel::append(const char *utf8, qsizetype size)
{
    m_entries.emplace_back(quint32(m_text.size()), quint32(size));
    m_text.append(utf8, size);
}

void PickListModel::read(int max, bool announce)
{
    if (!m_feed)
        return;
    const int first = rowCount();
    bool more = false;
    // New entries are gathered aside and added to m_entries only after reading ends, so rowCount
    // stays unchanged until beginInsertRows has been called; their bytes already sit in m_text,
    // but no row points at them yet.
    std::vector<std::pair<quint32, quint32>> added;
    const bool ok = guard([&] {
        more = m_feed->read(max, [&](const char *utf8, qsizetype size) {
            added.emplace_back(quint32(m_text.size()), quint32(size));
            m_text.append(utf8, size);
        });
    });
    // A false ok means the feed failed, which ends the list just as running out does.
    if (!ok || !more) {
        m_feed.reset();
        // No more feed reads will grow the buffer, so its spare capacity is released.
        m_text.squeeze();
    }
    if (added.empty())
        return;
    if (announce)
        beginInsertRows({}, first, first + int(added.size()) - 1);
    m_entries.insert(m_entries.end(), added.begin(), added.end());
    if (announce)
        endInsertRows();
}

QString PickListModel::entry(int row) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    const auto &[start, size] = m_entries[size_t(row)];
    return QString::fromUtf8(m_text.constData() + start, size);
}

int PickListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

QVariant PickListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return entry(index.row());
}

bool PickListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    const QByteArray utf8 = value.toString().toUtf8();
    // The old bytes stay in the buffer, no longer pointed at by any row.
    m_entries[size_t(index.row())] = {quint32(m_text.size()), quint32(utf8.size())};
    m_text.append(utf8);
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags PickListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool PickListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > rowCount() || count <= 0)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    // Each inserted row is an empty entry pointing at the buffer's end with size 0.
    m_entries.insert(m_entries.begin() + row, size_t(count), {quint32(m_text.size()), 0u});
    endInsertRows();
    return true;
}

bool PickListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // The removed rows' bytes stay in the buffer until the next reset.
    m_entries.erase(m_entries.begin() + row, m_entries.begin() + row + count);
    endRemoveRows();
    return true;
}

bool PickListModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && m_feed; }

void PickListModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        read(std::clamp(rowCount(), firstBatch, kMaxBatch), true);
}
