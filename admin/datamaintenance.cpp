#include "admin/datamaintenance.h"
#include "admin/zhenglifrm.h"
#include "rules/permissions.h"
#include "rules/readonlyrun.h"
#include "data/dm1frm.h"
#include "data/pagereads.h"
#include "data/passwordhash.h"
#include "data/programfolder.h"
#include "data/shopfilecheck.h"
#include "data/statementprogress.h"
#include "platform/daytext.h"
#include "platform/guard.h"
#include "platform/filedialogs.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/progresswindow.h"
#include "platform/shell.h"
#include "platform/wholefile.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iterator>

const DatedTable kHistoryTables[13] = {
    {"入库明细", "入库日期"}, {"入库单", "进货日期"}, {"出库明细", "出库日期"}, {"出库单", "日期"},
    {"配件销售记录", "日期"}, {"返修记录", "送修日期"}, {"号卡入库记录", "日期"}, {"号卡销售记录", "日期"},
    {"流水记录", "日期"}, {"配件入库记录", "日期"}, {"日常支出记录", "日期"}, {"收支记录", "日期"},
    {"退换记录", "日期"},
};

const char *const kInitialisedTables[26] = {
    "退换记录", "会员卡信息", "流水记录", "库房名称", "操作员", "出库明细", "出库单", "出库原因", "机型",
    "库存资料", "配件类型", "入库明细", "入库单", "入库原因", "商家", "颜色", "配件管理", "配件销售记录",
    "号卡管理", "号卡销售记录", "日常支出记录", "收支记录", "权限清单", "配件入库记录", "号卡入库记录", "返修记录",
};

namespace {
const QString kBackupFailed = QStringLiteral("备份数据失败，请重试！");
const QString kNotABackup = QStringLiteral("所选文件不是本系统的备份文件，不能恢复！");
const QString kRestoreFailed = QStringLiteral("恢复数据失败，请重试！");

MaintenanceHost host;

QString currentOperator() { return host.operatorName ? host.operatorName() : QString(); }

// A name for a new file that no existing file has: the day and time, then a
// running number when the second is taken.
QString unusedName(const QString &stem, const QString &suffix)
{
    const QString base = stem + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = base + suffix;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("-%1").arg(n) + suffix;
    return name;
}

QString shownPath(const QString &path) { return QDir::toNativeSeparators(path); }

// kept: where the damaged data was copied; empty when the copy itself failed.
void tellDamaged(const std::exception &e, const QString &kept)
{
    Msg::error(QStringLiteral("错误"),
               (kept.isEmpty()
                    ? QStringLiteral("数据库文件已损坏！本次备份没有覆盖以前的备份。\n")
                    : QStringLiteral("数据库文件已损坏！本次备份没有覆盖以前的备份，损坏的数据另存为“%1”。\n")
                          .arg(shownPath(kept)))
                   + lastGoodBackupText() + QStringLiteral("\n请停止录入，尽快请专业人员检查。\n") + errorText(e),
               errorDetails(e));
}

// Why a chosen file was not taken in: what is wrong with it, or why the copy
// failed; the engine's words go to the details.
void tellRefusedRestore(const std::exception &e)
{
    const auto *file = dynamic_cast<const ShopFileError *>(&e);
    if (!file) {
        Msg::error(QStringLiteral("错误"), kRestoreFailed + QLatin1Char('\n') + errorText(e), errorDetails(e));
        return;
    }
    QString text = file->fault() == ShopFileFault::Damaged ? QStringLiteral("所选文件已损坏，不能恢复！") : kNotABackup;
    if (!file->message().isEmpty())
        text += QLatin1Char('\n') + file->message();
    Msg::error(QStringLiteral("错误"), text, file->details());
}

// The safety copy before a restore. A live file too damaged for the engine to
// copy is the very case a restore is for: its bytes are kept as they are.
void keepReplacedData(const QString &live, const QString &copy, WorkProgress &progress)
{
    try {
        backupDatabase(live, copy, {}, &progress);
    } catch (const DbError &e) {
        if (!e.isDamage())
            throw;
        for (const char *part : {"", "-wal"}) {
            const QString from = live + QLatin1String(part);
            if (QFile::exists(from))
                copyWholeFile(from, copy + QLatin1String(part));
        }
    }
}

enum class Copy { Made, NotMade, Stopped };

// Copies the open database, checked, on a worker while the progress window
// is up; makes the backup folder when it is missing. A damaged database is
// kept beside, never over target; the operator is told. A stopped copy leaves
// target as it was.
Copy copyDatabaseTo(const QString &target)
{
    if (!DM1->ADOConnection1.isOpen())
        throw DbError(QStringLiteral("数据库未连接"));
    const QString live = DM1->ADOConnection1.path();
    removeLeftoverCopies(backupFolder());
    QDir().mkpath(QFileInfo(target).absolutePath());
    QString stem = target;
    if (stem.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive))
        stem.chop(4);
    const QString ifDamaged = unusedName(stem + QStringLiteral("-损坏-"), QStringLiteral(".bak"));
    try {
        if (!ProgressWindow::run(QStringLiteral("正在备份数据…"), true,
                                 [&](WorkProgress &p) { backupDatabase(live, target, ifDamaged, &p); }))
            return Copy::Stopped;
    } catch (const DamagedCopy &e) {
        tellDamaged(e, e.copy());
        return Copy::NotMade;
    } catch (const DbError &e) {
        // The engine may meet the damage while copying, before any check.
        if (!e.isDamage())
            throw;
        tellDamaged(e, QString());
        return Copy::NotMade;
    }
    return Copy::Made;
}

// Deletes of years of history take seconds: they run in one transaction on a
// worker's connection of its own, while the progress window keeps everything
// else out; the program's connection sees them once committed. The work fills
// workShare of the bar; the commit and copying its log into the file the rest.
void inTransactionBehindWindow(const QString &text, double workShare,
                               const std::function<void(Database &, WorkProgress &)> &work)
{
    Database &program = DM1->ADOConnection1;
    // Lists still reading keep the rows they were opened on.
    program.settleReaders();
    const QString path = program.path();
    const auto seam = program.beforeStatement;
    ProgressWindow::run(text, false, [&](WorkProgress &p) {
        Database db;
        db.open(path);
        db.beforeStatement = seam;
        // The log is copied below with the bar, not unseen by the commit.
        db.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        Transaction t(db);
        {
            const WorkProgress::Part working(&p, 0, workShare);
            work(db, p);
        }
        {
            const WorkProgress::Busy writing(&p, kWritingOut);
            t.commit();
        }
        const WorkProgress::Part copying(&p, workShare, 1);
        copyLogIntoFile(db, &p);
    });
}

// Removes a file the operator's stop left, on the worker: a copy of the
// database takes a while to let go.
void removeOnWorker(const QString &path, WorkProgress &p)
{
    if (!QFile::exists(path))
        return;
    const WorkProgress::Busy removing(&p, kRemovingCopy);
    QFile::remove(path);
}
} // namespace

void setMaintenanceHost(const MaintenanceHost &h) { host = h; }

bool backupOnExit()
{
    try {
        switch (copyDatabaseTo(QDir(backupFolder()).filePath(today() + QStringLiteral(".bak")))) {
        case Copy::Made:
            break;
        case Copy::NotMade:
            return true;
        case Copy::Stopped:
            // Ending without a copy is the operator's choice, asked again.
            return Msg::question(QStringLiteral("提示"),
                                 QStringLiteral("已取消备份。点击“确定”不备份直接退出系统，点击“取消”返回系统。"));
        }
    } catch (const std::exception &e) {
        // Ending without a copy is the operator's choice, not a silent one.
        return Msg::question(QStringLiteral("错误"),
                             kBackupFailed + QLatin1Char('\n') + errorText(e)
                                 + QStringLiteral("\n点击“确定”不备份直接退出系统，点击“取消”返回系统。"));
    }
    if (Msg::question(QStringLiteral("提示"),
                      QStringLiteral("退出系统前软件已经自动进行数据备份！备份文件名称为当前日期，备份文件存放地址为软件安装目录下的“backup”文件夹下。您还需要再次手动备份，以便保留备份文件副本吗？点击“确定”再次进行备份，点击“取消”不再次备份！"))) {
        if (host.manualBackupCommand)
            host.manualBackupCommand();
    }
    return true;
}

void manualBackup()
{
    int filterIndex = 1;
    // The dialog would ask about the name as typed; the copy may go to that
    // name with ".bak" added, so the question about replacing it is ours.
    QString name = FileDialogs::save(host.window, QStringLiteral("数据备份"), kBackupFilter, filterIndex,
                                     host.backupName ? host.backupName() : today(), false);
    if (name.isEmpty())
        return;
    if (!name.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive))
        name += QStringLiteral(".bak");
    if (!FileDialogs::replaceExisting(QStringLiteral("数据备份"), name))
        return;
    try {
        if (copyDatabaseTo(name) != Copy::Made)
            return;
    } catch (const std::exception &e) {
        Msg::error(QStringLiteral("错误"), QStringLiteral("备份数据失败，请重试！!\n") + errorText(e), errorDetails(e));
        return;
    }
    Msg::information(QStringLiteral("提示"), QStringLiteral("备份数据成功！"));
}

void restoreDatabase()
{
    // The new file and the safety copy are written beside the live one.
    requireWritableDatabase(DM1->ADOConnection1);
    requireWritableProgramFolder();
    if (!Msg::question(QStringLiteral("数据恢复"), QStringLiteral("数据库恢复将要覆盖原来数据库中所有的数据，继续吗？")))
        return;
    const QString source = FileDialogs::open(host.window, QStringLiteral("数据恢复"), kBackupFilter);
    if (source.isEmpty())
        return;
    const QString live = databasePath();
    removeLeftoverCopies(QFileInfo(live).absolutePath());
    // The file checked is the very copy that goes into place.
    const QString incoming = live + QStringLiteral(".restore.part");
    try {
        if (QFileInfo(source).canonicalFilePath() == QFileInfo(live).canonicalFilePath())
            throw ShopFileError(ShopFileFault::Foreign, QStringLiteral("所选文件就是正在使用的数据库"));
        if (!ProgressWindow::run(QStringLiteral("正在检查备份文件…"), true, [&](WorkProgress &p) {
                try {
                    takeInBackup(source, incoming, kAdministratorName, &p);
                } catch (...) {
                    removeOnWorker(incoming, p);
                    throw;
                }
            })) {
            QFile::remove(incoming);
            return;
        }
    } catch (const std::exception &e) {
        QFile::remove(incoming);
        tellRefusedRestore(e);
        return;
    }
    try {
        // Every restore keeps the data it replaces under a name of its own.
        const QString safety = unusedName(live + QStringLiteral(".恢复前-"), QString());
        const bool done = ProgressWindow::run(QStringLiteral("正在保存恢复前的数据…"), true, [&](WorkProgress &p) {
            try {
                keepReplacedData(live, safety, p);
                // A stop asked for while the copy took its name is heeded here.
                if (p.stopAsked()) {
                    removeOnWorker(safety, p);
                    throw WorkStopped();
                }
            } catch (...) {
                removeOnWorker(incoming, p);
                throw;
            }
            const WorkProgress::NoStopping replacing(&p);
            // The live file keeps its own permissions, whatever the backup's were.
            if (!QFile::setPermissions(incoming, QFileInfo(live).permissions()))
                throw AppError(QStringLiteral("无法设置文件权限"));
            ProgressWindow::onWindowThread([] { DM1->ADOConnection1.close(); });
            // The old database stays whole until the new one takes its place
            // in one step; letting the old file's space go takes a while too.
            syncAndRename(incoming, live, &p);
        });
        if (!done) {
            QFile::remove(incoming);
            return;
        }
    } catch (const std::exception &e) {
        QFile::remove(incoming);
        if (!DM1->ADOConnection1.isOpen())
            guard([&] { openShopDatabase(DM1->ADOConnection1, live); });
        Msg::error(QStringLiteral("错误"), kRestoreFailed + QLatin1Char('\n') + errorText(e), errorDetails(e));
        return;
    }
    // Nothing of the replaced file may be read into the new one.
    for (const char *sidecar : {"-wal", "-shm", "-journal"})
        QFile::remove(live + QLatin1String(sidecar));
    Msg::information(QStringLiteral("提示"), QStringLiteral("恢复数据成功！请重新运行软件！"));
    Shell::terminate();
}

void deleteHistory()
{
    requireWritableDatabase(DM1->ADOConnection1);
    if (!IsAdministrator(currentOperator())) {
        Msg::error(QStringLiteral("提示"),
                   QStringLiteral("对不起！只有\"系统管理员\"有删除历史记录的权限,请用\"系统管理员\"登陆后进行删除!"));
        return;
    }
    if (zhengli)
        Modal::exec(zhengli);
}

void deleteHistoryBefore(const QDate &day)
{
    requireWritableDatabase(DM1->ADOConnection1);
    if (!IsAdministrator(currentOperator()))
        return;
    if (!Msg::question(QStringLiteral("删除历史记录"), QStringLiteral("确实删除历史记录？该操作不可恢复！")))
        return;
    const QString d = dayText(day);
    try {
        // Measured on years of history: the deletes take some 85 % of the
        // time, the commit and copying their log into the file the rest.
        inTransactionBehindWindow(QStringLiteral("正在删除历史记录…"), 0.85, [&](Database &db, WorkProgress &p) {
            // Each delete's share is what its rows cost: a row and its entry
            // in every index of the table taken out. The engine's steps,
            // cheap and dear alike, follow it within the delete.
            struct Delete {
                QString sql;
                double steps;
                double cost;
            };
            QVector<Delete> deletes;
            double total = 0;
            {
                // Counting what goes reads the date indexes: a moment of its own.
                const WorkProgress::Part counting(&p, 0, 0.03);
                for (const DatedTable &h : kHistoryTables) {
                    const QString table = QString::fromUtf8(h.table), column = QString::fromUtf8(h.dateColumn);
                    const QString sql = QStringLiteral("delete from %1 where %2<?").arg(table, column);
                    const double rows = db.scalar(QStringLiteral("select count(*) from %1 where %2<?").arg(table, column),
                                                  {d})
                                            .toDouble();
                    const double indexes
                        = db.scalar(QStringLiteral("select count(*) from pragma_index_list(?)"), {table}).toDouble();
                    deletes.append({sql, expectedSteps(db, sql, {d}, rows), rows * (1 + indexes) + 1});
                    total += deletes.last().cost;
                    p.setPartDone(double(deletes.size()) / std::size(kHistoryTables));
                }
            }
            const WorkProgress::Part deleting(&p, 0.03, 1);
            double done = 0;
            for (const Delete &del : std::as_const(deletes)) {
                const WorkProgress::Part part(&p, done / total, (done + del.cost) / total);
                const StatementProgress counting(db.handle(), &p, del.steps);
                db.exec(del.sql, {d});
                done += del.cost;
            }
        });
    } catch (const std::exception &e) {
        Msg::plain(e);
        return;
    }
    Msg::information(QStringLiteral("提示"), QStringLiteral("历史记录删除成功!"));
}

void initialiseData()
{
    requireWritableDatabase(DM1->ADOConnection1);
    if (!IsAdministrator(currentOperator())) {
        Msg::error(QStringLiteral("提示"),
                   QStringLiteral("对不起！只有\"系统管理员\"有数据初始化的权限,请用\"系统管理员\"登陆后进行数据初始化!"));
        return;
    }
    if (!Msg::question(QStringLiteral("数据初始化"), QStringLiteral("确实进行数据初始化？该操作不可恢复！")))
        return;
    try {
        // Measured on years of history: emptying the tables takes about half
        // the time, copying their log (every freed page wiped) the rest.
        inTransactionBehindWindow(QStringLiteral("正在初始化数据…"), 0.5, [&](Database &db, WorkProgress &p) {
            // Hashed here: the window's thread would wait for it.
            const QString adminHash = hashPassword(initialAdminPassword());
            db.exec(QStringLiteral("update 积分比例 set 积分比例=1"));
            {
                // Emptying a table is one step of the engine that walks all
                // its pages: nearly every page of the file is read once.
                const long long used = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()
                                     - db.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
                const PagesReadProgress reading(db.handle(), &p, used);
                for (const char *table : kInitialisedTables)
                    db.exec(QStringLiteral("delete from %1").arg(QString::fromUtf8(table)));
            }
            db.exec(QStringLiteral("insert into 操作员([操作员],[密码]) values(?,?)"), {kAdministratorName, adminHash});
        });
    } catch (const std::exception &e) {
        Msg::plain(e);
        return;
    }
    Msg::information(QStringLiteral("提示"), QStringLiteral("数据初始化成功!"));
}
