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
struct RowFind;

// The SQL functions lists are read with, on every connection:
// listfind(value, text, match, case) - whether a cell as shown matches a
// search (RowFind's match and case sensitivity);
// listtext(value), listnumber(value) and the collation listorder - a cell as
// a sort by titles orders it (SortOrder);
// listtotal(value) - total() of the cells that are finite numbers (a list's sums);
// listmarked(rows, rowid, values...) - an aggregate that gathers a list's
// rowids into the work's own memory (a bound pointer), for the work below.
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
    // n rows of rowid 0 to be set(); `wide` when some rowid is not fitsNarrow().
    void resize(int n, bool wide);
    static bool fitsNarrow(qint64 id);
    void set(int i, qint64 id);
    // Sorts rows from..to-1 by rowid.
    void sortRange(int from, int to);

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
// The first rows of an order and the rows of the whole list, -1 when not
// known yet.
using FirstRows = std::function<void(const RowIds &first, int rows)>;
// The list sorted by the keys, `firstRows` handed the first `firstCount` rows
// of the order as soon as they are known. When the engine can walk the rows
// in that order (an index), the walk is taken as it comes, checked against the
// order; otherwise, or when the check fails, the rows are sorted here: one
// reading of the keys finds the first rows and counts each key's values, a
// second puts every row in its place. Equal rows keep the list's own order.
std::shared_ptr<RowIds> sortedOrder(Database &db, const ListStatement &s, const SortOrder &order,
                                    const std::atomic<bool> &cancelled, const FirstRows &firstRows, int firstCount);

// Rows next to the current one looked at by their rowids before the whole
// list is searched.
extern int findNearRows;
struct Found {
    int row = -1;                      // -1: no row matches
    std::shared_ptr<RowIds> natural;   // the list's own order, when it was read for the search
};
// The first row after find.after (round to the start) among the first `count`
// of the order shown whose cells in `columns` match, as listfind() matches
// them. `shown` null: the list is in its own order, read here and handed back.
// Throws when the engine fails.
Found findRow(Database &db, const ListStatement &s, const std::shared_ptr<const RowIds> &shown, int count,
              const QStringList &columns, const RowFind &find, const std::atomic<bool> &cancelled);
} // namespace ListOrderWork
