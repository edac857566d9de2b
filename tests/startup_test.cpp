/*
 * Start-up tests for the shop program. Each test builds a database file and what lies beside it: a
 * write-ahead log, shared memory, a rollback journal, a symbolic link, spoilt bytes, a lock,
 * read-only permissions or a second writing process. It then starts the program through the
 * fixture and checks the one message box shown, whether a login follows, what the connection reads
 * and saves, and that files it only reads or refuses keep their bytes and modes. The helpers in
 * the anonymous namespace make those leftover states with raw sqlite3 calls and build the expected
 * refusal texts. snapshot gives the before and after pictures the tests compare. OtherProgram
 * forks a child that runs SQL sent down a pipe, so a second writer can commit while this run holds
 * the file.
 */
#include "support/shopfixture.h"
#include "support/diskfaults.h"
#include "support/obeypermissions.h"
#include "app/forms.h"
#include "app/mainfrm.h"
#include "app/startup.h"
#include "data/backgroundreader.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "data/programfolder.h"
#include "data/schemaupgrade.h"
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <sqlite3.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Every file of a folder with a digest of its bytes; the database's shared
// memory and log belong to whichever copy runs and change as it reads, unless
// nothing may be left beside the file: then they count too, with every
// file's permissions, but for the shared memory's bytes, which hold no data.
std::map<std::string, std::string> snapshot(const QString &folder, bool withLog = false)
{
    // Keys are paths relative to folder, so two snapshots of the same folder compare file by file;
    // values are hex SHA-1 digests, with the mode appended when withLog is set.
    std::map<std::string, std::string> files;
    // Hidden files are included and subfolders walked, so files under a backup folder count as
    // well.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const bool shm = path.endsWith(QStringLiteral("-shm"));
        // Without withLog the log and shared memory are dropped entirely, not just their bytes, so
        // a run may create or delete them without the snapshots differing.
        if (!withLog && (shm || path.endsWith(QStringLiteral("-wal"))))
            continue;
        QFile f(path);
        // A file this process cannot open is left out rather than failing the test, so an
        // unreadable log simply has no entry.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The entry is created here even when no digest follows, so with withLog a shared-memory
        // file still records its presence, with an empty digest.
        std::string &entry = files[QDir(folder).relativeFilePath(path).toStdString()];
        // Only the shared memory's bytes are skipped, and only with withLog; every other file is
        // hashed.
        if (!shm || !withLog)
            entry = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex().toStdString();
        // The mode is appended in hex using Qt's permission flags; for example, a file its owner
        // may read and write, seen by that owner, gives " mode 6600". A permission change
        // therefore shows as a different entry.
        if (withLog)
            entry += " mode " + QString::number(int(f.permissions()), 16).toStdString();
    }
    return files;
}

// Counts from 1 to 100 with a recursive query and inserts 'c1' through 'c100', one row each.
const char *const kHundredColours = "with recursive n(i) as (select 1 union all select i+1 from n where i<100) "
                                    "insert into 颜色 select 'c'||i from n";

// Commits 100 colours (or what sql writes) into the file's log and leaves the
// files as a writer killed then leaves them: the commits only in the log,
// with or without the log's shared memory.
void leaveCommitsInTheLog(const QString &db, bool withSharedMemory, const char *sql = kHundredColours)
{
    // The live files are copied aside while the connection still holds the commits only in its
    // log, because closing it later folds the log into the file and deletes it.
    QTemporaryDir aside;
    const QString copy = aside.filePath(QStringLiteral("shouji.db"));
    sqlite3 *raw = nullptr;
    sqlite3_open(QFile::encodeName(db).constData(), &raw);
    // With automatic checkpoints off, the commits stay in the log instead of being copied into the
    // file once the log grows.
    sqlite3_exec(raw, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
    // The file, the log and, when asked, the shared memory are copied before closing. This freezes
    // the state a killed writer leaves: a main file without the commits.
    for (const char *part : {"", "-wal", "-shm"})
        if (withSharedMemory || part != std::string("-shm"))
            QFile::copy(db + QLatin1String(part), copy + QLatin1String(part));
    // Closing the last connection checkpoints and removes the log, so the originals are deleted
    // next and the frozen copies are put back under the same names.
    sqlite3_close(raw);
    for (const char *part : {"", "-wal", "-shm"})
        QFile::remove(db + QLatin1String(part));
    // Only what was copied aside comes back, so without withSharedMemory no shared memory lies
    // beside the file.
    for (const QString &name : QDir(aside.path()).entryList(QDir::Files | QDir::Hidden))
        QFile::copy(aside.filePath(name), QFileInfo(db).dir().filePath(name));
    // A log header alone is 32 bytes, so anything larger means frames, that is commits, are
    // waiting in it.
    EXPECT_GT(QFileInfo(db + QStringLiteral("-wal")).size(), 32);
}

// 100 colours committed, then a save of 2,000 more cut short once its cache
// spilt into the file: the journal puts the file back.
void cutASaveShort(const QString &db)
{
    // Works on a copy, so the half-written state can be captured while the transaction is open,
    // and the scratch connection can then roll back without touching the shop's file.
    QTemporaryDir aside;
    const QString scratch = aside.filePath(QStringLiteral("shouji.db"));
    ASSERT_TRUE(QFile::copy(db, scratch));
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(scratch).constData(), &raw), SQLITE_OK);
    // These 100 colours commit normally, so they are part of the state the journal restores to.
    sqlite3_exec(raw, kHundredColours, nullptr, nullptr, nullptr);
    // A two-page cache cannot hold 2,000 rows of 80 hex characters. The engine therefore writes
    // changed pages into the file before any commit and keeps the originals in the rollback
    // journal.
    sqlite3_exec(raw,
                 "PRAGMA cache_size=2; BEGIN; with recursive n(i) as (select 1 union all select i+1 from n "
                 "where i<2000) insert into 颜色 select hex(randomblob(40)) from n",
                 nullptr, nullptr, nullptr);
    // The old file goes first because QFile::copy does not overwrite an existing file.
    QFile::remove(db);
    // Copied while the transaction is open, so the file holds uncommitted pages and the journal is
    // hot, as after a crash in the middle of a save.
    for (const char *part : {"", "-journal"})
        ASSERT_TRUE(QFile::copy(scratch + QLatin1String(part), db + QLatin1String(part)));
    // Rolls back only the scratch copy; the copies already taken keep the interrupted state.
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    // A non-empty journal is what marks the save as unfinished for the next opener.
    ASSERT_GT(QFileInfo(db + QStringLiteral("-journal")).size(), 0);
}

// Every refusal that ends the run closes with this line, so the expected texts append it.
const QString kEnds = QStringLiteral("\n本系统将退出。");

// What lies beside the file in folder, and what must be made writable to take it in.
QString logRefusal(const QString &folder, const QString &needs)
{
    // The folder is shown with native separators, as the program shows it. The needs argument
    // names what must be made writable: the folder, the file, or both with the log.
    return QStringLiteral("文件夹“%1”中数据库文件“shouji.db”旁的“shouji.db-wal”存有已经保存、但还没有写进数据库"
                          "文件的数据。请把%2设为可写，好让本系统把这些数据写进数据库文件。")
               .arg(QDir::toNativeSeparators(folder), needs)
        + kEnds;
}

QString journalRefusal(const QString &folder, const QString &needs)
{
    // Same shape for a hot rollback journal; the second argument again names what must be made
    // writable.
    return QStringLiteral("文件夹“%1”中数据库文件“shouji.db”旁的“shouji.db-journal”是一次没有完成的保存。"
                          "请把%2设为可写，好让本系统用它把数据库文件恢复到那次保存之前。")
               .arg(QDir::toNativeSeparators(folder), needs)
        + kEnds;
}

// Stock-in lines, as years of history hold them: 5,003 make a list longer
// than the program holds whole.
std::string stockInLines(int n)
{
    // Serials are random 8-byte values in hex, so every line differs; for example, stockInLines(3)
    // inserts three lines of model 'm'.
    return "with recursive n(i) as (select 1 union all select i+1 from n where i<" + std::to_string(n)
        + ") insert into 入库明细(串码, 机型) select hex(randomblob(8)), 'm' from n";
}

// The stock-in lines the run shows: its connection's count and a long list's.
QString shownStockIn()
{
    // Counts through the shop's connection and through a Dataset that reads the whole table, so a
    // scalar and a long list are checked against the same number.
    Database &shop = DM1->ADOConnection1;
    Dataset list(&shop, QStringLiteral("list"));
    list.setSql(QStringLiteral("select * from 入库明细"));
    list.open();
    // Joined as "count/records", for example "5003/5003" when both see every line.
    return shop.scalar(QStringLiteral("select count(*) from 入库明细")) + QLatin1Char('/')
        + QString::number(list.recordCount());
}

// bothShow(5103) gives "5103/5103", the value shownStockIn returns when the scalar and the list
// agree.
QString bothShow(int lines) { return QStringLiteral("%1/%1").arg(lines); }

// Another program on the shop's file, in a process of its own that may write
// where this run may only read (as another account's program): it runs each
// statement it is sent and answers with the engine's result. It opens the
// file with its first statement and quits, closing it, when let go.
class OtherProgram {
public:
    // Two pipes: m_in carries statements to the child and m_out carries its result codes back.
    explicit OtherProgram(const QString &db) : m_db(QFile::encodeName(db))
    {
        // A failed pipe is only recorded as a test failure; the fork still goes ahead.
        if (pipe(m_in) != 0 || pipe(m_out) != 0)
            ADD_FAILURE() << "no pipe";
        // The child never returns from serve, so the code after this runs only in the parent,
        // which drops the pipe ends the child uses.
        m_pid = fork();
        if (m_pid == 0)
            serve();
        close(m_in[0]);
        close(m_out[1]);
    }
    // Quitting first lets the child close its connection and exit before the result pipe is
    // closed.
    ~OtherProgram()
    {
        quit();
        close(m_out[0]);
    }
    // Quits, closing the file as a program that ends closes it.
    void quit()
    {
        // After a quit the write end is marked -1, so a second call, as from the destructor after
        // an explicit quit, does nothing.
        if (m_in[1] < 0)
            return;
        // Closing the statement pipe gives the child end-of-file, which ends its loop. Waiting
        // reaps the child, so its connection is closed before the test goes on.
        close(m_in[1]);
        m_in[1] = -1;
        waitpid(m_pid, nullptr, 0);
    }
    // A copy would share the pipe ends and the child, and both objects would close and wait on
    // them.
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    // Runs sql `times` times in turn and waits for it.
    int run(const std::string &sql, int times = 1)
    {
        // Blocks until the child answers, so all repeats have run when this returns.
        start(sql, times);
        return finish();
    }
    // Sends without waiting, so this run can read the file while the child writes; finish collects
    // the answer later.
    void start(const std::string &sql, int times = 1)
    {
        // Each request is a header of repeat count and byte length, followed by the statement
        // bytes; the child reads exactly that many.
        const int head[2] = {times, int(sql.size())};
        EXPECT_EQ(write(m_in[1], head, sizeof head), ssize_t(sizeof head));
        EXPECT_EQ(write(m_in[1], sql.data(), sql.size()), ssize_t(sql.size()));
    }
    int finish()
    {
        int rc = -1;
        // One int per request: SQLITE_OK, or the first failing code, which also stopped the
        // repeats.
        EXPECT_EQ(read(m_out[0], &rc, sizeof rc), ssize_t(sizeof rc));
        return rc;
    }
    bool finished() const
    {
        // A zero timeout makes this a check, not a wait: it is true once the child's answer is
        // ready to be read.
        pollfd ready{m_out[0], POLLIN, 0};
        return poll(&ready, 1, 0) > 0;
    }

private:
    // Pipe reads may return fewer bytes than asked, so it loops until the whole header or
    // statement is in. End-of-file or an error returns false.
    static bool readWhole(int fd, void *into, size_t size)
    {
        for (size_t got = 0; got < size;) {
            const ssize_t n = read(fd, static_cast<char *>(into) + got, size - got);
            if (n <= 0)
                return false;
            got += size_t(n);
        }
        return true;
    }
    [[noreturn]] void serve()
    {
        // Its account passes the permissions this run obeys.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Version 3 of the capability header carries two data words, and both have their effective
        // sets raised to what is permitted.
        __user_cap_data_struct caps[2] = {};
        syscall(SYS_capget, &header, caps);
        for (auto &c : caps)
            c.effective = c.permitted;
        syscall(SYS_capset, &header, caps);
        // The child keeps only its own ends, so the parent closing its write end is enough to end
        // the child's reads.
        close(m_in[1]);
        close(m_out[0]);
        sqlite3 *db = nullptr;
        int head[2];
        // Ends when the parent closes the pipe or a request arrives short; the file is then closed
        // and the child exits.
        while (readWhole(m_in[0], head, sizeof head)) {
            std::string sql(size_t(head[1]), '\0');
            if (!readWhole(m_in[0], sql.data(), sql.size()))
                break;
            // The file is opened lazily, on the first statement, read-write and without creating
            // it. The ten-second busy timeout lets the child wait out this run's locks.
            if (!db) {
                sqlite3_open_v2(m_db.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
                sqlite3_busy_timeout(db, 10000);
            }
            int rc = SQLITE_OK;
            // Repeats stop at the first code other than SQLITE_OK, and that code is the one
            // returned.
            for (int i = 0; i < head[0] && rc == SQLITE_OK; ++i)
                rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            // If the parent has stopped reading, the answer cannot be delivered, and the child
            // stops.
            if (write(m_out[1], &rc, sizeof rc) != ssize_t(sizeof rc))
                break;
        }
        sqlite3_close(db);
        // _exit runs none of the atexit handlers or static destructors the child inherited from
        // the test process.
        _exit(0);
    }
    QByteArray m_db;
    int m_in[2] = {-1, -1};
    int m_out[2] = {-1, -1};
    pid_t m_pid = -1;
};
} // namespace

// Lets gtest print a QString in a failed expectation as quoted UTF-8 text.
void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

// Carries no members of its own; folder, file, startProgram, messages and the database helpers
// come from ShopFixture.
class StartUp : public ShopFixture {};

TEST_F(StartUp, ASecondCopyOnTheFolderIsRefusedAndTouchesNothing)
{
    // A real second process of the program holds the folder, not the fixture's in-process start.
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the real program at the test folder and runs it without a display.
    env.insert(QStringLiteral("SHOUJI_HOME"), folder());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(SHOUJI_EXECUTABLE), {});
    ASSERT_TRUE(first.waitForStarted());
    // Up when it holds the folder and has settled its settings.
    for (int i = 0; i < 200 && !(QFile::exists(file(QStringLiteral("shouji.lock")))
                                 && QFile::exists(file(QStringLiteral("myini.ini"))));
         ++i)
        QTest::qWait(50);
    // The loop above gives up after 200 waits of 50 ms, that is ten seconds. This extra second
    // lets the first copy finish its start-up writes before the folder is pictured.
    QTest::qWait(1000);
    ASSERT_EQ(first.state(), QProcess::Running);
    // Taken while the first copy runs, so any write by the refused start shows as a difference.
    const auto before = snapshot(folder());

    // startShop is the call that must refuse. Exactly one box must follow, and it must name this
    // folder.
    EXPECT_FALSE(startShop());
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_TRUE(messages.asked[0].text.startsWith(QStringLiteral("本系统已经在“") + QDir::toNativeSeparators(folder())))
        << messages.asked[0].text.toStdString();
    EXPECT_TRUE(Forms::names().isEmpty());
    EXPECT_EQ(DM1, nullptr);
    EXPECT_EQ(snapshot(folder()), before);

    // A copy that was killed holds nothing: the next start goes ahead.
    first.kill();
    first.waitForFinished();
    startProgram();
    EXPECT_TRUE(loginAsAdministrator());
}

TEST_F(StartUp, WhatKeepsTheDatabaseFromOpeningIsSaidOnceAndNoLoginFollowsThatCannotWork)
{
    const QString db = file(QStringLiteral("shouji.db"));
    // Two backups: the newer one failed its check when it was made.
    QDir(folder()).mkdir(QStringLiteral("backup"));
    // The good backup is the older one. The newer one carries the damaged mark in its name, so the
    // message must still point at the good one.
    const QString good = file(QStringLiteral("backup/2026-01-01.bak"));
    const QString spoilt = file(QStringLiteral("backup/2026-01-02-损坏-2026-01-02-180000.bak"));
    for (const QString &b : {good, spoilt})
        ASSERT_TRUE(QFile::copy(deliveredDatabase(), b));
    // Modification times two days and one day back set which backup counts as newer; the file
    // names alone would not.
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto &[path, age] : {std::pair{good, 2}, std::pair{spoilt, 1}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(now.addDays(-age), QFileDevice::FileModificationTime);
    }
    // Each spoils the file; what it returns holds the trouble while the program starts.
    using Arrange = std::function<std::shared_ptr<void>()>;
    // The DiskFault lives as long as the returned pointer, so the disk stays full until the loop
    // resets it.
    const Arrange fullDisk = [&] { return std::make_shared<DiskFault>(folder()); };
    const Arrange fullDiskWithLog = [&] {
        // As after the first day's work: the file keeps a write-ahead log.
        Database withLog;
        // The connection is opened and closed before the disk fills, so the file is already in the
        // state the comment describes.
        withLog.open(db);
        return fullDisk();
    };
    // A failing disk's zeros over the first page, from the given byte on.
    auto zeroFirstPage = [&](qint64 from) -> Arrange {
        // Captures db by reference and from by value, so each returned arrangement keeps its own
        // offset.
        return [&db, from] {
            QFile f(db);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(from);
            f.write(QByteArray(4096 - from, '\0'));
            return nullptr;
        };
    };
    // The exclusive transaction keeps every other connection out until the pointer's deleter
    // closes the handle.
    const Arrange lock = [&]() -> std::shared_ptr<void> {
        // Another program holding the file whole, write-ahead log or not.
        sqlite3 *other = nullptr;
        sqlite3_open(QFile::encodeName(db).constData(), &other);
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        // Resetting the pointer, in the ask callback or after the start, runs the deleter and
        // releases the lock.
        return std::shared_ptr<void>(other, [](void *h) { sqlite3_close(static_cast<sqlite3 *>(h)); });
    };
    // Three pages of 'x' are long enough to be read as pages but carry no database header.
    const Arrange textFile = [&] {
        QFile f(db);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(3 * 4096, 'x'));
        return nullptr;
    };
    // A valid database that holds none of the shop's tables.
    const Arrange otherDatabase = [&] {
        QFile::remove(db);
        writeDatabaseFile(db, "create table notes(line); insert into notes values('x')");
        return nullptr;
    };
    const Arrange missing = [&] {
        QFile::remove(db);
        return nullptr;
    };
    // Expected fragments; each case lists the ones its single box must contain.
    const QString lastGood = QStringLiteral("最后一份完好的备份是“%1”").arg(QDir::toNativeSeparators(good));
    const QString held = QStringLiteral("正被其他程序使用");
    const QString notOurs = QStringLiteral("不是本系统的数据库文件");
    const QString full = QStringLiteral("磁盘已满");
    const QString damaged = QStringLiteral("已损坏");
    const Msg::Kind error = Msg::Kind::Error;

    // For each case: how the file is spoilt, the answers given to boxes, whether the trouble is
    // lifted while the box is up, the kind and fragments of the one box, and whether a login may
    // follow.
    const struct {
        const char *name;
        Arrange arrange;
        QList<bool> answers;
        bool freedWhileAsked;
        Msg::Kind kind;
        QStringList said;
        bool loginFollows;
    } cases[] = {
        {"full disk", fullDiskWithLog, {}, false, error, {full, QStringLiteral("数据库文件")}, false},
        // The file still without its log cannot be given one: the program
        // could not read beside its own writes.
        {"full disk at the first start", fullDisk, {}, false, error, {full, QStringLiteral("数据库文件")}, false},
        {"first page damaged, header whole", zeroFirstPage(100), {}, false, error, {damaged, lastGood}, false},
        {"first page zeroed", zeroFirstPage(0), {}, false, error, {damaged, lastGood}, false},
        {"locked, quit", lock, {false}, false, Msg::Kind::Question, {held, QStringLiteral("重试")}, false},
        {"locked, tried again once free", lock, {true}, true, Msg::Kind::Question, {held}, true},
        {"a text file", textFile, {}, false, error, {notOurs}, false},
        {"another program's database", otherDatabase, {}, false, error, {notOurs}, false},
        {"missing", missing, {}, false, error, {QStringLiteral("找不到数据库文件")}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the delivered file with no log or shared memory beside it,
        // readable and writable by its owner.
        stopProgram();
        for (const char *part : {"", "-wal", "-shm"})
            QFile::remove(db + QLatin1String(part));
        ASSERT_TRUE(QFile::copy(deliveredDatabase(), db));
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        messages.clear();
        // An empty list answers nothing; {true} retries and {false} quits.
        messages.answers = c.answers;
        // Arranged after the copy, so the trouble applies to the fresh file; the returned pointer
        // keeps it in force.
        std::shared_ptr<void> trouble = c.arrange();
        // In the retry case the lock is dropped while the question is up, so the retry opens the
        // file.
        messages.onAsk = [&](const Msg::Asked &) {
            if (c.freedWhileAsked)
                trouble.reset();
        };
        const bool started = startProgram();
        // Released in every case before the checks, so the next case starts unhindered.
        trouble.reset();
        messages.onAsk = nullptr;

        // One box only: the trouble is said once, and no second box follows about the same
        // failure.
        ASSERT_EQ(messages.asked.size(), 1);
        const Msg::Asked &asked = messages.asked[0];
        EXPECT_EQ(asked.kind, c.kind);
        for (const QString &part : c.said)
            EXPECT_TRUE(asked.text.contains(part)) << asked.text.toStdString();
        // The engine's words are for the details alone; files are named.
        QString words = asked.text;
        // Quoted names such as paths are removed first, leaving only the program's own words.
        // Three Latin letters in a row there would be the engine's English text.
        words.remove(QRegularExpression(QStringLiteral("“[^”]*”")));
        EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}")))) << asked.text.toStdString();
        // Only the retry case starts; every other case must leave no form up.
        EXPECT_EQ(started, c.loginFollows);
        if (c.loginFollows)
            EXPECT_TRUE(loginAsAdministrator());
        else
            EXPECT_TRUE(Forms::names().isEmpty()) << "a login form came up";
    }
}

TEST_F(StartUp, ADiskThatFillsAtAnyWriteOfTheStartEndsItAsTheStartUpCheckDoes)
{
    const QString db = file(QStringLiteral("shouji.db"));
    {
        // As after the first day's work: the file keeps a write-ahead log.
        Database withLog;
        withLog.open(db);
    }
    // Stays at zero unless the counting start below completes.
    int writes = 0;
    {
        // A limit of the largest int never fails, so this DiskFault only counts the writes a clean
        // start makes.
        const DiskFault counting(folder(), DiskFault::Full, std::numeric_limits<int>::max());
        ASSERT_TRUE(startProgram());
        writes = counting.writes();
        stopProgram();
    }
    // The counting run must be silent, so the counted writes are those of a normal start, not of
    // an error path.
    ASSERT_TRUE(messages.asked.isEmpty());
    // Without the settings file, each following start writes it again, so the settings' write is
    // among those the disk may fail.
    QFile::remove(file(QStringLiteral("myini.ini")));
    // Yields an empty digest when the file cannot be opened, so a missing file also differs from
    // the digest taken before.
    const auto digest = [&] {
        QFile f(db);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                           : QByteArray();
    };
    const QByteArray before = digest();
    // The one text every failure before the settings' write must show.
    const QString full = QStringLiteral("磁盘已满，不能打开数据库文件“%1”。请先腾出磁盘空间。\n本系统将退出。")
                             .arg(QDir::toNativeSeparators(db));

    // The lock, the program's connection (its log's shared memory), then the
    // settings; the start-up check, which only reads, writes nothing while no
    // log lies beside the file. A start the disk stopped leaves one, with its
    // shared memory, which the next start's check reads through: the disk
    // fills at each write in turn until it is the settings' that fails.
    ASSERT_GT(writes, 5);
    // The first n at which the failing write is the settings'. It stays 0 until found, and finding
    // it ends the loop.
    int settingsWrite = 0;
    // Up to four times the clean count, because each stopped start leaves a log and shared memory
    // that make later starts write more than the clean one did.
    for (int n = 1; settingsWrite == 0 && n <= 4 * writes; ++n) {
        SCOPED_TRACE(n);
        messages.clear();
        bool started = false;
        {
            // The disk fills at the nth write from here on and is freed when this scope ends,
            // before the checks.
            const DiskFault fills(folder(), DiskFault::Full, n);
            started = startProgram();
        }
        ASSERT_EQ(messages.asked.size(), 1);
        const QString told = messages.asked[0].text;
        // Failing the settings' write is the only failure that lets the run go on, and its box
        // names the settings file.
        if (told.contains(QStringLiteral("myini.ini")))
            settingsWrite = n;
        else
            EXPECT_EQ(told, full);
        // Started exactly when the settings' write failed, since every earlier failure ends the
        // run.
        EXPECT_EQ(started, settingsWrite != 0);
        if (started) {
            EXPECT_TRUE(loginAsAdministrator());
        } else {
            EXPECT_TRUE(Forms::names().isEmpty()) << "a login form came up";
            EXPECT_EQ(DM1, nullptr);
        }
        stopProgram();
        // The file's bytes never change, whichever write failed.
        EXPECT_EQ(digest(), before);
    }
    // The settings come last in a clean start, so even with the extra writes of leftovers their
    // failing write cannot come before the clean count.
    EXPECT_GE(settingsWrite, writes);
}

TEST_F(StartUp, LeftoversOfInterruptedCopiesGoAtTheNextStart)
{
    QDir(folder()).mkdir(QStringLiteral("backup"));
    // Interrupted copies named as the program names them: restores, a pre-restore copy, a backup
    // and its journal, and a .BAK.part in capitals.
    const QStringList ours = {QStringLiteral("shouji.db.restore.part"), QStringLiteral("shouji.db.恢复前-2026-01-01-120000.part"),
                              QStringLiteral("backup/2026-01-01.bak.part"),
                              QStringLiteral("backup/2026-01-01.bak.part-journal"), QStringLiteral("手工.BAK.part")};
    // A .part file not named after the program's files, another one, and a finished backup; all
    // three must stay.
    const QStringList others = {QStringLiteral("notes.part"), QStringLiteral("backup/2026-01-01.bak"),
                                QStringLiteral("video.mp4.part")};
    for (const QString &name : ours + others) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Only what the start removes matters here, so its result is not checked.
    startProgram();
    for (const QString &name : ours)
        EXPECT_FALSE(QFile::exists(file(name))) << name.toStdString();
    for (const QString &name : others)
        EXPECT_TRUE(QFile::exists(file(name))) << name.toStdString();
}

TEST_F(StartUp, AReadOnlyFolderIsSaidOnceAndNothingIsWrittenAtStart)
{
    // A first start writes the switches; the second must write nothing.
    startProgram();
    stopProgram();
    ASSERT_TRUE(QFile::exists(file(QStringLiteral("myini.ini"))));
    // The modification time after the first start; the second start must leave it.
    const QDateTime written = QFileInfo(file(QStringLiteral("myini.ini"))).lastModified();
    // The 20 ms pause lets a second write show as a later modification time.
    QTest::qWait(20);
    startProgram();
    stopProgram();
    EXPECT_EQ(QFileInfo(file(QStringLiteral("myini.ini"))).lastModified(), written);
    EXPECT_TRUE(messages.asked.isEmpty());

    // Run once with the settings file in place and once without it, so a start that would have to
    // create the settings also writes nothing.
    for (bool withSettings : {true, false}) {
        SCOPED_TRACE(withSettings ? "settings file present" : "no settings file");
        if (!withSettings)
            QFile::remove(file(QStringLiteral("myini.ini")));
        messages.clear();
        const auto before = snapshot(folder());
        // Owner read and search only: files can still be opened, but nothing can be created,
        // renamed or removed in the folder.
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner);
        {
            ObeyPermissions obey;
            // Confirms the folder now reads as not writable to the program, so the box below is
            // the read-only one.
            ASSERT_FALSE(programFolderWritable());
            startProgram();
            ASSERT_EQ(messages.asked.size(), 1);
            // One box saying the folder is read-only; the login after it must add none.
            EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("是只读的"))) << messages.asked[0].text.toStdString();
            EXPECT_TRUE(loginAsAdministrator());
            EXPECT_EQ(messages.asked.size(), 1);
            // A save then fails in the same plain words.
            try {
                // The save must throw a DbError; reaching the next line means the write got
                // through.
                DM1->ADOConnection1.exec(QStringLiteral("insert into 颜色 values('红')"));
                ADD_FAILURE() << "written into a read-only folder";
            } catch (const DbError &e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("数据库文件或其所在文件夹是只读的")))
                    << e.message().toStdString();
            }
            stopProgram();
        }
        // Permissions are restored before the snapshot, so every file can be read for it.
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Every file's bytes, the log and shared memory aside, are as before.
        EXPECT_EQ(snapshot(folder()), before);
    }
}

TEST_F(StartUp, AFileItOnlyReadsOrRefusesStaysAsItWasAndAShopThatCannotBeWrittenRunsReadOnly)
{
    const QString db = file(QStringLiteral("shouji.db"));
    // Rewrites the file into write-ahead logging through the fixture helper.
    const auto logging = [&] { writeDatabaseFile(db, "PRAGMA journal_mode=WAL"); };
    // Each makes the file in one journal mode or the other (wal).
    using Make = std::function<void(bool wal)>;
    // Every maker that starts from the delivered file gives it owner read-write first, so later
    // read-only settings belong to the case alone.
    const Make delivered = [&](bool wal) {
        ASSERT_TRUE(QFile::copy(deliveredDatabase(), db));
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        if (wal)
            logging();
    };
    // Leaves a zero-byte file.
    const Make empty = [&](bool) {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    const Make text = [&](bool) {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3 * 4096, 'x'));
    };
    const Make otherProgram = [&](bool wal) {
        writeDatabaseFile(db, "create table notes(line); insert into notes values('x')");
        if (wal)
            logging();
    };
    // The three tables a shop's file was once told by, and nothing more.
    const Make lookAlike = [&](bool wal) {
        writeDatabaseFile(db, "create table 操作员(操作员, 密码); create table 积分比例(积分比例); "
                              "create table 库存资料(串码); insert into 操作员 values('系统管理员', '1')");
        if (wal)
            logging();
    };
    // The 100-byte header survives and the rest of the first page becomes zeros.
    const Make damaged = [&](bool wal) {
        delivered(wal);
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(100);
        f.write(QByteArray(4096 - 100, '\0'));
    };
    // One past the newest schema version the program knows.
    const Make newer = [&](bool wal) {
        delivered(wal);
        writeDatabaseFile(db,
                          QStringLiteral("PRAGMA user_version=%1").arg(latestSchemaVersion() + 1).toUtf8().constData());
    };
    // Version 0 marks a shop file that would have to be brought up to date.
    const Make older = [&](bool wal) {
        delivered(wal);
        writeDatabaseFile(db, "PRAGMA user_version=0");
    };
    // After a run cut short: the log and its shared memory stay beside the file.
    const Make logKept = [&](bool) {
        delivered(true);
        sqlite3 *raw = nullptr;
        sqlite3_open(QFile::encodeName(db).constData(), &raw);
        // A read opens the log and its shared memory. Persisting the log then keeps both files in
        // place when the handle closes.
        sqlite3_exec(raw, "select count(*) from 颜色", nullptr, nullptr, nullptr);
        int keep = 1;
        sqlite3_file_control(raw, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
        sqlite3_close(raw);
        ASSERT_TRUE(QFile::exists(db + QStringLiteral("-wal")) && QFile::exists(db + QStringLiteral("-shm")));
    };
    // The same, its shared memory left read-only (by an earlier read-only run).
    const Make sharedMemoryReadOnly = [&](bool wal) {
        logKept(wal);
        QFile::setPermissions(db + QStringLiteral("-shm"), QFile::ReadOwner);
    };
    // A killed writer's commits in a log this run's user may not read, beside
    // its shared memory.
    const Make logUnreadable = [&](bool) {
        delivered(true);
        leaveCommitsInTheLog(db, true);
        // No permission at all on the log, so this run cannot open it.
        QFile::setPermissions(db + QStringLiteral("-wal"), {});
    };
    // An empty log alone: its shared memory lost, as a copy of the folder can lose it.
    const Make emptyLog = [&](bool) {
        delivered(true);
        // A zero-byte log with no shared memory, readable and writable by its owner.
        QFile log(db + QStringLiteral("-wal"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    };
    // A shared memory alone, its log gone: a stale one.
    const Make sharedMemoryAlone = [&](bool wal) {
        logKept(wal);
        // Removing the log leaves the shared memory that logKept kept.
        QFile::remove(db + QStringLiteral("-wal"));
    };
    // A writer killed after it committed 100 colours, which are only in the
    // log; with or without the log's shared memory.
    const auto killedWriter = [&](bool withSharedMemory) -> Make {
        return [&, withSharedMemory](bool) {
            delivered(true);
            leaveCommitsInTheLog(db, withSharedMemory);
        };
    };
    // Rollback mode, then a save cut short that leaves its hot journal.
    const Make hotJournal = [&](bool) {
        delivered(false);
        cutASaveShort(db);
    };

    const QString &ends = kEnds;
    const QString shown = QDir::toNativeSeparators(db);
    const QString notOurs = QStringLiteral("“%1”不是本系统的数据库文件。").arg(shown) + ends;
    const QString spoilt = QStringLiteral("数据库文件“%1”已损坏，不能打开！\n备份文件夹中没有完好的备份。\n"
                                          "请尽快找专业人员检查。")
                               .arg(shown)
        + ends;
    // The program's own too-new text, built from the file path and the version written into the
    // file.
    const QString tooNew = schemaTooNewText(db, latestSchemaVersion() + 1) + ends;
    const QString folderKeepsNothing
        = QStringLiteral("程序所在的文件夹“%1”是只读的：本次运行中录入的数据和修改的设置都不能保存！")
              .arg(QDir::toNativeSeparators(folder()));
    const QString folderKeepsData = QStringLiteral("程序所在的文件夹“%1”是只读的：本次运行中修改的设置不能保存！")
                                        .arg(QDir::toNativeSeparators(folder()));
    const QString fileKeepsNothing
        = QStringLiteral("数据库文件“%1”是只读的：本次运行中录入的数据都不能保存！").arg(shown);
    const QString besideKeepsNothing
        = QStringLiteral("数据库文件旁的“%1-shm”是只读的：本次运行中录入的数据都不能保存！").arg(shown);
    // Both refusal texts are bound to the program's folder, where the shop's file lies in these
    // cases.
    const auto logRefused = [&](const QString &needs) { return logRefusal(folder(), needs); };
    const auto journalRefused = [&](const QString &needs) { return journalRefusal(folder(), needs); };
    // The made argument is the permission the case expects the box to ask for on the log.
    const auto logUnread = [&](const QString &made) {
        return QStringLiteral("文件夹“%1”中数据库文件“shouji.db”旁的“shouji.db-wal”不能读取。请把“shouji.db-wal”设为%2，"
                              "好让本系统读取数据库。")
                   .arg(QDir::toNativeSeparators(folder()), made)
            + ends;
    };

    // All: the folder and every file in it.
    enum class ReadOnly { No, Folder, File, All };
    // Ends means refused with no login; RunsReadOnly means started with every save failing; Saves
    // means started and a save lands.
    enum class Outcome { Ends, RunsReadOnly, Saves };
    // Each row names the maker, the journal modes to run it in, what is made read-only, the one
    // error expected, how the run goes, and optionally the colours read and a second, writable
    // run.
    const struct {
        const char *name;
        Make make;
        QList<bool> modes; // without and with write-ahead logging
        ReadOnly readOnly;
        QString told;
        Outcome outcome;
        // The colours the files truly hold, read through the program's
        // connection and its reading connection; empty: not looked at.
        QString colours = {};
        // Run again once everything is writable: it must save, saying nothing.
        bool thenWritable = false;
    } cases[] = {
        {"an empty file", empty, {false}, ReadOnly::No, notOurs, Outcome::Ends},
        {"a text file", text, {false}, ReadOnly::No, notOurs, Outcome::Ends},
        {"another program's database", otherProgram, {false, true}, ReadOnly::No, notOurs, Outcome::Ends},
        {"a look-alike of an older version", lookAlike, {false, true}, ReadOnly::No, notOurs, Outcome::Ends},
        {"damaged", damaged, {false, true}, ReadOnly::No, spoilt, Outcome::Ends},
        {"newer than the program", newer, {false, true}, ReadOnly::No, tooNew, Outcome::Ends},
        {"the delivered file in a read-only folder", delivered, {false, true}, ReadOnly::Folder, folderKeepsNothing,
         Outcome::RunsReadOnly, QStringLiteral("0")},
        {"the delivered file, read-only itself", delivered, {false, true}, ReadOnly::File, fileKeepsNothing,
         Outcome::RunsReadOnly, QStringLiteral("0")},
        // Nothing can bring it up to date: read as it stands.
        {"an older shop file, read-only itself", older, {false, true}, ReadOnly::File, fileKeepsNothing,
         Outcome::RunsReadOnly},
        {"a read-only folder with the log kept beside the file", logKept, {true}, ReadOnly::Folder, folderKeepsData,
         Outcome::Saves},
        {"the log kept beside a read-only file", logKept, {true}, ReadOnly::File, fileKeepsNothing,
         Outcome::RunsReadOnly, QStringLiteral("0")},
        {"the log kept, everything read-only", logKept, {true}, ReadOnly::All, folderKeepsNothing,
         Outcome::RunsReadOnly, QStringLiteral("0")},
        {"the log's shared memory left read-only", sharedMemoryReadOnly, {true}, ReadOnly::No, besideKeepsNothing,
         Outcome::RunsReadOnly, QStringLiteral("0")},
        {"a log it cannot read beside its shared memory", logUnreadable, {true}, ReadOnly::No,
         logUnread(QStringLiteral("可读写")), Outcome::Ends},
        {"a log it cannot read beside a read-only file", logUnreadable, {true}, ReadOnly::File,
         logUnread(QStringLiteral("可读")), Outcome::Ends},
        {"an empty log in a read-only folder", emptyLog, {true}, ReadOnly::Folder, folderKeepsNothing,
         Outcome::RunsReadOnly, QStringLiteral("0")},
        {"an empty log beside a read-only file", emptyLog, {true}, ReadOnly::File, fileKeepsNothing,
         Outcome::RunsReadOnly, QStringLiteral("0"), true},
        {"an empty log, everything read-only", emptyLog, {true}, ReadOnly::All, folderKeepsNothing,
         Outcome::RunsReadOnly, QStringLiteral("0")},
        {"a killed writer's commits in a read-only folder", killedWriter(false), {true}, ReadOnly::Folder,
         logRefused(QStringLiteral("这个文件夹")), Outcome::Ends},
        // The engine would make a log, or give the shared memory the file's
        // permissions: neither is read.
        {"a shared memory alone beside a read-only file", sharedMemoryAlone, {true}, ReadOnly::File,
         fileKeepsNothing, Outcome::RunsReadOnly, QStringLiteral("0")},
        {"a killed writer's commits beside an empty shared memory and a read-only file",
         [&](bool) {
             // A killed writer's log with no shared memory, then an empty shared memory writable
             // by its owner in its place.
             killedWriter(false)(true);
             QFile shm(db + QStringLiteral("-shm"));
             ASSERT_TRUE(shm.open(QIODevice::WriteOnly));
             shm.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
         },
         {true}, ReadOnly::File, logRefused(QStringLiteral("“shouji.db”")), Outcome::Ends},
        {"a killed writer's commits beside a read-only file", killedWriter(false), {true}, ReadOnly::File,
         logRefused(QStringLiteral("“shouji.db”")), Outcome::Ends},
        {"a killed writer's commits, everything read-only", killedWriter(false), {true}, ReadOnly::All,
         logRefused(QStringLiteral("这个文件夹、“shouji.db”和“shouji.db-wal”")), Outcome::Ends},
        {"a killed writer's commits and shared memory in a read-only folder", killedWriter(true), {true},
         ReadOnly::Folder, folderKeepsData, Outcome::Saves, QStringLiteral("100")},
        {"a killed writer's commits and shared memory beside a read-only file", killedWriter(true), {true},
         ReadOnly::File, fileKeepsNothing, Outcome::RunsReadOnly, QStringLiteral("100")},
        {"a killed writer's commits and shared memory, everything read-only", killedWriter(true), {true},
         ReadOnly::All, folderKeepsNothing, Outcome::RunsReadOnly, QStringLiteral("100")},
        {"a save cut short in a read-only folder", hotJournal, {false}, ReadOnly::Folder,
         journalRefused(QStringLiteral("这个文件夹")), Outcome::Ends},
        {"a save cut short, the file read-only", hotJournal, {false}, ReadOnly::File,
         journalRefused(QStringLiteral("“shouji.db”")), Outcome::Ends},
        {"a save cut short, everything read-only", hotJournal, {false}, ReadOnly::All,
         journalRefused(QStringLiteral("这个文件夹、“shouji.db”和“shouji.db-journal”")), Outcome::Ends},
    };
    const QString save = QStringLiteral("insert into 颜色 values('红')");
    const QString colours = QStringLiteral("select count(*) from 颜色");
    // Every file of the folder goes to owner read only, or back to owner read-write.
    const auto setPermissions = [&](bool writable) {
        for (const QString &name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
            QFile::setPermissions(file(name), writable ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner);
    };
    for (const auto &c : cases) {
        // Each case runs once per journal mode it lists; cases tied to a log or a journal list
        // just one.
        for (const bool wal : c.modes) {
            SCOPED_TRACE(std::string(c.name) + (wal ? ", write-ahead logging" : ", rollback journal"));
            stopProgram();
            // Every file of the folder is removed, so nothing left by the previous case decides
            // this one.
            for (const QString &name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(file(name));
            c.make(wal);
            if (wal) {
                QFile made(db);
                ASSERT_TRUE(made.open(QIODevice::ReadOnly));
                // Byte 18 of the header is the file format write version: 2 means write-ahead
                // logging and 1 the rollback journal.
                ASSERT_EQ(made.read(20).at(18), 2) << "not in write-ahead logging";
            }
            messages.clear();
            if (c.readOnly == ReadOnly::All)
                setPermissions(false);
            if (c.readOnly == ReadOnly::Folder || c.readOnly == ReadOnly::All)
                QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner);
            if (c.readOnly == ReadOnly::File)
                QFile::setPermissions(db, QFile::ReadOwner);
            // Bytes and modes of everything, log and shared memory included, so a refused or
            // read-only run must leave even their permissions as they were.
            const auto before = snapshot(folder(), true);
            {
                ObeyPermissions obey;
                const bool started = startProgram();
                QStringList said;
                // Every box must be an error, and there must be exactly the one expected.
                for (const Msg::Asked &a : messages.asked) {
                    EXPECT_EQ(a.kind, Msg::Kind::Error);
                    said << a.text;
                }
                EXPECT_EQ(said, QStringList{c.told}) << said.join(QStringLiteral("\n--\n")).toStdString();
                EXPECT_EQ(started, c.outcome != Outcome::Ends);
                if (c.outcome == Outcome::Ends) {
                    EXPECT_TRUE(Forms::names().isEmpty()) << "a login form came up";
                    EXPECT_EQ(DM1, nullptr);
                } else if (started) {
                    Database &shop = DM1->ADOConnection1;
                    // An empty colours means the case does not look at the contents.
                    if (!c.colours.isEmpty()) {
                        QString read;
                        // The reading connection runs the count on its own thread; wait returns
                        // once the posted job has run.
                        std::shared_ptr<BackgroundReader> reader = shop.backgroundReader();
                        reader->wait(reader->post(
                            [&](Database *own, const std::atomic<bool> &) { read = own->scalar(colours); }));
                        EXPECT_EQ(read, c.colours) << "read by the reading connection";
                        // Read again and again, with nothing committed: a list sees no change.
                        const auto mark = shop.changeMarkNow();
                        for (int i = 0; i < 3; ++i)
                            EXPECT_EQ(shop.scalar(colours), c.colours);
                        EXPECT_EQ(shop.changeMarkNow(), mark) << "changed with no commit";
                    }
                    EXPECT_TRUE(loginAsAdministrator());
                    // The login must add no box to the one already shown.
                    EXPECT_EQ(messages.asked.size(), 1);
                    try {
                        // Saves must succeed; RunsReadOnly must throw with the plain read-only
                        // text.
                        shop.exec(save);
                        EXPECT_EQ(c.outcome, Outcome::Saves) << "written into a file that cannot be written";
                    } catch (const DbError &e) {
                        EXPECT_EQ(c.outcome, Outcome::RunsReadOnly);
                        EXPECT_EQ(e.message(), QStringLiteral("数据库文件或其所在文件夹是只读的，不能保存。"));
                    }
                }
                stopProgram();
            }
            // Taken before permissions are restored, so the modes are those the run left.
            const auto after = snapshot(folder(), true);
            QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            setPermissions(true);
            if (c.outcome == Outcome::Saves) {
                // A save changes the file's bytes, so only names are compared: nothing new lies
                // beside the file and nothing is gone.
                auto names = [](const std::map<std::string, std::string> &files) {
                    std::vector<std::string> out;
                    for (const auto &f : files)
                        out.push_back(f.first);
                    return out;
                };
                EXPECT_EQ(names(after), names(before));
                // One more than the case's colours; for example, "100" reads back as 101, and an
                // empty colours counts as 0, so 1.
                EXPECT_EQ(scalar(colours), QString::number(c.colours.toInt() + 1));
            } else {
                EXPECT_EQ(after, before);
            }
            if (c.thenWritable) {
                messages.clear();
                ObeyPermissions obey;
                // The case's files are writable again, so this start must go ahead without a box.
                ASSERT_TRUE(startProgram());
                EXPECT_TRUE(messages.asked.isEmpty()) << messages.lastText().toStdString();
                EXPECT_EQ(DM1->ADOConnection1.exec(save), 1);
                stopProgram();
            }
        }
    }
}

TEST_F(StartUp, AWriteCutShortInTheFilesRollbackJournalIsUndoneBeforeTheFileIsRead)
{
    const QString db = file(QStringLiteral("shouji.db"));
    // The file's header and pages as a crash left them mid-write, with the
    // journal that puts them back.
    const QString scratch = file(QStringLiteral("scratch.db"));
    // The scratch copy takes the half-written state while the shop's file stays untouched until it
    // is replaced.
    ASSERT_TRUE(QFile::copy(db, scratch));
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(scratch).constData(), &raw), SQLITE_OK);
    // A two-page cache makes the engine write changed pages into the file during the transaction
    // and keep the originals in the journal.
    sqlite3_exec(raw, "PRAGMA cache_size=2; BEGIN", nullptr, nullptr, nullptr);
    // 2,000 separate inserts, each row 80 hex characters, all in the one open transaction.
    for (int i = 0; i < 2000; ++i)
        sqlite3_exec(raw, "insert into 颜色 values(hex(randomblob(40)))", nullptr, nullptr, nullptr);
    QFile::remove(db);
    // Copied while the transaction is open, so the shop's file gets the spilt pages together with
    // the journal that undoes them.
    for (const char *part : {"", "-journal"})
        ASSERT_TRUE(QFile::copy(scratch + QLatin1String(part), db + QLatin1String(part)));
    // Only the scratch copy is rolled back; the copies already made keep the interrupted state.
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    QFile::remove(scratch);
    ASSERT_GT(QFileInfo(db + QStringLiteral("-journal")).size(), 0);

    ASSERT_TRUE(startProgram());
    EXPECT_TRUE(messages.asked.isEmpty()) << messages.lastText().toStdString();
    EXPECT_TRUE(loginAsAdministrator());
    stopProgram();
    // Opening the file plays the journal back and deletes it.
    EXPECT_FALSE(QFile::exists(db + QStringLiteral("-journal")));
    // A count of 0 shows that none of the 2,000 uncommitted rows survived.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 颜色")), QStringLiteral("0"));
}

TEST_F(StartUp, AReadOnlyRunReadsAgainOnlyAfterACommit)
{
    const QString db = file(QStringLiteral("shouji.db"));
    for (const bool sharedMemoryWritable : {true, false}) {
        SCOPED_TRACE(sharedMemoryWritable ? "shared memory writable" : "shared memory read-only");
        for (const char *part : {"", "-wal", "-shm"})
            QFile::remove(db + QLatin1String(part));
        ASSERT_TRUE(QFile::copy(deliveredDatabase(), db));
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        writeDatabaseFile(db, "PRAGMA journal_mode=WAL");
        // 100 committed colours sit only in the log, with its shared memory beside it.
        leaveCommitsInTheLog(db, true);
        // The file itself becomes read-only for this run, so it has to read the colours from the
        // log.
        QFile::setPermissions(db, QFile::ReadOwner);
        if (!sharedMemoryWritable)
            QFile::setPermissions(db + QStringLiteral("-shm"), QFile::ReadOwner);
        const QString colours = QStringLiteral("select count(*) from 颜色");
        auto obey = std::make_unique<ObeyPermissions>();
        Database reader;
        // The reader is opened while permissions are obeyed, so it sees the file as read-only.
        reader.open(db, true);
        const auto mark = reader.changeMarkNow();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(reader.scalar(colours), QStringLiteral("100"));
        EXPECT_EQ(reader.changeMarkNow(), mark) << "changed with no commit";
        // The child must write, so permissions are no longer obeyed from here.
        obey.reset();
        // Another program that may write commits one more and is killed. The
        // engine shares one shared memory per file within a process: the
        // child lets go of its copy of the reader's read-only one first.
        const pid_t other = fork();
        if (other == 0) {
            // Closing the inherited handle first is what the comment above needs, before the child
            // opens its own connection.
            sqlite3_close(reader.handle());
            sqlite3 *writer = nullptr;
            sqlite3_open(QFile::encodeName(db).constData(), &writer);
            // The exit status carries the insert's result code.
            _exit(sqlite3_exec(writer, "insert into 颜色 values('红')", nullptr, nullptr, nullptr));
        }
        int status = -1;
        waitpid(other, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == SQLITE_OK) << status;
        // The commit moves the mark, the next read sees 101, and a further check finds the mark
        // still where it moved.
        const auto moved = reader.changeMarkNow();
        EXPECT_NE(moved, mark);
        EXPECT_EQ(reader.scalar(colours), QStringLiteral("101"));
        EXPECT_EQ(reader.changeMarkNow(), moved);
    }
}

TEST_F(StartUp, ALinkedShopFileIsOpenedAsItsTargetWithWhatLiesBesideIt)
{
    // The shop's file kept in a folder of its own, linked from the program's.
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("shouji.db"));
    const QString link = file(QStringLiteral("shouji.db"));
    const QString shownTarget = QDir::toNativeSeparators(target);
    using Make = std::function<void()>;
    const Make plain = [] {};
    // 100 stock-in lines committed into the target's log only, with no shared memory, on top of
    // the 5,003.
    const Make killedWriter = [&] { leaveCommitsInTheLog(target, false, stockInLines(100).c_str()); };
    const Make saveCutShort = [&] {
        // cutASaveShort needs a rollback journal, so the target leaves write-ahead logging first.
        writeDatabaseFile(target, "PRAGMA journal_mode=DELETE");
        cutASaveShort(target);
    };
    enum class ReadOnly { No, LinkFolder, TargetFolder, TargetFile };
    // held counts the 5,003 lines every case starts with, plus 100 where a killed writer's commits
    // lie in the log, which makes 5,103.
    const struct {
        const char *name;
        Make make;
        ReadOnly readOnly;
        QString told;
        // The lines the files hold, whether the run starts and shows them,
        // and whether 3 more can be saved.
        int held;
        bool starts;
        bool saves;
    } cases[] = {
        {"both folders writable", plain, ReadOnly::No, {}, 5003, true, true},
        {"a killed writer's commits beside the target", killedWriter, ReadOnly::No, {}, 5103, true, true},
        {"the link's folder read-only, a killed writer's commits beside the target", killedWriter,
         ReadOnly::LinkFolder,
         QStringLiteral("程序所在的文件夹“%1”是只读的：本次运行中修改的设置不能保存！").arg(QDir::toNativeSeparators(folder())),
         5103, true, true},
        {"the target read-only", plain, ReadOnly::TargetFile,
         QStringLiteral("数据库文件“%1”是只读的：本次运行中录入的数据都不能保存！").arg(shownTarget), 5003, true,
         false},
        {"the target read-only, a save cut short beside it", saveCutShort, ReadOnly::TargetFile,
         journalRefusal(elsewhere.path(), QStringLiteral("“shouji.db”")), 5003, false, false},
        // Read as it stands: nothing lies beside the target, and nothing may be made there.
        {"the target's folder read-only", plain, ReadOnly::TargetFolder,
         QStringLiteral("数据库文件“%1”所在的文件夹“%2”是只读的：本次运行中录入的数据都不能保存！")
             .arg(shownTarget, QDir::toNativeSeparators(elsewhere.path())),
         5003, true, false},
        {"the target's folder read-only, a killed writer's commits beside the target", killedWriter,
         ReadOnly::TargetFolder, logRefusal(elsewhere.path(), QStringLiteral("这个文件夹")), 5103, false, false},
    };
    const auto writable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        stopProgram();
        // Both folders are made writable again before clearing, since a previous case may have
        // left one read-only.
        QFile::setPermissions(folder(), writable);
        QFile::setPermissions(elsewhere.path(), writable);
        for (const QString &dir : {folder(), elsewhere.path()})
            for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
                QFile::remove(QDir(dir).filePath(name));
        // The target is rebuilt in every case from the delivered file, readable and writable by
        // its owner.
        ASSERT_TRUE(QFile::copy(deliveredDatabase(), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        // Write-ahead logging plus 5,003 stock-in lines, more than the program holds in one list.
        writeDatabaseFile(target, ("PRAGMA journal_mode=WAL; " + stockInLines(5003)).c_str());
        // The program's folder gets a symbolic link, named as the shop's file, that points at the
        // target.
        ASSERT_TRUE(QFile::link(target, link));
        // The case's leftovers are made through the target's path, so they lie beside the target,
        // not beside the link.
        c.make();
        if (c.readOnly == ReadOnly::LinkFolder)
            QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner);
        if (c.readOnly == ReadOnly::TargetFolder)
            QFile::setPermissions(elsewhere.path(), QFile::ReadOwner | QFile::ExeOwner);
        if (c.readOnly == ReadOnly::TargetFile)
            QFile::setPermissions(target, QFile::ReadOwner);
        // Only the target's folder is pictured; the link's folder is checked below for anything
        // created beside the link.
        const auto before = snapshot(elsewhere.path(), true);
        messages.clear();
        {
            ObeyPermissions obey;
            const bool started = startProgram();
            QStringList said;
            for (const Msg::Asked &a : messages.asked)
                said << a.text;
            EXPECT_EQ(said, c.told.isEmpty() ? QStringList() : QStringList{c.told})
                << said.join(QStringLiteral("\n--\n")).toStdString();
            EXPECT_EQ(started, c.starts);
            // Only a run that both starts and was meant to start goes on to read and save.
            if (started && c.starts) {
                EXPECT_EQ(shownStockIn(), bothShow(c.held));
                try {
                    // The three lines are inserted and committed in one transaction; a run that
                    // cannot write must throw before the save is counted.
                    Transaction slip(DM1->ADOConnection1);
                    DM1->ADOConnection1.exec(QString::fromStdString(stockInLines(3)));
                    slip.commit();
                    EXPECT_TRUE(c.saves) << "written into a file that cannot be written";
                    // After saving, both views count three more; for example, 5003 becomes
                    // "5006/5006".
                    EXPECT_EQ(shownStockIn(), bothShow(c.held + 3));
                } catch (const DbError &e) {
                    EXPECT_FALSE(c.saves) << e.message().toStdString();
                }
            }
            stopProgram();
        }
        QFile::setPermissions(folder(), writable);
        QFile::setPermissions(elsewhere.path(), writable);
        // Nothing of the engine's lies beside the link.
        EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("shouji.db*")}, QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("shouji.db")});
        if (!c.saves) {
            EXPECT_EQ(snapshot(elsewhere.path(), true), before);
        }
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        // Opened outside the run with the file writable again, so the count is what the target
        // truly holds: held, plus 3 if the save went through.
        Database truth;
        truth.open(target);
        EXPECT_EQ(truth.scalar(QStringLiteral("select count(*) from 入库明细")),
                  QString::number(c.held + (c.saves ? 3 : 0)));
    }
}

TEST_F(StartUp, AnotherProgramsSavesAreFollowedOrWaitedForAndNeverToldAsDamage)
{
    const QString db = file(QStringLiteral("shouji.db"));
    // A read that opens the other program's connection on the file without changing it.
    const std::string opens = "select count(*) from 入库明细";
    // The box a start shows each time the file stays busy after its wait.
    const QString inUse = QStringLiteral("数据库文件“%1”正被其他程序使用，请关闭那个程序后再试！\n"
                                         "点击“确定”重试，点击“取消”退出系统。")
                              .arg(QDir::toNativeSeparators(db));
    const struct {
        const char *name;
        bool wal;
        // The folder and files belong to the other program's account: this
        // run may only read them.
        bool othersFiles;
        // The other program's statement before this run starts.
        std::string first;
        // Boxes saying the file is in use, each after the wait; every one
        // but the last answered "确定", at the first of which the other
        // program runs whenAsked.
        int boxes;
        std::string whenAsked;
        // The lines shown once up (-1: the run ends); then the other program
        // runs meanwhile `times` times, while this run reads or before it
        // reads again, and the lines shown (-1: the run ends, saying so).
        int shown;
        std::string meanwhile;
        int times;
        bool whileReading;
        int shownAfter;
        // The other program quits at the first box instead.
        bool quitsWhenAsked = false;
    } cases[] = {
        {"another account's empty log and shared memory, six saves", true, true, opens, 0, {}, 5003,
         stockInLines(1), 6, false, 5009},
        {"another account copying its log into the file after each save", true, true, opens, 0, {}, 5003,
         stockInLines(1) + "; PRAGMA wal_checkpoint(TRUNCATE)", 40, true, 5043},
        {"another account's rollback save under way, its cache not spilt", false, true, "BEGIN; " + stockInLines(3),
         0, {}, 5003, "COMMIT", 1, false, 5006},
        {"another account's rollback save under way, its cache spilt", false, true,
         "PRAGMA cache_size=2; BEGIN; " + stockInLines(2000), 1, "COMMIT", 7003, {}, 0, false, 7003},
        // It keeps its log's index to itself: no shared memory lies beside the file.
        {"another account's program holding the file whole with its log", true, true,
         "PRAGMA locking_mode=EXCLUSIVE; " + stockInLines(3), 1, {}, 5006, {}, 0, false, 5006, true},
        {"this account's rollback save under way", false, false, "BEGIN; " + stockInLines(3), 2, {}, -1, {}, 0,
         false, -1},
        {"another account starts saving while this run reads the file as it stands", true, true, {}, 0, {}, 5003,
         stockInLines(1), 6, false, -1},
    };
    // The error a run reading the file as it stands gives once another program changes the file
    // under it; the run then ends.
    const QString changing = QStringLiteral(
        "数据库文件“%1”正被另一个程序修改，而本次运行只能读它、读不到这些修改。请重新启动本系统。")
                                 .arg(QDir::toNativeSeparators(db));
    // Records each file's permission flags, so the check after the run can require that files
    // already present keep their modes.
    const auto modes = [&] {
        std::map<QString, QFileDevice::Permissions> of;
        for (const QString &name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
            of[name] = QFileInfo(file(name)).permissions();
        return of;
    };
    // For example, six single-line saves on 5,003 give 5,009; forty saves, each folded into the
    // file, give 5,043; a spilt 2,000-line save committed at the box gives 7,003 before the run
    // shows anything.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        stopProgram();
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QString &name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(file(name));
        ASSERT_TRUE(QFile::copy(deliveredDatabase(), db));
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        writeDatabaseFile(db, ((c.wal ? "PRAGMA journal_mode=WAL; " : "") + stockInLines(5003)).c_str());
        if (c.othersFiles) {
            // Read for all, with the folder read and search only, as files another account owns.
            // The child can still write through its raised capabilities.
            QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner);
        }
        // Forked after the files are set up; the child opens the file only with its first
        // statement.
        OtherProgram other(db);
        if (!c.first.empty()) {
            ASSERT_EQ(other.run(c.first), SQLITE_OK);
        }
        const auto modesBefore = modes();
        const auto bytesBefore = snapshot(folder());
        messages.clear();
        // Boxes minus one retries, then a quit; with one box the only answer is a retry, and with
        // none the list holds one unused quit.
        for (int i = 1; i < c.boxes; ++i)
            messages.answers << true;
        messages.answers << false;
        if (c.boxes == 1)
            messages.answers = {true};
        QElapsedTimer clock;
        QList<qint64> askedAt;
        // At the first box the other program commits or quits, which is what lets a retry open the
        // file.
        messages.onAsk = [&](const Msg::Asked &) {
            askedAt << clock.elapsed();
            if (askedAt.size() == 1 && !c.whenAsked.empty()) {
                EXPECT_EQ(other.run(c.whenAsked), SQLITE_OK);
            }
            if (askedAt.size() == 1 && c.quitsWhenAsked)
                other.quit();
        };
        {
            ObeyPermissions obey;
            clock.start();
            const bool started = startProgram();
            messages.onAsk = nullptr;
            QStringList said;
            for (const Msg::Asked &a : messages.asked)
                said << a.text;
            // One in-use text per box, plus the read-only folder text when the run starts on
            // another account's files.
            QStringList told(c.boxes, inUse);
            if (started && c.othersFiles)
                told << QStringLiteral("程序所在的文件夹“%1”是只读的：本次运行中录入的数据和修改的设置都不能保存！")
                            .arg(QDir::toNativeSeparators(folder()));
            EXPECT_EQ(said, told);
            // Each box only after the few seconds another program's save is waited for.
            for (int i = 0; i < c.boxes && i < askedAt.size(); ++i)
                EXPECT_GE(askedAt[i] - (i ? askedAt[i - 1] : 0), 2500) << "box " << i + 1;
            // A shown count of -1 marks a case whose run must not start.
            EXPECT_EQ(started, c.shown >= 0);
            if (started && c.shown >= 0) {
                EXPECT_EQ(shownStockIn(), bothShow(c.shown));
                // A list opened before the other program writes, checked afterwards to show it
                // followed the commits.
                Dataset open(&DM1->ADOConnection1, QStringLiteral("open"));
                open.setSql(QStringLiteral("select * from 入库明细"));
                open.open();
                EXPECT_EQ(open.recordCount(), c.shown);
                // start returns at once, so the reads below overlap the other program's writes.
                if (!c.meanwhile.empty())
                    other.start(c.meanwhile, c.times);
                // Read while it writes: a count of some state, never damage.
                for (int last = c.shown; c.whileReading && !other.finished();) {
                    try {
                        const QString read = DM1->ADOConnection1.scalar(QStringLiteral("select count(*) from 入库明细"));
                        // Counts never go down, and the quick check keeps passing while saves are
                        // in progress.
                        EXPECT_GE(read.toInt(), last);
                        last = read.toInt();
                        EXPECT_EQ(DM1->ADOConnection1.scalar(QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
                    } catch (const DbError &e) {
                        ADD_FAILURE() << e.message().toStdString();
                        break;
                    }
                }
                if (!c.meanwhile.empty()) {
                    // Collects the answer the child sends once all its repeats have run.
                    EXPECT_EQ(other.finish(), SQLITE_OK);
                }
                if (c.shownAfter >= 0) {
                    EXPECT_EQ(shownStockIn(), bothShow(c.shownAfter));
                    EXPECT_EQ(open.recordCount(), c.shownAfter) << "a list open meanwhile";
                } else {
                    // Read as it stands, the file changed under it: said so,
                    // then the run ends.
                    try {
                        shownStockIn();
                        ADD_FAILURE() << "read a file changed under it";
                    } catch (const DbError &e) {
                        EXPECT_EQ(e.message(), changing);
                    }
                    // Waits up to 40 times 100 ms for the run to end itself after its error.
                    for (int i = 0; i < 40 && shell.terminated == 0; ++i)
                        QTest::qWait(100);
                    EXPECT_EQ(shell.terminated, 1);
                    EXPECT_EQ(messages.lastText(), changing + kEnds);
                }
            } else {
                // A start that does not go ahead leaves every byte as it was.
                EXPECT_EQ(snapshot(folder()), bytesBefore);
            }
            stopProgram();
        }
        // The other program makes and removes its journal, log and shared
        // memory; what lay there before keeps its permissions.
        for (const auto &[name, mode] : modes())
            if (modesBefore.count(name)) {
                // A file the other program made and removed during the run is not in the earlier
                // list; only files present before are held to their modes.
                EXPECT_EQ(mode, modesBefore.at(name)) << name.toStdString();
            }
    }
}
