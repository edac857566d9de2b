/*
 * Exercises the Database wrapper over SQLite and the pieces built on it: bound values, how numbers
 * read back, Transaction rollback, Dataset lists against later writes, backups, BackgroundSums on
 * the background reader, the operator's sentences for engine failures, commits on a disk whose
 * syncs fail, progress and stopping of checks and copies, and chooseOpening's table of cases. Each
 * DatabaseTest starts from a file made by writeDatabaseFile in a fresh temporary folder and opened
 * on db. Failure cases copy the file with copyAsACrashLeavesIt and open the copy, to see what a
 * restart would find. The last test needs no file: it feeds ShopFileState values straight to
 * chooseOpening.
 */
#include <gtest/gtest.h>
#include "support/shopfixture.h"
#include "support/diskfaults.h"
#include "support/walsyncfailure.h"
#include "data/backgroundreader.h"
#include "data/backgroundsums.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/shopfilestate.h"
#include "platform/workprogress.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <sqlite3.h>

namespace {
// Members are destroyed in reverse order of declaration, so db closes its connection before dir
// removes the folder that holds the file.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file is written before open because open refuses a path that does not exist, as
        // MissingFileIsNeverCreated checks.
        path = dir.filePath(QStringLiteral("t.db"));
        // The text column compares with nocase, so a query for 'A' below finds the row stored as
        // 'a'.
        writeDatabaseFile(path, "create table 颜色(颜色 text collate nocase, 数量 real)");
        db.open(path);
    }
    QTemporaryDir dir;
    QString path;
    Database db;
};
} // namespace

TEST_F(DatabaseTest, BoundValuesAreStoredAsTyped)
{
    // A quote, SQL-looking text, non-Latin text and a null QString must all go in through a bound
    // parameter and come back exactly as given.
    const QStringList odd = {QStringLiteral("O'Neil"), QStringLiteral("'); delete from 颜色; --"),
                             QStringLiteral("黑色"), QString()};
    for (const QString &v : odd)
        EXPECT_EQ(db.exec(QStringLiteral("insert into 颜色([颜色]) values(?)"), {v}), 1);
    const QueryResult r = db.query(QStringLiteral("select 颜色 from 颜色 order by rowid"));
    ASSERT_EQ(r.rows.size(), odd.size());
    for (int i = 0; i < odd.size(); ++i)
        EXPECT_EQ(r.rows[i][0], odd[i]);
}

// 1200 + 800.5 reads as 2000.5 and 1200.0 as 1200, with no trailing zeros; 0.1+0.2 is
// 0.30000000000000004 as a double but must read as 0.3.
TEST_F(DatabaseTest, NumbersReadWithoutTrailingZeros)
{
    db.exec(QStringLiteral("insert into 颜色 values('a', ?)"), {1200.0});
    db.exec(QStringLiteral("insert into 颜色 values('b', ?)"), {800.5});
    EXPECT_EQ(db.scalar(QStringLiteral("select sum(数量) from 颜色")), QStringLiteral("2000.5"));
    // Matches the row stored as 'a' through the column's nocase collation.
    EXPECT_EQ(db.scalar(QStringLiteral("select 数量 from 颜色 where 颜色='A'")), QStringLiteral("1200"));
    EXPECT_EQ(db.scalar(QStringLiteral("select 0.1+0.2")), QStringLiteral("0.3"));
}

// The second insert names a table that does not exist, so it throws before commit and the
// Transaction must undo the first insert as it goes out of scope.
TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    try {
        Transaction t(db);
        db.exec(QStringLiteral("insert into 颜色 values('红', 1)"));
        db.exec(QStringLiteral("insert into 没有的表 values(1)"));
        t.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from 颜色")), QStringLiteral("0"));
    // After the rollback no transaction may be left open on the connection.
    EXPECT_FALSE(db.inTransaction());
    {
        // The same insert, committed this time, stays: the count goes from 0 to 1.
        Transaction t(db);
        db.exec(QStringLiteral("insert into 颜色 values('红', 1)"));
        t.commit();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from 颜色")), QStringLiteral("1"));
}

TEST_F(DatabaseTest, ListOpenWhileWritingKeepsItsRowsAndBackupHoldsCommittedRows)
{
    {
        Transaction t(db);
        // 5000 rows in one transaction, so the full list below is long enough to be windowed while
        // the filtered one is not.
        for (int i = 0; i < 5000; ++i)
            db.exec(QStringLiteral("insert into 颜色 values(?, ?)"), {QString::number(i), double(i)});
        t.commit();
    }
    // A list short enough to be held whole keeps its rows; a longer one holds
    // a window of them and reads the rest as the database stands.
    Dataset held(&db, QStringLiteral("held"));
    // Values 0 to 999 match, so this list holds 1000 rows whole.
    held.setSql(QStringLiteral("select rowid as _rowid_, * from 颜色 where 数量 < 1000"));
    held.open();
    Dataset list(&db, QStringLiteral("list"));
    list.setSql(QStringLiteral("select rowid as _rowid_, * from 颜色"));
    list.open();
    ASSERT_TRUE(list.isWindowed());
    // Leaves rows 0 to 99. The held list still reports its 1000 rows, while the windowed one
    // counts the 100 that now stand.
    db.exec(QStringLiteral("delete from 颜色 where 数量 >= 100"));
    EXPECT_EQ(held.recordCount(), 1000);
    EXPECT_EQ(list.recordCount(), 100);

    {
        Transaction t(db);
        db.exec(QStringLiteral("insert into 颜色 values('未提交', 0)"));
        const QString copy = dir.filePath(QStringLiteral("copy.bak"));
        t.commit();
        // The backup is taken after the commit, so it holds the 100 remaining rows plus the one
        // just inserted: 101.
        db.backupTo(copy);
        Database back;
        back.open(copy);
        EXPECT_EQ(back.scalar(QStringLiteral("select count(*) from 颜色")), QStringLiteral("101"));
    }
}

TEST_F(DatabaseTest, SumsBesideTheWindowCountWhatThisConnectionSees)
{
    db.exec(QStringLiteral("insert into 颜色 values('红', 1)"));
    BackgroundSums sums(db, nullptr);
    QString shown;
    // Each start clears shown first, so a sum that never calls back leaves it empty; a result or
    // an error text replaces it.
    const auto start = [&](const QString &sql) {
        shown.clear();
        sums.start([sql](Database &d) { return d.scalar(sql); }, [&](const QString &sum) { shown = sum; },
                   [&](const std::exception &e) { shown = errorText(e) + errorDetails(e); });
    };
    const QString total = QStringLiteral("select total(数量) from 颜色");

    // Rows not yet committed are seen on this connection alone: the sum runs here, at once.
    {
        // This transaction is never committed; its 蓝 row is rolled back when the block ends.
        Transaction t(db);
        db.exec(QStringLiteral("insert into 颜色 values('蓝', 2)"));
        // With a write open on this connection the sum runs here at once: 红's 1 plus the
        // uncommitted 2 gives 3, and nothing is left pending.
        start(total);
        EXPECT_EQ(shown, QStringLiteral("3"));
        EXPECT_FALSE(sums.pending());
    }

    // A write after the worker read: it sums again.
    start(total);
    // Outside a transaction the sum goes to the background reader and is pending until it arrives.
    EXPECT_TRUE(sums.pending());
    std::shared_ptr<BackgroundReader> reader = db.backgroundReader();
    // Waiting on an empty job on the reader makes the insert below come after the worker has read.
    reader->wait(reader->post([](Database *, const std::atomic<bool> &) {}));
    db.exec(QStringLiteral("insert into 颜色 values('绿', 4)"));
    sums.wait();
    // The rolled-back 蓝 is gone, so 5 is 红's 1 plus 绿's 4; the total read before the insert is not
    // what shows.
    EXPECT_EQ(shown, QStringLiteral("5"));

    // A failure arrives as the error; a cancelled sum never arrives.
    start(QStringLiteral("select total(数量) from 没有的表"));
    sums.wait();
    // The error callback's text, built from errorText and errorDetails, must name the missing
    // table.
    EXPECT_TRUE(shown.contains(QStringLiteral("没有的表"))) << shown.toStdString();
    start(total);
    // The sum is cancelled straight after it starts; flushing the reader and then the event queue
    // gives any late answer every chance to arrive before the check.
    sums.cancel();
    reader->wait(reader->post([](Database *, const std::atomic<bool> &) {}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(DatabaseTest, MissingFileIsNeverCreated)
{
    Database other;
    // Opening a path that does not exist throws and must not leave an empty file behind.
    EXPECT_THROW(other.open(dir.filePath(QStringLiteral("none.db"))), DbError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.db"))));
}

TEST_F(DatabaseTest, NothingInfiniteIsStored)
{
    // Infinity, minus infinity and NaN are each refused with DbError, and none of them reaches the
    // table.
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(db.exec(QStringLiteral("insert into 颜色 values('a', ?)"), {v}), DbError);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from 颜色")), QStringLiteral("0"));
}

TEST_F(DatabaseTest, EngineFailuresAreSaidInChineseTheEnginesOwnTextOnlyInTheDetails)
{
    // Each case holds a failure to provoke, the operator's sentence expected as message() and
    // words from the engine expected within details().
    struct Case {
        const char *name;
        std::function<void()> fail;
        QString sentence;
        QString engine;
    };
    Database readOnly;
    // The second argument true opens the fixture's file read-only, for the read-only case.
    readOnly.open(path, true);
    const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' give a file with no valid database header, opened read-only for the
    // damaged-file case.
    g.write(QByteArray(8192, 'x'));
    g.close();
    Database damaged;
    damaged.open(garbage, true);
    // Shared by the missing-table and missing-column cases: both get this one sentence.
    const QString notOurs
        = QStringLiteral("数据库文件缺少本程序需要的表或字段，它可能不是本系统的数据库，或版本不符。");
    const QList<Case> cases = {
        {"table in use by a reading statement",
         [&] {
             db.exec(QStringLiteral("insert into 颜色 values('a', 1)"));
             sqlite3_stmt *reading = nullptr;
             // A statement stepped once and left unfinished keeps reading the table, so the drop
             // below fails as locked.
             sqlite3_prepare_v2(db.handle(), "select * from 颜色", -1, &reading, nullptr);
             sqlite3_step(reading);
             try {
                 db.exec(QStringLiteral("drop table 颜色"));
             } catch (...) {
                 // The reading statement is finalized before the DbError goes on, so no statement
                 // stays open on db for the cases after this one.
                 sqlite3_finalize(reading);
                 throw;
             }
         },
         QStringLiteral("数据库正被其他程序使用，请稍后再试。"), QStringLiteral("locked")},
        {"read-only", [&] { readOnly.exec(QStringLiteral("insert into 颜色 values('a', 1)")); },
         QStringLiteral("数据库文件或其所在文件夹是只读的，不能保存。"), QStringLiteral("readonly database")},
        {"disk full",
         [&] {
             // Caps the file at three pages, so a 20000-character value cannot fit and the engine
             // reports the disk as full.
             db.scalar(QStringLiteral("PRAGMA max_page_count=3"));
             db.exec(QStringLiteral("insert into 颜色 values(?, 1)"), {QString(20000, QLatin1Char('x'))});
         },
         QStringLiteral("磁盘已满，不能保存。"), QStringLiteral("database or disk is full")},
        {"damaged file", [&] { damaged.scalar(QStringLiteral("select count(*) from sqlite_master")); },
         QStringLiteral("数据库文件已损坏。"), QStringLiteral("file is not a database")},
        {"missing table", [&] { db.exec(QStringLiteral("insert into 出库明细 values(1)")); }, notOurs,
         QStringLiteral("no such table: 出库明细")},
        {"missing column", [&] { db.query(QStringLiteral("select 串码 from 颜色")); }, notOurs,
         QStringLiteral("no such column: 串码")},
        {"constraint",
         [&] {
             db.exec(QStringLiteral("create unique index 颜色唯一 on 颜色(颜色)"));
             db.exec(QStringLiteral("insert into 颜色 values('红', 1)"));
             db.exec(QStringLiteral("insert into 颜色 values('红', 2)"));
         },
         QStringLiteral("内容不符合数据库的规则（例如与已有的记录重复，或缺少必填的内容），不能保存。"),
         QStringLiteral("UNIQUE constraint failed")},
        {"pattern too long",
         [&] { db.query(QStringLiteral("select 1 from 颜色 where 颜色 like ?"), {QString(50001, QLatin1Char('%'))}); },
         QStringLiteral("要查找或处理的内容太长或太复杂，数据库无法执行。"), QStringLiteral("pattern too complex")},
        {"value too big, met while a list reads",
         [&] {
             Dataset list(&db, QStringLiteral("list"));
             // A 2000000000-byte blob exceeds SQLite's default maximum of 1000000000 bytes; the
             // error arises while the list reads its rows in open.
             list.setSql(QStringLiteral("select zeroblob(2000000000)"));
             list.open();
         },
         QStringLiteral("内容太长，数据库无法保存或处理。"), QStringLiteral("too big")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.fail();
            // Reached only if the case threw nothing.
            ADD_FAILURE() << "no failure";
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), c.sentence);
            EXPECT_TRUE(e.details().contains(c.engine)) << e.details().toStdString();
        }
    }
    // Every other result code has a sentence of its own or the general one.
    for (int code = SQLITE_ERROR; code <= SQLITE_WARNING; ++code)
        EXPECT_FALSE(engineErrorText(code, QStringLiteral("engine words")).contains(QLatin1String("engine"))) << code;
}

// The connection goes through the failing disk: it is made before SetUp opens it.
class DatabaseOnAFailingDisk : public DatabaseTest {
protected:
    // The test reads failed() afterwards to confirm that the disk did fail.
    WalSyncFailure disk;
};

TEST_F(DatabaseOnAFailingDisk, AStatementOutsideATransactionIsToldAsARestartFindsIt)
{
    db.exec(QStringLiteral("insert into 颜色 values('红', 1)"));
    // Armed here, after the first insert, so only the insert below meets the failing sync;
    // failed() must then report one failure.
    disk.arm(1);
    try {
        db.exec(QStringLiteral("insert into 颜色 values('绿', 2)"));
        ADD_FAILURE() << "no failure";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("读写数据库文件时出错，这次的内容没有保存，可以再保存一次。"));
    }
    EXPECT_EQ(disk.failed(), 1);
    // A crash now: the next start finds the file and its log as they stand.
    QTemporaryDir crashed;
    copyAsACrashLeavesIt(path, crashed.filePath(QStringLiteral("t.db")));
    Database restarted;
    restarted.open(crashed.filePath(QStringLiteral("t.db")));
    // After the crash copy only 红 is found: the insert that was told as not saved is in neither
    // the file nor its log.
    EXPECT_EQ(restarted.scalar(QStringLiteral("select group_concat(颜色) from 颜色")), QStringLiteral("红"));
}

TEST_F(DatabaseTest, ACommitWhoseSyncFailsSaysWhatTheSystemGaveAsItsCause)
{
    const QString unknown = QStringLiteral(
        "无法确定这次的内容是否已经保存。请退出并重新启动程序，查看这次的内容是否已经保存，没有保存时再重新录入。");
    struct Case {
        const char *name;
        DiskFault::Kind disk;
        bool earlierWorkInLog;
        QString told;
        bool inFileAfterCrash;
    };
    const QList<Case> cases = {
        {"a failing disk", DiskFault::SyncFails, false,
         QStringLiteral("读写数据库文件时出错，这次的内容没有保存，可以再保存一次。"), false},
        {"a full disk", DiskFault::SyncFindsFull, false, QStringLiteral("磁盘已满，不能保存。"), false},
        // Dropping the commit's frames needs the earlier work copied into the
        // file first, which syncs the log again.
        {"a full disk, earlier work in the log", DiskFault::SyncFindsFull, true, QStringLiteral("磁盘已满，") + unknown,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the log before each case, so the log holds only the case's own earlier work, if
        // any.
        db.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        if (c.earlierWorkInLog)
            db.exec(QStringLiteral("insert into 颜色 values('红', 1)"));
        QTemporaryDir crashed;
        {
            // The fault lasts for this block only; the crash copy is taken while it still holds.
            const DiskFault disk(dir.path(), c.disk);
            try {
                db.exec(QStringLiteral("insert into 颜色 values('绿', 2)"));
                ADD_FAILURE() << "no failure";
            } catch (const DbError &e) {
                EXPECT_EQ(e.message(), c.told) << e.message().toStdString();
            }
            // A crash now: the next start finds the file and its log as they stand.
            copyAsACrashLeavesIt(path, crashed.filePath(QStringLiteral("t.db")));
        }
        Database restarted;
        restarted.open(crashed.filePath(QStringLiteral("t.db")));
        // In the third case the commit's frames had been copied into the file before the sync
        // failed, so 绿 survives the crash; in the other two it does not.
        EXPECT_EQ(restarted.scalar(QStringLiteral("select count(*) from 颜色 where 颜色='绿'")),
                  c.inFileAfterCrash ? QStringLiteral("1") : QStringLiteral("0"));
        // Runs after the fault is gone, so each case starts with an empty table.
        db.exec(QStringLiteral("delete from 颜色"));
    }
}

TEST_F(DatabaseTest, CopiesAndChecksFillTheirBarAndStopWhenAskedLeavingNothing)
{
    // The index and 5000 long texts make the file span many pages.
    db.exec(QStringLiteral("create index 颜色_数量 on 颜色(数量)"));
    {
        Transaction t(db);
        for (int i = 0; i < 5000; ++i)
            db.exec(QStringLiteral("insert into 颜色 values(?, ?)"), {QStringLiteral("颜色%1 很长的说明").arg(i), i});
        t.commit();
    }
    // The pages are counted as they are read from the file itself, as on a
    // copy just made, and larger than the engine's cache.
    db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    for (IntegrityCheck depth : {IntegrityCheck::Quick, IntegrityCheck::Full}) {
        SCOPED_TRACE(depth == IntegrityCheck::Quick ? "quick" : "full");
        Database fresh;
        fresh.open(path, true);
        // A ten-page cache is smaller than the file, so the check has to read pages from disk as
        // it goes.
        fresh.query(QStringLiteral("PRAGMA cache_size=10"));
        WorkProgress progress(true);
        EXPECT_EQ(integrityProblems(fresh.handle(), depth, &progress), QString());
        // A finished check must have advanced the bar to at least 800 of 1000.
        EXPECT_GE(progress.permille(), 800);
        WorkProgress stopped(true);
        // Stop is asked before the call starts, so the check throws WorkStopped rather than
        // returning a result.
        stopped.requestStop();
        EXPECT_THROW(integrityProblems(fresh.handle(), depth, &stopped), WorkStopped);
    }

    const QString copy = dir.filePath(QStringLiteral("copy.bak"));
    WorkProgress progress(true);
    backupDatabase(path, copy, dir.filePath(QStringLiteral("damaged.bak")), &progress);
    // A completed copy reports the full 1000 of 1000.
    EXPECT_EQ(progress.permille(), 1000);
    WorkProgress stopped(true);
    stopped.requestStop();
    EXPECT_THROW(backupDatabase(path, dir.filePath(QStringLiteral("stopped.bak")), {}, &stopped), WorkStopped);
    // QDir lists names sorted by default; only the finished copy and the database's own three
    // files may remain, with no trace of the stopped copy or damaged.bak.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("copy.bak"), QStringLiteral("t.db"),
                                                                     QStringLiteral("t.db-shm"), QStringLiteral("t.db-wal")}));
}

TEST(ShopFileOpening, OneWayFollowsFromWhatLiesBesideTheFile)
{
    const QString path = QStringLiteral("/shop/shouji.db");
    // Everything writable, in write-ahead logging with nothing beside it.
    const ShopFileState plain = [] {
        ShopFileState s;
        s.logging = s.fileWritable = s.folderWritable = true;
        return s;
    }();
    // Copies plain and applies one change, so each case names only what differs.
    const auto with = [&](std::function<void(ShopFileState &)> change) {
        ShopFileState s = plain;
        change(s);
        return s;
    };
    // Log and shared memory are both present and writable, as they stand while another connection
    // writes.
    const ShopFileState besideWriter = with([](ShopFileState &s) {
        s.log = s.logWritable = s.sharedMemory = s.sharedMemoryWritable = true;
    });
    const auto commitsIn = [&](ShopFileState s) {
        s.logCommits = true;
        return s;
    };
    // Rollback journalling with a writable hot journal, as a save cut short leaves it.
    const ShopFileState hot = with([](ShopFileState &s) {
        s.logging = false;
        s.hotJournal = s.journalWritable = true;
    });
    const auto readOnlyFolder = [](ShopFileState s) {
        s.folderWritable = false;
        return s;
    };
    const auto readOnlyFile = [](ShopFileState s) {
        s.fileWritable = false;
        return s;
    };
    const struct {
        const char *name;
        ShopFileState state;
        bool readOnly;
        OpenWay way;
        QString cannotWrite;
    } cases[] = {
        {"nothing beside", plain, false, OpenWay::Write, {}},
        {"nothing beside, only read", plain, true, OpenWay::ReadAsItStands, {}},
        {"rollback journalling, only read", with([](ShopFileState &s) { s.logging = false; }), true,
         OpenWay::ReadInPlace, {}},
        {"beside a writer, only read", besideWriter, true, OpenWay::ReadInPlace, {}},
        {"the log's commits, no shared memory, folder read-only",
         readOnlyFolder(commitsIn(with([](ShopFileState &s) { s.log = s.logWritable = true; }))), false,
         OpenWay::Refuse, QStringLiteral("/shop")},
        // The start's first look at a killed writer's files: the writer that
        // follows takes them in.
        {"the log's commits, no shared memory, only read",
         commitsIn(with([](ShopFileState &s) { s.log = s.logWritable = true; })), true, OpenWay::ReadInPlace, {}},
        {"the log's commits, no shared memory, the log read-only",
         commitsIn(with([](ShopFileState &s) { s.log = true; })), true, OpenWay::Refuse,
         QStringLiteral("/shop/shouji.db-wal")},
        {"the log's commits through read-only shared memory",
         readOnlyFile(commitsIn(with([](ShopFileState &s) { s.log = s.sharedMemory = true; }))), false,
         OpenWay::ReadInPlace, QStringLiteral("/shop/shouji.db")},
        // Read through it, to follow a writer of another account.
        {"an empty log, its shared memory read-only", with([](ShopFileState &s) { s.log = s.logWritable = s.sharedMemory = true; }),
         false, OpenWay::ReadInPlace, QStringLiteral("/shop/shouji.db-shm")},
        // The engine would give them the file's permissions, or make the log.
        {"an empty log of other permissions, only read", with([](ShopFileState &s) {
             s.log = s.logWritable = s.sharedMemory = s.sharedMemoryWritable = s.emptyLogModeDiffers = true;
             s.fileWritable = false;
         }),
         true, OpenWay::ReadAsItStands, QStringLiteral("/shop/shouji.db")},
        {"the log's commits beside an empty shared memory of other permissions, the file read-only",
         readOnlyFile(commitsIn(with([](ShopFileState &s) {
             s.log = s.logWritable = s.sharedMemory = s.sharedMemoryWritable = s.emptySharedMemoryModeDiffers = true;
         }))),
         false, OpenWay::Refuse, QStringLiteral("/shop/shouji.db")},
        {"a shared memory beside no log, the file read-only",
         readOnlyFile(with([](ShopFileState &s) { s.sharedMemory = s.sharedMemoryWritable = true; })), false,
         OpenWay::ReadAsItStands, QStringLiteral("/shop/shouji.db")},
        {"a log it cannot read beside its shared memory",
         readOnlyFile(commitsIn(with([](ShopFileState &s) { s.log = s.sharedMemory = true; s.logReadable = false; }))),
         true, OpenWay::Refuse, QStringLiteral("/shop/shouji.db")},
        {"a writer holding the file whole, no shared memory", readOnlyFolder(with([](ShopFileState &s) {
             // Another writer holds the file whole; with the folder read-only the choice is to
             // wait.
             s.log = s.logCommits = s.heldWhole = true;
         })),
         true, OpenWay::Wait, QStringLiteral("/shop")},
        {"a read-only folder, the log and shared memory writable", readOnlyFolder(besideWriter), false,
         OpenWay::Write, {}},
        {"a read-only folder, rollback journalling", readOnlyFolder(with([](ShopFileState &s) { s.logging = false; })),
         false, OpenWay::ReadInPlace, QStringLiteral("/shop")},
        {"a save cut short, only read", hot, true, OpenWay::Write, {}},
        {"another connection's save under way, folder read-only", readOnlyFolder(with([](ShopFileState &s) {
             s.logging = false;
             s.journalWritable = s.saveUnderWay = true;
         })),
         true, OpenWay::ReadInPlace, QStringLiteral("/shop")},
        {"a save cut short, folder read-only", readOnlyFolder(hot), true, OpenWay::Refuse, QStringLiteral("/shop")},
        {"a save cut short, file read-only", readOnlyFile(hot), false, OpenWay::Refuse,
         QStringLiteral("/shop/shouji.db")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OpenChoice choice = chooseOpening(path, c.state, c.readOnly);
        EXPECT_EQ(choice.way, c.way);
        EXPECT_EQ(choice.cannotWrite, c.cannotWrite);
        // A refusal text is given exactly when the way is Refuse.
        EXPECT_EQ(choice.refusal.isEmpty(), c.way != OpenWay::Refuse);
    }
}
