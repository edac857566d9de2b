#include "data/shopfilecheck.h"
#include "data/database.h"
#include "data/schemaupgrade.h"
#include <QFile>
#include <QSet>
#include <sqlite3.h>

namespace {
const char *const kColumnsSql =
    "select m.name || '.' || p.name from sqlite_master m join pragma_table_info(m.name) p "
    "where m.type='table' and m.name not like 'sqlite_%' order by 1";

QStringList columnsOf(Database &db)
{
    QStringList columns;
    for (const QStringList &row : db.query(QString::fromLatin1(kColumnsSql)).rows)
        columns << row.value(0);
    return columns;
}
} // namespace

const QStringList &schemaColumns()
{
    // The schema the delivered database is made from, built into the program.
    static const QStringList columns = [] {
        QFile f(QStringLiteral(":/data/schema.sql"));
        if (!f.open(QIODevice::ReadOnly))
            return QStringList();
        const QByteArray ddl = f.readAll();
        sqlite3 *mem = nullptr;
        sqlite3_open(":memory:", &mem);
        QStringList out;
        if (sqlite3_exec(mem, ddl.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(mem, kColumnsSql, -1, &stmt, nullptr);
            while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
        }
        sqlite3_close(mem);
        return out;
    }();
    return columns;
}

QString shopDatabaseFault(const QString &copy, const QString &administrator)
{
    try {
        Database db;
        db.open(copy);
        if (const QString damage = integrityProblems(db.handle()); !damage.isEmpty())
            return QStringLiteral("文件已损坏：") + damage;
        if (schemaColumns().isEmpty())
            return QStringLiteral("程序中缺少数据库结构");
        const int version = schemaVersion(db);
        if (version > latestSchemaVersion())
            return QStringLiteral("文件来自更新版本的程序（数据库版本 %1，本程序只能打开版本 %2 及以下）")
                .arg(version)
                .arg(latestSchemaVersion());
        try {
            upgradeSchema(db);
        } catch (const std::exception &e) {
            return QStringLiteral("无法升级到本程序的数据库版本：") + errorText(e);
        }
        QSet<QString> present;
        for (const QString &c : columnsOf(db))
            present.insert(c.toLower());
        QStringList missing;
        for (const QString &c : schemaColumns())
            if (!present.contains(c.toLower()))
                missing << c;
        if (!missing.isEmpty())
            return QStringLiteral("缺少表或字段：") + missing.mid(0, 5).join(QStringLiteral("、"));
        if (db.scalar(QStringLiteral("select count(*) from 操作员 where 操作员=?"), {administrator}).toInt() < 1)
            return QStringLiteral("文件中没有“%1”").arg(administrator);
    } catch (const std::exception &e) {
        return errorText(e);
    }
    return QString();
}
