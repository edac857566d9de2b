#include "data/database.h"
#include "data/backgroundreader.h"
#include "platform/numbertext.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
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
        const QString msg = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(msg);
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

void Database::fail(const QString &context) const
{
    QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("数据库未连接");
    if (!context.isEmpty())
        msg = context + QStringLiteral(": ") + msg;
    throw DbError(msg);
}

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
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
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

void Database::backupTo(const QString &target)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库未连接"));
    settleReaders();
    const QString temp = target + QStringLiteral(".part");
    QFile::remove(temp);
    sqlite3 *dest = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(temp).constData(), &dest,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(dest ? sqlite3_errmsg(dest) : "cannot open");
        sqlite3_close(dest);
        QFile::remove(temp);
        throw DbError(msg);
    }
    sqlite3_backup *b = sqlite3_backup_init(dest, "main", m_db, "main");
    int rc = SQLITE_ERROR;
    if (b) {
        rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
    }
    // The copy takes the live file's write-ahead mode; as a file standing
    // alone it needs none (and opening it to check it leaves no -wal behind).
    if (rc == SQLITE_DONE
        && sqlite3_exec(dest, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        rc = SQLITE_ERROR;
    const QString msg = QString::fromUtf8(sqlite3_errmsg(dest));
    sqlite3_close(dest);
    if (rc != SQLITE_DONE) {
        QFile::remove(temp);
        throw DbError(msg);
    }
    // rename() replaces the old copy in one step, so a copy is always there.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temp);
        throw DbError(QStringLiteral("无法写入备份文件“%1”").arg(QDir::toNativeSeparators(target)));
    }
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
