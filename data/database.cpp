#include "data/database.h"
#include "data/backgroundreader.h"
#include "data/listorder.h"
#include "data/pagereads.h"
#include "data/shopfilecheck.h"
#include "data/shopfilestate.h"
#include "platform/numbertext.h"
#include "platform/wholefile.h"
#include "platform/workprogress.h"
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sqlite3.h>

int QueryResult::column(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString QueryResult::value(int row, const QString &name) const
{
    const int c = column(name);
    if (c < 0 || row < 0 || row >= rows.size())
        return QString();
    return rows[row].value(c);
}

bool DbError::isBusy() const { return m_code == SQLITE_BUSY || m_code == SQLITE_LOCKED; }
bool DbError::isDamage() const { return m_code == SQLITE_CORRUPT || m_code == SQLITE_NOTADB; }

namespace {
// The engine's catch-all code covers statements the file cannot run; its
// text tells the causes an operator can do something about apart.
QString catchAllSentence(const QString &engineText)
{
    for (const char *missing : {"no such table", "no such column", "has no column named"})
        if (engineText.contains(QLatin1String(missing)))
            return QStringLiteral("数据库文件缺少本程序需要的表或字段，它可能不是本系统的数据库，或版本不符。");
    for (const char *tooMuch : {"pattern too complex", "Expression tree is too large", "too many SQL variables",
                                "parser stack overflow", "too many terms"})
        if (engineText.contains(QLatin1String(tooMuch)))
            return QStringLiteral("要查找或处理的内容太长或太复杂，数据库无法执行。");
    return QStringLiteral("数据库无法执行这项操作。");
}
} // namespace

QString engineErrorText(int code, const QString &engineText)
{
    switch (code & 0xff) {
    case SQLITE_ERROR:
        return catchAllSentence(engineText);
    case SQLITE_INTERNAL:
        return QStringLiteral("数据库内部出错。");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有访问数据库文件的权限。");
    case SQLITE_ABORT:
        return QStringLiteral("数据库操作被中止。");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return QStringLiteral("数据库正被其他程序使用，请稍后再试。");
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足，数据库无法完成这项操作。");
    case SQLITE_READONLY:
        return QStringLiteral("数据库文件或其所在文件夹是只读的，不能保存。");
    case SQLITE_INTERRUPT:
        return QStringLiteral("数据库操作被中断。");
    case SQLITE_IOERR:
        return QStringLiteral("读写数据库文件时出错。");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("数据库文件已损坏。");
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满，不能保存。");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开数据库文件。");
    case SQLITE_SCHEMA:
        return QStringLiteral("数据库的结构刚被改变，请再试一次。");
    case SQLITE_TOOBIG:
        return QStringLiteral("内容太长，数据库无法保存或处理。");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("内容不符合数据库的规则（例如与已有的记录重复，或缺少必填的内容），不能保存。");
    case SQLITE_MISMATCH:
        return QStringLiteral("内容的类型与数据库不符，不能保存。");
    case SQLITE_NOLFS:
        return QStringLiteral("数据库文件太大，本系统无法处理。");
    case SQLITE_MISUSE:
    case SQLITE_RANGE:
        return QStringLiteral("本程序使用数据库的方式有误。");
    default:
        return QStringLiteral("数据库操作出错。");
    }
}

DbError engineError(int code, const QString &engineText)
{
    return DbError(engineErrorText(code, engineText), code & 0xff, engineText);
}

void throwEngineError(sqlite3 *db, const QString &context)
{
    if (!db)
        throw DbError(QStringLiteral("数据库未连接"), SQLITE_MISUSE);
    const DbError e = engineError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
    if (context.isEmpty())
        throw e;
    throw DbError(context + QStringLiteral(": ") + e.message(), e.code(), e.details());
}

namespace {
const QString kCommitNotSaved = QStringLiteral("读写数据库文件时出错，这次的内容没有保存，可以再保存一次。");
// After the cause of a failed commit, when the work may still reach the file.
const QString kMaybeSaved = QStringLiteral(
    "无法确定这次的内容是否已经保存。请退出并重新启动程序，查看这次的内容是否已经保存，没有保存时再重新录入。");

bool isDiskFull(int cause) { return cause == ENOSPC || cause == EDQUOT; }

// A failed write whose cause the system gives as a full disk is told as one,
// whichever step of the engine met it.
int withDiskFull(sqlite3 *db, int code)
{
    return (code & 0xff) == SQLITE_IOERR && isDiskFull(sqlite3_system_errno(db)) ? SQLITE_FULL : code;
}

[[noreturn]] void closeAndThrow(sqlite3 *db, int code)
{
    const DbError e = engineError(code, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
    sqlite3_close(db);
    throw e;
}

sqlite3 *openFile(const QByteArray &name, int flags)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK)
        closeAndThrow(db, rc);
    sqlite3_busy_timeout(db, 3000);
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// Read as it stands: no lock taken, no log read, nothing made beside it.
sqlite3 *openAsItStands(const QString &path)
{
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
    return openFile(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

// Puts the file in write-ahead logging, so that readers of their own
// (BackgroundReader) run beside the writer, with a limit that leaves no large
// log behind a large delete once checkpointed; both are kept in the file.
// Returns the engine's failure, SQLITE_OK when both are set.
int setUpForWriting(sqlite3 *db)
{
    for (const auto &[pragma, expected] :
         {std::pair{"PRAGMA journal_mode=WAL", "wal"}, std::pair{"PRAGMA journal_size_limit=67108864", "67108864"}}) {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt);
        const bool set
            = rc == SQLITE_ROW && qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), expected) == 0;
        sqlite3_finalize(stmt);
        // A connection without them is not the one the program works on.
        if (!set)
            return withDiskFull(db, rc == SQLITE_ROW ? SQLITE_CANTOPEN : rc);
    }
    return SQLITE_OK;
}
} // namespace

Database::~Database() { close(); }

namespace {
// How long a start waits for another program's save, as the engine waits
// for a lock, before it says the file is in use.
constexpr int kWaitForOthersMs = 3000;
// Looks taken again when the files change as they are read without locks.
constexpr int kLooks = 5;

// Why an opening is tried again.
struct Retry {
    // Another program's save holds the file (the engine's code).
    int busy = SQLITE_OK;
    // The files moved as they were read without locks.
    bool changed = false;
};

// Opens the file the way chosen and reads it once; null, with the reason in
// retry, where it is to be looked at and tried again. seen: the files as the
// choice was made.
sqlite3 *openTheWay(const QString &file, const OpenChoice &choice, bool readOnly, const QByteArray &seen, Retry &retry)
{
    const bool lockFree = choice.way == OpenWay::ReadAsItStands;
    sqlite3 *db = lockFree ? openAsItStands(file)
                           : openFile(QFile::encodeName(file),
                                      choice.way == OpenWay::Write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    // A full disk shows first in the write-ahead log's index.
    const int probe = withDiskFull(db, sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr)) & 0xff;
    if (probe == SQLITE_BUSY || probe == SQLITE_LOCKED) {
        retry.busy = probe;
    } else if (probe == SQLITE_FULL) {
        // Nothing below would work.
        closeAndThrow(db, probe);
    } else if (lockFree && shopFilesSignature(file) != seen) {
        // What was read may be of no one state.
        retry.changed = true;
    } else if (choice.way == OpenWay::Write && !readOnly) {
        int rc = setUpForWriting(db);
        // Read once in logging, so that its log and shared memory lie beside
        // the file: a reader opened next reads through them.
        if (rc == SQLITE_OK)
            rc = withDiskFull(db, sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr));
        // Another program's save under way refuses the change to logging at
        // once: waited for as the read above waits.
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            retry.busy = rc;
        else if (rc != SQLITE_OK)
            closeAndThrow(db, rc);
    } else if (choice.way == OpenWay::Write) {
        // Asked only to read, it has put back a save cut short.
        sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    } else {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    if (retry.busy == SQLITE_OK && !retry.changed)
        return db;
    sqlite3_close(db);
    return nullptr;
}
} // namespace

void Database::open(const QString &path, bool readOnly)
{
    installPageReadCounting();
    close();
    // Beside the file the engine opens: a link's target.
    const QString file = engineFilePath(path);
    if (!QFileInfo(file).isFile())
        throw DbError(QStringLiteral("找不到数据库文件“%1”").arg(QDir::toNativeSeparators(path)));
    QElapsedTimer waited;
    waited.start();
    for (int looks = 1;;) {
        // Settled before the engine opens it: the engine recovers what lies
        // beside the file, and makes its shared memory, as it first reads.
        const QByteArray seen = shopFilesSignature(file);
        const ShopFileState state = observeShopFile(file);
        const OpenChoice choice = chooseOpening(file, state, readOnly);
        if (choice.way == OpenWay::Refuse)
            throw ShopFileError(ShopFileFault::Failed, choice.refusal);
        Retry retry;
        retry.busy = choice.way == OpenWay::Wait ? SQLITE_BUSY : SQLITE_OK;
        if (sqlite3 *db = retry.busy ? nullptr : openTheWay(file, choice, readOnly, seen, retry)) {
            registerListFunctions(db);
            m_db = db;
            m_path = file;
            m_readOnly = choice.way != OpenWay::Write || readOnly;
            m_cannotWrite = choice.cannotWrite;
            m_lockFree = choice.way == OpenWay::ReadAsItStands;
            m_lookSignature = seen;
            // Through a shared memory it cannot write, the engine takes each
            // read for a change: the files say whether one was committed.
            m_marksFromFiles = choice.way == OpenWay::ReadInPlace && state.sharedMemory && !state.sharedMemoryWritable;
            m_seenVersion = 0;
            m_filesMark = 0;
            m_filesSignature = m_marksFromFiles ? shopFilesSignature(file) : QByteArray();
            return;
        }
        if (retry.changed) {
            if (++looks <= kLooks)
                continue;
            throw DbError(changedUnderItText(file), SQLITE_BUSY);
        }
        if (waited.elapsed() >= kWaitForOthersMs)
            throw engineError(retry.busy, QString::fromUtf8(sqlite3_errstr(retry.busy)));
        QThread::msleep(50);
    }
}

QString changedUnderItText(const QString &path)
{
    return QStringLiteral("数据库文件“%1”正被另一个程序修改，而本次运行只能读它、读不到这些修改。请重新启动本系统。")
        .arg(QDir::toNativeSeparators(path));
}

bool Database::changedUnderIt() const { return m_db && m_lockFree && shopFilesSignature(m_path) != m_lookSignature; }

DbError Database::failure(int code) const
{
    if (changedUnderIt())
        return DbError(changedUnderItText(m_path), SQLITE_BUSY);
    return engineError(code, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code)));
}

void Database::close()
{
    settleReaders();
    // The worker's connection goes first: it may hold the log open.
    m_reader.reset();
    if (m_db) {
        // Another connection still open (the login's) keeps SQLite from
        // folding the log into the file at close: do it here, so the file
        // alone holds every commit.
        if (!m_readOnly)
            sqlite3_exec(m_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

std::shared_ptr<BackgroundReader> Database::backgroundReader()
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库未连接"));
    if (!m_reader)
        m_reader = std::make_shared<BackgroundReader>(m_path);
    return m_reader;
}

void Database::fail(const QString &context) const
{
    if (changedUnderIt())
        throw DbError(changedUnderItText(m_path), SQLITE_BUSY);
    throwEngineError(m_db, context);
}

void Database::check(const QString &sql)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库未连接"));
    // Read without the engine's locks, a file another program changes
    // gives rows of no one state.
    if (changedUnderIt())
        throw DbError(changedUnderItText(m_path), SQLITE_BUSY);
    if (beforeStatement)
        beforeStatement(sql);
}

sqlite3_stmt *Database::prepare(const QString &sql)
{
    check(sql);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        fail();
    if (!stmt)
        throw DbError(QStringLiteral("空语句"));
    return stmt;
}

sqlite3_stmt *Database::prepare(const QString &sql, const QVariantList &params)
{
    sqlite3_stmt *stmt = prepare(sql);
    try {
        bindParams(m_db, stmt, params);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    return stmt;
}

void bindParams(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &params)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        throw DbError(QStringLiteral("参数个数不符: %1 / %2").arg(params.size()).arg(expected));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        int rc = SQLITE_OK;
        if (v.isNull() || !v.isValid()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Double:
            case QMetaType::Float:
                // Nothing infinite is ever stored: every later sum would stay so.
                if (!std::isfinite(v.toDouble()))
                    throw DbError(QStringLiteral("数值超出范围，不能保存。"));
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate: {
                const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
                rc = sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            throwEngineError(db);
    }
}

QString cellText(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return formatNumber(sqlite3_column_double(stmt, column));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    }
}

int Database::exec(const QString &sql, const QVariantList &params)
{
    // Outside a transaction the statement is its own commit.
    return run(sql, params, !inTransaction());
}

int Database::run(const QString &sql, const QVariantList &params, bool commits)
{
    settleReaders();
    sqlite3_stmt *stmt = prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        if (commits)
            failCommit();
        fail();
    }
    return sqlite3_changes(m_db);
}

QueryResult Database::query(const QString &sql, const QVariantList &params)
{
    sqlite3_stmt *stmt = prepare(sql, params);
    QueryResult r;
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i)
        r.columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << cellText(stmt, i);
        r.rows.append(row);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        fail();
    return r;
}

QString Database::scalar(const QString &sql, const QVariantList &params)
{
    const QueryResult r = query(sql, params);
    return r.rows.isEmpty() || r.rows[0].isEmpty() ? QString() : r.rows[0][0];
}

void Database::begin()
{
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    // Taken once the transaction has begun: others' commits before it count.
    m_lastTransaction = {changeMark(), {-1, -1}};
}

void Database::commit()
{
    run(QStringLiteral("COMMIT"), {}, true);
    m_lastTransaction.second = changeMark();
}

void Database::failCommit()
{
    const int code = sqlite3_extended_errcode(m_db);
    const DbError e = engineError(code, QString::fromUtf8(sqlite3_errmsg(m_db)));
    if (e.code() != SQLITE_IOERR)
        throw e;
    // Read before the discard syncs again: a sync that finds the disk full
    // is told as a write that finds it full.
    const bool full
        = withDiskFull(m_db, code) == SQLITE_FULL || (code == SQLITE_IOERR_FSYNC && isDiskFull(lastSyncFailure()));
    const int told = full ? SQLITE_FULL : e.code();
    if (!discardUnfinishedCommit())
        throw DbError((full ? QStringLiteral("磁盘已满，") : QStringLiteral("读写数据库文件时出错，")) + kMaybeSaved,
                      told, e.details());
    throw DbError(full ? engineErrorText(SQLITE_FULL, {}) : kCommitNotSaved, told, e.details());
}

bool Database::discardUnfinishedCommit()
{
    // When the log's sync fails after the commit's frames were written, the
    // engine rolls the work back here, yet the frames stay in the log: a
    // restart after a crash would find the work saved, while the next commit
    // or checkpoint overwrites or drops them. A checkpoint that empties the
    // log makes it definite (it only copies what was committed before);
    // failing that, nobody can tell yet.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    int logFrames = -1;
    return sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, nullptr) == SQLITE_OK
        && logFrames == 0;
}

void Database::rollback()
{
    if (!m_db)
        return;
    settleReaders();
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Database::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

int Database::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }
qint64 Database::lastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

QPair<qint64, qint64> Database::changeMark() const
{
    if (!m_db)
        return {-1, -1};
    unsigned int version = 0;
    sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    if (m_marksFromFiles && version != m_seenVersion) {
        m_seenVersion = version;
        QByteArray signature = shopFilesSignature(m_path);
        if (signature != m_filesSignature) {
            m_filesSignature = std::move(signature);
            ++m_filesMark;
        }
    }
    return {sqlite3_total_changes64(m_db), m_marksFromFiles ? m_filesMark : qint64(version)};
}

QPair<qint64, qint64> Database::changeMarkNow()
{
    if (m_db && sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "PRAGMA data_version", nullptr, nullptr, nullptr);
    return changeMark();
}

namespace {
void removeWithSidecars(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}
} // namespace

DamagedCopy::DamagedCopy(const QString &message, const QString &copy, const QString &details)
    : DbError(message, SQLITE_CORRUPT, details), m_copy(copy)
{
}

QString integrityProblems(sqlite3 *db, IntegrityCheck depth, WorkProgress *progress)
{
    sqlite3_stmt *stmt = nullptr;
    const char *sql = depth == IntegrityCheck::Quick ? "PRAGMA quick_check(20)" : "PRAGMA integrity_check(20)";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    QStringList problems;
    int rc;
    {
        // The quick check is mostly its first pass; the full one mostly its second.
        const IntegrityCheckProgress counting(db, progress, depth == IntegrityCheck::Quick ? 0.8 : 0.1);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            problems << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        if (rc != SQLITE_DONE)
            problems << QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    if (progress)
        progress->checkStop();
    if (problems == QStringList{QStringLiteral("ok")})
        return QString();
    return problems.isEmpty() ? QStringLiteral("?") : problems.join(QLatin1Char('\n'));
}

QFileDevice::Permissions permissionsLike(const QString &like)
{
    const QFileInfo source(like);
    const QFileDevice::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    // Without a file to follow, the owner alone.
    return source.exists() ? source.permissions() | own : own;
}

void givePermissionsOf(const QString &like, const QString &file)
{
    QFile::setPermissions(file, permissionsLike(like));
}

void Database::backupTo(const QString &target, const QString &ifDamaged, WorkProgress *progress)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库未连接"));
    backupDatabase(m_path, target, ifDamaged, progress);
}

namespace {
// Pages copied between two looks at the operator's stop and the bar: about a
// megabyte.
constexpr int kPagesPerSlice = 256;

// Copies source into the open connection dest, a slice at a time. The source
// is read in one read transaction on a connection of its own, so the copy is
// one moment's data even while the program goes on writing.
void copyPages(const QString &source, sqlite3 *dest, WorkProgress *progress)
{
    Database from;
    from.open(source, true);
    sqlite3 *src = from.handle();
    if (sqlite3_exec(src, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        throwEngineError(src);
    // Each slice commits into the copy; it is synced once, whole, before it
    // takes its name.
    sqlite3_exec(dest, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup *b = sqlite3_backup_init(dest, "main", src, "main");
    if (!b)
        throwEngineError(dest);
    int rc;
    try {
        do {
            if (progress) {
                progress->checkStop();
                const int total = sqlite3_backup_pagecount(b);
                if (total > 0)
                    progress->setPartDone(1.0 - double(sqlite3_backup_remaining(b)) / total);
            }
            rc = sqlite3_backup_step(b, kPagesPerSlice);
        } while (rc == SQLITE_OK);
    } catch (...) {
        sqlite3_backup_finish(b);
        throw;
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        // The failure is the source's (damage) or the copy's (a full disk).
        if (sqlite3_errcode(dest) != SQLITE_OK)
            throw engineError(rc, QString::fromUtf8(sqlite3_errmsg(dest)));
        throw engineError(rc, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    sqlite3_exec(src, "COMMIT", nullptr, nullptr, nullptr);
    // A copy of a database that keeps a write-ahead log would keep one too.
    if ((rc = sqlite3_exec(dest, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr)) != SQLITE_OK)
        throw engineError(rc, QString::fromUtf8(sqlite3_errmsg(dest)));
}
} // namespace

void backupDatabase(const QString &source, const QString &target, const QString &ifDamaged, WorkProgress *progress)
{
    const QString temp = target + QStringLiteral(".part");
    removeWithSidecars(temp);
    {
        // Made before any data goes in, with the source's permissions.
        QFile empty(temp);
        if (!empty.open(QIODevice::WriteOnly))
            throw DbError(QStringLiteral("无法写入备份文件“%1”").arg(QDir::toNativeSeparators(target)));
        empty.close();
        givePermissionsOf(source, temp);
    }
    sqlite3 *dest = nullptr;
    QString damage;
    try {
        const int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &dest, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            throw engineError(rc, QString::fromUtf8(dest ? sqlite3_errmsg(dest) : sqlite3_errstr(rc)));
        // With a check, the copy is most of the time and the check the rest.
        const bool checked = !ifDamaged.isEmpty();
        {
            const WorkProgress::Part copying(progress, 0, checked ? 0.6 : 1);
            copyPages(source, dest, progress);
        }
        if (checked) {
            const WorkProgress::Part checking(progress, 0.6, 1);
            damage = integrityProblems(dest, IntegrityCheck::Quick, progress);
        }
        const int closed = sqlite3_close(dest);
        dest = nullptr;
        if (closed != SQLITE_OK)
            throw engineError(closed, QString::fromUtf8(sqlite3_errstr(closed)));
        const WorkProgress::NoStopping whole(progress);
        // The copy is on the disk before it replaces anything.
        syncAndRename(temp, damage.isEmpty() ? target : ifDamaged, progress);
    } catch (...) {
        sqlite3_close(dest);
        // Half a copy of years of history takes a while to let go.
        const WorkProgress::Busy removing(progress, kRemovingCopy);
        removeWithSidecars(temp);
        throw;
    }
    if (!damage.isEmpty())
        throw DamagedCopy(QStringLiteral("数据库文件已损坏。"), ifDamaged, damage);
}

void Database::addPendingReader(void *reader, std::function<void()> finish)
{
    removePendingReader(reader);
    m_readers.append({reader, std::move(finish)});
}

void Database::removePendingReader(void *reader)
{
    for (int i = m_readers.size() - 1; i >= 0; --i)
        if (m_readers[i].key == reader)
            m_readers.removeAt(i);
}

void Database::settleReaders()
{
    while (!m_readers.isEmpty()) {
        Reader r = m_readers.takeLast();
        r.finish();
    }
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    m_db.commit();
    m_done = true;
}
