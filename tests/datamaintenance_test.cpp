/*
 * Drives the shop program's data maintenance commands through a ShopFixture and checks both the
 * messages shown and what is left on disk. The commands covered are backups on exit and by hand,
 * restores, history deletion, initialisation and the refusals in a read-only run. Each test logs
 * in and queues answers for message boxes and file dialogs before the command runs, because the
 * program asks its questions while the command is running. It then triggers a menu action or
 * clicks a button and compares the recorded questions, file bytes, permissions and row counts. The
 * helpers read files and databases directly rather than through the program's connection. Several
 * tests run a table of cases in one session, so each case clears the recorded messages and starts
 * from whatever the earlier cases left.
 */
#include "support/shopfixture.h"
#include "support/diskfaults.h"
#include "support/obeypermissions.h"
#include "admin/caozuorenyuanfrm.h"
#include "admin/datamaintenance.h"
#include "admin/dayinshezhifrm.h"
#include "admin/kumingfrm.h"
#include "admin/xiangmufrm.h"
#include "admin/xincaozuofrm.h"
#include "admin/xinjianfrm.h"
#include "admin/xiugaimimafrm.h"
#include "admin/zhenglifrm.h"
#include "app/mainfrm.h"
#include "handset/rukumingxifrm.h"
#include "services/xinhuiyuanfrm.h"
#include "rules/permissions.h"
#include "data/dm1frm.h"
#include "data/schemaupgrade.h"
#include "platform/progresswindow.h"
#include "platform/wholefile.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDateEdit>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <string>

namespace {
// The date offset days from today, as dayText formats it. day(0) serves both as a row's date value
// and as the name of the day's automatic backup, and day(-1) is yesterday.
QString day(int offset) { return dayText(QDate::currentDate().addDays(offset)); }

// Every file under a folder with its bytes and its mode. The database's
// shared memory holds no data and changes as the file is read: its mode only.
std::map<std::string, std::string> filesIn(const QString &folder)
{
    std::map<std::string, std::string> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QByteArray digest;
        // A -shm file, or one that cannot be opened, gets an empty digest, so its entry compares
        // by mode alone.
        if (!path.endsWith(QStringLiteral("-shm")) && f.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
        // Keys are paths relative to folder, so two snapshots of the same folder taken before and
        // after a command compare entry by entry: any file added, removed, rewritten or
        // re-permissioned makes the maps differ.
        files[QDir(folder).relativeFilePath(path).toStdString()]
            = digest.toStdString() + " " + QString::number(int(f.permissions()), 16).toStdString();
    }
    return files;
}
} // namespace

// Helpers that look at the shop database and its backups from outside the running program.
class DataMaintenance : public ShopFixture {
protected:
    // The automatic exit backup lives under backup/ and is named by today's date alone. That is
    // why a second exit on the same day overwrites it rather than adding a file, as the first test
    // requires.
    QString todaysBackup() { return file(QStringLiteral("backup/") + day(0) + QStringLiteral(".bak")); }
    QString countIn(const QString &path, const QString &table)
    {
        // A separate connection on the given file, so the count reflects what was written to that
        // file and not what the program's own connection holds. The result is text, which is why
        // tests compare it with "1" rather than 1.
        Database db;
        db.open(path);
        return db.scalar(QStringLiteral("select count(*) from ") + table);
    }
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened yields an empty array, so a file that stays absent compares
        // equal before and after.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Files in the program folder whose names start with "shouji.db.恢复前". A successful restore
    // leaves one of these holding the data it replaced, as the restore tests below check.
    QStringList safetyCopies() { return QDir(folder()).entryList({QStringLiteral("shouji.db.恢复前*")}, QDir::Files); }
    // Enough handsets for the stock table to spread over many pages.
    void fillStock(int n)
    {
        Database db;
        db.open(file(QStringLiteral("shouji.db")));
        // One transaction for all rows, so n inserts commit once.
        Transaction t(db);
        // The serial number is "86" followed by i zero-padded to 13 digits, so i = 5 gives
        // "860000000000005". Every row's serial is unique, and the long model text makes each row
        // take more room in the file.
        for (int i = 0; i < n; ++i)
            db.exec(QStringLiteral("insert into 库存资料(串码,机型,入库日期) values(?,?,?)"),
                    {QStringLiteral("86%1").arg(i, 13, 10, QLatin1Char('0')), QStringLiteral("星辰X1 长长的型号说明"), day(0)});
        t.commit();
    }
    // Damage as a failing disk leaves it: the file's last page all zeros.
    static void zeroLastPage(const QString &path)
    {
        QFile f(path);
        // ASSERT in a void helper ends only this helper; the calling test goes on unless it checks
        // for fatal failures.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The file must be more than four 4096-byte pages long, so that zeroing the last page
        // leaves the first page, and its header, untouched.
        ASSERT_GT(f.size(), 4 * 4096);
        f.seek(f.size() - 4096);
        f.write(QByteArray(4096, '\0'));
    }
    // Exits through the main window: OK to the question, Cancel to the manual copy.
    void exitProgram()
    {
        // Answers are queued before close because closing runs the questions at once. true
        // confirms the exit, and false declines the manual copy.
        messages.answer(true);
        messages.answer(false);
        mainForm->close();
    }
};

// Two exits on the same day: the dated backup is replaced by the later data, and no second file
// appears.
TEST_F(DataMaintenance, SameDayExitsLeaveOneBackupWithTheLaterData)
{
    ASSERT_TRUE(loginAsAdministrator());
    exec(QStringLiteral("insert into 颜色 values('红')"));
    exitProgram();
    // shell.terminated counts program exits across the test, including exits from earlier
    // sessions.
    EXPECT_EQ(shell.terminated, 1);
    EXPECT_EQ(countIn(todaysBackup(), QStringLiteral("颜色")), QStringLiteral("1"));

    // restartProgram starts a second session on the same folder, so the backup folder from the
    // first exit is still there.
    restartProgram();
    ASSERT_TRUE(loginAsAdministrator());
    exec(QStringLiteral("insert into 颜色 values('黑')"));
    exitProgram();
    EXPECT_EQ(countIn(todaysBackup(), QStringLiteral("颜色")), QStringLiteral("2"));
    EXPECT_EQ(QDir(file(QStringLiteral("backup"))).entryList(QDir::Files),
              QStringList{day(0) + QStringLiteral(".bak")});
}

TEST_F(DataMaintenance, ManualCopyOnExitOnlyWithTheRight)
{
    // The clerk is given no rights. Both yes answers and a file dialog answer are queued, so if a
    // manual copy were offered it would be accepted. The checks below show that it was never
    // offered.
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"));
    ASSERT_TRUE(login(QStringLiteral("店员"), QStringLiteral("pw")));
    messages.answer(true);
    messages.answer(true);
    fileDialogs.answer(file(QStringLiteral("copy")));
    mainForm->close();
    EXPECT_EQ(shell.terminated, 1);
    EXPECT_TRUE(fileDialogs.asked.isEmpty());
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("copy.bak"))));
}

TEST_F(DataMaintenance, FailedBackupOnExitLetsTheOperatorStay)
{
    ASSERT_TRUE(loginAsAdministrator());
    // A plain file named "backup" occupies the path where the backup folder would go, so the exit
    // backup cannot write there.
    QFile blocker(file(QStringLiteral("backup")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    messages.answer(true);  // exit
    messages.answer(false); // stay after the failure
    mainForm->close();
    ASSERT_EQ(messages.asked.size(), 2);
    EXPECT_TRUE(messages.asked[1].text.startsWith(QStringLiteral("备份数据失败，请重试！")));
    // Declining after the failure keeps the main window open and the program running.
    EXPECT_TRUE(mainForm->isVisible());
    EXPECT_EQ(shell.terminated, 0);
}

TEST_F(DataMaintenance, OnAFullDiskBackupsAndRestoresKeepEveryFileAsItWasAndSayWhy)
{
    ASSERT_TRUE(loginAsAdministrator());
    exec(QStringLiteral("insert into 颜色 values('红')"));
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("usb")));
    // A good backup to usb/good.bak, made before any disk fault, serves as the source for the
    // restore case below.
    fileDialogs.answer(file(QStringLiteral("usb/good")));
    trigger(QStringLiteral("N9"));
    ASSERT_EQ(messages.lastText(), QStringLiteral("备份数据成功！"));
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("backup")));
    for (const QString &earlier : {file(QStringLiteral("usb/copy.bak")), todaysBackup()}) {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier backup");
    }

    // For each case: fullFolder is where DiskFault reports a full disk, answers are queued before
    // run, said is the expected start of the last message, and kept is the file that must not
    // change.
    const struct {
        const char *name;
        QString fullFolder;
        QList<bool> answers;
        std::function<void()> run;
        QString said;
        QString kept;
    } cases[] = {
        {"manual backup",
         file(QStringLiteral("usb")),
         {true},
         [&] {
             fileDialogs.answer(file(QStringLiteral("usb/copy")));
             trigger(QStringLiteral("N9"));
         },
         QStringLiteral("备份数据失败，请重试！!\n磁盘已满"),
         file(QStringLiteral("usb/copy.bak"))},
        {"backup on exit",
         file(QStringLiteral("backup")),
         {true, false},
         [&] { mainForm->close(); },
         QStringLiteral("备份数据失败，请重试！\n磁盘已满"),
         todaysBackup()},
        {"restore",
         folder(),
         {true},
         [&] {
             fileDialogs.answer(file(QStringLiteral("usb/good.bak")));
             trigger(QStringLiteral("N68"));
         },
         QStringLiteral("恢复数据失败，请重试！\n磁盘已满"),
         file(QStringLiteral("shouji.db"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = contents(c.kept);
        messages.clear();
        messages.answers = c.answers;
        {
            // The fault is scoped to run alone, so the checks after it and the next case see a
            // normal disk.
            const DiskFault full(c.fullFolder);
            c.run();
        }
        EXPECT_TRUE(messages.lastText().startsWith(c.said)) << messages.lastText().toStdString();
        EXPECT_EQ(contents(c.kept), before);
        EXPECT_EQ(shell.terminated, 0);
        EXPECT_TRUE(mainForm->isVisible());
        // No temporary "*.part*" file may be left in the folder, usb or backup after a failed
        // write.
        for (const QString &f : {folder(), file(QStringLiteral("usb")), file(QStringLiteral("backup"))})
            EXPECT_EQ(QDir(f).entryList({QStringLiteral("*.part*")}, QDir::Files), QStringList()) << f.toStdString();
    }
    // The failed restore must not leave a copy of the data it meant to replace.
    EXPECT_TRUE(safetyCopies().isEmpty());
}

TEST_F(DataMaintenance, BackupsAndRestoresRunBehindAWindowThatAnswersAndStopsLeavingEveryFileAsItWas)
{
    ASSERT_TRUE(loginAsAdministrator());
    // 2000 rows make the database large enough that the work spans many pages.
    fillStock(2000);
    fileDialogs.answer(file(QStringLiteral("good")));
    trigger(QStringLiteral("N9"));
    ASSERT_EQ(messages.lastText(), QStringLiteral("备份数据成功！"));
    // As a copy of a live database is: in write-ahead logging, nothing beside it.
    const auto copiedLive = [&] { writeDatabaseFile(file(QStringLiteral("good.bak")), "PRAGMA journal_mode=WAL"); };
    copiedLive();
    // A row added after the backup, so a restore that wrongly went through would change the live
    // file's bytes.
    exec(QStringLiteral("insert into 颜色 values('红')"));
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("backup")));
    // An earlier backup for today, so the cancelled exit backup can be checked not to have
    // replaced it.
    QFile earlier(todaysBackup());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier backup");
    earlier.close();

    // Each command goes on when the window whose text is stopAt is up: the
    // operator presses "取消" at once.
    const struct {
        const char *name;
        QString stopAt;
        QList<bool> answers;
        std::function<void()> run;
        QStringList windows;
        QStringList said;
    } cases[] = {
        {"manual backup",
         QStringLiteral("正在备份数据…"),
         {true},
         [&] {
             fileDialogs.answer(file(QStringLiteral("good")));
             trigger(QStringLiteral("N9"));
         },
         {QStringLiteral("正在备份数据…")},
         {QStringLiteral("文件“%1”已经存在，要替换它吗？").arg(QDir::toNativeSeparators(file(QStringLiteral("good.bak"))))}},
        {"backup on exit",
         QStringLiteral("正在备份数据…"),
         {true, false},
         [&] { mainForm->close(); },
         {QStringLiteral("正在备份数据…")},
         {QStringLiteral("确定要退出系统吗？"),
          QStringLiteral("已取消备份。点击“确定”不备份直接退出系统，点击“取消”返回系统。")}},
        {"restore, while the backup is checked",
         QStringLiteral("正在检查备份文件…"),
         {true},
         [&] {
             fileDialogs.answer(file(QStringLiteral("good.bak")));
             trigger(QStringLiteral("N68"));
         },
         {QStringLiteral("正在检查备份文件…")},
         {QStringLiteral("数据库恢复将要覆盖原来数据库中所有的数据，继续吗？")}},
        {"restore, while the data it replaces is kept",
         QStringLiteral("正在保存恢复前的数据…"),
         {true},
         [&] {
             fileDialogs.answer(file(QStringLiteral("good.bak")));
             trigger(QStringLiteral("N68"));
         },
         {QStringLiteral("正在检查备份文件…"), QStringLiteral("正在保存恢复前的数据…")},
         {QStringLiteral("数据库恢复将要覆盖原来数据库中所有的数据，继续吗？")}},
    };
    // Files whose bytes every cancelled command must leave as they were: the chosen backup,
    // today's exit backup and the live database.
    const QStringList watched = {file(QStringLiteral("good.bak")), todaysBackup(), file(QStringLiteral("shouji.db"))};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> before;
        for (const QString &f : watched)
            before << contents(f);
        // The folder listing is taken before each case, so a leftover safety copy or partial file
        // would show as a new entry.
        const QStringList filesBefore = QDir(folder()).entryList(QDir::Files);
        messages.clear();
        messages.answers = c.answers;
        ProgressWindow::Watch windows;
        // Each window must be up and modal when shown. Clicking the first push button found is how
        // the test presses cancel.
        windows.onShown = [&](QDialog *window) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->isModal());
            if (windows.shown.last() == c.stopAt)
                window->findChild<QPushButton *>()->click();
        };
        c.run();
        EXPECT_EQ(windows.shown, c.windows);
        // loopTurnedWhileWorking: the event loop ran during the work, so the window could be
        // answered rather than frozen.
        EXPECT_TRUE(windows.loopTurnedWhileWorking);
        QStringList said;
        for (const Msg::Asked &a : messages.asked)
            said << a.text;
        EXPECT_EQ(said, c.said);
        for (int i = 0; i < watched.size(); ++i)
            EXPECT_EQ(contents(watched[i]), before[i]) << watched[i].toStdString();
        // Nothing is added to or removed from the program folder, which means no safety copy and
        // no partial file.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files), filesBefore);
        // Today's exit backup is still the only file in backup/, still holding its earlier content
        // as checked above.
        EXPECT_EQ(QDir(file(QStringLiteral("backup"))).entryList(QDir::Files), QStringList{day(0) + QStringLiteral(".bak")});
        EXPECT_TRUE(mainForm->isVisible());
        EXPECT_EQ(shell.terminated, 0);
    }

    // Left alone, the same commands finish behind their windows.
    ProgressWindow::Watch windows;
    messages.clear();
    fileDialogs.answer(file(QStringLiteral("good")));
    // true answers the replace question, since good.bak exists from before.
    messages.answer(true);
    trigger(QStringLiteral("N9"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("备份数据成功！"));
    EXPECT_EQ(countIn(file(QStringLiteral("good.bak")), QStringLiteral("颜色")), QStringLiteral("1"));
    // The backup just rewrote good.bak, so it is put back into write-ahead logging mode before the
    // restore takes it in.
    copiedLive();
    fileDialogs.answer(file(QStringLiteral("good.bak")));
    trigger(QStringLiteral("N68"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("恢复数据成功！请重新运行软件！"));
    // The restore leaves nothing beside good.bak, such as a -wal or -shm file from opening it.
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("good.bak*")}, QDir::Files),
              QStringList{QStringLiteral("good.bak")});
    EXPECT_EQ(windows.shown, (QStringList{QStringLiteral("正在备份数据…"), QStringLiteral("正在检查备份文件…"),
                                          QStringLiteral("正在保存恢复前的数据…")}));
    EXPECT_TRUE(windows.loopTurnedWhileWorking);
}

TEST_F(DataMaintenance, ManualBackupAppendsBakOnlyWhenMissing)
{
    ASSERT_TRUE(loginAsAdministrator());
    // "a" has no extension, so .bak is appended. "b.BAK" and "c.bak" already end in .bak in some
    // letter case and are written as typed.
    const QStringList typed = {file(QStringLiteral("a")), file(QStringLiteral("b.BAK")), file(QStringLiteral("c.bak"))};
    const QStringList written = {file(QStringLiteral("a.bak")), file(QStringLiteral("b.BAK")), file(QStringLiteral("c.bak"))};
    for (int i = 0; i < typed.size(); ++i) {
        fileDialogs.answer(typed[i]);
        trigger(QStringLiteral("N9"));
        EXPECT_TRUE(QFile::exists(written[i])) << written[i].toStdString();
        EXPECT_EQ(messages.lastText(), QStringLiteral("备份数据成功！"));
    }
    // The file dialog's proposed name is today's date.
    EXPECT_EQ(fileDialogs.asked[0].proposedName, day(0));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("b.BAK.bak"))));

    // "a" does not exist, "a.bak", which would be written, does: the
    // question names it, and Cancel keeps the earlier copy.
    exec(QStringLiteral("insert into 颜色 values('红')"));
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "kept");
        messages.clear();
        messages.answer(replace);
        fileDialogs.answer(typed[0]);
        trigger(QStringLiteral("N9"));
        // The dialog's own overwrite check is off. It would look at "a", which does not exist, so
        // the program asks about a.bak itself.
        EXPECT_FALSE(fileDialogs.asked.last().confirmOverwrite);
        ASSERT_FALSE(messages.asked.isEmpty());
        EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Question);
        EXPECT_EQ(messages.asked[0].text,
                  QStringLiteral("文件“%1”已经存在，要替换它吗？").arg(QDir::toNativeSeparators(written[0])));
        EXPECT_EQ(countIn(written[0], QStringLiteral("颜色")), replace ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(messages.lastText() == QStringLiteral("备份数据成功！"), replace);
    }
}

TEST_F(DataMaintenance, BackupWhileAnotherWriterIsBusyHoldsCommittedRows)
{
    ASSERT_TRUE(loginAsAdministrator());
    exec(QStringLiteral("insert into 颜色 values('红')"));
    // A second connection holds an open write transaction with an uncommitted row while the backup
    // runs.
    Database writer;
    writer.open(file(QStringLiteral("shouji.db")));
    writer.begin();
    writer.exec(QStringLiteral("insert into 颜色 values('未提交')"));
    fileDialogs.answer(file(QStringLiteral("mid")));
    trigger(QStringLiteral("N9"));
    // The rollback comes after the backup, so the extra row never commits. The backup must hold
    // only the one committed row.
    writer.rollback();
    EXPECT_EQ(countIn(file(QStringLiteral("mid.bak")), QStringLiteral("颜色")), QStringLiteral("1"));
}

TEST_F(DataMaintenance, RestoreTakesOnlyAWholeShopBackupAndChangesNothingOtherwise)
{
    ASSERT_TRUE(loginAsAdministrator());
    // Enough rows that zeroLastPage's demand of more than four pages holds for copies of the
    // backup.
    fillStock(300);
    exec(QStringLiteral("insert into 颜色 values('红')"));
    fileDialogs.answer(file(QStringLiteral("good")));
    trigger(QStringLiteral("N9"));
    const QString good = file(QStringLiteral("good.bak"));
    // The live database now has two colours and good.bak has one, so a wrongly accepted restore
    // shows in the count.
    exec(QStringLiteral("insert into 颜色 values('黑')"));

    // Variants of the good backup, each wrong in one way.
    auto variant = [&](const QString &name, const QString &sql) {
        const QString path = file(name);
        QFile::copy(good, path);
        Database db;
        db.open(path);
        db.exec(sql);
        return path;
    };
    const QString lookAlike = file(QStringLiteral("lookalike.bak"));
    // The right table names, with too few columns, plus an administrator row: a file that passes a
    // check on names alone.
    writeDatabaseFile(lookAlike, "create table 操作员(操作员, 密码); create table 积分比例(积分比例); create table 库存资料(串码);"
                                 "insert into 操作员 values('系统管理员', '1')");
    QFile text(file(QStringLiteral("notes.bak")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database");
    text.close();
    const QString zeroed = file(QStringLiteral("zeroed.bak"));
    QFile::copy(good, zeroed);
    zeroLastPage(zeroed);
    // The first page as a failing disk leaves it: the header whole or gone.
    auto spoiltFirstPage = [&](const QString &name, qint64 from) {
        const QString path = file(name);
        QFile::copy(good, path);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(from);
        f.write(QByteArray(4096 - from, '\0'));
        return path;
    };

    const QString notOurs = QStringLiteral("所选文件不是本系统的备份文件，不能恢复！");
    const QString damaged = QStringLiteral("所选文件已损坏，不能恢复！");
    const struct {
        const char *name;
        QString path;
        QString said;
    } refused[] = {
        {"a text file", file(QStringLiteral("notes.bak")), notOurs},
        {"a workbook met in the wild", QStringLiteral(SHOUJI_TEST_FIXTURES "/hostile/import-boolerr.xls"), notOurs},
        {"the live database itself", file(QStringLiteral("shouji.db")), notOurs},
        {"look-alike schema", lookAlike, notOurs},
        {"a column missing",
         variant(QStringLiteral("nocolumn.bak"), QStringLiteral("alter table 库存资料 drop column 售价")), notOurs},
        {"zeroed pages", zeroed, damaged},
        {"first page damaged, header whole", spoiltFirstPage(QStringLiteral("page1.bak"), 100), damaged},
        {"first page zeroed", spoiltFirstPage(QStringLiteral("header.bak"), 0), damaged},
        {"no administrator", variant(QStringLiteral("noadmin.bak"), QStringLiteral("delete from 操作员")), notOurs},
        {"a newer version",
         variant(QStringLiteral("newer.bak"), QStringLiteral("PRAGMA user_version=%1").arg(latestSchemaVersion() + 1)),
         notOurs},
    };
    const QByteArray live = contents(file(QStringLiteral("shouji.db")));
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        messages.clear();
        fileDialogs.answer(c.path);
        trigger(QStringLiteral("N68"));
        // Two messages per refusal. The second is the error, and it must start with the expected
        // reason.
        ASSERT_EQ(messages.asked.size(), 2);
        EXPECT_EQ(messages.asked[1].kind, Msg::Kind::Error);
        EXPECT_TRUE(messages.asked[1].text.startsWith(c.said)) << messages.asked[1].text.toStdString();
        // Chinese only: the engine's words are for the details.
        EXPECT_FALSE(messages.asked[1].text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))))
            << messages.asked[1].text.toStdString();
        EXPECT_EQ(shell.terminated, 0);
        EXPECT_EQ(contents(file(QStringLiteral("shouji.db"))), live);
        EXPECT_TRUE(safetyCopies().isEmpty());
        EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("*.part*")}).isEmpty());
        // The program's own connection still sees both colours, so the refused restore did not
        // disturb it.
        EXPECT_EQ(DM1->ADOConnection1.scalar(QStringLiteral("select count(*) from 颜色")), QStringLiteral("2"));
    }

    // A good one of the previous version, offered with other permissions
    // than the live file's: taken in and brought up to date.
    const QString older = variant(QStringLiteral("older.bak"), QStringLiteral("PRAGMA user_version=0"));
    // The offered file is readable by group and others, unlike the live file. The restored
    // database must keep the live file's permissions, not the backup's.
    QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QFile::Permissions livePermissions = QFileInfo(file(QStringLiteral("shouji.db"))).permissions();
    fileDialogs.answer(older);
    trigger(QStringLiteral("N68"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("恢复数据成功！请重新运行软件！"));
    EXPECT_EQ(shell.terminated, 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 颜色")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")), QString::number(latestSchemaVersion()));
    EXPECT_EQ(QFileInfo(file(QStringLiteral("shouji.db"))).permissions(), livePermissions);
    ASSERT_EQ(safetyCopies().size(), 1);
    // The one safety copy holds the two-colour data that the restore replaced.
    EXPECT_EQ(countIn(file(safetyCopies()[0]), QStringLiteral("颜色")), QStringLiteral("2"));
}

TEST_F(DataMaintenance, EachRestoreKeepsItsOwnSafetyCopy)
{
    ASSERT_TRUE(loginAsAdministrator());
    fileDialogs.answer(file(QStringLiteral("empty")));
    // A backup taken with no colours, restored twice below.
    trigger(QStringLiteral("N9"));
    // Twice the wrong file: the data from before the first restore stays.
    for (const char *colour : {"红", "黑"}) {
        // Each round adds a colour and then restores the empty backup. The first round's copy
        // holds one colour and the second round's holds the other, because the first restore
        // emptied the table.
        exec(QStringLiteral("insert into 颜色 values(?)"), {QString::fromUtf8(colour)});
        restartProgram();
        ASSERT_TRUE(loginAsAdministrator());
        fileDialogs.answer(file(QStringLiteral("empty.bak")));
        trigger(QStringLiteral("N68"));
        ASSERT_EQ(messages.lastText(), QStringLiteral("恢复数据成功！请重新运行软件！"));
    }
    const QStringList copies = safetyCopies();
    // Two copies on the same day, so their names must differ past the shared prefix and date, or
    // the second would overwrite the first.
    ASSERT_EQ(copies.size(), 2);
    QStringList held;
    for (const QString &c : copies) {
        Database db;
        db.open(file(c));
        held << db.scalar(QStringLiteral("select group_concat(颜色) from 颜色"));
    }
    held.sort();
    EXPECT_EQ(held, (QStringList{QStringLiteral("红"), QStringLiteral("黑")}));
    for (const QString &c : copies)
        EXPECT_TRUE(c.startsWith(QStringLiteral("shouji.db.恢复前-") + day(0))) << c.toStdString();
}

TEST_F(DataMaintenance, WithAWriteAheadLogBackupsAreOneFileAndARestoreLeavesNoStaleLog)
{
    {
        Database db;
        db.open(file(QStringLiteral("shouji.db")));
        // The live database is switched to write-ahead logging before the program opens it.
        db.scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    ASSERT_TRUE(loginAsAdministrator());
    fileDialogs.answer(file(QStringLiteral("before")));
    trigger(QStringLiteral("N9"));
    // The backup is a single file with no log beside it, and it holds the data as it was (0
    // colours).
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("before.bak-wal"))));
    EXPECT_EQ(countIn(file(QStringLiteral("before.bak")), QStringLiteral("颜色")), QStringLiteral("0"));

    // A row waiting in the log of the program's own connection.
    DM1->ADOConnection1.exec(QStringLiteral("insert into 颜色 values('红')"));
    fileDialogs.answer(file(QStringLiteral("before.bak")));
    trigger(QStringLiteral("N68"));
    ASSERT_EQ(messages.lastText(), QStringLiteral("恢复数据成功！请重新运行软件！"));
    // After the restore, no -wal, -shm or -journal file is left beside the live database that
    // could replay old pages onto the restored data.
    for (const char *sidecar : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("shouji.db") + QLatin1String(sidecar)))) << sidecar;
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 颜色")), QStringLiteral("0"));
    ASSERT_EQ(safetyCopies().size(), 1);
    EXPECT_EQ(countIn(file(safetyCopies()[0]), QStringLiteral("颜色")), QStringLiteral("1"));
}

TEST_F(DataMaintenance, BackupOfADamagedDatabaseNeverReplacesTheGoodOne)
{
    ASSERT_TRUE(loginAsAdministrator());
    fillStock(300);
    // A first exit makes a good dated backup.
    exitProgram();
    const QByteArray goodBackup = contents(todaysBackup());
    ASSERT_FALSE(goodBackup.isEmpty());

    // The live file gets its last page zeroed, and the next exit's backup must detect the damage.
    zeroLastPage(file(QStringLiteral("shouji.db")));
    restartProgram();
    ASSERT_TRUE(loginAsAdministrator());
    messages.clear();
    messages.answer(true); // exit
    mainForm->close();
    // 2 counts both sessions' exits. The second exit still went ahead after the damage report.
    EXPECT_EQ(shell.terminated, 2);
    // The dated good backup keeps its bytes. The damaged data goes to a separate file whose name
    // contains "损坏".
    EXPECT_EQ(contents(todaysBackup()), goodBackup);
    const QStringList damaged =
        QDir(file(QStringLiteral("backup"))).entryList({QStringLiteral("*损坏*")}, QDir::Files);
    ASSERT_EQ(damaged.size(), 1);
    // Only the exit answer was queued. The second message is the damage report, which names the
    // damaged copy and the last good backup.
    ASSERT_EQ(messages.asked.size(), 2);
    const QString told = messages.asked[1].text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("数据库文件已损坏！"))) << told.toStdString();
    EXPECT_TRUE(told.contains(damaged[0])) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("最后一份完好的备份是“") + QDir::toNativeSeparators(todaysBackup())))
        << told.toStdString();
}

TEST_F(DataMaintenance, BackupsAreNoMoreOpenThanTheDatabase)
{
    ASSERT_TRUE(loginAsAdministrator());
    fileDialogs.answer(file(QStringLiteral("manual")));
    trigger(QStringLiteral("N9"));
    exitProgram();
    const QFile::Permissions ownerOnly = QFileInfo(file(QStringLiteral("shouji.db"))).permissions();
    // The database itself must be readable only by its owner for this comparison to mean anything.
    ASSERT_FALSE(ownerOnly & (QFile::ReadGroup | QFile::ReadOther));
    // Manual and exit backups and the settings file all get the database's owner-only permissions.
    for (const QString &f : {file(QStringLiteral("manual.bak")), todaysBackup(), file(QStringLiteral("myini.ini"))})
        EXPECT_EQ(QFileInfo(f).permissions(), ownerOnly) << f.toStdString();
}

TEST_F(DataMaintenance, HistoryDeletionKeepsTheDayAndAfter)
{
    // Every history table gets rows dated 400 days ago, yesterday, today and tomorrow.
    for (const DatedTable &h : kHistoryTables)
        for (int offset : {-400, -1, 0, 1})
            exec(QStringLiteral("insert into %1(%2) values(?)").arg(QString::fromUtf8(h.table), QString::fromUtf8(h.dateColumn)),
                 {day(offset)});
    // Old rows in the stock and member card tables, which are not history, must survive the
    // deletion.
    exec(QStringLiteral("insert into 库存资料(串码,入库日期) values('1', ?)"), {day(-30)});
    exec(QStringLiteral("insert into 会员卡信息(会员卡号,起用日期) values('1', ?)"), {day(-30)});
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"), {QStringLiteral("入库")});
    ASSERT_TRUE(loginAsAdministrator());
    trigger(QStringLiteral("N10"));
    ASSERT_TRUE(zhengli->isVisible());
    // Choosing today as the date deletes rows dated before it and keeps today's and later rows.
    zhengli->DateTimePicker1->setDate(QDate::currentDate());
    ProgressWindow::Watch windows;
    click(zhengli->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("历史记录删除成功!"));
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("正在删除历史记录…")});
    EXPECT_TRUE(windows.loopTurnedWhileWorking);
    for (const DatedTable &h : kHistoryTables) {
        SCOPED_TRACE(h.table);
        const QueryResult r = rows(QStringLiteral("select %2 from %1 order by %2").arg(QString::fromUtf8(h.table),
                                                                                 QString::fromUtf8(h.dateColumn)));
        ASSERT_EQ(r.rows.size(), 2);
        EXPECT_EQ(r.rows[0][0], day(0));
        EXPECT_EQ(r.rows[1][0], day(1));
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 库存资料")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 会员卡信息")), QStringLiteral("1"));
    // The one rights row is the clerk's single right, and both operators stay.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 权限清单")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 操作员")), QStringLiteral("2"));
}

TEST_F(DataMaintenance, InitialisationEmptiesEverythingOrNothing)
{
    // One default row in every initialised table except the operator table, so each has something
    // to empty.
    for (const char *table : kInitialisedTables) {
        if (QString::fromUtf8(table) != QStringLiteral("操作员"))
            exec(QStringLiteral("insert into %1 default values").arg(QString::fromUtf8(table)));
    }
    exec(QStringLiteral("update 积分比例 set 积分比例=50"));
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"));
    ASSERT_TRUE(loginAsAdministrator());

    // A failure midway changes nothing and shows no success.
    DM1->ADOConnection1.beforeStatement = [](const QString &sql) {
        if (sql.contains(QStringLiteral("商家")))
            throw DbError(QStringLiteral("磁盘已满"));
    };
    trigger(QStringLiteral("N31"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("磁盘已满"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 操作员")), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("select 积分比例 from 积分比例")), QStringLiteral("50"));
    // A table emptied before the failing statement still has its row, which shows the work ran as
    // one transaction.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 收支记录")), QStringLiteral("1"));

    DM1->ADOConnection1.beforeStatement = nullptr;
    ProgressWindow::Watch windows;
    trigger(QStringLiteral("N31"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("数据初始化成功!"));
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("正在初始化数据…")});
    for (const char *table : kInitialisedTables) {
        if (QString::fromUtf8(table) != QStringLiteral("操作员")) {
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1").arg(QString::fromUtf8(table))), QStringLiteral("0"))
                << table;
        }
    }
    // The points ratio table is not emptied. Its value goes back from 50 to 1.
    EXPECT_EQ(scalar(QStringLiteral("select 积分比例 from 积分比例")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(操作员) from 操作员")), kAdministratorName);
    // After a restart the administrator can still log in, so initialisation leaves a working
    // account.
    restartProgram();
    EXPECT_TRUE(loginAsAdministrator());
}

// Both end by writing everything to the disk, a step of no known length: the
// window shows it moving, with its text, rather than a bar standing still.
TEST_F(DataMaintenance, HistoryDeletionAndInitialisationShowTheirCommitAsABusyStep)
{
    // One old row, one from yesterday and one from today: history deletion removes the first two,
    // and initialisation the last.
    for (int offset : {-400, -1, 0})
        exec(QStringLiteral("insert into 出库明细(出库日期) values(?)"), {day(offset)});
    ASSERT_TRUE(loginAsAdministrator());
    const struct {
        const char *name;
        std::function<void()> run;
        QString said;
    } cases[] = {
        {"history deletion",
         [&] {
             trigger(QStringLiteral("N10"));
             click(zhengli->BitBtn1);
         },
         QStringLiteral("历史记录删除成功!")},
        {"initialisation", [&] { trigger(QStringLiteral("N31")); }, QStringLiteral("数据初始化成功!")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProgressWindow::Watch windows;
        QStringList busyAtCommit;
        // At the COMMIT statement, while a progress window exists, the test records the window's
        // busy text.
        DM1->ADOConnection1.beforeStatement = [&](const QString &sql) {
            if (sql == QStringLiteral("COMMIT") && windows.progress)
                busyAtCommit << windows.progress->busyText();
        };
        messages.clear();
        c.run();
        DM1->ADOConnection1.beforeStatement = nullptr;
        EXPECT_EQ(messages.lastText(), c.said);
        // Exactly one commit happens under the window, and at that moment it shows kWritingOut as
        // a busy step.
        EXPECT_EQ(busyAtCommit, QStringList{kWritingOut});
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 出库明细")), QStringLiteral("0"));
}

TEST_F(DataMaintenance, OnlyTheAdministratorDeletesHistoryOrInitialises)
{
    exec(QStringLiteral("insert into 收支记录(日期) values(?)"), {day(-10)});
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"));
    ASSERT_TRUE(login(QStringLiteral("店员"), QStringLiteral("pw")));
    trigger(QStringLiteral("N10"));
    EXPECT_EQ(messages.lastText(),
              QStringLiteral("对不起！只有\"系统管理员\"有删除历史记录的权限,请用\"系统管理员\"登陆后进行删除!"));
    EXPECT_FALSE(zhengli->isVisible());
    trigger(QStringLiteral("N31"));
    EXPECT_EQ(messages.lastText(),
              QStringLiteral("对不起！只有\"系统管理员\"有数据初始化的权限,请用\"系统管理员\"登陆后进行数据初始化!"));
    // Exactly the two refusals: no other message was shown and neither command did its work.
    EXPECT_EQ(messages.asked.size(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 收支记录")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 操作员")), QStringLiteral("2"));
}

TEST_F(DataMaintenance, InAReadOnlyRunEveryChangeIsRefusedAtOnceAndNothingInTheFolderChanges)
{
    // Something for each command to change, and a good backup to restore.
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"), {QStringLiteral("入库")});
    exec(QStringLiteral("insert into 颜色 values('红')"));
    exec(QStringLiteral("insert into 库房名称 values('总店')"));
    exec(QStringLiteral("insert into 收支记录(日期) values(?)"), {day(-10)});
    const QString good = file(QStringLiteral("good.bak"));
    ASSERT_TRUE(QFile::copy(deliveredDatabase(), good));
    const QString readOnly = QStringLiteral("数据库文件或其所在文件夹是只读的，不能保存。");

    const struct {
        const char *name;
        std::function<void()> run;
        // Kept in the settings file, which only a read-only folder cannot take.
        bool settingsFile = false;
    } cases[] = {
        {"history deletion", [&] { trigger(QStringLiteral("N10")); }},
        {"history deletion, its button", [&] { click(zhengli->BitBtn1); }},
        {"data initialisation", [&] { trigger(QStringLiteral("N31")); }},
        {"new operator", [&] { click(caozuorenyuan->BitBtn3); }},
        {"new operator, its save",
         [&] {
             xincaozuo->Edit1->setText(QStringLiteral("新人"));
             xincaozuo->Edit2->setText(QStringLiteral("pw"));
             click(xincaozuo->BitBtn4);
         }},
        {"operator deleted", [&] { click(caozuorenyuan->BitBtn4); }},
        {"rights saved",
         [&] {
             caozuorenyuan->ComboBox1->setEditText(QStringLiteral("店员"));
             click(caozuorenyuan->BitBtn2);
         }},
        {"password change", [&] { trigger(QStringLiteral("N37")); }},
        {"password change, its save",
         [&] {
             xiugaimima->Edit2->setText(initialAdminPassword());
             xiugaimima->Edit3->setText(QStringLiteral("9"));
             xiugaimima->Edit4->setText(QStringLiteral("9"));
             click(xiugaimima->BitBtn1);
         }},
        {"colour added", [&] { click(xiangmu->BitBtn1); }},
        {"colour added, its save",
         [&] {
             xinyanse->Edit1->setText(QStringLiteral("蓝"));
             click(xinyanse->BitBtn1);
         }},
        {"colour deleted", [&] { click(xiangmu->BitBtn2); }},
        {"warehouse added", [&] { click(kuming->BitBtn4); }},
        {"warehouse deleted", [&] { click(kuming->BitBtn3); }},
        {"points ratio",
         [&] {
             xinhuiyuan->Edit2->setText(QStringLiteral("2"));
             click(xinhuiyuan->BitBtn7);
         }},
        {"shop texts", [&] { trigger(QStringLiteral("N49")); }, true},
        {"shop texts, their save",
         [&] {
             dayinshezhi->Edit1->setText(QStringLiteral("新店名"));
             click(dayinshezhi->BitBtn1);
         },
         true},
        {"restore",
         [&] {
             fileDialogs.answer(good);
             trigger(QStringLiteral("N68"));
         }},
        {"purchase price shown or hidden",
         [&] {
             const bool shown = rukumingxi->CheckBox5->isChecked();
             click(rukumingxi->CheckBox5);
             EXPECT_EQ(rukumingxi->CheckBox5->isChecked(), shown);
         },
         true},
    };

    const QString db = file(QStringLiteral("shouji.db"));
    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "the program's folder read-only" : "the database file read-only");
        if (wholeFolder)
            QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner);
        else
            QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        {
            const ObeyPermissions obey;
            ASSERT_TRUE(startProgram());
            // The program must have noticed at start that it cannot write and opened the database
            // read-only.
            ASSERT_TRUE(DM1->ADOConnection1.isReadOnly());
            ASSERT_TRUE(loginAsAdministrator());
            // The screens the commands sit on, open as the operator has them.
            for (const char *screen : {"N2", "N18", "N55", "N56", "N20"})
                trigger(QString::fromLatin1(screen));
            // The folder snapshot every refused command is compared against.
            const auto before = filesIn(folder());
            for (const auto &c : cases) {
                if (c.settingsFile && !wholeFolder)
                    continue;
                SCOPED_TRACE(c.name);
                messages.clear();
                fileDialogs.asked.clear();
                // modal.shown counts modal dialogs opened. An unchanged count means the command
                // refused before opening its form.
                const int shown = modal.shown;
                c.run();
                // Drops the restore case's unused file dialog answer so it cannot be taken by a
                // later case.
                fileDialogs.answers.clear();
                // Exactly one message, an error with the read-only text, for each command.
                EXPECT_EQ(messages.asked.size(), 1);
                if (!messages.asked.isEmpty()) {
                    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
                    EXPECT_EQ(messages.asked[0].text.toStdString(), readOnly.toStdString());
                }
                EXPECT_EQ(modal.shown, shown);
                EXPECT_TRUE(fileDialogs.asked.isEmpty());
                EXPECT_EQ(shell.terminated, 0);
                EXPECT_EQ(filesIn(folder()), before);
            }
            // With only the database read-only, the shop texts dialog still opens without a
            // message, because its settings file is writable.
            if (!wholeFolder) {
                // The settings file can still be saved: its dialog opens.
                messages.clear();
                const int shown = modal.shown;
                trigger(QStringLiteral("N49"));
                EXPECT_EQ(modal.shown, shown + 1);
                EXPECT_TRUE(messages.asked.isEmpty());
            }
            stopProgram();
        }
        // Write rights are given back to the folder and database so the next round and the final
        // check can use them.
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Still two operators: neither round added, deleted or lost one.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 操作员")), QStringLiteral("2"));
}
