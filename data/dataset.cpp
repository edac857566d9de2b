#include "data/dataset.h"
#include "data/backgroundreader.h"
#include "data/database.h"
#include "platform/numbertext.h"
#include <QCollator>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <sqlite3.h>

int Dataset::batchSize = 2000;
int Dataset::heldTotalsLimit = 200000;

namespace {

// A real number whose 15-digit form (as lists show numbers) would not read
// back as itself is held in full after this byte, so that footers added up
// from the rows held equal SQL's sums to the last bit. No UTF-8 text begins
// with it.
constexpr char kExactNumber = '\xff';

int significantDigits(const char *begin, const char *end)
{
    int digits = 0;
    bool leading = true;
    for (const char *p = begin; p != end && *p != 'e'; ++p) {
        if (*p < '0' || *p > '9')
            continue;
        if (*p != '0')
            leading = false;
        if (!leading)
            ++digits;
    }
    return digits;
}

bool isExact(const QByteArray &cell) { return !cell.isEmpty() && cell.front() == kExactNumber; }

double exactValue(const QByteArray &cell)
{
    double value = 0;
    std::from_chars(cell.constData() + 1, cell.constData() + cell.size(), value);
    return value;
}

// The cell as the list shows it.
QByteArray shownCell(const QByteArray &cell)
{
    return isExact(cell) ? formatNumber(exactValue(cell)).toLatin1() : cell;
}

QString shownText(const QByteArray &cell)
{
    return isExact(cell) ? formatNumber(exactValue(cell)) : QString::fromUtf8(cell);
}

} // namespace

Dataset::Dataset(Database *db, const QString &name, QObject *parent) : RowSource(parent), m_db(db)
{
    setObjectName(name);
}

Dataset::~Dataset()
{
    releaseFeed();
    finishStatement();
    cancelTotals();
}

void Dataset::finishStatement()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    if (m_db)
        m_db->removePendingReader(this);
}

void Dataset::close()
{
    releaseFeed();
    cancelTotals();
    finishStatement();
    const bool wasActive = m_active || !m_columns.isEmpty();
    m_active = false;
    m_columns.clear();
    m_numeric.clear();
    m_chunks.clear();
    m_stored = 0;
    m_order.clear();
    m_rowidColumn = -1;
    m_table.clear();
    m_pos = 0;
    m_bof = true;
    if (wasActive)
        emit reset();
}

void Dataset::clearSql()
{
    m_sql.clear();
    m_params.clear();
}

void Dataset::setSql(const QString &sql, const QVariantList &params)
{
    m_sql = sql;
    m_params = params;
}

void Dataset::addSql(const QString &line)
{
    if (!m_sql.isEmpty())
        m_sql += QLatin1Char('\n');
    m_sql += line;
}

void Dataset::open()
{
    close();
    sqlite3_stmt *stmt = m_db->prepare(m_sql);
    try {
        bindParams(m_db->handle(), stmt, m_params);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    m_stmt = stmt;
    const int n = sqlite3_column_count(stmt);
    m_numeric.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        m_columns << name;
        if (name.compare(QLatin1String("_rowid_"), Qt::CaseInsensitive) == 0) {
            m_rowidColumn = i;
            if (const char *t = sqlite3_column_table_name(stmt, i))
                m_table = QString::fromUtf8(t);
        }
        const char *decl = sqlite3_column_decltype(stmt, i);
        const QByteArray d = QByteArray(decl ? decl : "").toUpper();
        if (d.contains("REAL") || d.contains("INT") || d.contains("NUM"))
            m_numeric[i] = 1;
    }
    if (m_rowidColumn >= 0 && m_table.isEmpty()) {
        static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([^\\s,()]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = from.match(m_sql);
        if (m.hasMatch())
            m_table = m.captured(1);
    }
    m_active = true;
    m_db->addPendingReader(this, [this] { fetchAll(); });
    try {
        fetch(batchSize);
    } catch (...) {
        close();
        throw;
    }
    // Taken once the first step has begun the read: only then has the
    // connection seen what other connections wrote before.
    m_dbMark = databaseMark();
    m_pos = 0;
    m_bof = true;
    emit reset();
    scheduleIdleFetch();
}

void Dataset::storeRow(std::vector<Chunk> &chunks, int stored, sqlite3_stmt *stmt, int n, std::vector<char> *numeric)
{
    if ((stored & (kChunkRows - 1)) == 0) {
        Chunk next;
        next.offsets.reserve(qsizetype(kChunkRows) * n);
        // The last run's size is the best guess at the next one's.
        next.arena.reserve(chunks.empty() ? 64 * 1024 : chunks.back().arena.size() + 4096);
        chunks.push_back(std::move(next));
    }
    Chunk &chunk = chunks.back();
    for (int c = 0; c < n; ++c) {
        chunk.offsets.push_back(quint32(chunk.arena.size()));
        const int type = sqlite3_column_type(stmt, c);
        if (type == SQLITE_INTEGER) {
            chunk.arena += QByteArray::number(sqlite3_column_int64(stmt, c));
        } else if (type == SQLITE_FLOAT) {
            const double v = sqlite3_column_double(stmt, c);
            char exact[32];
            const auto written = std::to_chars(exact, exact + sizeof exact, v);
            const int size = int(written.ptr - exact);
            if (significantDigits(exact, written.ptr) > 15) {
                chunk.arena += kExactNumber;
                chunk.arena.append(exact, size);
            } else if (v != 0 && !std::memchr(exact, 'e', size_t(size))) {
                // The shortest form, without exponent, is how numbers are shown.
                chunk.arena.append(exact, size);
            } else {
                chunk.arena += formatNumber(v).toLatin1();
            }
        } else if (type != SQLITE_NULL) {
            chunk.arena.append(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                               sqlite3_column_bytes(stmt, c));
        }
        // An expression (a sum, a count) has no declared type: its values decide.
        if (numeric && (type == SQLITE_INTEGER || type == SQLITE_FLOAT) && !(*numeric)[c]
            && !sqlite3_column_decltype(stmt, c))
            (*numeric)[c] = 1;
    }
}

void Dataset::fetch(int rows)
{
    if (!m_stmt)
        return;
    const int n = m_columns.size();
    const int first = int(m_order.size());
    int got = 0;
    int rc = SQLITE_ROW;
    while (got < rows && (rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
        const int stored = m_stored++;
        storeRow(m_chunks, stored, m_stmt, n, &m_numeric);
        m_order.push_back(stored);
        ++got;
    }
    if (rc != SQLITE_ROW) {
        std::optional<DbError> failure;
        if (rc != SQLITE_DONE)
            failure = engineError(rc, QString::fromUtf8(sqlite3_errmsg(m_db->handle())));
        finishStatement();
        if (!m_chunks.empty())
            m_chunks.back().arena.squeeze();
        if (failure)
            throw *failure;
    }
    if (got > 0)
        emit rowsAppended(first, first + got - 1);
}

namespace {
// The lists reading their rows on idle turns, served in turn by one slice.
std::vector<QPointer<Dataset>> &idleLists()
{
    static std::vector<QPointer<Dataset>> lists;
    return lists;
}
// The idle turn: one timer of no delay for them all, so that several lists
// loading hold the window no longer than one.
QTimer &idleTimer()
{
    static QTimer *timer = [] {
        auto *t = new QTimer; // lives as long as the program
        t->setSingleShot(true);
        t->setInterval(0);
        return t;
    }();
    return *timer;
}
} // namespace

void Dataset::scheduleIdleFetch()
{
    if (!m_stmt || m_idleScheduled)
        return;
    m_idleScheduled = true;
    idleLists().push_back(this);
    QTimer &timer = idleTimer();
    if (!timer.isActive()) {
        static const QMetaObject::Connection turn = QObject::connect(&timer, &QTimer::timeout, [] { idleTurn(); });
        Q_UNUSED(turn);
        timer.start();
    }
}

void Dataset::idleTurn()
{
    std::vector<QPointer<Dataset>> &lists = idleLists();
    // One short slice for every list loading, a batch of each in turn: the
    // window answers as soon with several lists loading as with one.
    QElapsedTimer slice;
    slice.start();
    while (!lists.empty() && slice.elapsed() < 30) {
        for (size_t i = 0; i < lists.size() && slice.elapsed() < 30;) {
            Dataset *list = lists[i];
            // Footers under way on the background reader come first: the rest
            // of the rows waits for them (totalsArrived() goes on with it).
            bool done = !list || !list->m_stmt || list->m_totalsResult;
            if (!done) {
                try {
                    list->fetch(std::max(1, batchSize / 4));
                } catch (const std::exception &) {
                    // The error shows on the next explicit read of the list.
                    done = true;
                }
            }
            if (done) {
                if (list)
                    list->m_idleScheduled = false;
                lists.erase(lists.begin() + qsizetype(i));
                continue;
            }
            ++i;
        }
    }
    if (!lists.empty() && !idleTimer().isActive())
        idleTimer().start();
}

void Dataset::fetchMore()
{
    fetch(batchSize);
}

void Dataset::fetchAll()
{
    while (m_stmt)
        fetch(batchSize * 50);
}

int Dataset::execSql()
{
    close();
    m_rowsAffected = m_db->exec(m_sql, m_params);
    return m_rowsAffected;
}

bool Dataset::eof()
{
    if (!m_active)
        return true;
    if (m_pos >= int(m_order.size()) && m_stmt)
        fetch(batchSize);
    return m_pos >= int(m_order.size());
}

int Dataset::recordCount()
{
    fetchAll();
    return int(m_order.size());
}

void Dataset::first()
{
    m_pos = 0;
    m_bof = true;
    emit currentRowChanged(m_pos);
}

void Dataset::next()
{
    if (!eof()) {
        ++m_pos;
        m_bof = false;
        eof();
        emit currentRowChanged(m_pos);
    }
}

void Dataset::prior()
{
    if (m_pos > 0) {
        --m_pos;
        emit currentRowChanged(m_pos);
    } else {
        m_bof = true;
    }
}

void Dataset::last()
{
    fetchAll();
    m_pos = std::max(0, int(m_order.size()) - 1);
    m_bof = m_order.empty();
    emit currentRowChanged(m_pos);
}

void Dataset::moveTo(int row)
{
    if (row < 0)
        row = 0;
    while (row >= int(m_order.size()) && m_stmt)
        fetch(batchSize);
    m_pos = std::min(row, int(m_order.size()));
    m_bof = m_pos == 0;
    emit currentRowChanged(m_pos);
}

void Dataset::setCurrentRow(int row)
{
    if (row == m_pos)
        return;
    moveTo(row);
}

int Dataset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QByteArray Dataset::cellIn(const std::vector<Chunk> &chunks, int columns, int storedRow, int column)
{
    const Chunk &chunk = chunks[size_t(storedRow) >> kChunkShift];
    const qsizetype at = qsizetype(storedRow & (kChunkRows - 1)) * columns + column;
    const quint32 start = chunk.offsets[at];
    const quint32 end = at + 1 < chunk.offsets.size() ? chunk.offsets[at + 1] : quint32(chunk.arena.size());
    return QByteArray::fromRawData(chunk.arena.constData() + start, int(end - start));
}

QByteArray Dataset::cellBytes(int storedRow, int column) const
{
    return cellIn(m_chunks, int(m_columns.size()), storedRow, column);
}

QString Dataset::cellText(int row, int column) const
{
    if (row < 0 || row >= int(m_order.size()) || column < 0 || column >= m_columns.size())
        return QString();
    return shownText(cellBytes(m_order[row], column));
}

bool Dataset::isNumericColumn(int column) const
{
    return column >= 0 && column < int(m_numeric.size()) && m_numeric[column];
}

QString Dataset::fieldAsString(const QString &name)
{
    const int c = fieldIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("%1: 找不到字段“%2”").arg(objectName(), name));
    if (eof())
        return QString();
    return cellText(m_pos, c);
}

double Dataset::fieldAsDouble(const QString &name)
{
    return fieldAsString(name).toDouble();
}

QString Dataset::value(int row, const QString &name)
{
    const int c = fieldIndex(name);
    while (row >= int(m_order.size()) && m_stmt)
        fetch(batchSize);
    return cellText(row, c);
}

void Dataset::deleteCurrent()
{
    if (eof())
        throw DbError(QStringLiteral("%1: 没有当前记录").arg(objectName()));
    if (m_rowidColumn < 0 || m_table.isEmpty())
        throw DbError(QStringLiteral("%1: 当前记录无法删除").arg(objectName()));
    const qint64 rowid = cellText(m_pos, m_rowidColumn).toLongLong();
    fetchAll();
    const QString table = QString(m_table).replace(QLatin1Char('"'), QLatin1String("\"\""));
    const bool unchanged = m_dbMark == databaseMark();
    const int changed = m_db->exec(QStringLiteral("delete from \"%1\" where rowid=?").arg(table), {rowid});
    // Our own delete is one the list follows: the statement still matches the rows.
    if (unchanged)
        m_dbMark = databaseMark();
    if (changed != 1)
        throw DbError(QStringLiteral("%1: 当前记录已不存在").arg(objectName()));
    const int row = m_pos;
    m_order.erase(m_order.begin() + row);
    emit rowRemoved(row);
    if (m_pos >= int(m_order.size()) && m_pos > 0)
        m_pos = int(m_order.size()) - 1;
    emit currentRowChanged(m_pos);
}

bool Dataset::dropRow(qint64 rowid)
{
    if (m_rowidColumn < 0)
        return false;
    fetchAll();
    const QByteArray key = QByteArray::number(rowid);
    auto holds = [&](int row) { return cellBytes(m_order[size_t(row)], m_rowidColumn) == key; };
    // Mostly the current row; a search of the rest otherwise.
    int row = m_pos < int(m_order.size()) && holds(m_pos) ? m_pos : -1;
    for (int r = 0; row < 0 && r < int(m_order.size()); ++r)
        if (holds(r))
            row = r;
    if (row < 0)
        return false;
    m_order.erase(m_order.begin() + row);
    emit rowRemoved(row);
    if (m_pos > row || (m_pos >= int(m_order.size()) && m_pos > 0))
        --m_pos;
    emit currentRowChanged(m_pos);
    return true;
}

namespace {

// A held cell as a number, as QByteArray::toDouble reads it, without the copy
// that costs a long list its speed.
double cellNumber(const QByteArray &cell)
{
    if (isExact(cell))
        return exactValue(cell);
    const char *begin = cell.constData(), *end = begin + cell.size();
    double value = 0;
    const auto [at, error] = std::from_chars(begin, end, value);
    if (error == std::errc() && at == end)
        return value;
    return cell.toDouble();
}

// Per stored row, a value that orders the rows by one column: numbers as
// doubles, text as its rank among the column's distinct values in the
// locale's collation (collating each distinct text once keeps a long sort quick).
struct SortKey {
    bool ascending;
    bool numeric;
    std::vector<double> number;
    std::vector<int> rank;
    int compare(int a, int b) const
    {
        if (numeric)
            return number[a] < number[b] ? -1 : (number[a] > number[b] ? 1 : 0);
        return rank[a] < rank[b] ? -1 : (rank[a] > rank[b] ? 1 : 0);
    }
};

} // namespace

void Dataset::sortRows(const QList<QPair<int, bool>> &keys)
{
    fetchAll();
    if (keys.isEmpty() || m_order.empty())
        return;
    const int current = m_pos < int(m_order.size()) ? m_order[m_pos] : -1;
    const size_t stored = size_t(m_stored);
    std::vector<SortKey> ks;
    for (const auto &k : keys) {
        if (k.first < 0 || k.first >= m_columns.size())
            continue;
        SortKey key{k.second, isNumericColumn(k.first), {}, {}};
        if (key.numeric) {
            // Empty cells sort before every number.
            key.number.assign(stored, 0.0);
            for (int row = 0; row < m_stored; ++row) {
                const QByteArray x = cellBytes(row, k.first);
                key.number[row] = x.isEmpty() ? -std::numeric_limits<double>::infinity() : cellNumber(x);
            }
        } else {
            key.rank.assign(stored, 0);
            QHash<QByteArray, int> ids;
            std::vector<QByteArray> distinct;
            for (int row = 0; row < m_stored; ++row) {
                const QByteArray x = shownCell(cellBytes(row, k.first));
                auto it = ids.constFind(x);
                if (it == ids.constEnd()) {
                    it = ids.insert(x, int(distinct.size()));
                    distinct.push_back(x);
                }
                key.rank[row] = it.value();
            }
            QCollator collator;
            std::vector<QCollatorSortKey> sortKeys;
            sortKeys.reserve(distinct.size());
            for (const QByteArray &x : distinct)
                sortKeys.push_back(collator.sortKey(QString::fromUtf8(x)));
            std::vector<int> byText(distinct.size());
            for (size_t i = 0; i < byText.size(); ++i)
                byText[i] = int(i);
            std::sort(byText.begin(), byText.end(),
                      [&](int a, int b) { return sortKeys[a].compare(sortKeys[b]) < 0; });
            std::vector<int> rankOf(distinct.size());
            int rank = 0;
            for (size_t i = 0; i < byText.size(); ++i) {
                if (i > 0 && sortKeys[byText[i - 1]].compare(sortKeys[byText[i]]) != 0)
                    ++rank;
                rankOf[byText[i]] = rank;
            }
            for (int &r : key.rank)
                r = rankOf[r];
        }
        ks.push_back(std::move(key));
    }
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        for (const SortKey &k : ks) {
            const int cmp = k.compare(a, b);
            if (cmp != 0)
                return k.ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });
    if (current >= 0)
        m_pos = int(std::find(m_order.begin(), m_order.end(), current) - m_order.begin());
    emit reset();
    emit currentRowChanged(m_pos);
}

QPair<qint64, qint64> Dataset::databaseMark() const
{
    sqlite3 *h = m_db->handle();
    if (!h)
        return {-1, -1};
    unsigned int version = 0;
    sqlite3_file_control(h, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return {sqlite3_total_changes64(h), qint64(version)};
}

namespace {

bool sqlSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// A cell as SQLite's total() reads it: the number its text begins with, after
// blanks; a text with no number in front of it counts as 0 ("12abc" is 12,
// "abc", "inf" and "0x10" are 0). Empty cells (NULL or '') add nothing.
double sqlNumber(const QByteArray &cell)
{
    if (isExact(cell))
        return exactValue(cell);
    const char *p = cell.constData(), *end = p + cell.size();
    double value = 0;
    // Nearly every cell is a plain number written by the list itself ("-inf"
    // and "nan" are not numbers to SQLite).
    if (p != end && (digit(*p) || *p == '-' || *p == '.') && (digit(end[-1]) || end[-1] == '.')) {
        const auto [at, error] = std::from_chars(p, end, value);
        if (error == std::errc() && at == end)
            return value;
    }
    while (p != end && sqlSpace(*p))
        ++p;
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    const char *number = p;
    int digits = 0;
    for (; p != end && digit(*p); ++p)
        ++digits;
    if (p != end && *p == '.')
        for (++p; p != end && digit(*p); ++p)
            ++digits;
    if (digits == 0)
        return 0;
    // An exponent counts only with digits ("5e" is 5).
    bool smallExponent = false;
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char *e = p + 1;
        if (e != end && (*e == '-' || *e == '+'))
            smallExponent = *e++ == '-';
        if (e != end && digit(*e)) {
            while (e != end && digit(*e))
                ++e;
            p = e;
        } else {
            smallExponent = false;
        }
    }
    const auto result = std::from_chars(number, p, value);
    if (result.ec == std::errc::result_out_of_range)
        value = smallExponent ? 0.0 : std::numeric_limits<double>::infinity();
    else if (result.ec != std::errc())
        value = 0;
    return negative ? -value : value;
}

// count(*) and total() of the columns over a statement; nothing when it fails.
std::optional<RowTotals> countAndSum(Database &db, const QString &sql, const QVariantList &params, int sums)
{
    sqlite3_stmt *stmt = nullptr;
    try {
        stmt = db.prepare(sql);
        bindParams(db.handle(), stmt, params);
    } catch (const std::exception &) {
        if (stmt)
            sqlite3_finalize(stmt);
        return std::nullopt;
    }
    std::optional<RowTotals> t;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        t.emplace();
        t->rows = sqlite3_column_int(stmt, 0);
        for (int i = 0; i < sums; ++i)
            t->sums.append(sqlite3_column_double(stmt, i + 1));
    }
    sqlite3_finalize(stmt);
    return t;
}

} // namespace

RowTotals Dataset::loadedTotals(const QVector<int> &sumColumns)
{
    fetchAll();
    RowTotals t;
    t.rows = int(m_order.size());
    t.sums.fill(0.0, sumColumns.size());
    for (int c : sumColumns)
        if (c < 0 || c >= m_columns.size())
            return t;
    // In the order the statement gave them, as SQLite adds them up (and a
    // sorted long list would otherwise be read all over memory).
    std::vector<char> live(size_t(m_stored), 0);
    for (int row : m_order)
        live[size_t(row)] = 1;
    for (int row = 0; row < m_stored; ++row)
        if (live[size_t(row)])
            for (int i = 0; i < sumColumns.size(); ++i)
                t.sums[i] += sqlNumber(cellBytes(row, sumColumns[i]));
    return t;
}

std::optional<QString> Dataset::totalsStatement(const QVector<int> &sumColumns) const
{
    QString statement = m_sql.trimmed();
    while (statement.endsWith(QLatin1Char(';')))
        statement = statement.chopped(1).trimmed();
    if (!m_active || statement.isEmpty())
        return std::nullopt;
    QString sql = QStringLiteral("select count(*)");
    for (int c : sumColumns) {
        // A name the statement repeats cannot be told apart in the outer select.
        if (c < 0 || c >= m_columns.size() || fieldIndex(m_columns[c]) != c)
            return std::nullopt;
        sql += QStringLiteral(", total(\"%1\")").arg(QString(m_columns[c]).replace(QLatin1Char('"'), QLatin1String("\"\"")));
    }
    // The statement on lines of its own: a trailing comment cannot swallow the bracket.
    return sql + QStringLiteral(" from (\n%1\n)").arg(statement);
}

RowTotals Dataset::totals(const QVector<int> &sumColumns)
{
    const std::optional<QString> sql = totalsStatement(sumColumns);
    // Once the database changed under the list (other than by our own deletes)
    // the statement no longer returns the rows shown: add up those instead. A
    // list read to its end is added up as held, without running its statement
    // (a summary's grouping, say) a second time.
    if (!sql || !m_stmt || m_dbMark != databaseMark())
        return loadedTotals(sumColumns);
    const std::optional<RowTotals> t = countAndSum(*m_db, *sql, m_params, int(sumColumns.size()));
    return t ? *t : loadedTotals(sumColumns);
}

struct Dataset::TotalsResult {
    std::mutex mutex;
    bool done = false;
    std::optional<RowTotals> totals;
    QPair<qint64, qint64> mark;   // the program's connection when asked
};

bool Dataset::requestTotals(const QVector<int> &sumColumns, RowTotals &now,
                            std::function<void(const RowTotals &)> ready)
{
    cancelTotals();
    const std::optional<QString> sql = totalsStatement(sumColumns);
    // Every row is held (a short search result), or the statement no longer
    // tells what the list shows. Millions of rows held are still summed by
    // SQL when it can: adding them up here would hold up the window.
    const bool held = !m_stmt && int(m_order.size()) <= heldTotalsLimit;
    if (held || !sql || m_dbMark != databaseMark()) {
        now = loadedTotals(sumColumns);
        return true;
    }
    // Rows written and not yet committed are seen on this connection only.
    if (m_db->inTransaction()) {
        now = totals(sumColumns);
        return true;
    }
    std::shared_ptr<BackgroundReader> reader = m_db->backgroundReader();
    auto result = std::make_shared<TotalsResult>();
    result->mark = m_dbMark;
    const int ticket = ++m_totalsTicket;
    const QVariantList params = m_params;
    const int sums = int(sumColumns.size());
    m_totalsColumns = sumColumns;
    m_totalsReady = std::move(ready);
    m_totalsResult = result;
    m_totalsReader = reader;
    m_totalsTask = reader->post([this, result, ticket, sql = *sql, params, sums](Database *db,
                                                                                  const std::atomic<bool> &cancelled) {
        std::optional<RowTotals> t;
        if (db)
            t = countAndSum(*db, sql, params, sums);
        if (cancelled)
            return;
        {
            std::lock_guard lock(result->mutex);
            result->totals = std::move(t);
            result->done = true;
        }
        // This dataset lives at least until the work ends: closing it cancels the work first.
        QMetaObject::invokeMethod(this, [this, ticket] { totalsArrived(ticket); }, Qt::QueuedConnection);
    });
    return false;
}

void Dataset::totalsArrived(int ticket)
{
    if (ticket != m_totalsTicket || !m_totalsResult)
        return;
    std::optional<RowTotals> t;
    {
        std::lock_guard lock(m_totalsResult->mutex);
        if (!m_totalsResult->done)
            return;
        t = m_totalsResult->totals;
    }
    // A write since the request may or may not be in what the worker read.
    const bool current = t && m_totalsResult->mark == databaseMark();
    m_totalsResult.reset();
    m_totalsTask = 0;
    m_totalsReader.reset();
    auto ready = std::move(m_totalsReady);
    m_totalsReady = nullptr;
    const RowTotals totals = current ? *t : loadedTotals(m_totalsColumns);
    if (ready)
        ready(totals);
    scheduleIdleFetch();
}

void Dataset::waitForTotals()
{
    if (!m_totalsResult)
        return;
    if (std::shared_ptr<BackgroundReader> reader = m_totalsReader.lock())
        reader->wait(m_totalsTask);
    const bool done = [&] {
        std::lock_guard lock(m_totalsResult->mutex);
        return m_totalsResult->done;
    }();
    if (!done) {
        // The reader ended with its connection: the rows held are what is left.
        std::lock_guard lock(m_totalsResult->mutex);
        m_totalsResult->done = true;
    }
    totalsArrived(m_totalsTicket);
}

void Dataset::cancelTotals()
{
    ++m_totalsTicket;
    if (m_totalsTask)
        if (std::shared_ptr<BackgroundReader> reader = m_totalsReader.lock())
            reader->cancel(m_totalsTask);
    m_totalsTask = 0;
    m_totalsReader.reset();
    m_totalsResult.reset();
    m_totalsReady = nullptr;
    scheduleIdleFetch();
}

// ---- rows for printing ----

struct Dataset::Feed {
    Dataset *list = nullptr;       // reading into its own rows while it keeps its statement
    // Once the list let them go: the rows it had read, the statement and those read since.
    std::vector<Chunk> chunks;
    int stored = 0;
    int columns = 0;
    sqlite3_stmt *stmt = nullptr;
    Database *db = nullptr;

    ~Feed() { finish(); }

    void finish()
    {
        if (!stmt)
            return;
        sqlite3_finalize(stmt);
        stmt = nullptr;
        db->removePendingReader(this);
        if (!chunks.empty())
            chunks.back().arena.squeeze();
    }

    // Reads until the row is held or the statement ends.
    void readTo(int row)
    {
        if (list) {
            while (row >= list->m_stored && list->m_stmt)
                list->fetch(std::max(batchSize, row + 1 - list->m_stored));
            return;
        }
        while (row >= stored && stmt) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                storeRow(chunks, stored++, stmt, columns, nullptr);
                continue;
            }
            const DbError failure = engineError(rc, QString::fromUtf8(sqlite3_errmsg(db->handle())));
            finish();
            if (rc != SQLITE_DONE)
                throw failure;
        }
    }

    // A row in the statement's order; empty past the rows it gave.
    QByteArray cell(int row, int column) const
    {
        const std::vector<Chunk> &held = list ? list->m_chunks : chunks;
        if (row >= (list ? list->m_stored : stored))
            return QByteArray();
        return cellIn(held, columns, row, column);
    }
};

void Dataset::releaseFeed()
{
    const std::shared_ptr<Feed> feed = m_feed.lock();
    m_feed.reset();
    if (!feed)
        return;
    feed->list = nullptr;
    feed->chunks = m_chunks;
    feed->stored = m_stored;
    if (!m_stmt)
        return;
    feed->stmt = std::exchange(m_stmt, nullptr);
    feed->db = m_db;
    m_db->removePendingReader(this);
    // The rest is read before anything changes the database, as the list would have.
    m_db->addPendingReader(feed.get(), [weak = std::weak_ptr<Feed>(feed)] {
        if (const std::shared_ptr<Feed> f = weak.lock()) {
            try {
                f->readTo(std::numeric_limits<int>::max() - 1);
            } catch (const std::exception &) {
                // Rows past the failure print empty.
            }
        }
    });
}

class Dataset::HeldRows : public ExportTable {
public:
    // The rows the list holds, in its order.
    HeldRows(const Dataset &list, const QStringList &fields)
        : HeldRows(list, fields, nullptr, int(list.m_order.size()))
    {
        m_chunks = list.m_chunks;
        m_order = list.m_order;
    }
    // The statement's `rows` rows in its order, read as they are asked for.
    HeldRows(const Dataset &list, const QStringList &fields, std::shared_ptr<Feed> feed, int rows)
        : m_titles(fields), m_feed(std::move(feed)), m_rows(rows), m_stride(int(list.m_columns.size()))
    {
        for (const QString &name : fields) {
            const int c = list.fieldIndex(name);
            m_columns.push_back(c);
            m_numeric.push_back(list.isNumericColumn(c));
        }
    }
    void setSum(int column, double sum) { m_sums.insert(column, sum); }

    int columnCount() const override { return int(m_titles.size()); }
    QString title(int column) const override { return m_titles.value(column); }
    int rowCount() const override { return m_rows; }
    QString cell(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount() || m_columns[column] < 0)
            return QString();
        if (!m_feed)
            return shownText(cellIn(m_chunks, m_stride, m_order[row], m_columns[column]));
        try {
            m_feed->readTo(row);
        } catch (const std::exception &) {
            // Rows past a failed read print empty.
        }
        return shownText(m_feed->cell(row, m_columns[column]));
    }
    bool isNumeric(int column) const override { return column >= 0 && column < columnCount() && m_numeric[column]; }
    bool knownSum(int column, double *sum) const override
    {
        const auto it = m_sums.constFind(column);
        if (it == m_sums.constEnd())
            return false;
        *sum = *it;
        return true;
    }

private:
    QStringList m_titles;
    std::shared_ptr<Feed> m_feed;    // rows still being read, else:
    std::vector<Chunk> m_chunks;     // shares the dataset's buffers
    std::vector<int> m_order;
    int m_rows;
    int m_stride;
    std::vector<int> m_columns;
    std::vector<char> m_numeric;
    QHash<int, double> m_sums;       // by column
};

std::shared_ptr<const ExportTable> Dataset::heldRows(const QStringList &fields, const QStringList &summed)
{
    // The columns summed: where the table has them, and where the list has them.
    QList<int> sumAt;
    QVector<int> sumColumns;
    for (const QString &name : summed) {
        const int at = int(fields.indexOf(name));
        const int c = fieldIndex(name);
        if (at >= 0 && c >= 0) {
            sumAt << at;
            sumColumns << c;
        }
    }
    auto withSums = [&](const std::shared_ptr<HeldRows> &table, const QVector<double> &sums) {
        for (const QString &name : summed)
            if (fields.contains(name))
                table->setSum(int(fields.indexOf(name)), 0); // a column the list lacks is empty
        for (int i = 0; i < sumAt.size(); ++i)
            table->setSum(sumAt[i], sums.value(i));
        return table;
    };
    // Still reading, in the statement's order (sorting or deleting reads every
    // row first): counted and summed over the statement, on this connection so
    // that it sees what the list's statement sees.
    if (m_stmt && int(m_order.size()) == m_stored && m_dbMark == databaseMark())
        if (const std::optional<QString> sql = totalsStatement(sumColumns))
            if (const std::optional<RowTotals> t = countAndSum(*m_db, *sql, m_params, int(sumColumns.size()))) {
                std::shared_ptr<Feed> feed = m_feed.lock();
                if (!feed) {
                    feed = std::make_shared<Feed>();
                    feed->list = this;
                    feed->columns = int(m_columns.size());
                    m_feed = feed;
                }
                return withSums(std::make_shared<HeldRows>(*this, fields, feed, t->rows), t->sums);
            }
    fetchAll();
    const RowTotals t = loadedTotals(sumColumns);
    return withSums(std::make_shared<HeldRows>(*this, fields), t.sums);
}
