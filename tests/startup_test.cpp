#include "support/shopfixture.h"
#include "app/forms.h"
#include "app/mainfrm.h"
#include "app/startup.h"
#include "data/dm1frm.h"
#include "data/programfolder.h"
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Every file of a folder with a digest of its bytes; the database's shared
// memory and log belong to whichever copy runs and change as it reads.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QStringLiteral("-shm")) || path.endsWith(QStringLiteral("-wal")))
            continue;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.insert(path, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

// For the length of a scope the test's thread obeys file permissions even
// when it runs as root: an administrator's account would pass them all.
class ObeyPermissions {
public:
    ObeyPermissions()
    {
        syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        syscall(SYS_capset, &m_header, reduced);
    }
    ~ObeyPermissions() { syscall(SYS_capset, &m_header, m_saved); }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
};
} // namespace

class StartUp : public ShopFixture {};

TEST_F(StartUp, ASecondCopyOnTheFolderIsRefusedAndTouchesNothing)
{
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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
    QTest::qWait(1000);
    ASSERT_EQ(first.state(), QProcess::Running);
    const auto before = snapshot(folder());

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

TEST_F(StartUp, ADatabaseHeldByAnotherProgramIsSaidSo)
{
    // Another program holding the file whole, write-ahead log or not.
    sqlite3 *other = nullptr;
    sqlite3_open(QFile::encodeName(file(QStringLiteral("shouji.db"))).constData(), &other);
    sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    startProgram();
    sqlite3_close(other);
    ASSERT_FALSE(messages.asked.isEmpty());
    const QString said = messages.asked[0].text;
    EXPECT_TRUE(said.contains(QStringLiteral("正被其他程序使用"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("不是本系统的数据库文件"))) << said.toStdString();

    // A file that is not ours is still called so.
    stopProgram();
    messages.clear();
    QFile::remove(file(QStringLiteral("shouji.db")));
    QFile text(file(QStringLiteral("shouji.db")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();
    startProgram();
    ASSERT_FALSE(messages.asked.isEmpty());
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("不是本系统的数据库文件")));
}

TEST_F(StartUp, LeftoversOfInterruptedCopiesGoAtTheNextStart)
{
    QDir(folder()).mkdir(QStringLiteral("backup"));
    const QStringList ours = {QStringLiteral("shouji.db.restore.part"), QStringLiteral("shouji.db.恢复前-2026-01-01-120000.part"),
                              QStringLiteral("backup/2026-01-01.bak.part"),
                              QStringLiteral("backup/2026-01-01.bak.part-journal"), QStringLiteral("手工.BAK.part")};
    const QStringList others = {QStringLiteral("notes.part"), QStringLiteral("backup/2026-01-01.bak"),
                                QStringLiteral("video.mp4.part")};
    for (const QString &name : ours + others) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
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
    const QDateTime written = QFileInfo(file(QStringLiteral("myini.ini"))).lastModified();
    QTest::qWait(20);
    startProgram();
    stopProgram();
    EXPECT_EQ(QFileInfo(file(QStringLiteral("myini.ini"))).lastModified(), written);
    EXPECT_TRUE(messages.asked.isEmpty());

    for (bool withSettings : {true, false}) {
        SCOPED_TRACE(withSettings ? "settings file present" : "no settings file");
        if (!withSettings)
            QFile::remove(file(QStringLiteral("myini.ini")));
        messages.clear();
        const auto before = snapshot(folder());
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner);
        {
            ObeyPermissions obey;
            ASSERT_FALSE(programFolderWritable());
            startProgram();
            ASSERT_EQ(messages.asked.size(), 1);
            EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("是只读的"))) << messages.asked[0].text.toStdString();
            EXPECT_TRUE(loginAsAdministrator());
            EXPECT_EQ(messages.asked.size(), 1);
            // A save then fails in the same plain words.
            try {
                DM1->ADOConnection1.exec(QStringLiteral("insert into 颜色 values('红')"));
                ADD_FAILURE() << "written into a read-only folder";
            } catch (const DbError &e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("数据库文件或其所在文件夹是只读的")))
                    << e.message().toStdString();
            }
            stopProgram();
        }
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(snapshot(folder()), before);
    }
}
