// Start-up beside a large write-ahead log, beside the bare engine. Run by hand:
//
//   bench_start <history.db> [rounds]     (a database made by makehistory)
//
// The file is copied into a temporary program folder, and a killed writer's
// log of about 200 MB (one transaction, committed; its shared memory lost, as
// a crash can leave it) is laid beside it. Each round puts those two files
// back and measures, in turns:
//   - launch to login: the look beside the file, the start-up check, the
//     program's connection (which takes the log in) and its reading
//     connection, every form made, the login shown;
//   - the bare engine opening the same files and counting the sale lines
//     (it takes the log in as it first reads);
// and, alone, the look beside the file (the log read to its commit).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <sqlite3.h>
#include "app/denglufrm.h"
#include "app/startup.h"
#include "bench/benchsupport.h"
#include "data/shopfilestate.h"

namespace {

using bench::median;
using bench::ms;

// Leaves in `aside` the file and a log of about 200 MB holding one committed
// transaction that gave sale lines a remark, as a writer killed after it left them.
bool makeLeftovers(const QString &path, const QString &aside)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; BEGIN", nullptr, nullptr, nullptr);
    // The transaction's pages spill into the log as it grows.
    const QString log = path + QStringLiteral("-wal");
    int rc = SQLITE_OK;
    for (int from = 0; rc == SQLITE_OK && QFileInfo(log).size() < 200000000 && from < 10000000; from += 20000) {
        const QByteArray sql = QStringLiteral("update 出库明细 set 备注 = coalesce(备注, '') || "
                                              "'已与供应商核对串码、进价和保修期限，顾客已签收发票和保修卡。' "
                                              "where rowid > %1 and rowid <= %2")
                                   .arg(from)
                                   .arg(from + 20000)
                                   .toUtf8();
        rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    for (const char *part : {"", "-wal"})
        QFile::copy(path + QLatin1String(part), aside + QLatin1String(part));
    sqlite3_close(db);
    const qint64 left = QFileInfo(aside + QStringLiteral("-wal")).size();
    std::printf("the killed writer's log: %.0f MB\n", left / 1e6);
    return rc == SQLITE_OK && left > 100000000;
}

// Puts the leftovers back beside the program's file, nothing else beside it.
void putBack(const QString &aside, const QString &path)
{
    for (const char *part : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(part));
    for (const char *part : {"", "-wal"})
        QFile::copy(aside + QLatin1String(part), path + QLatin1String(part));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

double launchToLogin()
{
    QElapsedTimer t;
    t.start();
    const bool started = startShop();
    if (started && Form1)
        Form1->show();
    QApplication::processEvents();
    const double took = ms(t);
    if (!started)
        std::fprintf(stderr, "the start ended\n");
    endShop();
    return took;
}

// The engine takes the log in as it first reads, preparing the count.
double bareCount(const QString &path) { return bench::Bare(path).time(QStringLiteral("select count(*) from 出库明细")); }

} // namespace

int main(int argc, char **argv)
{
    bench::ShopRun run("bench_start", argc, argv);
    if (run.path.isEmpty())
        return 1;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir asideDir(QDir(run.folder()).filePath(QStringLiteral("aside-XXXXXX")));
    const QString aside = QDir(asideDir.path()).filePath(QStringLiteral("shouji.db"));
    if (!makeLeftovers(run.path, aside))
        return 1;
    std::vector<double> ours, bare, looks;
    for (int round = 0; round < rounds; ++round) {
        putBack(aside, run.path);
        QElapsedTimer look;
        look.start();
        observeShopFile(run.path);
        looks.push_back(ms(look));
        // Turns at going first.
        for (int turn = 0; turn < 2; ++turn) {
            putBack(aside, run.path);
            if ((round + turn) % 2 == 0)
                ours.push_back(launchToLogin());
            else
                bare.push_back(bareCount(run.path));
        }
        std::printf("round %d: launch to login %.0f ms, bare engine's count %.0f ms\n", round + 1, ours.back(),
                    bare.back());
    }
    std::printf("launch to login beside a 200 MB log: %.0f ms (bare engine's count %.0f ms), ratio %.2f; "
                "the look alone %.0f ms\n",
                median(ours), median(bare), median(ours) / median(bare), median(looks));
    return 0;
}
