#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;
class ListStatement;
struct sqlite3;
struct sqlite3_value;

// The SQL functions lists are read with, on every connection:
// listfind(value, text, match, case) - whether a cell as shown matches a
// search (RowFind's match and case sensitivity);
// listtext(value), listnumber(value) and the collation listorder - a cell as
// a sort by titles orders it (SortOrder).
void registerListFunctions(sqlite3 *db);

// The rowids of a list's rows in the order it shows them: 4 bytes a row while
// every rowid fits in them, 8 otherwise.
class RowIds {
public:
    int size() const { return int(m_wide ? m_large.size() : m_small.size()); }
    qint64 at(int i) const { return m_wide ? m_large[size_t(i)] : qint64(m_small[size_t(i)]); }
    void reserve(int n);
    void append(qint64 id);
    void erase(int i);
    // The position of a rowid; -1 when absent.
    int indexOf(qint64 id) const;
    void sortAscending();
    // Rows from..from+count-1 (fewer at the end).
    QVector<qint64> slice(int from, int count) const;

private:
    void widen();
    std::vector<quint32> m_small;
    std::vector<qint64> m_large;
    bool m_wide = false;
};

// One title the list is sorted by.
struct ListSortKey {
    QString column;     // the list's column name
    bool numeric;       // its cells are numbers
    bool ascending;
};

// The order sorting by titles gives, the same whether the rows are held or
// the engine reads them: a number column by its cells' numbers (empty cells
// first), any other column by its text in the user's collation; rows equal on
// every key keep the order they had.
class SortOrder {
public:
    explicit SortOrder(QList<ListSortKey> keys);
    const QList<ListSortKey> &keys() const { return m_keys; }
    // The same order as terms of an ORDER BY, on a connection with the list functions.
    QString engineTerms() const;
    // <0, 0, >0 for two held cells of key k (see CellStore).
    int compare(int k, const QByteArray &a, const QByteArray &b) const;
    double numberKey(const QByteArray &cell) const;
    // Ranks of distinct texts in the collation: equal texts share a rank.
    std::vector<int> rank(const std::vector<QByteArray> &texts) const;

private:
    QList<ListSortKey> m_keys;
    bool m_byteOrder;   // the collation is the bytes' order
};

// Work for the reading connection: each reads the list's rows in one pass and
// gives the rowids of the whole list in an order, or nothing when cancelled.
namespace ListOrderWork {
// Distinct texts of a key sorted here at most: a key with more is sorted by
// the engine, slower but in memory that does not grow with them.
extern int distinctTexts;
// The list in its own order.
std::shared_ptr<RowIds> naturalOrder(Database &db, const ListStatement &s, const std::atomic<bool> &cancelled);
// The list sorted by the keys. When the engine can walk the rows in that order
// (an index), `firstRows` is handed the first rows as soon as they are read,
// and the rest is checked against the order as it comes; otherwise, or when
// the check fails, the rows are sorted here.
std::shared_ptr<RowIds> sortedOrder(Database &db, const ListStatement &s, const SortOrder &order,
                                    const std::atomic<bool> &cancelled,
                                    const std::function<void(const RowIds &)> &firstRows, int firstCount);
} // namespace ListOrderWork
