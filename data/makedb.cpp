// Makes the delivered database: the schema, the administrator with his initial
// password (hashed) and the one points-ratio row; then the upgrade steps, as a
// shop's own file gets them.
#include "data/database.h"
#include "data/passwordhash.h"
#include "data/schemaupgrade.h"
#include <QFile>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: makedb schema.sql out.db initial-password\n");
        return 2;
    }
    QFile schema(QString::fromLocal8Bit(argv[1]));
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray ddl = schema.readAll();
    QFile::remove(QString::fromLocal8Bit(argv[2]));
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    char *err = nullptr;
    auto run = [&](const char *sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::fprintf(stderr, "makedb: %s\n", err ? err : "error");
            sqlite3_close(db);
            std::exit(1);
        }
    };
    run("BEGIN");
    run(ddl.constData());
    run("insert into 积分比例([积分比例]) values(1)");
    const QByteArray hash = hashPassword(QString::fromUtf8(argv[3])).toLatin1();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "insert into 操作员([操作员],[密码]) values('系统管理员',?)", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        std::fprintf(stderr, "makedb: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_finalize(stmt);
    run("COMMIT");
    sqlite3_close(db);

    try {
        Database upgraded;
        upgraded.open(QString::fromLocal8Bit(argv[2]));
        upgradeSchema(upgraded);
        // Delivered as a file that stands alone; the program turns on its log.
        upgraded.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
