/*
 * Checks the schema upgrade run at program start. A version-zero shop file is built straight from
 * the schema script and filled with rows, then the program is started. The test expects one
 * pre-upgrade copy beside the file, the latest version, unchanged rows, indexes that match the
 * delivered database, and query plans that read covering indexes. Further cases set user_version
 * one past the latest and expect a refusal, and make a DROP INDEX statement throw partway through
 * and expect version and indexes to stay as they were. The helpers read rows and indexes as plain
 * string lists so that two files can be compared whole.
 */
#include "support/shopfixture.h"
#include "app/forms.h"
#include "rules/permissions.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "data/schemaupgrade.h"
#include "platform/progresswindow.h"
#include "rules/cashtotals.h"
#include "services/baobiaofrm.h"
#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace {

// A shop's file as delivered before versions were kept: data/schema.sql alone.
void makeVersionZero(const QString &path)
{
    // The file is removed first so that tables or a user_version left from an earlier run cannot
    // survive. The script then runs through a raw sqlite3 handle, so nothing is added beyond what
    // the script itself creates.
    QFile schema(QStringLiteral(SHOUJI_SCHEMA_SQL));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    QFile::remove(path);
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    // Wrapping the whole script in BEGIN/COMMIT runs it as one transaction, and sqlite3_exec runs
    // every statement in the buffer in turn.
    const QByteArray ddl = "BEGIN;" + schema.readAll() + "\nCOMMIT;";
    ASSERT_EQ(sqlite3_exec(raw, ddl.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    Database db;
    db.open(path);
    db.exec(QStringLiteral("insert into 积分比例([积分比例]) values(1)"));
    db.exec(QStringLiteral("insert into 操作员([操作员],[密码]) values(?,'-')"), {kAdministratorName});
}

// Every row of every table of the shop, in order, as text.
QStringList everyRow(Database &db)
{
    // Tables are listed by name and rows by rowid, so two files with the same content give equal
    // lists. The escaped LIKE keeps sqlite's own tables out, since an unescaped underscore would
    // match any character.
    QStringList out;
    const QueryResult tables = db.query(QStringLiteral(
        "select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\' order by name"));
    for (const QStringList &t : tables.rows)
        for (const QStringList &row : db.query(QStringLiteral("select * from \"%1\" order by rowid").arg(t[0])).rows)
            out << t[0] + QLatin1Char(':') + row.join(QLatin1Char('|'));
    return out;
}

QStringList indexes(Database &db)
{
    QStringList out;
    for (const QStringList &row :
         db.query(QStringLiteral("select name, sql from sqlite_master where type='index' order by name")).rows)
        out << row.join(QLatin1Char(' '));
    return out;
}

// Finds the pre-upgrade copies by file-name pattern, so the count shows how many times a copy was
// taken.
QStringList upgradeCopies(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("shouji.db.升级前-*")}, QDir::Files);
}

class SchemaUpgradeTest : public ShopFixture { };

} // namespace

TEST_F(SchemaUpgradeTest, AnOlderShopFileIsCopiedAndUpgradedAtStartKeepingEveryRow)
{
    const QString live = file(QStringLiteral("shouji.db"));
    makeVersionZero(live);
    QStringList before;
    {
        Database db;
        db.open(live);
        Transaction t(db);
        // Adds 300 sales and 300 receipts spread over the year. For example, i=13 gives day
        // 2024-02-14 and slip number 0000000013, so the date indexes hold data in every month.
        for (int i = 0; i < 300; ++i) {
            const QString day = QStringLiteral("2024-%1-%2")
                                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            db.exec(QStringLiteral("insert into 出库明细(出库单号,出库日期,串码,机型,进价,售价,底价,顾客名称) "
                                   "values(?,?,?,?,?,?,?,?)"),
                    {QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')), day, QStringLiteral("8612%1").arg(i),
                     QStringLiteral("星河X1"), 1000 + i, 1500.5, 1200, QStringLiteral("顾客%1").arg(i % 7)});
            db.exec(QStringLiteral("insert into 入库明细(入库单号,入库日期,串码,机型,进价,底价) values(?,?,?,?,?,?)"),
                    {QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')), day, QStringLiteral("8612%1").arg(i),
                     QStringLiteral("星河X1"), 1000 + i, 1200});
        }
        db.exec(QStringLiteral("insert into 会员卡信息(会员卡号,会员姓名,积分) values('V001','甲',12.5)"));
        t.commit();
        // Before start the file must still read version zero, and these rows become the baseline
        // for both the live file and the copy.
        EXPECT_EQ(schemaVersion(db), 0);
        before = everyRow(db);
    }

    ProgressWindow::Watch windows;
    ASSERT_TRUE(startProgram());
    // The upgrade asks the user nothing.
    EXPECT_TRUE(messages.asked.isEmpty());
    // The copy and the steps run behind a window that keeps answering.
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("正在升级数据库…")});
    EXPECT_TRUE(windows.loopTurnedWhileWorking);
    const QStringList copies = upgradeCopies(folder());
    ASSERT_EQ(copies.size(), 1);

    Database db, copy, delivered;
    db.open(live);
    copy.open(file(copies.first()), true);
    delivered.open(deliveredDatabase(), true);
    EXPECT_EQ(schemaVersion(db), latestSchemaVersion());
    EXPECT_EQ(everyRow(db), before);
    // The delivered database is the upgraded schema, index for index.
    EXPECT_EQ(schemaVersion(delivered), latestSchemaVersion());
    EXPECT_EQ(indexes(db), indexes(delivered));
    // The copy keeps version zero and the original rows, so it is the file as it stood before any
    // step ran.
    EXPECT_EQ(schemaVersion(copy), 0);
    EXPECT_EQ(everyRow(copy), before);

    // A year's footer sums read the index alone.
    for (const auto &[table, sums] :
         {std::pair{QStringLiteral("出库明细 where 出库日期"), QStringLiteral("total(进价), total(售价), total(底价)")},
          std::pair{QStringLiteral("入库明细 where 入库日期"), QStringLiteral("total(进价), total(底价)")}}) {
        // The table argument carries its own where-prefix, so "%2 between ? and ?" becomes a date
        // range on that column. Column 3 of each plan row is the detail text, where COVERING INDEX
        // means the sums came from the index without reading the table.
        const QString plan
            = db.query(QStringLiteral("explain query plan select count(*), %1 from (select rowid as _rowid_, * "
                                      "from %2 between ? and ?)")
                           .arg(sums, table),
                       {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")})
                  .rows.value(0)
                  .value(3);
        EXPECT_TRUE(plan.contains(QStringLiteral("COVERING INDEX"))) << plan.toStdString();
    }

    // The cash report's period, per operator and in category order, reads
    // indexes alone and sorts nothing.
    baobiao->N2Click();
    // Checks both the per-operator query and the statement left in DM1->ADOQuery10 after N2Click.
    // A TEMP B-TREE step would mean sqlite sorted or grouped through a temporary tree.
    const SqlCondition byOperator = cashByOperatorQuery(PeriodCondition(Period::ThisYear));
    for (const SqlCondition &q : {byOperator, SqlCondition{DM1->ADOQuery10->sql(), DM1->ADOQuery10->params()}}) {
        QString plan;
        for (const QStringList &step : db.query(QStringLiteral("explain query plan ") + q.sql, q.params).rows)
            plan += step.value(3) + QLatin1Char('\n');
        EXPECT_TRUE(plan.contains(QStringLiteral("COVERING INDEX")) && !plan.contains(QStringLiteral("TEMP B-TREE")))
            << plan.toStdString();
    }

    // Started again, an up-to-date file is left alone.
    ASSERT_TRUE(startProgram());
    // Still one copy after the second start, so an up-to-date file is neither copied nor upgraded
    // again.
    EXPECT_EQ(upgradeCopies(folder()).size(), 1);
}

TEST_F(SchemaUpgradeTest, AFileNewerThanTheProgramIsRefusedAndLeftAlone)
{
    // Marks the file as one version newer than the program knows. The program must open no main
    // form, show exactly one error, keep that version and take no copy.
    exec(QStringLiteral("PRAGMA user_version = %1").arg(latestSchemaVersion() + 1));
    EXPECT_FALSE(startProgram());
    EXPECT_EQ(Forms::find(QStringLiteral("main")), nullptr);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("更新版本的程序"))) << messages.lastText().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")), QString::number(latestSchemaVersion() + 1));
    EXPECT_TRUE(upgradeCopies(folder()).isEmpty());
}

TEST_F(SchemaUpgradeTest, AnUpgradeThatFailsChangesNothing)
{
    const QString path = file(QStringLiteral("old.db"));
    makeVersionZero(path);
    Database db;
    db.open(path);
    const QStringList before = indexes(db);
    // The hook throws just before a DROP INDEX on an 入库明细 index. upgradeSchema must let the
    // DbError out and leave the version and index list exactly as they were.
    db.beforeStatement = [](const QString &sql) {
        if (sql.startsWith(QStringLiteral("DROP INDEX IF EXISTS idx_入库明细")))
            throw DbError(QStringLiteral("disk I/O error"));
    };
    EXPECT_THROW(upgradeSchema(db), DbError);
    db.beforeStatement = nullptr;
    EXPECT_EQ(schemaVersion(db), 0);
    EXPECT_EQ(indexes(db), before);
}
