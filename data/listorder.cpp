#include "data/listorder.h"
#include "data/cellstore.h"
#include "data/database.h"
#include "data/liststatement.h"
#include "platform/rowsource.h"
#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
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
    if (!m_wide && !fitsNarrow(id))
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

void RowIds::sortAscending() { sortRange(0, size()); }

bool RowIds::fitsNarrow(qint64 id) { return id >= 0 && id <= qint64(std::numeric_limits<quint32>::max()); }

void RowIds::resize(int n, bool wide)
{
    m_small = {};
    m_large = {};
    m_wide = wide;
    if (m_wide)
        m_large.assign(size_t(n), 0);
    else
        m_small.assign(size_t(n), 0);
}

void RowIds::set(int i, qint64 id)
{
    if (m_wide)
        m_large[size_t(i)] = id;
    else
        m_small[size_t(i)] = quint32(id);
}

void RowIds::sortRange(int from, int to)
{
    // Read in the rowid's order already, as a table is walked.
    if (m_wide ? std::is_sorted(m_large.begin() + from, m_large.begin() + to)
               : std::is_sorted(m_small.begin() + from, m_small.begin() + to))
        return;
    if (m_wide) {
        std::sort(m_large.begin() + from, m_large.begin() + to);
        return;
    }
    if (to - from < 65536) {
        std::sort(m_small.begin() + from, m_small.begin() + to);
        return;
    }
    // A long run (rowids read in an index's order): each rowid a bit of a
    // map when they lie close together, as a table's do, else by its digits.
    quint32 *run = m_small.data() + from;
    const size_t n = size_t(to - from);
    const auto [low, high] = std::minmax_element(run, run + n);
    const quint32 base = *low;
    const size_t span = size_t(*high - base) + 1;
    if (span / 8 <= n) {
        std::vector<quint64> bits(span / 64 + 1, 0);
        bool repeated = false;
        for (size_t i = 0; i < n; ++i) {
            const quint32 at = run[i] - base;
            repeated = repeated || (bits[at / 64] >> (at % 64)) & 1;
            bits[at / 64] |= quint64(1) << (at % 64);
        }
        if (!repeated) {
            size_t out = 0;
            for (size_t w = 0; w < bits.size(); ++w)
                for (quint64 word = bits[w]; word; word &= word - 1)
                    run[out++] = base + quint32(w * 64 + size_t(__builtin_ctzll(word)));
            return;
        }
    }
    std::vector<quint32> spare(n);
    quint32 *in = run, *out = spare.data();
    for (int shift : {0, 11, 22}) {
        std::vector<size_t> start(2049, 0);
        for (size_t i = 0; i < n; ++i)
            ++start[((in[i] >> shift) & 0x7ff) + 1];
        for (size_t d = 1; d < start.size(); ++d)
            start[d] += start[d - 1];
        for (size_t i = 0; i < n; ++i)
            out[start[(in[i] >> shift) & 0x7ff]++] = in[i];
        std::swap(in, out);
    }
    // Three passes leave the run in the spare.
    std::copy(in, in + n, run);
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
    const QString x = QString::fromUtf8(a), y = QString::fromUtf8(b);
    // The collator's own comparison puts an empty text before any other,
    // where its sort keys (a held list's order) make a text of characters it
    // ignores equal to it.
    const int c
        = x.isEmpty() || y.isEmpty() ? collator().sortKey(x).compare(collator().sortKey(y)) : collator().compare(x, y);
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

// ---- matching a search

namespace {

// Code points that case folding ties to another: besides ASCII letters, a
// text free of them matches regardless of case exactly where its bytes do.
struct FoldTables {
    std::vector<bool> cased = std::vector<bool>(0x110000, false);
    // UTF-8 of the code points outside ASCII that fold into it (a Kelvin sign).
    std::vector<QByteArray> intoAscii;
};

const FoldTables &foldTables()
{
    static const FoldTables tables = [] {
        FoldTables t;
        for (char32_t c = 0; c < 0x110000; ++c) {
            const char32_t f = QChar::toCaseFolded(c);
            if (f == c)
                continue;
            t.cased[c] = true;
            t.cased[f] = true;
            if (c >= 0x80 && f < 0x80)
                t.intoAscii.push_back(QString::fromUcs4(&c, 1).toUtf8());
        }
        return t;
    }();
    return tables;
}

bool validUtf8(const unsigned char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        char32_t cp;
        if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
            cp = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            cp = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (n - i <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xc0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3f);
        }
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp < 0xe000))
            return false;
        i += more + 1;
    }
    return true;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// A search as listfind() runs it: a cell as shown, matched as RowFind
// matches it. Cells whose text is their bytes (text, whole numbers, most
// real numbers) are matched on the bytes when the text searched for lets
// that give the same answer; any other is shown and matched in full.
class CellFind {
public:
    CellFind(const QString &text, RowFind::Match match, bool caseSensitive)
    {
        m_find.text = text;
        m_find.match = match;
        m_find.caseSensitive = caseSensitive;
        m_needle = text.toUtf8();
        m_bytes = !text.isEmpty() && QString::fromUtf8(m_needle) == text;
        if (!m_bytes || caseSensitive)
            return;
        const FoldTables &t = foldTables();
        for (char32_t c : text.toUcs4())
            if (c >= 0x80 && t.cased[c])
                m_bytes = false;
        for (char &c : m_needle)
            c = lowerAscii(c);
    }

    bool matches(sqlite3_value *v) const
    {
        if (m_bytes) {
            switch (sqlite3_value_type(v)) {
            case SQLITE_NULL:
                return matchBytes("", 0);
            case SQLITE_INTEGER: {
                char digits[24];
                const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_value_int64(v)).ptr;
                return matchBytes(digits, end - digits);
            }
            case SQLITE_FLOAT: {
                char shown[32];
                const int n = shortestShown(sqlite3_value_double(v), shown);
                if (n > 0)
                    return matchBytes(shown, n);
                break;
            }
            case SQLITE_TEXT: {
                const auto *p = sqlite3_value_text(v);
                const qsizetype n = sqlite3_value_bytes(v);
                if (plain(p, n))
                    return matchBytes(reinterpret_cast<const char *>(p), n);
                break;
            }
            default:
                break;
            }
        }
        return m_find.matches(shownText(heldCell(v)));
    }

private:
    // Whether the text's bytes are the text as shown, each character matching
    // as its bytes do.
    bool plain(const unsigned char *p, qsizetype n) const
    {
        unsigned char high = 0;
        for (qsizetype i = 0; i < n; ++i)
            high |= p[i];
        if (high < 0x80)
            return true;
        // Not UTF-8 (a number held in full begins so), or a mark read as none.
        if (!validUtf8(p, n) || (n >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf))
            return false;
        if (!m_find.caseSensitive) {
            const std::string_view text(reinterpret_cast<const char *>(p), size_t(n));
            for (const QByteArray &c : foldTables().intoAscii)
                if (text.find(std::string_view(c.constData(), size_t(c.size()))) != std::string_view::npos)
                    return false;
        }
        return true;
    }

    bool equalAt(const char *p) const
    {
        const qsizetype m = m_needle.size();
        if (m_find.caseSensitive)
            return std::memcmp(p, m_needle.constData(), size_t(m)) == 0;
        for (qsizetype i = 0; i < m; ++i)
            if (lowerAscii(p[i]) != m_needle[i])
                return false;
        return true;
    }

    bool matchBytes(const char *p, qsizetype n) const
    {
        const qsizetype m = m_needle.size();
        switch (m_find.match) {
        case RowFind::Whole:
            return n == m && equalAt(p);
        case RowFind::Start:
            return n >= m && equalAt(p);
        case RowFind::Contains:
            break;
        }
        if (m_find.caseSensitive)
            return std::string_view(p, size_t(n)).find(std::string_view(m_needle.constData(), size_t(m)))
                != std::string_view::npos;
        const char first = m_needle[0];
        for (qsizetype i = 0; i + m <= n; ++i)
            if (lowerAscii(p[i]) == first && equalAt(p + i))
                return true;
        return false;
    }

    RowFind m_find;
    QByteArray m_needle;   // UTF-8; ASCII letters lowered when case is ignored
    bool m_bytes = false;
};

} // namespace

// ---- the work

int ListOrderWork::distinctTexts = 200000;

namespace {

// The engine's error on a statement, which is let go.
[[noreturn]] void failStatement(Database &db, sqlite3_stmt *stmt)
{
    const DbError e = db.failure(sqlite3_extended_errcode(db.handle()));
    sqlite3_finalize(stmt);
    throw e;
}

// Steps a walk to its end; false when it was cancelled or a row stopped it,
// throws when the engine failed.
template <class Row>
bool walkOrThrow(Database &db, const QString &sql, const QVariantList &params, const std::atomic<bool> &cancelled, Row row)
{
    sqlite3_stmt *stmt = db.prepare(sql, params);
    int rc;
    bool go = true;
    while (go && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
        go = !cancelled && row(stmt);
    if (go && rc != SQLITE_DONE && !cancelled)
        failStatement(db, stmt);
    sqlite3_finalize(stmt);
    return go && !cancelled;
}

// The same, false when the engine failed too.
template <class Row>
bool walkRows(Database &db, const QString &sql, const QVariantList &params, const std::atomic<bool> &cancelled, Row row)
{
    try {
        return walkOrThrow(db, sql, params, cancelled, row);
    } catch (const std::exception &) {
        return false;
    }
}

// listmarked(rows, rowid, values...): every row's rowid into the list's
// order; the rowids of the rows marked also into their own list. A row is
// marked by its one value, or, given a search, when one of its values matches.
constexpr const char *kMarkedRows = "listmarked";
struct MarkedRows {
    RowIds *ids;
    std::vector<qint64> *marked;
    const CellFind *find;
};

void gatherMarked(sqlite3_context *, int argc, sqlite3_value **argv)
{
    auto *rows = static_cast<MarkedRows *>(sqlite3_value_pointer(argv[0], kMarkedRows));
    if (!rows || argc < 3)
        return;
    const qint64 id = sqlite3_value_int64(argv[1]);
    rows->ids->append(id);
    bool marked = false;
    for (int i = 2; i < argc && !marked; ++i)
        marked = rows->find ? rows->find->matches(argv[i]) : sqlite3_value_int(argv[i]) != 0;
    if (marked)
        rows->marked->push_back(id);
}

void gatheredMarked(sqlite3_context *context) { sqlite3_result_null(context); }

// The rows of a list in rowid order gathered by the engine itself, in no
// order: each rowid into `ids`, those whose cells in `columns` match the
// search (none without one) also into `marked`. Handing each row over would
// cost more than reading it. False when cancelled; throws when the engine fails.
bool gatherRows(Database &db, const ListStatement &s, const QStringList &columns, const CellFind *find,
                RowIds &ids, std::vector<qint64> &marked, const std::atomic<bool> &cancelled)
{
    MarkedRows rows{&ids, &marked, find};
    QStringList values;
    for (const QString &c : columns)
        values << ListStatement::quoted(c);
    if (!find || values.isEmpty())
        values = QStringList{QStringLiteral("0")};
    sqlite3_stmt *stmt = db.prepare(s.gatherMarked(values.join(QStringLiteral(", "))), QVariantList{QVariant()} + s.whereParams());
    sqlite3_bind_pointer(stmt, 1, &rows, kMarkedRows, nullptr);
    if (sqlite3_step(stmt) != SQLITE_ROW && !cancelled)
        failStatement(db, stmt);
    sqlite3_finalize(stmt);
    return !cancelled;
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
    if (s.rowidOrder()) {
        std::vector<qint64> none;
        try {
            if (!gatherRows(db, s, {}, nullptr, *ids, none, cancelled))
                return nullptr;
        } catch (const std::exception &) {
            return nullptr;
        }
        ids->sortAscending();
        return ids;
    }
    const bool ok = walkRows(db, s.walk({}, false), s.whereParams(), cancelled, [&](sqlite3_stmt *stmt) {
        ids->append(sqlite3_column_int64(stmt, 0));
        return true;
    });
    return ok ? ids : nullptr;
}

namespace {

// The engine walks an index in the keys' order; the walk is taken as it
// comes while every row follows the one before it in the sort's own order.
std::shared_ptr<RowIds> walkInOrder(Database &db, const ListStatement &s, const SortOrder &order,
                                    const std::atomic<bool> &cancelled, const ListOrderWork::FirstRows &firstRows,
                                    int firstCount, bool &followed)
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
            firstRows(*ids, -1);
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


// One key's distinct values as a sort by titles orders them: a number
// column by its cells' numbers (empty cells first), any other by its text in
// the user's collation.
class KeyValues {
public:
    KeyValues(bool numeric, bool byteOrder) : m_numeric(numeric), m_byteOrder(byteOrder) {}
    int size() const { return int(m_numeric ? m_numbers.size() : m_texts.size()); }

    // The index of a cell's value, added when new (`adding`); -1 when absent.
    int index(sqlite3_value *v, bool adding)
    {
        if (m_numeric) {
            const double x = numberOf(v);
            quint64 bits;
            std::memcpy(&bits, &x, sizeof bits);
            const auto it = m_numberIndex.constFind(bits);
            if (it != m_numberIndex.constEnd() || !adding)
                return it != m_numberIndex.constEnd() ? it.value() : -1;
            m_numbers.push_back(x);
            return m_numberIndex.insert(bits, int(m_numbers.size() - 1)).value();
        }
        const QByteArray shown = textOf(v);
        const auto it = m_textIndex.constFind(shown);
        if (it != m_textIndex.constEnd() || !adding)
            return it != m_textIndex.constEnd() ? it.value() : -1;
        QByteArray kept(shown.constData(), shown.size());
        if (!m_byteOrder)
            m_keys.push_back(collator().sortKey(QString::fromUtf8(kept)));
        m_texts.push_back(kept);
        return m_textIndex.insert(kept, int(m_texts.size() - 1)).value();
    }

    // <0, 0, >0 as value a comes before, with or after value b.
    int compare(int a, int b) const
    {
        if (m_numeric) {
            const double x = m_numbers[size_t(a)], y = m_numbers[size_t(b)];
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        if (m_byteOrder)
            return compareBytes(m_texts[size_t(a)], m_texts[size_t(b)]);
        const int c = m_keys[size_t(a)].compare(m_keys[size_t(b)]);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    // Each value's rank: equal values share one.
    std::vector<int> ranks(const SortOrder &order) const
    {
        if (!m_numeric)
            return order.rank(m_texts);
        std::vector<int> byValue(m_numbers.size());
        for (size_t i = 0; i < byValue.size(); ++i)
            byValue[i] = int(i);
        auto before = [&](int a, int b) { return m_numbers[size_t(a)] < m_numbers[size_t(b)]; };
        std::sort(byValue.begin(), byValue.end(), before);
        std::vector<int> rankOf(byValue.size());
        for (size_t i = 0, r = 0; i < byValue.size(); ++i) {
            if (i > 0 && before(byValue[i - 1], byValue[i]))
                ++r;
            rankOf[size_t(byValue[i])] = int(r);
        }
        return rankOf;
    }

private:
    // The number a sort by titles reads in the cell (SortOrder::numberKey).
    static double numberOf(sqlite3_value *v)
    {
        double x;
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return -std::numeric_limits<double>::infinity();
        case SQLITE_INTEGER:
            x = double(sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT:
            // Shown as "inf", which is no number.
            x = sqlite3_value_double(v);
            if (!std::isfinite(x))
                x = 0;
            break;
        case SQLITE_TEXT: {
            const int size = sqlite3_value_bytes(v);
            const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
            if (size == 0)
                return -std::numeric_limits<double>::infinity();
            x = cellNumber(QByteArray::fromRawData(p, size));
            break;
        }
        default: {
            const QByteArray cell = heldCell(v);
            x = cell.isEmpty() ? -std::numeric_limits<double>::infinity() : cellNumber(cell);
            break;
        }
        }
        // One value for 0 and -0.
        return x == 0 ? 0 : x;
    }

    // The cell as shown: a text's own bytes, read in place.
    static QByteArray textOf(sqlite3_value *v)
    {
        if (sqlite3_value_type(v) == SQLITE_TEXT) {
            const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
            const int n = sqlite3_value_bytes(v);
            if (n == 0 || p[0] != kHeldInFull)
                return QByteArray::fromRawData(p ? p : "", n);
        }
        return shownCell(heldCell(v));
    }

    static constexpr char kHeldInFull = '\xff';
    bool m_numeric;
    bool m_byteOrder;
    QHash<QByteArray, int> m_textIndex;
    std::vector<QByteArray> m_texts;
    std::vector<QCollatorSortKey> m_keys;
    QHash<quint64, int> m_numberIndex;
    std::vector<double> m_numbers;
};

// A read transaction: both readings of a sort see the same rows.
class ReadingTogether {
public:
    explicit ReadingTogether(Database &db) : m_db(db.handle())
    {
        m_open = sqlite3_get_autocommit(m_db) && sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ReadingTogether()
    {
        if (m_open)
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3 *m_db;
    bool m_open = false;
};

// The rows sorted here, in memory that does not grow with them but for the
// order itself: a first reading of the keys counts the rows of each value
// (each combination of values, for several keys) and keeps the first rows of
// the order; a second puts every row at its value's place, in the list's order
// among equal rows.
std::shared_ptr<RowIds> sortHere(Database &db, const ListStatement &s, const SortOrder &order,
                                 const std::atomic<bool> &cancelled, const ListOrderWork::FirstRows &firstRows,
                                 int firstCount)
{
    const int n = int(order.keys().size());
    QStringList columns;
    std::vector<KeyValues> values;
    for (const ListSortKey &k : order.keys()) {
        columns << k.column;
        values.emplace_back(k.numeric, byteOrder());
    }
    const QString sql = s.walk(columns, true);
    const bool anyOrder = s.rowidOrder();
    ReadingTogether together(db);

    // A row's values, several keys' as one combination.
    QHash<QByteArray, int> combinationIndex;
    std::vector<int> combinations;   // n value indexes each
    QByteArray packed(n * int(sizeof(int)), Qt::Uninitialized);
    auto combinationOf = [&](sqlite3_stmt *stmt, bool adding) {
        if (n == 1)
            return values[0].index(sqlite3_column_value(stmt, 1), adding);
        int *each = reinterpret_cast<int *>(packed.data());
        for (int k = 0; k < n; ++k)
            if ((each[k] = values[size_t(k)].index(sqlite3_column_value(stmt, k + 1), adding)) < 0)
                return -1;
        const auto it = combinationIndex.constFind(packed);
        if (it != combinationIndex.constEnd() || !adding)
            return it != combinationIndex.constEnd() ? it.value() : -1;
        combinations.insert(combinations.end(), each, each + n);
        return combinationIndex.insert(QByteArray(packed.constData(), packed.size()), int(combinations.size()) / n - 1)
            .value();
    };
    auto valueOf = [&](int combination, int k) { return n == 1 ? combination : combinations[size_t(combination * n + k)]; };
    auto compare = [&](int a, int b) {
        for (int k = 0; k < n && a != b; ++k)
            if (const int c = values[size_t(k)].compare(valueOf(a, k), valueOf(b, k)))
                return order.keys()[k].ascending ? c : -c;
        return 0;
    };

    // The first rows: a heap whose top is the last of them. Equal rows keep
    // the list's order, the rowid's when read in none.
    struct Entry {
        int combination;
        qint64 place;
        qint64 rowid;
    };
    auto before = [&](const Entry &a, const Entry &b) {
        const int c = compare(a.combination, b.combination);
        return c != 0 ? c < 0 : a.place < b.place;
    };
    std::vector<Entry> first;
    std::vector<int> counts;
    qint64 rows = 0;
    bool wide = false, tooMany = false;
    const bool read = walkRows(db, sql, s.whereParams(), cancelled, [&](sqlite3_stmt *stmt) {
        const qint64 id = sqlite3_column_int64(stmt, 0);
        const int c = combinationOf(stmt, true);
        for (const KeyValues &v : values)
            tooMany = tooMany || v.size() > ListOrderWork::distinctTexts;
        if (tooMany || int(combinations.size()) / std::max(n, 1) > ListOrderWork::distinctTexts)
            return !(tooMany = true);
        if (c >= int(counts.size()))
            counts.resize(size_t(c) + 1, 0);
        ++counts[size_t(c)];
        wide = wide || !RowIds::fitsNarrow(id);
        const Entry e{c, anyOrder ? id : rows, id};
        ++rows;
        if (int(first.size()) < firstCount) {
            first.push_back(e);
            std::push_heap(first.begin(), first.end(), before);
        } else if (firstCount > 0 && before(e, first.front())) {
            std::pop_heap(first.begin(), first.end(), before);
            first.back() = e;
            std::push_heap(first.begin(), first.end(), before);
        }
        return true;
    });
    if (tooMany && !cancelled) {
        values = {};
        combinationIndex = {};
        combinations = {};
        return sortByEngine(db, s, order, cancelled);
    }
    if (!read || rows > std::numeric_limits<int>::max())
        return nullptr;
    if (firstRows && firstCount > 0 && int(first.size()) == firstCount) {
        std::sort_heap(first.begin(), first.end(), before);
        RowIds shown;
        shown.reserve(firstCount);
        for (const Entry &e : first)
            shown.append(e.rowid);
        firstRows(shown, int(rows));
    }
    first = {};

    // Where each value's rows begin: combinations ordered by their keys'
    // ranks, equal ones sharing a place.
    std::vector<std::vector<int>> ranks;
    for (const KeyValues &v : values)
        ranks.push_back(v.ranks(order));
    const int distinct = int(counts.size());
    std::vector<int> byRank(static_cast<size_t>(distinct));
    for (int i = 0; i < distinct; ++i)
        byRank[size_t(i)] = i;
    auto rankCompare = [&](int a, int b) {
        for (int k = 0; k < n; ++k) {
            const int x = ranks[size_t(k)][size_t(valueOf(a, k))], y = ranks[size_t(k)][size_t(valueOf(b, k))];
            if (x != y)
                return order.keys()[k].ascending == (x < y) ? -1 : 1;
        }
        return 0;
    };
    std::sort(byRank.begin(), byRank.end(), [&](int a, int b) { return rankCompare(a, b) < 0; });
    // Rows of equal ranks share a run, in the list's order.
    std::vector<int> runOf(static_cast<size_t>(distinct));
    std::vector<int> runStart;
    int at = 0;
    for (int i = 0; i < distinct; ++i) {
        const int c = byRank[size_t(i)];
        if (i == 0 || rankCompare(byRank[size_t(i - 1)], c) != 0)
            runStart.push_back(at);
        runOf[size_t(c)] = int(runStart.size()) - 1;
        at += counts[size_t(c)];
    }
    runStart.push_back(at);
    ranks = {};
    byRank = {};
    counts = {};

    auto ids = std::make_shared<RowIds>();
    ids->resize(int(rows), wide);
    std::vector<int> next(runStart.begin(), runStart.end() - 1);
    bool same = true;
    const bool placed = walkRows(db, sql, s.whereParams(), cancelled, [&](sqlite3_stmt *stmt) {
        const int c = combinationOf(stmt, false);
        // Rows that were not there at the first reading (no transaction held them still).
        if (c < 0 || next[size_t(runOf[size_t(c)])] >= runStart[size_t(runOf[size_t(c)]) + 1])
            return same = false;
        ids->set(next[size_t(runOf[size_t(c)])]++, sqlite3_column_int64(stmt, 0));
        return true;
    });
    if (!same && !cancelled)
        return sortByEngine(db, s, order, cancelled);
    if (!placed)
        return nullptr;
    for (size_t r = 0; r + 1 < runStart.size(); ++r)
        if (next[r] != runStart[r + 1])
            return sortByEngine(db, s, order, cancelled);
    if (anyOrder)
        for (size_t r = 0; r + 1 < runStart.size(); ++r)
            ids->sortRange(runStart[r], runStart[r + 1]);
    return ids;
}

} // namespace

std::shared_ptr<RowIds> ListOrderWork::sortedOrder(Database &db, const ListStatement &s, const SortOrder &order,
                                                   const std::atomic<bool> &cancelled,
                                                   const ListOrderWork::FirstRows &firstRows, int firstCount)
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
    return sortHere(db, s, order, cancelled, firstRows, firstCount);
}

// ---- finding

int ListOrderWork::findNearRows = 500;

namespace {

// A row whose rowid is among some, asked of every row in an order.
class RowidSet {
public:
    explicit RowidSet(std::vector<qint64> ids) : m_ids(std::move(ids))
    {
        std::sort(m_ids.begin(), m_ids.end());
        // Rowids of a list lie close together: a bit each is quicker to ask.
        if (!m_ids.empty() && m_ids.front() >= 0 && m_ids.back() < (qint64(1) << 26)) {
            m_bits.assign(size_t(m_ids.back() / 64 + 1), 0);
            for (qint64 id : m_ids)
                m_bits[size_t(id / 64)] |= quint64(1) << (id % 64);
        }
    }
    bool isEmpty() const { return m_ids.empty(); }
    bool contains(qint64 id) const
    {
        if (!m_bits.empty())
            return id >= 0 && size_t(id / 64) < m_bits.size() && (m_bits[size_t(id / 64)] >> (id % 64)) & 1;
        return std::binary_search(m_ids.begin(), m_ids.end(), id);
    }

private:
    std::vector<qint64> m_ids;
    std::vector<quint64> m_bits;
};

} // namespace

ListOrderWork::Found ListOrderWork::findRow(Database &db, const ListStatement &s,
                                            const std::shared_ptr<const RowIds> &shown, int count,
                                            const QStringList &columns, const RowFind &find,
                                            const std::atomic<bool> &cancelled)
{
    QStringList tests;
    QVariantList findParams;
    for (const QString &c : columns) {
        tests << QStringLiteral("listfind(%1, ?, ?, ?)").arg(ListStatement::quoted(c));
        findParams << find.text << int(find.match) << (find.caseSensitive ? 1 : 0);
    }
    const QString condition = tests.join(QStringLiteral(" or "));
    Found found;
    // The first of the positions matched after the current row, else the first of all.
    auto nextOf = [&](const std::vector<int> &positions) {
        const auto it = std::upper_bound(positions.begin(), positions.end(), find.after);
        return it != positions.end() ? *it : (positions.empty() ? -1 : positions.front());
    };

    if (!shown) {
        // In its own order, not read yet: the order is read with a mark on
        // the rows that match, in one walk.
        auto ids = std::make_shared<RowIds>();
        ids->reserve(std::max(count, 0));
        std::vector<int> positions;
        std::vector<qint64> matched;
        const bool anyOrder = s.rowidOrder();
        if (anyOrder) {
            const CellFind cells(find.text, find.match, find.caseSensitive);
            if (!gatherRows(db, s, columns, &cells, *ids, matched, cancelled))
                return {};
        } else if (!walkOrThrow(db, s.walkMarked(condition), findParams + s.whereParams(), cancelled,
                                [&](sqlite3_stmt *stmt) {
                                    if (sqlite3_column_int(stmt, 1))
                                        positions.push_back(ids->size());
                                    ids->append(sqlite3_column_int64(stmt, 0));
                                    return true;
                                })) {
            return {};
        }
        if (anyOrder) {
            ids->sortAscending();
            std::sort(matched.begin(), matched.end());
            // Both ascending: each match's place found walking on from the last.
            int at = 0;
            for (qint64 id : matched) {
                while (at < ids->size() && ids->at(at) < id)
                    ++at;
                positions.push_back(at);
            }
        }
        const int n = std::min(count, ids->size());
        positions.erase(std::lower_bound(positions.begin(), positions.end(), n), positions.end());
        found.row = nextOf(positions);
        found.natural = std::move(ids);
        return found;
    }

    const int n = std::min(count, shown->size());
    if (n <= 0)
        return found;
    std::vector<qint64> hits;
    auto hit = [&](sqlite3_stmt *stmt) {
        hits.push_back(sqlite3_column_int64(stmt, 0));
        return true;
    };
    // The rows just after the current one first, by their rowids: the next
    // match is often near.
    const int nearFrom = std::clamp(find.after + 1, 0, n);
    const int near = std::min(findNearRows, n - nearFrom);
    if (near > 0) {
        const QVector<qint64> chunk = shown->slice(nearFrom, near);
        if (!walkOrThrow(db,
                         QStringLiteral("select _listrow_ from (") + s.rowsByIdWhere(int(chunk.size()), condition)
                             + QLatin1Char(')'),
                         s.rowsByIdParams(chunk) + findParams, cancelled, hit))
            return found;
        const RowidSet matched(std::move(hits));
        for (int i = 0; i < near; ++i)
            if (matched.contains(chunk[i]))
                return {nearFrom + i, nullptr};
        hits = {};
    }
    // Then every row that matches, in one reading of the list in any order,
    // looked for in the order shown.
    if (!walkOrThrow(db, s.matching(condition), s.whereParams() + findParams, cancelled, hit))
        return found;
    const RowidSet matched(std::move(hits));
    if (matched.isEmpty())
        return found;
    for (int i = nearFrom + near; i < n; ++i)
        if (matched.contains(shown->at(i)))
            return {i, nullptr};
    for (int i = 0; i < nearFrom + near; ++i)
        if (matched.contains(shown->at(i)))
            return {i, nullptr};
    return found;
}

// ---- SQL functions

namespace {

void listFind(sqlite3_context *context, int, sqlite3_value **argv)
{
    // The text searched for is read once per statement.
    auto *find = static_cast<CellFind *>(sqlite3_get_auxdata(context, 1));
    if (!find) {
        // The text as typed: a mark it begins with is searched for too.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        const QString text = utf8(
            QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])), sqlite3_value_bytes(argv[1])));
        find = new CellFind(text, RowFind::Match(sqlite3_value_int(argv[2])), sqlite3_value_int(argv[3]) != 0);
        sqlite3_set_auxdata(context, 1, find, [](void *p) { delete static_cast<CellFind *>(p); });
        find = static_cast<CellFind *>(sqlite3_get_auxdata(context, 1));
        if (!find) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    sqlite3_result_int(context, find->matches(argv[0]) ? 1 : 0);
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

namespace {
// listtotal(value): total() of the cells that are finite numbers, as the
// engine reads them; any other counts 0 (a typed "1e400" is kept as infinity).
void addFinite(sqlite3_context *context, int, sqlite3_value **argv)
{
    auto *sum = static_cast<double *>(sqlite3_aggregate_context(context, sizeof(double)));
    if (!sum || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const double v = sqlite3_value_double(argv[0]);
    if (std::isfinite(v))
        *sum += v;
}

void finiteTotal(sqlite3_context *context)
{
    const auto *sum = static_cast<const double *>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_double(context, sum ? *sum : 0.0);
}
} // namespace

void registerListFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "listfind", 4, flags, nullptr, listFind, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "listtext", 1, flags, nullptr, listText, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "listnumber", 1, flags, nullptr, listNumber, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, kMarkedRows, -1, SQLITE_UTF8, nullptr, nullptr, gatherMarked, gatheredMarked, nullptr);
    sqlite3_create_function_v2(db, "listtotal", 1, flags, nullptr, nullptr, addFinite, finiteTotal, nullptr);
    sqlite3_create_collation_v2(db, "listorder", SQLITE_UTF8, nullptr, listCollate, nullptr);
}

