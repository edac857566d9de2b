#include "data/schemaupgrade.h"
#include "data/database.h"
#include "data/statementprogress.h"
#include "platform/wholefile.h"
#include "platform/workprogress.h"
#include <QDateTime>
#include <QRegularExpression>
#include <QDir>
#include <QFileInfo>

namespace {

// Step n brings a file from version n - 1 to version n. Steps are never
// changed once delivered: a later change is a new step.
const QList<QStringList> &steps()
{
    static const QList<QStringList> all = {
        // 1: the lists that filter sale and stock-in lines by date sum their
        // prices from the index alone. The plain date indexes begin the same
        // way, so they go.
        {
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS idx_出库明细_出库日期_金额 ON 出库明细(出库日期, 进价, 售价, 底价)"),
            QStringLiteral("DROP INDEX IF EXISTS idx_出库明细_出库日期"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_入库明细_入库日期_金额 ON 入库明细(入库日期, 进价, 底价)"),
            QStringLiteral("DROP INDEX IF EXISTS idx_入库明细_入库日期"),
        },
        // 2: the summaries by model read their sums in model order from the
        // index alone; the reasons' pick list reads the index; the operator
        // cash report sums a period's journal per operator from the index.
        {
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_入库明细_机型_金额 ON 入库明细(机型, 进价, 底价, 售价)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_出库明细_出库原因 ON 出库明细(出库原因)"),
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS idx_出库明细_机型_金额 ON 出库明细(机型, 出库日期, 进价, 底价, 售价)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_收支记录_日期_金额 ON 收支记录(日期, 经手人, 金额)"),
            QStringLiteral("DROP INDEX IF EXISTS idx_收支记录_日期"),
        },
        // 3: the operator cash report reads a period per operator, and its
        // rows in category order, from indexes alone, sorting nothing. The
        // planner walks the few operators and categories only when it knows
        // there are few, so the journal's shape is written down for it (a few
        // operators and categories, a few hundred rows a day), whatever the
        // file's size now.
        {
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS idx_收支记录_经手人_日期_金额 ON 收支记录(经手人, 日期, 金额)"),
            QStringLiteral("DROP INDEX IF EXISTS idx_收支记录_经手人"),
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS idx_收支记录_类别_日期 ON 收支记录(类别, 日期, 时间, 经手人, 金额)"),
            QStringLiteral("ANALYZE sqlite_master"),
            QStringLiteral("DELETE FROM sqlite_stat1 WHERE tbl = '收支记录'"),
            QStringLiteral("INSERT INTO sqlite_stat1(tbl, idx, stat) VALUES "
                           "('收支记录', 'idx_收支记录_日期_金额', '1000000 600 120 2'), "
                           "('收支记录', 'idx_收支记录_经手人_日期_金额', '1000000 200000 120 2'), "
                           "('收支记录', 'idx_收支记录_类别_日期', '1000000 250000 150 2 1 1')"),
            QStringLiteral("ANALYZE sqlite_master"),
        },
        // 4: a click on the model's title sorts the long handset lists by the
        // engine, rows of one model in the list's own order (their rowid's):
        // an index of the model alone gives that order without sorting.
        {
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_出库明细_机型 ON 出库明细(机型)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_入库明细_机型 ON 入库明细(机型)"),
        },
    };
    return all;
}

} // namespace

int latestSchemaVersion() { return int(steps().size()); }

QStringList upgradeStatements(int fromVersion)
{
    QStringList all;
    for (int step = qMax(fromVersion, 0); step < latestSchemaVersion(); ++step)
        all += steps()[step];
    return all;
}

int schemaVersion(Database &db) { return db.scalar(QStringLiteral("PRAGMA user_version")).toInt(); }

QString schemaTooNewText(const QString &path, int version)
{
    return QStringLiteral("数据库文件“%1”来自更新版本的程序（数据库版本 %2，本程序只能打开版本 %3 及以下），"
                          "本程序不能使用它。请使用新版本的程序打开。")
        .arg(QDir::toNativeSeparators(path))
        .arg(version)
        .arg(latestSchemaVersion());
}

void upgradeSchema(Database &db, WorkProgress *progress)
{
    Transaction t(db);
    const int from = schemaVersion(db);
    if (from > latestSchemaVersion())
        throw DbError(schemaTooNewText(db.path(), from));
    if (from == latestSchemaVersion())
        return;
    const QStringList statements = upgradeStatements(from);
    // An index over years of history takes seconds to build: each one fills
    // a share of the bar by the engine's steps it will take, a round of them
    // for each row of its table; the other statements take a moment.
    QList<double> steps;
    double total = 0;
    for (const QString &sql : statements) {
        static const QRegularExpression onTable(QStringLiteral("^CREATE INDEX .* ON ([^\\s(]+)\\s*\\("));
        const QRegularExpressionMatch m = onTable.match(sql);
        double expected = 0;
        if (progress && m.hasMatch()) {
            // The largest rowid: as good as a count, without reading the table.
            const double rows = db.scalar(QStringLiteral("select max(rowid) from ") + m.captured(1)).toDouble();
            expected = expectedSteps(db, sql, {}, rows);
        }
        steps << expected;
        total += expected + 1000;
    }
    double done = 0;
    for (int i = 0; i < statements.size(); ++i) {
        const double cost = steps[i] + 1000;
        const WorkProgress::Part part(progress, done / total, (done + cost) / total);
        const StatementProgress counting(db.handle(), progress, steps[i]);
        db.exec(statements[i]);
        done += cost;
    }
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(latestSchemaVersion()));
    const WorkProgress::Busy writing(progress, kWritingOut);
    t.commit();
}

QString upgradeDatabaseFile(const QString &path, WorkProgress *progress)
{
    Database db;
    db.open(path);
    const int version = schemaVersion(db);
    if (version > latestSchemaVersion())
        throw DbError(schemaTooNewText(path, version));
    if (version == latestSchemaVersion())
        return QString();
    const QString copy
        = path + QStringLiteral(".升级前-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Shares measured on years of history: the copy, the steps that build
    // indexes over it, then copying the new indexes from the log into the file.
    constexpr double kCopied = 0.4, kStepped = 0.8;
    try {
        const WorkProgress::Part copying(progress, 0, kCopied);
        db.backupTo(copy, {}, progress);
    } catch (const std::exception &e) {
        throw DbError(
            QStringLiteral("无法在升级数据库前备份“%1”：%2").arg(QDir::toNativeSeparators(path), errorText(e)), 0,
            errorDetails(e));
    }
    try {
        // The log is copied below with the bar, not unseen by the commit.
        db.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        {
            const WorkProgress::Part stepping(progress, kCopied, kStepped);
            upgradeSchema(db, progress);
        }
        const WorkProgress::Part copyingLog(progress, kStepped, 1);
        copyLogIntoFile(db, progress);
    } catch (const std::exception &e) {
        throw DbError(QStringLiteral("数据库“%1”升级失败，文件保持原样（升级前的副本：“%2”）：%3")
                          .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(copy), errorText(e)),
                      0, errorDetails(e));
    }
    return copy;
}
