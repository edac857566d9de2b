// The maintenance commands on a shop's worth of history, driven as the
// operator drives them, each beside the bare engine doing the same steps in
// the same run, with the window's longest wait while the command runs and
// the longest time any of its bars stood still (a busy bar, shown for a step
// without a length, moves):
//   - the first start on an older file (a copy beside it, then the upgrade steps);
//   - "数据备份" (a checked copy to a chosen file);
//   - the backup on exit (a checked copy into backup/);
//   - "数据恢复" (the chosen copy taken in and fully checked, the replaced
//     data kept, the copy put in place);
//   - history deletion keeping the last year (once, near the end);
//   - data initialisation (once, at the end);
//   - the backup and the restore stopped half way ("取消"), with the
//     window's longest wait until the command has ended.
// Run by hand:
//
//   bench_backup <history.db> [rounds]     (a database made by makehistory; only read)
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <cstdio>
#include <unistd.h>
#include <vector>
#include "admin/datamaintenance.h"
#include "bench/benchsupport.h"
#include "data/database.h"
#include "rules/permissions.h"
#include "data/dm1frm.h"
#include "data/programfolder.h"
#include "platform/daytext.h"
#include "data/schemaupgrade.h"
#include "platform/filedialogs.h"
#include "platform/progresswindow.h"
#include "platform/shell.h"
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>

namespace {

using bench::ms;

// The bare engine: the backup API copies from into a new file to, in one
// step; the copy then runs check (a pragma) and the statements given, in one
// transaction, and is synced as it closes.
void bareCopy(const QString &from, const QString &to, const char *check, const QStringList &statements = {})
{
    sqlite3 *src = nullptr, *dest = nullptr;
    sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(QFile::encodeName(to).constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_backup *b = sqlite3_backup_init(dest, "main", src, "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (check)
        sqlite3_exec(dest, check, nullptr, nullptr, nullptr);
    if (!statements.isEmpty()) {
        const QByteArray sql = ("BEGIN;" + statements.join(QLatin1Char(';')) + QStringLiteral(";COMMIT;")).toUtf8();
        sqlite3_exec(dest, sql.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(dest);
    sqlite3_close(src);
}

// The bare engine's integrity check of a file, as a restore makes it.
void bareCheck(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "PRAGMA integrity_check(20)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A file as an earlier version of the program left it: the indexes the
// upgrade steps make are not there yet, and its version is 0.
void makeOlder(const QString &path)
{
    Database db;
    db.open(path);
    static const QRegularExpression made(QStringLiteral("CREATE INDEX IF NOT EXISTS (\\S+) ON"));
    for (const QString &sql : upgradeStatements(0)) {
        const QRegularExpressionMatch m = made.match(sql);
        if (m.hasMatch())
            db.exec(QStringLiteral("DROP INDEX IF EXISTS ") + m.captured(1));
    }
    db.exec(QStringLiteral("PRAGMA user_version = 0"));
}

struct Figures {
    std::vector<double> ours, bare, waits, standstills;
    void print(const char *what) const
    {
        const auto range = [](std::vector<double> v, double scale, int decimals) {
            std::sort(v.begin(), v.end());
            return QStringLiteral("%1–%2").arg(v.front() * scale, 0, 'f', decimals).arg(v.back() * scale, 0, 'f', decimals);
        };
        std::vector<double> ratios;
        for (size_t i = 0; i < ours.size(); ++i)
            ratios.push_back(ours[i] / bare[i]);
        std::vector<double> sorted = ratios;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-34s ours %s s, bare engine %s s, ratio %s (median %.2f); window's longest wait %s ms; "
                    "bar's longest standstill %s s\n",
                    what, qPrintable(range(ours, 1e-3, 2)), qPrintable(range(bare, 1e-3, 2)),
                    qPrintable(range(ratios, 1, 2)), sorted[sorted.size() / 2], qPrintable(range(waits, 1, 0)),
                    qPrintable(range(standstills, 1e-3, 1)));
    }
};

// Times a command of ours with the window watched.
// Every step starts with the disk written out and nothing of the files in
// memory, so that none pays for another's writes or gains by its reads (the
// machine lets cached pages go as it likes, which made the order count).
void coldStart()
{
    sync();
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    if (drop.open(QIODevice::WriteOnly))
        drop.write("3");
}

// What the progress windows' bars showed, sampled every 20 ms while each was
// up: each window's bar at each tenth of its time, and the longest time its
// text stood still (a busy bar moves). A window whose text is
// stopAt is stopped ("取消") once its bar reaches half way.
class BarWatch {
public:
    BarWatch()
    {
        m_windows.onShown = [this](QDialog *window) {
            m_window = window;
            m_bar = window->findChild<QProgressBar *>();
            m_samples.append(QStringList{m_windows.shown.last()});
            m_windowLongest.append({0, 0});
            m_text.clear();
            m_still.start();
        };
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sample(); });
        m_timer.start();
    }
    QString stopAt;
    // The longest standstill since the last call, in ms.
    double takeLongestStandstill()
    {
        sample();
        const double longest = m_longest;
        m_longest = 0;
        return longest;
    }
    void print()
    {
        for (int w = 0; w < m_samples.size(); ++w) {
            const QStringList &samples = m_samples[w];
            QStringList tenths;
            for (int i = 1; i <= 10 && samples.size() > 1; ++i)
                tenths << samples.value(1 + (samples.size() - 2) * i / 10);
            std::printf("  bar of \"%s\" at each tenth of its time: %s %%; stood longest %.1f s at %d %%\n",
                        qPrintable(samples.first()), qPrintable(tenths.join(QLatin1Char(' '))),
                        m_windowLongest[w].first / 1e3, m_windowLongest[w].second);
        }
        forgetSamples();
    }
    void forgetSamples()
    {
        m_samples.clear();
        m_windowLongest.clear();
    }

private:
    void sample()
    {
        if (!m_bar || m_samples.isEmpty())
            return;
        if (!m_bar->isVisible()) {
            m_bar = nullptr;
            return;
        }
        // What the operator sees: the bar's text (tenths of a per cent), or a busy bar.
        const bool busy = m_bar->maximum() == 0;
        const int shown = busy ? -2 : m_bar->value() / 10;
        if (busy || m_bar->text() != m_text) {
            m_text = m_bar->text();
            m_still.start();
        }
        m_longest = std::max(m_longest, double(m_still.elapsed()));
        if (m_still.elapsed() > m_windowLongest.last().first)
            m_windowLongest.last() = {m_still.elapsed(), shown};
        m_samples.last() << (busy ? QStringLiteral("busy") : QString::number(shown));
        if (!stopAt.isEmpty() && m_samples.last().first() == stopAt && m_bar->value() >= 500) {
            stopAt.clear();
            if (auto *stop = m_window->findChild<QPushButton *>())
                stop->click();
        }
    }

    ProgressWindow::Watch m_windows;
    QPointer<QDialog> m_window;
    QPointer<QProgressBar> m_bar;
    QList<QStringList> m_samples;
    // Each window's longest standstill (ms) and the per cent it stood at.
    QList<std::pair<qint64, int>> m_windowLongest;
    QTimer m_timer;
    QElapsedTimer m_still;
    QString m_text;
    double m_longest = 0;
};

BarWatch *bars = nullptr;

void timeOurs(Figures &f, const std::function<void()> &command)
{
    coldStart();
    bench::StallWatch watch;
    watch.start();
    bars->takeLongestStandstill();
    QElapsedTimer t;
    t.start();
    guard(command);
    f.ours.push_back(ms(t));
    f.waits.push_back(watch.stop());
    f.standstills.push_back(bars->takeLongestStandstill());
}

void timeBare(Figures &f, const std::function<void()> &steps)
{
    coldStart();
    QElapsedTimer t;
    t.start();
    steps();
    f.bare.push_back(ms(t));
}

} // namespace

int main(int argc, char **argv)
{
    bench::ShopRun run("bench_backup", argc, argv);
    const QString live = run.path;
    if (live.isEmpty())
        return 2;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;
    const QDir folder(run.folder());
    FileDialogs::Script dialogs;
    Shell::Script shell;
    std::printf("%s: %.0f MB, %d rounds\n", argv[1], QFileInfo(live).size() / 1e6, rounds);
    BarWatch watchedBars;
    bars = &watchedBars;

    // The first start on an older file, from a copy kept aside each round.
    const QString older = folder.filePath(QStringLiteral("older.db"));
    makeOlder(live);
    QFile::copy(live, older);
    const QString bareUpgraded = folder.filePath(QStringLiteral("bare-upgraded.db"));
    Figures upgrade;
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(live);
        QFile::copy(older, live);
        timeOurs(upgrade, [&] {
            if (!prepareDatabase())
                bench::die(QStringLiteral("the start-up failed: ") + run.messages.lastText());
        });
        for (const QString &copy : folder.entryList({QStringLiteral("shouji.db.升级前-*")}, QDir::Files))
            QFile::remove(folder.filePath(copy));
        timeBare(upgrade, [&] { bareCopy(older, bareUpgraded, nullptr, upgradeStatements(0)); });
        QFile::remove(bareUpgraded);
    }
    upgrade.print("first start on an older file");
    bars->print();
    std::fflush(stdout);

    createForms();
    const QString chosen = folder.filePath(QStringLiteral("chosen.bak"));
    const QString bareTarget = folder.filePath(QStringLiteral("bare.bak"));
    Figures manual, onExit, restore;
    for (int round = 0; round < rounds; ++round) {
        // Ours first in one round, the bare engine first in the next.
        const auto inTurn = [&](const std::function<void()> &ours, const std::function<void()> &bare) {
            if (round % 2 == 0) {
                ours();
                bare();
            } else {
                bare();
                ours();
            }
        };
        QFile::remove(chosen);
        dialogs.answer(chosen);
        inTurn(
            [&] {
                timeOurs(manual, [] { manualBackup(); });
                if (run.messages.lastText() != QStringLiteral("备份数据成功！"))
                    bench::die(QStringLiteral("the backup failed: ") + run.messages.lastText());
            },
            [&] {
                QFile::remove(bareTarget);
                timeBare(manual, [&] { bareCopy(live, bareTarget, "PRAGMA quick_check(20)"); });
            });

        // Each copy goes to a new file: letting an old one's space go is not the copy's time.
        run.messages.answer(false); // no second copy by hand
        const QString daysBackup = QDir(backupFolder()).filePath(today() + QStringLiteral(".bak"));
        inTurn(
            [&] {
                QFile::remove(daysBackup);
                timeOurs(onExit, [] { backupOnExit(); });
            },
            [&] {
                QFile::remove(bareTarget);
                timeBare(onExit, [&] { bareCopy(live, bareTarget, "PRAGMA quick_check(20)"); });
            });

        // The restore ends the program in the shop; here the data module
        // opens the restored file again for the next round.
        dialogs.answer(chosen);
        timeOurs(restore, [] { restoreDatabase(); });
        if (round == 0)
            bars->print();
        else
            bars->forgetSamples();
        if (run.messages.lastText() != QStringLiteral("恢复数据成功！请重新运行软件！"))
            bench::die(QStringLiteral("the restore failed: ") + run.messages.lastText());
        for (const QString &copy : folder.entryList({QStringLiteral("shouji.db.恢复前-*")}, QDir::Files))
            QFile::remove(folder.filePath(copy));
        guard([&] { openShopDatabase(DM1->ADOConnection1, live); });
        // The bare engine's copy replaces a file as large as the one ours replaced.
        const QString incoming = folder.filePath(QStringLiteral("bare-incoming.db"));
        const QString replaced = folder.filePath(QStringLiteral("bare-restored.db"));
        QFile::remove(bareTarget);
        QFile::copy(live, replaced);
        timeBare(restore, [&] {
            bareCopy(chosen, incoming, nullptr);
            bareCheck(incoming);
            bareCopy(live, bareTarget, nullptr);
            ::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(replaced).constData());
        });
        QFile::remove(replaced);
        QFile::remove(bareTarget);
    }
    manual.print("manual backup (checked)");
    onExit.print("backup on exit (checked)");
    restore.print("restore (copy, full check, safety copy)");
    std::fflush(stdout);

    // Each stoppable command stopped half way: the window waits for nothing
    // while the work undoes itself.
    const struct {
        const char *what;
        QString window;
        QString target;
        std::function<void()> command;
    } stops[] = {
        {"manual backup, stopped", QStringLiteral("正在备份数据…"), folder.filePath(QStringLiteral("stopped")),
         [] { manualBackup(); }},
        {"restore, stopped in the check", QStringLiteral("正在检查备份文件…"), chosen, [] { restoreDatabase(); }},
        {"restore, stopped in the safety copy", QStringLiteral("正在保存恢复前的数据…"), chosen,
         [] { restoreDatabase(); }},
    };
    for (const auto &stop : stops) {
        Figures stopped;
        dialogs.answer(stop.target);
        bars->stopAt = stop.window;
        timeOurs(stopped, stop.command);
        bars->forgetSamples();
        if (!bars->stopAt.isEmpty() || QFileInfo::exists(folder.filePath(QStringLiteral("stopped.bak"))))
            bench::die(QStringLiteral("not stopped: ") + QString::fromUtf8(stop.what));
        std::printf("%-34s %.2f s; window's longest wait %.0f ms; bar's longest standstill %.1f s\n", stop.what,
                    stopped.ours[0] / 1e3, stopped.waits[0], stopped.standstills[0] / 1e3);
    }
    std::fflush(stdout);

    // History deletion keeping the last year, once: the bare engine runs the
    // same deletes in one transaction on a copy of the same file.
    setMaintenanceHost({nullptr, [] { return kAdministratorName; }, {}, {}});
    const QDate keptFrom = QDate::fromString(DM1->ADOConnection1.scalar(QStringLiteral("select max(出库日期) from 出库明细")),
                                             Qt::ISODate)
                               .addYears(-1);
    const QString bareCopyOfLive = folder.filePath(QStringLiteral("bare-history.db"));
    QFile::remove(bareCopyOfLive);
    QFile::copy(live, bareCopyOfLive);
    Figures deletion;
    timeOurs(deletion, [&] { deleteHistoryBefore(keptFrom); });
    if (run.messages.lastText() != QStringLiteral("历史记录删除成功!"))
        bench::die(QStringLiteral("the deletion failed: ") + run.messages.lastText());
    timeBare(deletion, [&] {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(bareCopyOfLive).constData(), &db);
        QStringList sql{QStringLiteral("BEGIN")};
        for (const DatedTable &h : kHistoryTables)
            sql << QStringLiteral("delete from %1 where %2<'%3'")
                       .arg(QString::fromUtf8(h.table), QString::fromUtf8(h.dateColumn), keptFrom.toString(Qt::ISODate));
        sql << QStringLiteral("COMMIT");
        sqlite3_exec(db, sql.join(QLatin1Char(';')).toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    QFile::remove(bareCopyOfLive);
    deletion.print(qPrintable(QStringLiteral("history deletion before %1").arg(keptFrom.toString(Qt::ISODate))));
    bars->print();
    std::fflush(stdout);

    // Data initialisation, once, on what the deletion left; the bare engine
    // runs the same statements in one transaction on a copy of it.
    QFile::remove(bareCopyOfLive);
    QFile::copy(live, bareCopyOfLive);
    Figures initialisation;
    run.messages.answer(true);
    timeOurs(initialisation, [&] { initialiseData(); });
    if (run.messages.lastText() != QStringLiteral("数据初始化成功!"))
        bench::die(QStringLiteral("the initialisation failed: ") + run.messages.lastText());
    timeBare(initialisation, [&] {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(bareCopyOfLive).constData(), &db);
        QStringList sql{QStringLiteral("BEGIN"), QStringLiteral("update 积分比例 set 积分比例=1")};
        for (const char *table : kInitialisedTables)
            sql << QStringLiteral("delete from %1").arg(QString::fromUtf8(table));
        sql << QStringLiteral("insert into 操作员(操作员,密码) values('x','y')") << QStringLiteral("COMMIT");
        sqlite3_exec(db, sql.join(QLatin1Char(';')).toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    QFile::remove(bareCopyOfLive);
    initialisation.print("data initialisation");
    bars->print();
    destroyForms();
    return 0;
}
