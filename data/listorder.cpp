#include "data/listorder.h"
#include "data/cellstore.h"
#include "data/database.h"
#include "data/liststatement.h"
#include "platform/rowsource.h"
#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cstring>
#include <limits>
#include <sqlite3.h>

// ---- RowIds

void RowIds::reserve(int n)
{
    if (m_wide)
        m_large.reserve(size_t(n));
    else
        m_small.reserve(size_t(n));
}

void RowIds::widen()
{
    m_large.assign(m_small.begin(), m_small.end());
    m_small = {};
    m_wide = true;
}

void RowIds::append(qint64 id)
{
    if (!m_wide && (id < 0 || id > std::numeric_limits<quint32>::max()))
        widen();
    if (m_wide)
        m_large.push_back(id);
    else
        m_small.push_back(quint32(id));
}

void RowIds::erase(int i)
{
    if (m_wide)
        m_large.erase(m_large.begin() + i);
    else
        m_small.erase(m_small.begin() + i);
}

int RowIds::indexOf(qint64 id) const
{
    if (m_wide) {
        const auto it = std::find(m_large.begin(), m_large.end(), id);
        return it == m_large.end() ? -1 : int(it - m_large.begin());
    }
    if (id < 0 || id > std::numeric_limits<quint32>::max())
        return -1;
    const auto it = std::find(m_small.begin(), m_small.end(), quint32(id));
    return it == m_small.end() ? -1 : int(it - m_small.begin());
}

void RowIds::sortAscending()
{
    if (m_wide)
        std::sort(m_large.begin(), m_large.end());
    else
        std::sort(m_small.begin(), m_small.end());
}

QVector<qint64> RowIds::slice(int from, int count) const
{
    QVector<qint64> ids;
    const int end = std::min(size(), from + count);
    for (int i = std::max(0, from); i < end; ++i)
        ids << at(i);
    return ids;
}

// ---- SortOrder

namespace {
bool digitsOnly(const QByteArray &s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int compareBytes(const QByteArray &a, const QByteArray &b)
{
    const int n = int(std::min(a.size(), b.size()));
    const int c = n ? std::memcmp(a.constData(), b.constData(), size_t(n)) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The collation lists sort their text by: the user's, as on every screen.
QCollator &collator()
{
    thread_local QCollator c;
    return c;
}

bool byteOrder()
{
    thread_local const bool bytes = collator().locale().language() == QLocale::C;
    return bytes;
}

int compareShown(const QByteArray &a, const QByteArray &b)
{
    if (a == b)
        return 0;
    // Digits alone order the same in every collation.
    if (byteOrder() || (digitsOnly(a) && digitsOnly(b)))
        return compareBytes(a, b);
    const int c = collator().compare(QString::fromUtf8(a), QString::fromUtf8(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
} // namespace

SortOrder::SortOrder(QList<ListSortKey> keys)
    : m_keys(std::move(keys)), m_byteOrder(byteOrder())
{
}

QString SortOrder::engineTerms() const
{
    QStringList terms;
    for (const ListSortKey &k : m_keys)
        terms << (k.numeric ? QStringLiteral("listnumber(%1)") : QStringLiteral("listtext(%1) collate listorder"))
                         .arg(ListStatement::quoted(k.column))
                + (k.ascending ? QString() : QStringLiteral(" desc"));
    return terms.join(QStringLiteral(", "));
}

double SortOrder::numberKey(const QByteArray &cell) const
{
    // Empty cells come before every number.
    return cell.isEmpty() ? -std::numeric_limits<double>::infinity() : cellNumber(cell);
}

int SortOrder::compare(int k, const QByteArray &a, const QByteArray &b) const
{
    if (m_keys[k].numeric) {
        const double x = numberKey(a), y = numberKey(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return compareShown(shownCell(a), shownCell(b));
}

std::vector<int> SortOrder::rank(const std::vector<QByteArray> &texts) const
{
    std::vector<int> byText(texts.size());
    for (size_t i = 0; i < byText.size(); ++i)
        byText[i] = int(i);
    std::vector<int> rankOf(texts.size());
    if (m_byteOrder) {
        std::sort(byText.begin(), byText.end(), [&](int a, int b) { return compareBytes(texts[a], texts[b]) < 0; });
        for (size_t i = 0, r = 0; i < byText.size(); ++i) {
            if (i > 0 && compareBytes(texts[byText[i - 1]], texts[byText[i]]) != 0)
                ++r;
            rankOf[byText[i]] = int(r);
        }
        return rankOf;
    }
    // Collating each distinct text once keeps a long sort quick.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QByteArray &x : texts)
        keys.push_back(collator().sortKey(QString::fromUtf8(x)));
    std::sort(byText.begin(), byText.end(), [&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    for (size_t i = 0, r = 0; i < byText.size(); ++i) {
        if (i > 0 && keys[byText[i - 1]].compare(keys[byText[i]]) != 0)
            ++r;
        rankOf[byText[i]] = int(r);
    }
    return rankOf;
}

// ---- the work

int ListOrderWork::distinctTexts = 200000;

namespace {

// Steps a walk to its end; false when it was cancelled or failed.
template <class Row>
bool walkRows(Database &db, const QString &sql, const QVariantList &params, const std::atomic<bool> &cancelled, Row row)
{
    sqlite3_stmt *stmt = nullptr;
    try {
        stmt = db.prepare(sql, params);
    } catch (const std::exception &) {
        return false;
    }
    int rc;
    bool go = true;
    while (go && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
        go = !cancelled && row(stmt);
    sqlite3_finalize(stmt);
    return go && rc == SQLITE_DONE && !cancelled;
}

bool enginesSortIsWhole(Database &db, const QString &sql, const QVariantList &params)
{
    try {
        const QueryResult plan = db.query(QStringLiteral("explain query plan ") + sql, params);
        for (const QStringList &row : plan.rows)
            if (row.value(3) == QStringLiteral("USE TEMP B-TREE FOR ORDER BY"))
                return true;
    } catch (const std::exception &) {
        return true;
    }
    return false;
}

} // namespace

std::shared_ptr<RowIds> ListOrderWork::naturalOrder(Database &db, const ListStatement &s, const std::atomic<bool> &cancelled)
{
    auto ids = std::make_shared<RowIds>();
    const bool ok = walkRows(db, s.walk({}, true), s.whereParams(), cancelled, [&](sqlite3_stmt *stmt) {
        ids->append(sqlite3_column_int64(stmt, 0));
        return true;
    });
    if (!ok)
        return nullptr;
    if (s.rowidOrder())
        ids->sortAscending();
    return ids;
}

namespace {

// The engine walks an index in the keys' order; the walk is taken as it
// comes while every row follows the one before it in the sort's own order.
std::shared_ptr<RowIds> walkInOrder(Database &db, const ListStatement &s, const SortOrder &order,
                                    const std::atomic<bool> &cancelled,
                                    const std::function<void(const RowIds &)> &firstRows, int firstCount, bool &followed)
{
    QStringList columns;
    QStringList terms;
    for (const ListSortKey &k : order.keys()) {
        columns << k.column;
        terms << ListStatement::quoted(k.column) + (k.ascending ? QString() : QStringLiteral(" desc"));
    }
    const QString sql = s.walkSorted(columns, terms.join(QStringLiteral(", ")));
    followed = false;
    if (enginesSortIsWhole(db, sql, s.whereParams()))
        return nullptr;
    auto ids = std::make_shared<RowIds>();
    const int n = int(columns.size());
    auto previous = std::vector<QByteArray>(size_t(n));
    qint64 previousId = 0;
    bool first = true;
    followed = true;
    const bool ok = walkRows(db, sql, s.whereParams(), cancelled, [&](sqlite3_stmt *stmt) {
        const qint64 id = sqlite3_column_int64(stmt, 0);
        int cmp = 0;
        for (int k = 0; k < n; ++k) {
            const QByteArray cell = heldCell(sqlite3_column_value(stmt, k + 1));
            if (!first && cmp == 0) {
                cmp = order.compare(k, previous[size_t(k)], cell);
                if (!order.keys()[k].ascending)
                    cmp = -cmp;
            }
            if (first || cell != previous[size_t(k)])
                previous[size_t(k)] = cell;
        }
        // Equal rows keep the list's own order, the rowid's here.
        if (!first && (cmp > 0 || (cmp == 0 && id < previousId))) {
            followed = false;
            return false;
        }
        first = false;
        previousId = id;
        ids->append(id);
        if (firstRows && ids->size() == firstCount)
            firstRows(*ids);
        return true;
    });
    return ok && followed ? ids : nullptr;
}

// Sorted by the engine, each cell ordered as a sort by titles orders it:
// slower than here, but its memory does not grow with the keys' distinct texts.
std::shared_ptr<RowIds> sortByEngine(Database &db, const ListStatement &s, const SortOrder &order,
                                     const std::atomic<bool> &cancelled)
{
    auto ids = std::make_shared<RowIds>();
    const bool ok = walkRows(db, s.walkSorted({}, order.engineTerms()), s.whereParams(), cancelled,
                             [&](sqlite3_stmt *stmt) {
                                 ids->append(sqlite3_column_int64(stmt, 0));
                                 return true;
                             });
    return ok ? ids : nullptr;
}


// Every row read in the list's order with its keys, then sorted here.
std::shared_ptr<RowIds> sortHere(Database &db, const ListStatement &s, const SortOrder &order,
                                 const std::atomic<bool> &cancelled)
{
    const int n = int(order.keys().size());
    QStringList columns;
    for (const ListSortKey &k : order.keys())
        columns << k.column;
    std::vector<qint64> rowids;
    auto numbers = std::vector<std::vector<double>>(size_t(n));
    auto texts = std::vector<std::vector<int>>(size_t(n));
    auto distinct = std::vector<QHash<QByteArray, int>>(size_t(n));
    auto values = std::vector<std::vector<QByteArray>>(size_t(n));
    const bool anyOrder = s.rowidOrder();
    bool tooMany = false;
    const bool ok = walkRows(db, s.walk(columns, anyOrder), s.whereParams(), cancelled, [&](sqlite3_stmt *stmt) {
        rowids.push_back(sqlite3_column_int64(stmt, 0));
        for (int k = 0; k < n; ++k) {
            const QByteArray cell = heldCell(sqlite3_column_value(stmt, k + 1));
            if (order.keys()[k].numeric) {
                numbers[size_t(k)].push_back(order.numberKey(cell));
                continue;
            }
            const QByteArray shown = shownCell(cell);
            auto it = distinct[size_t(k)].constFind(shown);
            if (it == distinct[size_t(k)].constEnd()) {
                if (values[size_t(k)].size() >= size_t(ListOrderWork::distinctTexts)) {
                    tooMany = true;
                    return false;
                }
                it = distinct[size_t(k)].insert(shown, int(values[size_t(k)].size()));
                values[size_t(k)].push_back(shown);
            }
            texts[size_t(k)].push_back(it.value());
        }
        return true;
    });
    if (tooMany && !cancelled) {
        rowids = {};
        numbers = {};
        texts = {};
        distinct = {};
        values = {};
        return sortByEngine(db, s, order, cancelled);
    }
    if (!ok)
        return nullptr;
    for (int k = 0; k < n; ++k) {
        if (order.keys()[k].numeric)
            continue;
        distinct[size_t(k)] = {};
        const std::vector<int> rankOf = order.rank(values[size_t(k)]);
        values[size_t(k)] = {};
        for (int &r : texts[size_t(k)])
            r = rankOf[size_t(r)];
    }
    std::vector<int> perm(rowids.size());
    for (size_t i = 0; i < perm.size(); ++i)
        perm[i] = int(i);
    // Read in no order: the list's order is the rowid's.
    if (anyOrder)
        std::sort(perm.begin(), perm.end(), [&](int a, int b) { return rowids[size_t(a)] < rowids[size_t(b)]; });
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        for (int k = 0; k < n; ++k) {
            const ListSortKey &key = order.keys()[k];
            int cmp;
            if (key.numeric) {
                const double x = numbers[size_t(k)][size_t(a)], y = numbers[size_t(k)][size_t(b)];
                cmp = x < y ? -1 : (x > y ? 1 : 0);
            } else {
                const int x = texts[size_t(k)][size_t(a)], y = texts[size_t(k)][size_t(b)];
                cmp = x < y ? -1 : (x > y ? 1 : 0);
            }
            if (cmp != 0)
                return key.ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });
    auto ids = std::make_shared<RowIds>();
    ids->reserve(int(perm.size()));
    for (int i : perm)
        ids->append(rowids[size_t(i)]);
    return ids;
}

} // namespace

std::shared_ptr<RowIds> ListOrderWork::sortedOrder(Database &db, const ListStatement &s, const SortOrder &order,
                                                   const std::atomic<bool> &cancelled,
                                                   const std::function<void(const RowIds &)> &firstRows, int firstCount)
{
    // Only a list in rowid order can tell from the walk alone that equal rows
    // kept their order.
    if (s.rowidOrder()) {
        bool followed = false;
        if (std::shared_ptr<RowIds> ids = walkInOrder(db, s, order, cancelled, firstRows, firstCount, followed))
            return ids;
        if (cancelled)
            return nullptr;
    }
    return sortHere(db, s, order, cancelled);
}

// ---- SQL functions

namespace {
void listFind(sqlite3_context *context, int, sqlite3_value **argv)
{
    // The text searched for is read once per statement.
    auto *find = static_cast<RowFind *>(sqlite3_get_auxdata(context, 1));
    if (!find) {
        find = new RowFind;
        find->text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])),
                                       sqlite3_value_bytes(argv[1]));
        find->match = RowFind::Match(sqlite3_value_int(argv[2]));
        find->caseSensitive = sqlite3_value_int(argv[3]) != 0;
        sqlite3_set_auxdata(context, 1, find, [](void *p) { delete static_cast<RowFind *>(p); });
        find = static_cast<RowFind *>(sqlite3_get_auxdata(context, 1));
        if (!find) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    sqlite3_result_int(context, find->matches(shownText(heldCell(argv[0]))) ? 1 : 0);
}
} // namespace

void listText(sqlite3_context *context, int, sqlite3_value **argv)
{
    const QByteArray shown = shownCell(heldCell(argv[0]));
    sqlite3_result_text(context, shown.constData(), int(shown.size()), SQLITE_TRANSIENT);
}

void listNumber(sqlite3_context *context, int, sqlite3_value **argv)
{
    const QByteArray cell = heldCell(argv[0]);
    sqlite3_result_double(context,
                          cell.isEmpty() ? -std::numeric_limits<double>::infinity() : cellNumber(cell));
}

int listCollate(void *, int n1, const void *a, int n2, const void *b)
{
    return compareShown(QByteArray::fromRawData(static_cast<const char *>(a), n1),
                        QByteArray::fromRawData(static_cast<const char *>(b), n2));
}

void registerListFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "listfind", 4, flags, nullptr, listFind, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "listtext", 1, flags, nullptr, listText, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "listnumber", 1, flags, nullptr, listNumber, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(db, "listorder", SQLITE_UTF8, nullptr, listCollate, nullptr);
}

