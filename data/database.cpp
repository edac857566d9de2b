#include "data/database.h"
#include "data/backgroundreader.h"
#include "platform/numbertext.h"
#include "platform/wholefile.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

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

QString engineErrorText(int code, const QString &engineText)
{
    QString sentence;
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        sentence = QStringLiteral("数据库正被其他程序使用，请稍后再试。");
        break;
    case SQLITE_READONLY:
        sentence = QStringLiteral("数据库文件或其所在文件夹是只读的，不能保存。");
        break;
    case SQLITE_FULL:
        sentence = QStringLiteral("磁盘已满，不能保存。");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        sentence = QStringLiteral("数据库文件已损坏。");
        break;
    case SQLITE_IOERR:
        sentence = QStringLiteral("读写数据库文件时出错。");
        break;
    default:
        return engineText;
    }
    return sentence + QLatin1Char('\n') + engineText;
}

void throwEngineError(sqlite3 *db, const QString &context)
{
    const int code = db ? sqlite3_extended_errcode(db) & 0xff : SQLITE_MISUSE;
    QString msg = db ? engineErrorText(code, QString::fromUtf8(sqlite3_errmsg(db))) : QStringLiteral("数据库未连接");
    if (!context.isEmpty())
        msg = context + QStringLiteral(": ") + msg;
    throw DbError(msg, code);
}

Database::~Database() { close(); }

void Database::open(const QString &path, bool readOnly)
{
    close();
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("找不到数据库文件“%1”").arg(QDir::toNativeSeparators(path)));
    sqlite3 *db = nullptr;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = engineErrorText(rc, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close(db);
        throw DbError(msg, rc & 0xff);
    }
    sqlite3_busy_timeout(db, 3000);
    int probe = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) & 0xff;
    // A full disk shows first in the write-ahead log's index, which a reader
    // makes too; the engine calls that a failed write: the system says why.
    const int cause = sqlite3_system_errno(db);
    if (probe == SQLITE_IOERR && (cause == ENOSPC || cause == EDQUOT))
        probe = SQLITE_FULL;
    // Held by another program past the busy timeout: said now, not after
    // every setting below has waited as long again. A full disk: nothing
    // below would work.
    if (probe == SQLITE_BUSY || probe == SQLITE_LOCKED || probe == SQLITE_FULL) {
        const QString msg = engineErrorText(probe, QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close(db);
        throw DbError(msg, probe);
    }
    // In a folder where nothing can be made, a file that keeps a write-ahead
    // log cannot be read the usual way (its shared-memory file cannot be
    // made): it is read as it stands, and every write says it is read-only.
    if ((probe == SQLITE_READONLY || probe == SQLITE_CANTOPEN)
        && faccessat(AT_FDCWD, QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK, AT_EACCESS) != 0) {
        sqlite3_close(db);
        db = nullptr;
        const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
        if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
                            nullptr)
            != SQLITE_OK) {
            const QString msg = engineErrorText(SQLITE_CANTOPEN, QString::fromUtf8(db ? sqlite3_errmsg(db) : ""));
            sqlite3_close(db);
            throw DbError(msg, SQLITE_CANTOPEN);
        }
        readOnly = true;
    }
    m_db = db;
    m_path = path;
    m_readOnly = readOnly;
    sqlite3_busy_timeout(m_db, 3000);
    sqlite3_extended_result_codes(m_db, 1);
    if (!readOnly) {
        // Kept in the file: every later connection reads beside the writer.
        // A large delete leaves no large -wal file behind once checkpointed.
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "PRAGMA journal_size_limit=67108864", nullptr, nullptr, nullptr);
    }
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

void Database::fail(const QString &context) const { throwEngineError(m_db, context); }

void Database::check(const QString &sql)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库未连接"));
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
    settleReaders();
    sqlite3_stmt *stmt = prepare(sql);
    try {
        bindParams(m_db, stmt, params);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        fail();
    return sqlite3_changes(m_db);
}

QueryResult Database::query(const QString &sql, const QVariantList &params)
{
    sqlite3_stmt *stmt = prepare(sql);
    QueryResult r;
    try {
        bindParams(m_db, stmt, params);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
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
}

void Database::commit()
{
    exec(QStringLiteral("COMMIT"));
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

namespace {
void removeWithSidecars(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}
} // namespace

DamagedCopy::DamagedCopy(const QString &message, const QString &copy) : DbError(message, SQLITE_CORRUPT), m_copy(copy)
{
}

QString integrityProblems(sqlite3 *db, IntegrityCheck depth)
{
    sqlite3_stmt *stmt = nullptr;
    const char *sql = depth == IntegrityCheck::Quick ? "PRAGMA quick_check(20)" : "PRAGMA integrity_check(20)";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    QStringList problems;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        problems << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    if (rc != SQLITE_DONE)
        problems << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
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

void Database::backupTo(const QString &target, const QString &ifDamaged)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库未连接"));
    settleReaders();
    // Whatever waits in a write-ahead log goes into the file first; the copy
    // below reads a consistent picture either way.
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    const QString temp = target + QStringLiteral(".part");
    removeWithSidecars(temp);
    {
        // Made before any data goes in, with the live file's permissions.
        QFile empty(temp);
        if (!empty.open(QIODevice::WriteOnly))
            throw DbError(QStringLiteral("无法写入备份文件“%1”").arg(QDir::toNativeSeparators(target)));
        empty.close();
        givePermissionsOf(m_path, temp);
    }
    sqlite3 *dest = nullptr;
    QString failure;
    int code = 0;
    auto note = [&](sqlite3 *db, int rc) {
        code = rc & 0xff;
        failure = engineErrorText(code, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    };
    int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &dest, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        note(dest, rc);
    } else if (sqlite3_backup *b = sqlite3_backup_init(dest, "main", m_db, "main")) {
        rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            note(dest, rc);
        // A copy of a database that keeps a write-ahead log would keep one too.
        else if ((rc = sqlite3_exec(dest, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr)) != SQLITE_OK)
            note(dest, rc);
    } else {
        note(dest, sqlite3_errcode(dest));
    }
    QString damage;
    if (failure.isEmpty() && !ifDamaged.isEmpty())
        damage = integrityProblems(dest, IntegrityCheck::Quick);
    if ((rc = sqlite3_close(dest)) != SQLITE_OK && failure.isEmpty())
        note(dest, rc);
    if (!failure.isEmpty()) {
        removeWithSidecars(temp);
        throw DbError(failure, code);
    }
    const QString destination = damage.isEmpty() ? target : ifDamaged;
    try {
        // The copy is on the disk before it replaces anything.
        syncAndRename(temp, destination);
    } catch (...) {
        removeWithSidecars(temp);
        throw;
    }
    if (!damage.isEmpty())
        throw DamagedCopy(QStringLiteral("数据库文件已损坏。\n") + damage, destination);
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
