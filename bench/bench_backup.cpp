// Times the checked backup (the copy on exit, a manual copy: quick check) and
// the check a restore makes (full integrity check), on a shop's worth of history, beside the bare engine doing
// the same copy and integrity check. Run by hand:
//
//   bench_backup <history.db>     (a database made by makehistory; only read)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include "data/database.h"
#include "data/shopfilecheck.h"

namespace {

double seconds(const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    try {
        step();
    } catch (const std::exception &e) {
        std::printf("  failed: %s\n", e.what());
    }
    return t.nsecsElapsed() / 1e9;
}

// The bare engine: backup API into a new file, then the check on the copy.
void bareCopy(const QString &from, const QString &to, const char *check)
{
    sqlite3 *src = nullptr, *dest = nullptr;
    sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(QFile::encodeName(to).constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_backup *b = sqlite3_backup_init(dest, "main", src, "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (check)
        sqlite3_exec(dest, check, nullptr, nullptr, nullptr);
    sqlite3_close(dest);
    sqlite3_close(src);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_backup <history.db>\n");
        return 2;
    }
    const QString history = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    std::printf("%s: %.0f MB\n", argv[1], QFileInfo(history).size() / 1e6);
    Database db;
    db.open(history, true);

    const QString plain = dir.filePath(QStringLiteral("plain.bak"));
    const QString checked = dir.filePath(QStringLiteral("checked.bak"));
    const QString bare = dir.filePath(QStringLiteral("bare.bak"));
    std::printf("copy, unchecked:              ours %6.2f s   bare engine %6.2f s\n",
                seconds([&] { db.backupTo(plain); }), seconds([&] { bareCopy(history, bare, nullptr); }));
    QFile::remove(bare);
    std::printf("copy with quick check:        ours %6.2f s   bare engine %6.2f s\n",
                seconds([&] { db.backupTo(checked, dir.filePath(QStringLiteral("damaged.bak"))); }),
                seconds([&] { bareCopy(history, bare, "PRAGMA quick_check(20)"); }));
    QFile::remove(bare);
    QString fault;
    const double check = seconds([&] {
        try {
            checkShopDatabase(plain, QStringLiteral("系统管理员"));
        } catch (const std::exception &e) {
            fault = technicalText(e);
        }
    });
    sqlite3 *copy = nullptr;
    sqlite3_open_v2(QFile::encodeName(plain).constData(), &copy, SQLITE_OPEN_READONLY, nullptr);
    const double bareCheck =
        seconds([&] { sqlite3_exec(copy, "PRAGMA integrity_check(20)", nullptr, nullptr, nullptr); });
    sqlite3_close(copy);
    std::printf("restore check of the copy:    ours %6.2f s   bare integrity check %6.2f s  (%s)\n", check,
                bareCheck, fault.isEmpty() ? "accepted" : fault.toUtf8().constData());
    return 0;
}
