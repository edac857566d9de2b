#pragma once
#include <QFileDevice>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>
#include "platform/apperror.h"

struct sqlite3;
struct sqlite3_stmt;
class BackgroundReader;
class WorkProgress;

class DbError : public AppError {
public:
    explicit DbError(const QString &message, int code = 0, const QString &details = {})
        : AppError(message, details), m_code(code)
    {
    }
    // The engine's primary result code (SQLITE_BUSY, SQLITE_FULL, ...); 0 when
    // the failure is not the engine's.
    int code() const { return m_code; }
    bool isBusy() const;
    bool isDamage() const;

private:
    int m_code;
};

// The engine's failure as the operator reads it: a Chinese sentence for its
// result code (and, for the engine's catch-all code, for the few causes its
// text tells apart). The engine's own text never goes into it.
QString engineErrorText(int code, const QString &engineText);
// The engine's failure as a DbError: that sentence, with the engine's own
// text as its details.
DbError engineError(int code, const QString &engineText);
// Throws the last failure of a connection as a DbError.
[[noreturn]] void throwEngineError(sqlite3 *db, const QString &context = {});

// What a reading without the engine's locks says once another program
// changes the file at path under it.
QString changedUnderItText(const QString &path);

// Rows read whole, cells as text (numbers written as the screens show them).
struct QueryResult {
    QStringList columns;
    QVector<QStringList> rows;
    int column(const QString &name) const;
    QString value(int row, const QString &name) const;
    bool isEmpty() const { return rows.isEmpty(); }
};

// Binds values to a prepared statement: every input reaches SQL this way.
void bindParams(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &params);
// A cell as the screens read it: NULL as empty, numbers without trailing zeros.
QString cellText(sqlite3_stmt *stmt, int column);

// One connection to the shop's database file.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing file; never creates one. A symbolic link is followed
    // to its target, as the engine follows it. It first looks at what lies
    // beside the file (observeShopFile) and opens it the one way that follows
    // (chooseOpening). A connection that writes puts the file in write-ahead
    // logging, so that readers of their own (BackgroundReader) run beside it.
    // A file that cannot be written (it, its folder, or the log or shared
    // memory beside it) is opened for reading, whatever was asked, whatever
    // its journal mode: every write then fails as read-only. A connection
    // that only reads makes nothing beside the file and changes no mode; it
    // reads through the engine's locks, or, in logging with no shared memory
    // it may make, the file as it stands while nothing with data lies beside
    // it. Where a log's commits or a save cut short could only be taken in by
    // writing, and that cannot be, or something it must read cannot be read,
    // it throws ShopFileError saying what must be made writable or readable.
    // Another program's save under way is waited for a few seconds, then
    // thrown as busy.
    void open(const QString &path, bool readOnly = false);
    // Leaves everything written in the file itself: no -wal file with
    // content stays beside it (a copy or a replaced file must be whole).
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // Whether this connection only reads: asked to, or the file cannot be written.
    bool isReadOnly() const { return m_readOnly; }
    // What keeps the file from being written (the file, its folder, or the
    // log or shared memory beside it); empty when nothing does.
    QString cannotWrite() const { return m_cannotWrite; }
    // The file the engine opened: a link's target.
    QString path() const { return m_path; }
    // Whether it reads the file as it stands, without the engine's locks.
    bool readsWithoutLocks() const { return m_db && m_lockFree; }
    // Whether another program changed the files since such a connection
    // looked at them: from then on its reads fail, saying so.
    bool changedUnderIt() const;
    sqlite3 *handle() const { return m_db; }

    // Runs a statement that changes rows; returns the rows changed. Outside
    // a transaction it fails as commit() does.
    int exec(const QString &sql, const QVariantList &params = {});
    QueryResult query(const QString &sql, const QVariantList &params = {});
    // First column of the first row, empty when there is no row.
    QString scalar(const QString &sql, const QVariantList &params = {});

    void begin();
    // Returns only when the work is in the file. When it throws, the work is
    // not in the file and cannot come back, or (said so in the message) the
    // disk failed so that this cannot be known before a restart.
    void commit();
    void rollback();
    bool inTransaction() const;
    int changes() const;
    qint64 lastInsertId() const;
    // Changes made on this connection and committed by others, to tell
    // whether something read earlier may be out of date: it moves only with
    // a commit. Others' commits count from this connection's next read on.
    QPair<qint64, qint64> changeMark() const;
    // The same, with others' commits counted up to now: outside a transaction
    // a read is begun and ended to see them.
    QPair<qint64, qint64> changeMarkNow();
    // The marks just after the last transaction began and just after it
    // committed ({-1, -1} until it has): what was read at the first and found
    // unchanged at the second has missed nothing but that transaction.
    QPair<QPair<qint64, qint64>, QPair<qint64, qint64>> lastTransaction() const { return m_lastTransaction; }

    // Copies this connection's file as backupDatabase does.
    void backupTo(const QString &target, const QString &ifDamaged = {}, WorkProgress *progress = nullptr);

    // Prepares a statement; used by the datasets.
    sqlite3_stmt *prepare(const QString &sql);
    // Prepares a statement and binds its values; nothing is left behind when either fails.
    sqlite3_stmt *prepare(const QString &sql, const QVariantList &params);
    [[noreturn]] void fail(const QString &context = {}) const;
    // The failure of a statement of this connection (its code as the engine
    // gave it), taken before the statement is let go; a file changed under a
    // reading without locks is said as such, never as damage.
    DbError failure(int code) const;

    // Datasets still reading rows register here; they finish reading before
    // anything changes the database, so a list shows the rows as they were.
    void addPendingReader(void *reader, std::function<void()> finish);
    void removePendingReader(void *reader);
    void settleReaders();

    // The worker with a reading connection of its own to this file, made on
    // first use and ended by close(). Throws ShopFileError when that
    // connection cannot be opened; the next call tries again.
    std::shared_ptr<BackgroundReader> backgroundReader();

    // Test seam: called with each statement's text before it runs; may throw.
    std::function<void(const QString &sql)> beforeStatement;

private:
    void check(const QString &sql);
    int run(const QString &sql, const QVariantList &params, bool commits);
    // Throws the failure of a statement that was to commit: an I/O error
    // says whether the work can still reach the file.
    [[noreturn]] void failCommit();
    // After a failed commit: true once nothing of it can reach the file.
    bool discardUnfinishedCommit();
    sqlite3 *m_db = nullptr;
    QString m_path;
    bool m_readOnly = false;
    QString m_cannotWrite;
    bool m_lockFree = false;
    QByteArray m_lookSignature;
    // Marks taken from the files, not the engine (changeMark).
    bool m_marksFromFiles = false;
    mutable unsigned int m_seenVersion = 0;
    mutable qint64 m_filesMark = 0;
    mutable QByteArray m_filesSignature;
    std::shared_ptr<BackgroundReader> m_reader;
    QPair<QPair<qint64, qint64>, QPair<qint64, qint64>> m_lastTransaction{{-1, -1}, {-1, -1}};
    struct Reader { void *key; std::function<void()> finish; };
    QVector<Reader> m_readers;
};

// A backup whose copy failed the integrity check: the database is damaged.
class DamagedCopy : public DbError {
public:
    // details: the problems the engine's check found.
    DamagedCopy(const QString &message, const QString &copy, const QString &details);
    // Where the damaged copy was kept.
    QString copy() const { return m_copy; }

private:
    QString m_copy;
};

// The engine's integrity check of an open connection: empty when whole, else
// the first problems it reports. The quick check reads every page and its
// structure but leaves out the cross-check of indexes against their tables
// (on years of history some 1.5 s against 20 s).
// With progress, the check fills its current part and ends early with
// WorkStopped when the operator stops it.
enum class IntegrityCheck { Quick, Full };
QString integrityProblems(sqlite3 *db, IntegrityCheck depth = IntegrityCheck::Full, WorkProgress *progress = nullptr);

// Copies the database file source with the engine's backup API into target +
// ".part", syncs it and renames it into place, so target is always a whole
// copy (syncAndRename). It reads on a connection of its own, so it may run on
// a worker thread while the program's connection goes on being used.
// The copy is one plain file (no write-ahead log beside it) with the source's
// permissions. When ifDamaged is given, the copy must pass the engine's quick
// check first: a damaged copy never replaces target, it is renamed to
// ifDamaged and DamagedCopy is thrown. With progress, the copy fills its
// current part and may be stopped (WorkStopped) until it takes its name;
// a stopped copy leaves nothing behind.
void backupDatabase(const QString &source, const QString &target, const QString &ifDamaged = {},
                    WorkProgress *progress = nullptr);

// The permissions of a file (the database) for a new file made from it,
// keeping that readable and writable by its owner: backups and settings are
// no more open than the data they come from.
QFileDevice::Permissions permissionsLike(const QString &like);
void givePermissionsOf(const QString &like, const QString &file);

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.begin(); }
    ~Transaction();
    void commit();
private:
    Database &m_db;
    bool m_done = false;
};
