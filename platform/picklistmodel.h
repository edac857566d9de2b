#pragma once
#include <QAbstractListModel>
#include <QByteArray>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>
#include "platform/picklistfeed.h"

// The entries of a drop-down list, held as UTF-8 in one buffer, read from
// their feed only as far as the view scrolls (canFetchMore/fetchMore), and
// made into text only for the rows the view paints. A list of any length
// drops down at once and costs memory by what was read of it.
class PickListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PickListModel(QObject *parent = nullptr);
    ~PickListModel() override;

    // Replaces the entries with the feed's, reading its first batch now.
    void setFeed(std::unique_ptr<PickListFeed> feed);
    // Keeps only the given entries (none by default) and lets the feed go.
    void keepOnly(const QStringList &entries = {});
    // Reads the rest of the feed.
    void fetchAll();
    // Entries read so far, as text.
    QString entry(int row) const;

    static int firstBatch;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // What QComboBox::clear() calls on its model.
    Q_INVOKABLE void clear() { keepOnly(); }

private:
    // Reads up to max entries from the feed; a failing feed ends the list.
    void read(int max, bool announce);
    void append(const char *utf8, qsizetype size);

    std::unique_ptr<PickListFeed> m_feed;
    QByteArray m_text;                                  // every entry's UTF-8, one after another
    std::vector<std::pair<quint32, quint32>> m_entries; // start and size in m_text
};
