#include "data/shopfilecheck.h"
#include "data/database.h"
#include "data/programfolder.h"
#include "data/schemaupgrade.h"
#include "data/shopfilestate.h"
#include "data/statementprogress.h"
#include "platform/workprogress.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

quint32 bigEndian(const QByteArray &bytes, int at, int size)
{
    quint32 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | quint8(bytes[at + i]);
    return v;
}

// The header of one of the engine's tree pages (any page but the first).
bool isTreePage(const QByteArray &page, quint32 pageCount)
{
    const int type = quint8(page[0]);
    if (type != 2 && type != 5 && type != 10 && type != 13)
        return false;
    const bool interior = type == 2 || type == 5;
    const quint32 headerSize = interior ? 12 : 8;
    const quint32 size = quint32(page.size());
    const quint32 freeBlock = bigEndian(page, 1, 2);
    const quint32 cells = bigEndian(page, 3, 2);
    quint32 content = bigEndian(page, 5, 2);
    if (content == 0)
        content = 65536;
    if (freeBlock != 0 && (freeBlock < headerSize || freeBlock >= size))
        return false;
    if (headerSize + 2 * cells > content || content > size || quint8(page[7]) > 60)
        return false;
    if (interior) {
        const quint32 child = bigEndian(page, 8, 4);
        if (child < 2 || child > pageCount)
            return false;
    }
    return true;
}

// Turns an error of the engine about the file at path into what is wrong with
// the file, when it is the file's fault; anything else goes on as it is.
[[noreturn]] void rethrowAsFileFault(const std::exception &e, const QString &path)
{
    const ShopFileFault fault = shopFileFault(e, path);
    if (fault == ShopFileFault::Damaged || fault == ShopFileFault::Foreign)
        throw ShopFileError(fault, QString(), technicalText(e));
    throw;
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

ShopFileFault shopFileFault(const std::exception &e, const QString &path)
{
    if (auto *file = dynamic_cast<const ShopFileError *>(&e))
        return file->fault();
    auto *db = dynamic_cast<const DbError *>(&e);
    if (!db)
        return ShopFileFault::Failed;
    switch (db->code() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ShopFileFault::Locked;
    case SQLITE_FULL:
        return ShopFileFault::DiskFull;
    case SQLITE_CORRUPT:
        return ShopFileFault::Damaged;
    case SQLITE_NOTADB:
        return looksLikeDatabase(path) ? ShopFileFault::Damaged : ShopFileFault::Foreign;
    default:
        return ShopFileFault::Failed;
    }
}

ShopFileError shopFileError(const std::exception &e, const QString &path)
{
    // Said in its own words already (a file refused for what lies beside it).
    if (auto *file = dynamic_cast<const ShopFileError *>(&e))
        return *file;
    const ShopFileFault fault = shopFileFault(e, path);
    return ShopFileError(fault, shopFileFaultText(fault, path), technicalText(e));
}

QString shopFileFaultText(ShopFileFault fault, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (fault) {
    case ShopFileFault::Missing:
        return QStringLiteral("找不到数据库文件“%1”。").arg(shown);
    case ShopFileFault::Locked:
        return QStringLiteral("数据库文件“%1”正被其他程序使用，请关闭那个程序后再试！").arg(shown);
    case ShopFileFault::DiskFull:
        return QStringLiteral("磁盘已满，不能打开数据库文件“%1”。请先腾出磁盘空间。").arg(shown);
    case ShopFileFault::Damaged:
        return QStringLiteral("数据库文件“%1”已损坏，不能打开！\n").arg(shown) + lastGoodBackupText()
            + QStringLiteral("\n请尽快找专业人员检查。");
    case ShopFileFault::Foreign:
    case ShopFileFault::TooNew:
        return QStringLiteral("“%1”不是本系统的数据库文件。").arg(shown);
    case ShopFileFault::Failed:
        break;
    }
    return QStringLiteral("无法打开数据库文件“%1”。").arg(shown);
}

QString technicalText(const std::exception &e)
{
    QStringList parts;
    for (const QString &part : {errorText(e), errorDetails(e)})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char('\n'));
}

bool looksLikeDatabase(const QString &path)
{
    // Read through the engine's file layer: it may be the file this program has open.
    if (readDatabaseBytes(path, 0, 16) == QByteArray("SQLite format 3\0", 16))
        return true;
    // A first page the disk spoilt: the pages after it keep their make.
    constexpr int kPagesLookedAt = 8;
    const qint64 size = QFileInfo(path).size();
    for (qint64 pageSize = 512; pageSize <= 65536; pageSize *= 2) {
        if (size < 2 * pageSize || size % pageSize != 0)
            continue;
        const quint32 pageCount = quint32(qMin<qint64>(size / pageSize, UINT32_MAX));
        for (quint32 page = 2; page <= pageCount && page <= kPagesLookedAt + 1; ++page) {
            const QByteArray bytes = readDatabaseBytes(path, (page - 1) * pageSize, int(pageSize));
            if (bytes.size() != pageSize)
                break;
            if (isTreePage(bytes, pageCount))
                return true;
        }
    }
    return false;
}

QString lastGoodBackupText()
{
    const QFileInfoList found = QDir(backupFolder()).entryInfoList({QStringLiteral("*.bak")}, QDir::Files, QDir::Time);
    // A copy that failed its check when made carries the word in its name.
    for (const QFileInfo &f : found)
        if (!f.fileName().contains(QStringLiteral("损坏")))
            return QStringLiteral("最后一份完好的备份是“%1”。").arg(QDir::toNativeSeparators(f.absoluteFilePath()));
    return QStringLiteral("备份文件夹中没有完好的备份。");
}

void takeInBackup(const QString &source, const QString &incoming, const QString &administrator,
                  WorkProgress *progress)
{
    // The full check takes some six times the copy.
    try {
        // Read through the engine, so a write-ahead log beside the chosen
        // file counts too.
        const WorkProgress::Part copying(progress, 0, 0.15);
        backupDatabase(source, incoming, {}, progress);
    } catch (const WorkStopped &) {
        throw;
    } catch (const std::exception &e) {
        rethrowAsFileFault(e, source);
    }
    const WorkProgress::Part checking(progress, 0.15, 1);
    checkShopDatabase(incoming, administrator, progress);
}

QString missingSchemaColumns(Database &db)
{
    if (schemaColumns().isEmpty())
        throw AppError(QStringLiteral("程序中缺少数据库结构"));
    // The schema built in is the first version's, and the upgrade steps only
    // add to it: a file of any version holds all of it, and a look-alike is
    // told by what it lacks before any step runs.
    QSet<QString> present;
    for (const QString &c : columnsOf(db))
        present.insert(c.toLower());
    QStringList missing;
    for (const QString &c : schemaColumns())
        if (!present.contains(c.toLower()))
            missing << c;
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("缺少表或字段：") + missing.mid(0, 5).join(QStringLiteral("、"));
}

void checkShopDatabase(const QString &copy, const QString &administrator, WorkProgress *progress)
{
    Database db;
    try {
        db.open(copy);
        // A file the engine cannot read at all says so here, before the check.
        db.scalar(QStringLiteral("select count(*) from sqlite_master"));
        // A backup of an earlier version is upgraded after its check: on years
        // of history the steps take about a quarter of the whole.
        const double checkShare = schemaVersion(db) < latestSchemaVersion() ? 0.75 : 1;
        QString problems;
        {
            const WorkProgress::Part checking(progress, 0, checkShare);
            problems = integrityProblems(db.handle(), IntegrityCheck::Full, progress);
        }
        if (!problems.isEmpty())
            throw ShopFileError(ShopFileFault::Damaged, QString(), problems);
        const int version = schemaVersion(db);
        if (version > latestSchemaVersion())
            throw ShopFileError(ShopFileFault::TooNew,
                                QStringLiteral("文件来自更新版本的程序（数据库版本 %1，本程序只能打开版本 %2 及以下）")
                                    .arg(version)
                                    .arg(latestSchemaVersion()));
        const QString missing = missingSchemaColumns(db);
        if (!missing.isEmpty())
            throw ShopFileError(ShopFileFault::Foreign, missing);
        try {
            const WorkProgress::Part upgrading(progress, checkShare, 1);
            // The log is copied below with the bar, not unseen by the commit.
            db.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
            {
                const WorkProgress::Part stepping(progress, 0, 0.7);
                upgradeSchema(db, progress);
            }
            const WorkProgress::Part copyingLog(progress, 0.7, 1);
            copyLogIntoFile(db, progress);
        } catch (const DbError &e) {
            // What the steps need and the file has not.
            if ((e.code() & 0xff) == SQLITE_ERROR)
                throw ShopFileError(ShopFileFault::Foreign, QString(), technicalText(e));
            throw;
        }
        if (db.scalar(QStringLiteral("select count(*) from 操作员 where 操作员=?"), {administrator}).toInt() < 1)
            throw ShopFileError(ShopFileFault::Foreign, QStringLiteral("文件中没有“%1”").arg(administrator));
    } catch (const ShopFileError &) {
        throw;
    } catch (const WorkStopped &) {
        throw;
    } catch (const std::exception &e) {
        rethrowAsFileFault(e, copy);
    }
    // A stop asked for during the last checks is heeded before the copy is used.
    if (progress)
        progress->checkStop();
}
