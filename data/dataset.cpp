#include "data/dataset.h"
#include "data/backgroundreader.h"
#include "data/database.h"
#include "data/listorder.h"
#include "data/liststatement.h"
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <sqlite3.h>

int Dataset::batchSize = 2000;
int Dataset::heldTotalsLimit = 200000;
std::function<void()> Dataset::afterFirstRows;

struct Dataset::PendingFind {
    RowFind find;
    QStringList columns;
    std::function<void(int)> ready;
};

// Work for the database's reading connection, and what it gave.
struct Dataset::Job {
    quint64 id = 0;
    quint64 task = 0;
    std::weak_ptr<BackgroundReader> reader;
    std::mutex mutex;
    bool done = false;
    // Results, written by the worker under the mutex.
    std::shared_ptr<RowIds> ids;
    int count = -1;
    int found = -1;
    std::optional<RowTotals> totals;
    // A reading of the list: the order it was read in, the rows read with
    // it, the footers summed with it and the find it answers.
    std::shared_ptr<const SortOrder> sort;
    std::shared_ptr<RowWindow> pages;
    std::vector<QVector<int>> sumColumns;
    std::vector<std::optional<RowTotals>> sums;
    std::shared_ptr<PendingFind> find;
    QPair<qint64, qint64> mark;       // the program's connection when asked
    quint64 generation = 0;           // the rows shown when asked
    std::function<void(Job &)> finished;
};

namespace {

// Ends the work's reading on the reading connection, however the work ends.
struct ReadingOn {
    sqlite3 *db;
    explicit ReadingOn(sqlite3 *handle) : db(handle) { sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr); }
    ~ReadingOn()
    {
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
};

// The rows of a list a reading shows first, read in that reading: the page
// holding `row` and the next. `ids` null: the list in its own order, whose
// rowids are read here when the row lies far inside it.
std::shared_ptr<RowWindow> readPages(Database &db, const std::shared_ptr<const ListStatement> &list, int columns,
                                     int count, std::shared_ptr<RowIds> &ids, bool natural, int row,
                                     const std::atomic<bool> &cancelled)
{
    auto pages = std::make_shared<RowWindow>();
    pages->reset(&db, list, columns);
    try {
        for (const int r : {row, row + RowWindow::pageRows}) {
            if (r < 0 || r >= count || pages->ensure(r, count, ids.get(), natural) || !natural || ids)
                continue;
            ids = ListOrderWork::naturalOrder(db, *list, cancelled);
            if (ids)
                pages->ensure(r, count, ids.get(), natural);
        }
    } catch (const std::exception &) {
        // Shown empty until read again.
    }
    pages->endRun();
    return pages;
}

// Whether a read on the connection now would see every commit: no statement
// but `except` holds an older reading open.
bool readsAsItStands(sqlite3 *db, sqlite3_stmt *except = nullptr)
{
    if (!sqlite3_get_autocommit(db))
        return false;
    for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (s != except && sqlite3_stmt_busy(s))
            return false;
    return true;
}

} // namespace

Dataset::Dataset(Database *db, const QString &name, QObject *parent) : RowSource(parent), m_db(db)
{
    setObjectName(name);
}

Dataset::~Dataset()
{
    releaseFeed();
    cancelJobs();
    finishStatement();
    m_window.clear();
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
    cancelJobs();
    finishStatement();
    const bool wasActive = m_active || !m_columns.isEmpty();
    m_active = false;
    m_columns.clear();
    m_numeric.clear();
    m_cells.clear(0);
    m_order.clear();
    m_rowidColumn = -1;
    m_table.clear();
    m_windowed = false;
    m_list.reset();
    m_window.clear();
    m_count = -1;
    m_firstRows = 0;
    m_ids.reset();
    m_idsWhole = false;
    m_sortShown.reset();
    m_sortWanted.reset();
    m_sortFromTop = false;
    m_refreshing = false;
    ++m_generation;
    m_firstRowsOf = 0;
    m_sumsAsked.clear();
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
    const std::shared_ptr<const ListStatement> list = ListStatement::analyse(*m_db, m_sql, m_params);
    // One table's rows are read in their order written out; anything else as it stands.
    sqlite3_stmt *stmt = m_db->prepare(list ? list->rows() : m_sql, list ? list->rowParams(batchSize + 1, 0) : m_params);
    m_stmt = stmt;
    const int n = sqlite3_column_count(stmt) - (list ? list->extraColumns() : 0);
    m_numeric.assign(size_t(n), 0);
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
            m_numeric[size_t(i)] = 1;
    }
    if (m_rowidColumn >= 0 && m_table.isEmpty()) {
        static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([^\\s,()]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = from.match(m_sql);
        if (m.hasMatch())
            m_table = m.captured(1);
    }
    m_cells.clear(n);
    m_active = true;
    try {
        if (list) {
            readFirstRows(list);
        } else {
            m_db->addPendingReader(this, [this] { fetchAll(); });
            fetch(batchSize);
            m_dbMark = m_db->changeMark();
        }
        if (afterFirstRows)
            afterFirstRows();
        if (m_windowed)
            requestCount();
    } catch (...) {
        close();
        throw;
    }
    m_pos = 0;
    m_bof = true;
    emit reset();
}

// ---- rows held

void Dataset::fetch(int rows)
{
    if (!m_stmt || m_windowed)
        return;
    const int first = int(m_order.size());
    int got = 0;
    int rc = SQLITE_ROW;
    while (got < rows && (rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
        m_order.push_back(m_cells.rowCount());
        m_cells.append(m_stmt, &m_numeric);
        ++got;
    }
    if (rc != SQLITE_ROW) {
        std::optional<DbError> failure;
        if (rc != SQLITE_DONE)
            failure = m_db->failure(rc);
        finishStatement();
        m_cells.squeeze();
        if (failure)
            throw *failure;
    }
    if (got > 0)
        emit rowsAppended(first, first + got - 1);
}

void Dataset::fetchMore()
{
    if (m_windowed)
        requireCount();
    else
        fetch(batchSize);
}

void Dataset::fetchAll()
{
    if (m_windowed) {
        // The length taken is the database's as it stands, another
        // program's last commit included.
        followDatabase();
        requireCount();
        return;
    }
    while (m_stmt)
        fetch(batchSize * 50);
}

int Dataset::loadedRows() const
{
    if (m_windowed)
        return m_count >= 0 ? m_count : m_firstRows;
    return int(m_order.size());
}

bool Dataset::canFetchMore() const { return m_windowed ? m_count < 0 : m_stmt != nullptr; }

int Dataset::execSql()
{
    close();
    m_rowsAffected = m_db->exec(m_sql, m_params);
    return m_rowsAffected;
}

// ---- a long list's window

void Dataset::readFirstRows(const std::shared_ptr<const ListStatement> &list)
{
    // One row past the first batch tells whether the list is longer.
    QVector<qint64> rowids;
    const int n = int(m_columns.size());
    int read = 0;
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
        if (++read > batchSize)
            break;
        m_cells.append(m_stmt, &m_numeric);
        rowids << sqlite3_column_int64(m_stmt, n);
    }
    // The database as these rows were read: taken in their reading, before
    // anything else reads on the connection, so that no commit falls between.
    m_dbMark = m_db->changeMark();
    std::optional<DbError> failure;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        failure = m_db->failure(rc);
    finishStatement();
    if (failure)
        throw *failure;
    if (read <= batchSize) {
        // Held whole.
        m_cells.squeeze();
        for (int r = 0; r < m_cells.rowCount(); ++r)
            m_order.push_back(r);
        return;
    }
    m_windowed = true;
    m_list = list;
    m_window.reset(m_db, list, n);
    m_window.put(0, m_cells, rowids);
    m_firstRows = m_cells.rowCount();
    m_cells.clear(n);
}

bool Dataset::orderKnown() const { return m_ids && (m_idsWhole || !sorted()); }

bool Dataset::ensureRow(int row) const
{
    if (m_window.holds(row))
        return true;
    // Rows are read only for the database the list shows.
    followDatabase();
    if (m_refreshing)
        return false;
    bool held = false;
    try {
        held = m_window.ensure(row, m_count, m_ids.get(), !sorted());
    } catch (const std::exception &) {
        // Shown empty; the error shows where the row is read for a screen.
    }
    endRunSoon();
    // The read may be the first to see another program's commit, and the
    // page then rows the list does not have.
    if (held && m_db->changeMark() != m_dbMark) {
        // Pages read in the same go are of it too.
        m_window.clear();
        followDatabase();
        return false;
    }
    return held;
}

void Dataset::endRunSoon() const
{
    if (m_endRunScheduled)
        return;
    m_endRunScheduled = true;
    // A run of pages read in one go ends when the program is next idle: no
    // statement stays open on the connection between turns.
    QTimer::singleShot(0, const_cast<Dataset *>(this), [this] {
        m_endRunScheduled = false;
        m_window.endRun();
    });
}

void Dataset::requireRow(int row)
{
    // A reading begun meanwhile shows this row first.
    m_readAt = row;
    const auto done = qScopeGuard([this] { m_readAt = -1; });
    // The page read saw another program's commit, and so rows the list does
    // not have: the list is read again, with this row, and the page let go.
    auto readHere = [&] {
        const bool held = m_window.ensure(row, m_count, m_ids.get(), !sorted());
        endRunSoon();
        if (!held || m_db->changeMark() == m_dbMark)
            return held;
        m_window.clear();
        settle();
        return m_window.holds(row);
    };
    settle();
    if (m_window.holds(row) || readHere())
        return;
    // The row is known only from the list's order as rowids.
    if (m_sortJob)
        waitFor(m_sortJob);
    if (m_orderJob)
        waitFor(m_orderJob);
    settle();
    if (m_window.holds(row))
        return;
    if (!m_ids && !sorted()) {
        std::atomic<bool> never{false};
        std::shared_ptr<RowIds> ids = ListOrderWork::naturalOrder(*m_db, *m_list, never);
        if (!ids)
            m_db->fail();
        endRunSoon();
        // Read for other rows than those shown: the list is read again.
        if (m_db->changeMark() != m_dbMark) {
            settle();
            if (m_window.holds(row))
                return;
        } else {
            m_ids = std::move(ids);
            m_idsWhole = true;
        }
    }
    readHere();
}

QByteArray Dataset::rowCell(int row, int column) const
{
    if (!m_windowed) {
        if (row < 0 || row >= int(m_order.size()))
            return QByteArray();
        return m_cells.cell(m_order[size_t(row)], column);
    }
    if (!ensureRow(row)) {
        requestNaturalOrder();
        return QByteArray();
    }
    return m_window.cell(row, column);
}

qint64 Dataset::rowRowid(int row) const
{
    if (!m_windowed)
        return m_rowidColumn >= 0 ? rowCell(row, m_rowidColumn).toLongLong() : 0;
    return ensureRow(row) ? m_window.rowid(row) : 0;
}

qint64 Dataset::currentRowid() const
{
    if (m_pos < 0 || m_pos >= loadedRows())
        return 0;
    if (m_window.holds(m_pos))
        return m_window.rowid(m_pos);
    return orderKnown() && m_pos < m_ids->size() ? m_ids->at(m_pos) : 0;
}

void Dataset::requestCount()
{
    const std::shared_ptr<const ListStatement> list = m_list;
    m_countJob = post(
        [list](Database &db, const std::atomic<bool> &, Job &job) {
            const std::optional<QString> sql = countAndSumSql(list->sql(), {});
            const std::optional<RowTotals> t = sql ? countAndSum(db, *sql, list->params(), 0) : std::nullopt;
            std::lock_guard lock(job.mutex);
            job.count = t ? t->rows : -1;
        },
        [this](Job &job) { countArrived(job); });
}

void Dataset::countArrived(Job &job)
{
    m_countJob = nullptr;
    // Of the rows shown only when nothing was written since they were read:
    // otherwise the list is read again, and counted with it.
    if (job.mark != m_dbMark || job.mark != databaseMark()) {
        if (databaseMark() != m_dbMark)
            followDatabase();
        else
            requestCount();
        return;
    }
    if (m_count < 0 && job.count >= 0)
        setCount(job.count);
    resumeWaiting();
}

void Dataset::setCount(int count)
{
    const int before = m_firstRows;
    m_count = std::max(count, 0);
    if (m_count > before)
        emit rowsAppended(before, m_count - 1);
    else if (m_count < before)
        emit reset();
}

void Dataset::requireCount()
{
    if (!m_windowed)
        return;
    settle();
    if (m_count >= 0)
        return;
    if (m_countJob)
        waitFor(m_countJob);
    settle();
    if (m_count >= 0)
        return;
    // The count failed on the reading connection: counted here, of the rows
    // shown unless the count saw a commit they lack.
    const std::optional<QString> sql = countAndSumSql(m_sql, {});
    const std::optional<RowTotals> t = sql ? countAndSum(*m_db, *sql, m_params, 0) : std::nullopt;
    if (!t)
        m_db->fail();
    if (m_db->changeMark() != m_dbMark) {
        settle();
        if (m_count >= 0)
            return;
    }
    setCount(t->rows);
}

void Dataset::requestNaturalOrder() const
{
    if (!m_windowed || sorted() || m_ids || m_orderJob || m_refreshing)
        return;
    auto *self = const_cast<Dataset *>(this);
    const std::shared_ptr<const ListStatement> list = m_list;
    m_orderJob = self->post(
        [list](Database &db, const std::atomic<bool> &cancelled, Job &job) {
            std::shared_ptr<RowIds> ids = ListOrderWork::naturalOrder(db, *list, cancelled);
            std::lock_guard lock(job.mutex);
            job.ids = std::move(ids);
        },
        [self](Job &job) {
            self->m_orderJob = nullptr;
            if (job.mark != self->databaseMark() || job.mark != self->m_dbMark) {
                self->followDatabase();
                return;
            }
            if (!job.ids || self->sorted() || self->m_ids)
                return;
            self->m_ids = job.ids;
            self->m_idsWhole = true;
            if (self->loadedRows() > 0)
                emit self->rowsChanged(0, self->loadedRows() - 1);
        });
}

// ---- following the database

void Dataset::followDatabase() const
{
    if (!m_windowed || m_adopting || readingUnderWay() || databaseMark() == m_dbMark)
        return;
    try {
        const_cast<Dataset *>(this)->refresh();
    } catch (const std::exception &) {
        // The reading connection cannot be had: what needs it says so.
    }
}

void Dataset::refresh()
{
    // The rows held stay shown, with their count and footers, until the new
    // ones are known; none is read meanwhile.
    m_refreshing = true;
    if (m_countJob)
        cancelJob(m_countJob);
    if (m_orderJob)
        cancelJob(m_orderJob);
    if (m_sortJob)
        cancelJob(m_sortJob);
    // A find under way searched rows about to go: it searches the reading.
    if (m_findJob)
        cancelJob(m_findJob);
    try {
        postReading();
    } catch (...) {
        m_refreshing = false;
        throw;
    }
}

void Dataset::settle()
{
    if (!m_windowed)
        return;
    // Called for every row a screen walks through: another program's commit
    // counts from this connection's next read (requireRow).
    if (!readingUnderWay() && m_db->changeMark() != m_dbMark)
        refresh();
    while (m_refreshing) {
        Job *job = m_sortJob ? m_sortJob : m_countJob;
        if (!job)
            break;
        waitFor(job);
    }
}

void Dataset::resumeWaiting()
{
    if (!m_windowed || m_adopting || m_refreshing)
        return;
    bool waiting = m_pendingFind != nullptr;
    for (const TotalsWait &w : m_totals)
        waiting = waiting || !w.job;
    if (!waiting)
        return;
    if (databaseMark() != m_dbMark) {
        // Read again first, and answered by that reading; one under way
        // (a title clicked) is let finish.
        if (!m_sortJob)
            refresh();
        return;
    }
    for (TotalsWait &w : m_totals)
        if (!w.job)
            w.job = postTotals(w.columns);
    // A find searches the order a sort under way is about to show.
    if (m_pendingFind && !m_sortJob)
        postFind();
}

void Dataset::postReading()
{
    const std::shared_ptr<const SortOrder> sort = m_sortWanted;
    const std::shared_ptr<const ListStatement> list = m_list;
    const int columns = int(m_columns.size());
    const bool fromTop = m_sortFromTop;
    // The rows shown first: the top of a new order, else those of the row a
    // screen waits for or of the current row.
    const qint64 keep = fromTop || m_readAt >= 0 ? 0 : currentRowid();
    const int at = fromTop ? 0 : (m_readAt >= 0 ? m_readAt : m_pos);
    // The first screen of a title clicked shows before the whole order.
    const int firstCount = fromTop ? RowWindow::pageRows * 2 : 0;
    // Footers asked of the list are summed with a reading of it in its own
    // order after a change (its count is theirs), and any still waiting with
    // any reading; a sort's whole order does not wait for them.
    std::vector<QVector<int>> sumColumns;
    QStringList sumSql;
    auto sumToo = [&](const QVector<int> &c) {
        if (std::find(sumColumns.begin(), sumColumns.end(), c) != sumColumns.end())
            return;
        if (const std::optional<QString> sql = totalsStatement(c)) {
            sumColumns.push_back(c);
            sumSql << *sql;
        }
    };
    if (m_refreshing && !sort)
        for (const QVector<int> &c : m_sumsAsked)
            sumToo(c);
    for (const TotalsWait &w : m_totals)
        if (!w.job)
            sumToo(w.columns);
    const QVariantList params = m_params;
    const std::shared_ptr<PendingFind> find = std::exchange(m_pendingFind, nullptr);
    Job *job = post(
        [this, sort, list, columns, keep, at, firstCount, sumColumns, sumSql, params,
         find](Database &db, const std::atomic<bool> &cancelled, Job &job) {
            std::shared_ptr<RowIds> ids;
            int count = -1;
            std::vector<std::optional<RowTotals>> sums;
            if (sort) {
                ids = ListOrderWork::sortedOrder(
                    db, *list, *sort, cancelled,
                    [&](const RowIds &first, int rows) {
                        // The first screen shows before the rest is read, its rows with it.
                        auto partial = std::make_shared<RowIds>(first);
                        std::shared_ptr<RowIds> shown = partial;
                        auto pages = readPages(db, list, columns, partial->size(), shown, false, 0, cancelled);
                        const quint64 id = job.id;
                        QMetaObject::invokeMethod(
                            this, [this, partial, rows, pages, id] { firstRowsArrived(id, partial, rows, pages); },
                            Qt::QueuedConnection);
                    },
                    firstCount);
                if (!ids)
                    return;
                count = ids->size();
            }
            for (int i = 0; i < int(sumColumns.size()); ++i)
                sums.push_back(countAndSum(db, sumSql[i], params, int(sumColumns[size_t(i)].size())));
            if (!sort) {
                if (!sums.empty() && sums.front()) {
                    count = sums.front()->rows;
                } else {
                    const std::optional<QString> sql = countAndSumSql(list->sql(), {});
                    const std::optional<RowTotals> t = sql ? countAndSum(db, *sql, list->params(), 0) : std::nullopt;
                    if (!t)
                        return;
                    count = t->rows;
                }
            }
            int found = -1;
            if (find) {
                try {
                    ListOrderWork::Found f
                        = ListOrderWork::findRow(db, *list, ids, count, find->columns, find->find, cancelled);
                    found = f.row;
                    if (!ids)
                        ids = std::move(f.natural);
                } catch (const std::exception &) {
                }
            }
            int row = at;
            if (keep && ids)
                if (const int i = ids->indexOf(keep); i >= 0)
                    row = i;
            auto pages = readPages(db, list, columns, count, ids, !sort, std::min(row, count - 1), cancelled);
            std::lock_guard lock(job.mutex);
            job.ids = std::move(ids);
            job.count = count;
            job.pages = std::move(pages);
            job.sums = std::move(sums);
            job.found = found;
        },
        [this](Job &job) { readingArrived(job); });
    {
        std::lock_guard lock(job->mutex);
        job->sort = sort;
        job->sumColumns = sumColumns;
        job->find = find;
    }
    for (TotalsWait &w : m_totals)
        if (!w.job && std::find(sumColumns.begin(), sumColumns.end(), w.columns) != sumColumns.end())
            w.job = job;
    (sort ? m_sortJob : m_countJob) = job;
}

void Dataset::firstRowsArrived(quint64 job, const std::shared_ptr<RowIds> &first, int rows,
                               const std::shared_ptr<RowWindow> &pages)
{
    if (!m_sortJob || m_sortJob->id != job || !m_sortFromTop)
        return;
    const QPair<qint64, qint64> mark = m_sortJob->mark;
    const bool sameRows = !m_refreshing && mark == m_dbMark && mark == databaseMark();
    // Other rows than those shown show only with their count.
    if (!sameRows && rows < 0)
        return;
    m_ids = first;
    m_idsWhole = false;
    m_sortShown = m_sortWanted;
    m_sortFromTop = false;
    m_firstRowsOf = job;
    m_window.clear();
    m_window.takePages(*pages);
    m_pos = 0;
    m_bof = true;
    ++m_generation;
    m_adopting = true;
    const auto adopted = qScopeGuard([this] { m_adopting = false; });
    if (sameRows && (rows < 0 || rows == m_count)) {
        emit rowsReordered();
        return;
    }
    // The reading's rows, whatever was written since it began: a write
    // since is taken at the next reading.
    m_refreshing = false;
    m_dbMark = mark;
    if (m_countJob)
        cancelJob(m_countJob);
    m_count = rows;
    emit rowsRefreshed();
    emit currentRowChanged(m_pos);
}

void Dataset::readingArrived(Job &job)
{
    (m_sortJob == &job ? m_sortJob : m_countJob) = nullptr;
    // What it was to answer and did not waits for the next work.
    for (TotalsWait &w : m_totals)
        if (w.job == &job)
            w.job = nullptr;
    const bool fromTop = m_sortFromTop;
    if (job.count < 0) {
        // Nothing was searched: the find waits for the next reading.
        if (job.find) {
            if (!m_pendingFind)
                m_pendingFind = job.find;
            job.find.reset();
        }
        if (job.sort && fromTop && !m_refreshing && job.mark == m_dbMark) {
            // The engine failed on a sort not shown yet: the list stays as it is.
            m_sortWanted = m_sortShown;
            m_sortFromTop = false;
            resumeWaiting();
            return;
        }
        if (job.sort) {
            // The order shown cannot be had for these rows: the list's own order.
            m_sortWanted.reset();
            m_sortFromTop = false;
            refresh();
            return;
        }
        // A count that failed leaves the length shown.
        job.count = m_count >= 0 ? m_count : m_firstRows;
    }
    const qint64 current = fromTop ? 0 : currentRowid();
    // Its first rows are shown already: the same rows, now in full.
    const bool firstShown = m_firstRowsOf == job.id && m_dbMark == job.mark && m_count == job.count;
    const bool sameRows = firstShown
        || (!m_refreshing && job.mark == m_dbMark && job.mark == databaseMark() && job.count == m_count);
    const bool partShown = firstShown || (!fromTop && sorted() && !m_idsWhole);
    // Taken whatever was written since it began: the reading shows one set
    // of rows, and a write since is taken at the next one.
    m_ids = job.ids;
    m_idsWhole = m_ids != nullptr;
    m_sortShown = job.sort;
    m_firstRowsOf = 0;
    m_window.clear();
    if (job.pages)
        m_window.takePages(*job.pages);
    m_count = job.count;
    m_dbMark = job.mark;
    m_refreshing = false;
    ++m_generation;
    // The reading counted the list and read its order.
    if (m_countJob)
        cancelJob(m_countJob);
    if (m_orderJob)
        cancelJob(m_orderJob);
    {
        m_adopting = true;
        const auto adopted = qScopeGuard([this] { m_adopting = false; });
        if (fromTop) {
            m_sortFromTop = false;
            m_pos = 0;
            m_bof = true;
            if (sameRows) {
                emit rowsReordered();
            } else {
                emit rowsRefreshed();
                emit currentRowChanged(m_pos);
            }
        } else {
            const int at = current && m_ids ? m_ids->indexOf(current) : -1;
            m_pos = std::min(at >= 0 ? at : m_pos, m_count);
            if (!sameRows)
                emit rowsRefreshed();
            else if (partShown)
                emit rowsChanged(0, m_count - 1);
            else
                emit rowsReordered();
        }
    }
    // The footers and the find it answers, of the rows it shows.
    for (size_t i = 0; i < job.sumColumns.size() && i < job.sums.size(); ++i)
        if (job.sums[i])
            handOverTotals(job.sumColumns[i], *job.sums[i]);
    if (job.find && job.find->ready)
        job.find->ready(job.found);
    resumeWaiting();
}

// ---- work on the reading connection

Dataset::Job *Dataset::post(const std::function<void(Database &, const std::atomic<bool> &, Job &)> &work,
                            const std::function<void(Job &)> &done)
{
    static quint64 nextId = 0;
    std::shared_ptr<BackgroundReader> reader = m_db->backgroundReader();
    auto job = std::make_unique<Job>();
    Job *j = job.get();
    j->id = ++nextId;
    j->reader = reader;
    j->finished = done;
    j->mark = databaseMark();
    j->generation = m_generation;
    m_jobs.push_back(std::move(job));
    const quint64 id = j->id;
    // The dataset lives at least until the work ends: closing it cancels the work first.
    j->task = reader->post([this, j, work, id](Database *db, const std::atomic<bool> &cancelled) {
        if (db) {
            // All the work reads is of one state of the database.
            const ReadingOn reading(db->handle());
            work(*db, cancelled, *j);
        }
        if (cancelled)
            return;
        {
            std::lock_guard lock(j->mutex);
            j->done = true;
        }
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                for (const auto &job : m_jobs)
                    if (job->id == id) {
                        finishJob(job.get());
                        return;
                    }
            },
            Qt::QueuedConnection);
    });
    return j;
}

void Dataset::finishJob(Job *job)
{
    {
        std::lock_guard lock(job->mutex);
        if (!job->done)
            return;
    }
    // Taken out first: what it hands over may start other work.
    std::unique_ptr<Job> owned;
    for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it)
        if (it->get() == job) {
            owned = std::move(*it);
            m_jobs.erase(it);
            break;
        }
    if (owned && owned->finished)
        owned->finished(*owned);
}

void Dataset::waitFor(Job *job)
{
    if (std::shared_ptr<BackgroundReader> reader = job->reader.lock())
        reader->wait(job->task);
    {
        // The reader ended with its connection: nothing came.
        std::lock_guard lock(job->mutex);
        job->done = true;
    }
    finishJob(job);
}

void Dataset::cancelJob(Job *&job)
{
    if (std::shared_ptr<BackgroundReader> reader = job->reader.lock())
        reader->cancel(job->task);
    // What it was to answer waits for the next work.
    for (TotalsWait &w : m_totals)
        if (w.job == job)
            w.job = nullptr;
    if (job->find && !m_pendingFind)
        m_pendingFind = job->find;
    for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it)
        if (it->get() == job) {
            m_jobs.erase(it);
            break;
        }
    job = nullptr;
}

void Dataset::cancelJobs()
{
    for (const auto &job : m_jobs)
        if (std::shared_ptr<BackgroundReader> reader = job->reader.lock())
            reader->cancel(job->task);
    m_jobs.clear();
    m_orderJob = nullptr;
    m_sortJob = nullptr;
    m_countJob = nullptr;
    m_findJob = nullptr;
    m_pendingFind.reset();
    m_totals.clear();
}

void Dataset::readRow(int row)
{
    if (!m_windowed) {
        while (row >= int(m_order.size()) && m_stmt)
            fetch(batchSize);
        return;
    }
    if (row >= m_firstRows)
        requireCount();
    if (row >= 0 && row < loadedRows())
        requireRow(row);
}

int Dataset::rowsHeld() const { return m_windowed ? m_window.rowsHeld() : m_cells.rowCount(); }

void Dataset::waitForRows()
{
    while (Job *job = m_countJob ? m_countJob : m_sortJob ? m_sortJob : m_orderJob ? m_orderJob : m_findJob)
        waitFor(job);
}

// ---- navigation

bool Dataset::eof()
{
    if (!m_active)
        return true;
    if (m_windowed) {
        if (m_pos >= m_firstRows)
            requireCount();
        return m_pos >= loadedRows();
    }
    if (m_pos >= int(m_order.size()) && m_stmt)
        fetch(batchSize);
    return m_pos >= int(m_order.size());
}

int Dataset::recordCount()
{
    fetchAll();
    return loadedRows();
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
    m_pos = std::max(0, loadedRows() - 1);
    m_bof = loadedRows() == 0;
    emit currentRowChanged(m_pos);
}

void Dataset::moveTo(int row)
{
    if (row < 0)
        row = 0;
    if (m_windowed) {
        if (row >= m_firstRows)
            requireCount();
    } else {
        while (row >= int(m_order.size()) && m_stmt)
            fetch(batchSize);
    }
    m_pos = std::min(row, loadedRows());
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

QString Dataset::cellText(int row, int column) const
{
    if (row < 0 || row >= loadedRows() || column < 0 || column >= m_columns.size())
        return QString();
    return shownText(rowCell(row, column));
}

bool Dataset::isNumericColumn(int column) const
{
    return column >= 0 && column < int(m_numeric.size()) && m_numeric[size_t(column)];
}

QString Dataset::fieldAsString(const QString &name)
{
    const int c = fieldIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("%1: 找不到字段“%2”").arg(objectName(), name));
    if (eof())
        return QString();
    if (m_windowed)
        requireRow(m_pos);
    return cellText(m_pos, c);
}

double Dataset::fieldAsDouble(const QString &name)
{
    return fieldAsString(name).toDouble();
}

QString Dataset::value(int row, const QString &name)
{
    const int c = fieldIndex(name);
    readRow(row);
    return cellText(row, c);
}

// ---- deleting

void Dataset::deleteCurrent()
{
    if (eof())
        throw DbError(QStringLiteral("%1: 没有当前记录").arg(objectName()));
    if (m_rowidColumn < 0 || m_table.isEmpty())
        throw DbError(QStringLiteral("%1: 当前记录无法删除").arg(objectName()));
    qint64 rowid;
    if (m_windowed) {
        requireRow(m_pos);
        rowid = m_window.rowid(m_pos);
    } else {
        rowid = rowCell(m_pos, m_rowidColumn).toLongLong();
        fetchAll();
    }
    const QString table = QString(m_table).replace(QLatin1Char('"'), QLatin1String("\"\""));
    const bool unchanged = m_dbMark == databaseMark();
    const int changed = m_db->exec(QStringLiteral("delete from \"%1\" where rowid=?").arg(table), {rowid});
    // Our own delete is one the list follows: the statement still matches the rows.
    if (unchanged)
        m_dbMark = databaseMark();
    if (changed != 1)
        throw DbError(QStringLiteral("%1: 当前记录已不存在").arg(objectName()));
    dropRow(rowid);
}

bool Dataset::dropRow(qint64 rowid)
{
    if (m_windowed) {
        // Whether the caller's transaction, which deleted the row, is all the
        // database saw since the list was read.
        const auto last = m_db->lastTransaction();
        const bool followed = !m_refreshing
            && (m_dbMark == databaseMark() || (m_dbMark == last.first && databaseMark() == last.second));
        int row = -1;
        if (currentRowid() == rowid)
            row = m_pos;
        else if (orderKnown())
            row = m_ids->indexOf(rowid);
        if (row < 0) {
            followDatabase();
            return false;
        }
        // An order under way is read again without the row.
        const bool sorting = m_sortJob != nullptr;
        if (m_sortJob)
            cancelJob(m_sortJob);
        if (m_orderJob)
            cancelJob(m_orderJob);
        if (m_ids) {
            // The order may be shared with a printed list: that keeps its own.
            if (m_ids.use_count() > 1)
                m_ids = std::make_shared<RowIds>(*m_ids);
            if (row < m_ids->size())
                m_ids->erase(row);
        }
        m_window.clear();
        ++m_generation;
        // Not counted yet: the count under way is taken again, as the database changed.
        if (m_count >= 0)
            m_count = std::max(0, m_count - 1);
        else
            m_firstRows = std::max(0, m_firstRows - 1);
        emit rowRemoved(row);
        if (m_pos > row || (m_pos >= loadedRows() && m_pos > 0))
            --m_pos;
        emit currentRowChanged(m_pos);
        if (!followed) {
            // Something else changed too: the list is read again as the database stands.
            refresh();
        } else {
            m_dbMark = databaseMark();
            if (sorting)
                postReading();
        }
        return true;
    }
    if (m_rowidColumn < 0)
        return false;
    fetchAll();
    const QByteArray key = QByteArray::number(rowid);
    auto holds = [&](int row) { return m_cells.cell(m_order[size_t(row)], m_rowidColumn) == key; };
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

// ---- sorting

void Dataset::sortRows(const QList<QPair<int, bool>> &keys)
{
    QList<ListSortKey> order;
    for (const auto &k : keys)
        if (k.first >= 0 && k.first < m_columns.size())
            order.append({m_columns[k.first], isNumericColumn(k.first), k.second});
    if (order.isEmpty() || loadedRows() == 0)
        return;
    if (!m_windowed) {
        sortHeld(keys);
        return;
    }
    for (const ListSortKey &k : std::as_const(order))
        if (fieldIndex(k.column) != m_columns.indexOf(k.column))
            throw DbError(QStringLiteral("%1: 列“%2”重名，不能排序").arg(objectName(), k.column));
    m_sortWanted = std::make_shared<const SortOrder>(order);
    m_sortFromTop = true;
    if (m_sortJob)
        cancelJob(m_sortJob);
    if (m_orderJob)
        cancelJob(m_orderJob);
    // Written to since the list was read: the sort reads it again.
    if (m_refreshing || databaseMark() != m_dbMark) {
        m_refreshing = true;
        if (m_countJob)
            cancelJob(m_countJob);
    }
    try {
        postReading();
    } catch (...) {
        m_sortWanted = m_sortShown;
        m_sortFromTop = false;
        if (m_refreshing) {
            m_refreshing = false;
            followDatabase();
        }
        throw;
    }
}

void Dataset::sortHeld(const QList<QPair<int, bool>> &keys)
{
    fetchAll();
    QList<ListSortKey> order;
    QVector<int> columns;
    for (const auto &k : keys)
        if (k.first >= 0 && k.first < m_columns.size()) {
            order.append({m_columns[k.first], isNumericColumn(k.first), k.second});
            columns << k.first;
        }
    const SortOrder sort(order);
    const size_t stored = size_t(m_cells.rowCount());
    std::vector<std::vector<double>> numbers(size_t(columns.size()));
    std::vector<std::vector<int>> ranks(size_t(columns.size()));
    for (int k = 0; k < columns.size(); ++k) {
        if (order[k].numeric) {
            numbers[size_t(k)].resize(stored);
            for (size_t row = 0; row < stored; ++row)
                numbers[size_t(k)][row] = sort.numberKey(m_cells.cell(int(row), columns[k]));
            continue;
        }
        QHash<QByteArray, int> ids;
        std::vector<QByteArray> distinct;
        ranks[size_t(k)].resize(stored);
        for (size_t row = 0; row < stored; ++row) {
            const QByteArray x = shownCell(m_cells.cell(int(row), columns[k]));
            auto it = ids.constFind(x);
            if (it == ids.constEnd()) {
                it = ids.insert(x, int(distinct.size()));
                distinct.push_back(x);
            }
            ranks[size_t(k)][row] = it.value();
        }
        const std::vector<int> rankOf = sort.rank(distinct);
        for (int &r : ranks[size_t(k)])
            r = rankOf[size_t(r)];
    }
    // Rows held are in the statement's order: equal rows keep it, whatever
    // order was shown before.
    std::sort(m_order.begin(), m_order.end());
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        for (int k = 0; k < columns.size(); ++k) {
            int cmp;
            if (order[k].numeric) {
                const double x = numbers[size_t(k)][size_t(a)], y = numbers[size_t(k)][size_t(b)];
                cmp = x < y ? -1 : (x > y ? 1 : 0);
            } else {
                const int x = ranks[size_t(k)][size_t(a)], y = ranks[size_t(k)][size_t(b)];
                cmp = x < y ? -1 : (x > y ? 1 : 0);
            }
            if (cmp != 0)
                return order[k].ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });
    m_pos = 0;
    m_bof = true;
    emit rowsReordered();
}

// ---- finding

bool Dataset::findRow(const RowFind &find, int &found, std::function<void(int)> ready)
{
    if (!m_windowed)
        return RowSource::findRow(find, found, std::move(ready));
    if (m_findJob)
        cancelJob(m_findJob);
    m_pendingFind.reset();
    QStringList columns;
    for (int c : find.columns)
        if (c >= 0 && c < m_columns.size() && fieldIndex(m_columns[c]) == c)
            columns << m_columns[c];
    if (columns.isEmpty() || find.text.isEmpty()) {
        found = -1;
        return true;
    }
    // The search runs in the order shown, among the rows shown: once a sort
    // under way is shown, and once rows written since are read.
    m_pendingFind = std::make_shared<PendingFind>(PendingFind{find, columns, std::move(ready)});
    followDatabase();
    resumeWaiting();
    return false;
}

void Dataset::postFind()
{
    const std::shared_ptr<PendingFind> pending = std::move(m_pendingFind);
    m_pendingFind.reset();
    requireCount();
    // The order's rowids; null while the list is in its own order and they
    // are not known: the search reads them.
    const std::shared_ptr<const RowIds> shown = m_ids;
    const std::shared_ptr<const ListStatement> list = m_list;
    const int count = m_count;
    const RowFind find = pending->find;
    const QStringList columns = pending->columns;
    m_findJob = post(
        [list, shown, count, find, columns](Database &db, const std::atomic<bool> &cancelled, Job &job) {
            ListOrderWork::Found f;
            try {
                f = ListOrderWork::findRow(db, *list, shown, count, columns, find, cancelled);
            } catch (const std::exception &) {
                return;
            }
            std::lock_guard lock(job.mutex);
            job.found = f.row;
            job.ids = std::move(f.natural);
        },
        [this, pending](Job &job) {
            m_findJob = nullptr;
            if (job.generation != m_generation || job.mark != m_dbMark || job.mark != databaseMark()) {
                // Other rows are shown, or it may have read rows written since:
                // searched again, with the reading of the rows shown next.
                m_pendingFind = pending;
                resumeWaiting();
                return;
            }
            // The list's own order, read for the search, is kept for scrolling.
            if (job.ids && !m_ids && !sorted() && !m_orderJob) {
                m_ids = job.ids;
                m_idsWhole = true;
            }
            if (pending->ready)
                pending->ready(job.found);
        });
    // Cancelled by a reading, the find searches that reading.
    std::lock_guard lock(m_findJob->mutex);
    m_findJob->find = pending;
}

// ---- totals

QPair<qint64, qint64> Dataset::databaseMark() const
{
    // Another list's statement left open keeps the connection's reading as it
    // began, blind to later commits, and pages read here would be of it: such
    // lists are read to their end first, as before a write. The list's own
    // run of pages is of the rows it shows.
    if (m_windowed && !readsAsItStands(m_db->handle(), m_window.run()))
        m_db->settleReaders();
    return m_db->changeMarkNow();
}

bool Dataset::showsDatabaseNow()
{
    // A run of pages still open would keep this connection's reading as it began.
    m_window.endRun();
    const QPair<qint64, qint64> now = databaseMark();
    return !readingUnderWay() && readsAsItStands(m_db->handle()) && now == m_dbMark;
}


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
    std::vector<char> live(size_t(m_cells.rowCount()), 0);
    for (int row : m_order)
        live[size_t(row)] = 1;
    for (int row = 0; row < m_cells.rowCount(); ++row)
        if (live[size_t(row)])
            for (int i = 0; i < sumColumns.size(); ++i)
                t.sums[i] += sqlNumber(m_cells.cell(row, sumColumns[i]));
    return t;
}

std::optional<QString> Dataset::totalsStatement(const QVector<int> &sumColumns) const
{
    if (!m_active)
        return std::nullopt;
    QStringList names;
    for (int c : sumColumns) {
        // A name the statement repeats cannot be told apart in the outer select.
        if (c < 0 || c >= m_columns.size() || fieldIndex(m_columns[c]) != c)
            return std::nullopt;
        names << m_columns[c];
    }
    return countAndSumSql(m_sql, names);
}

RowTotals Dataset::totalsHere(const QVector<int> &sumColumns)
{
    const std::optional<QString> sql = totalsStatement(sumColumns);
    for (int tries = 0;; ++tries) {
        settle();
        const std::optional<RowTotals> t
            = sql ? countAndSum(*m_db, *sql, m_params, int(sumColumns.size())) : std::nullopt;
        if (!t)
            m_db->fail();
        // Summed over other rows than those shown (a commit the list has not
        // read yet): read again, unless the program's own transaction is what
        // the list has not read.
        if (tries == 2 || m_db->inTransaction() || m_db->changeMark() == m_dbMark)
            return *t;
    }
}

RowTotals Dataset::totals(const QVector<int> &sumColumns)
{
    const std::optional<QString> sql = totalsStatement(sumColumns);
    if (m_windowed) {
        // Of the rows shown, read again first when the database changed: as
        // the footers are asked, and waited for.
        if (!sql || m_db->inTransaction())
            return totalsHere(sumColumns);
        RowTotals result;
        bool arrived = false;
        if (requestTotals(sumColumns, result, [&](const RowTotals &t) {
                result = t;
                arrived = true;
            }))
            return result;
        waitForTotals();
        return arrived ? result : totalsHere(sumColumns);
    }
    // Once the database changed under the list (other than by our own deletes)
    // the statement no longer returns the rows shown: add up those instead. A
    // list read to its end is added up as held, without running its statement
    // (a summary's grouping, say) a second time.
    if (!sql || !m_stmt || m_dbMark != databaseMark())
        return loadedTotals(sumColumns);
    const std::optional<RowTotals> t = countAndSum(*m_db, *sql, m_params, int(sumColumns.size()));
    return t ? *t : loadedTotals(sumColumns);
}

bool Dataset::requestTotals(const QVector<int> &sumColumns, RowTotals &now,
                            std::function<void(const RowTotals &)> ready)
{
    const std::optional<QString> sql = totalsStatement(sumColumns);
    if (!m_windowed) {
        // Every row is held (a short search result), or the statement no
        // longer tells what the list shows. Millions of rows held are still
        // summed by SQL when it can: adding them up here would hold up the window.
        const bool held = !m_stmt && int(m_order.size()) <= heldTotalsLimit;
        if (held || !sql || m_dbMark != databaseMark()) {
            now = loadedTotals(sumColumns);
            return true;
        }
    } else if (!sql) {
        now = RowTotals();
        now.rows = loadedRows();
        now.sums.fill(0.0, sumColumns.size());
        return true;
    }
    // Rows written and not yet committed are seen on this connection only.
    if (m_db->inTransaction()) {
        now = m_windowed ? totalsHere(sumColumns) : totals(sumColumns);
        return true;
    }
    // A grid asking again for the same sums waits for the same answer.
    for (TotalsWait &w : m_totals)
        if (w.columns == sumColumns) {
            w.ready.push_back(std::move(ready));
            return false;
        }
    TotalsWait wait;
    wait.columns = sumColumns;
    wait.ready.push_back(std::move(ready));
    m_totals.push_back(std::move(wait));
    if (!m_windowed) {
        m_totals.back().job = postTotals(sumColumns);
        return false;
    }
    // A long list's footers are of the rows it shows: asked once it shows
    // the database as it stands, and summed with every reading after a change.
    if (std::find(m_sumsAsked.begin(), m_sumsAsked.end(), sumColumns) == m_sumsAsked.end()) {
        m_sumsAsked.push_back(sumColumns);
        if (m_sumsAsked.size() > 4)
            m_sumsAsked.erase(m_sumsAsked.begin());
    }
    followDatabase();
    resumeWaiting();
    return false;
}

Dataset::Job *Dataset::postTotals(const QVector<int> &sumColumns)
{
    const QVariantList params = m_params;
    const int sums = int(sumColumns.size());
    const QString statement = totalsStatement(sumColumns).value_or(QString());
    return post(
        [statement, params, sums](Database &db, const std::atomic<bool> &, Job &job) {
            std::optional<RowTotals> t = countAndSum(db, statement, params, sums);
            std::lock_guard lock(job.mutex);
            job.totals = std::move(t);
        },
        [this, sumColumns](Job &job) { deliverTotals(job, sumColumns); });
}

void Dataset::deliverTotals(const Job &job, const QVector<int> &columns)
{
    auto wait
        = std::find_if(m_totals.begin(), m_totals.end(), [&](const TotalsWait &w) { return w.columns == columns; });
    if (wait == m_totals.end() || wait->job != &job)
        return;
    RowTotals totals;
    if (m_windowed) {
        // Of other rows than the list shows, or maybe of rows written since
        // it began: asked again, with the reading of the rows shown next.
        if (job.generation != m_generation || job.mark != m_dbMark || job.mark != databaseMark()) {
            wait->job = nullptr;
            resumeWaiting();
            return;
        }
        totals = job.totals ? *job.totals : totalsHere(columns);
    } else {
        // A write since the request may or may not be in what the worker read.
        totals = job.totals && job.mark == databaseMark() ? *job.totals : loadedTotals(columns);
    }
    handOverTotals(columns, totals);
}

void Dataset::handOverTotals(const QVector<int> &columns, const RowTotals &totals)
{
    auto wait
        = std::find_if(m_totals.begin(), m_totals.end(), [&](const TotalsWait &w) { return w.columns == columns; });
    if (wait == m_totals.end())
        return;
    Job *job = wait->job;
    const std::vector<std::function<void(const RowTotals &)>> ready = std::move(wait->ready);
    m_totals.erase(wait);
    // Answered already: work still summing for it is let go.
    if (job && job != m_sortJob && job != m_countJob)
        for (const auto &j : m_jobs)
            if (j.get() == job) {
                cancelJob(job);
                break;
            }
    for (const auto &r : ready)
        if (r)
            r(totals);
}

void Dataset::waitForTotals()
{
    while (!m_totals.empty()) {
        // A reading under way answers the footers asked of it.
        settle();
        if (m_sortJob)
            waitFor(m_sortJob);
        if (m_totals.empty())
            break;
        resumeWaiting();
        if (m_refreshing)
            continue;
        Job *job = m_totals.front().job;
        if (!job) {
            // Cannot be asked (no reading connection): nothing comes.
            m_totals.erase(m_totals.begin());
            continue;
        }
        waitFor(job);
        // Nothing came of it.
        if (!m_totals.empty() && m_totals.front().job == job)
            m_totals.erase(m_totals.begin());
    }
}
