/*
 * Undoes single stock-in lines inside the caller's transaction. Each function reads the line by
 * rowid, reverses its effect on stock, and then deletes the line through deleteLine.
 */
#include "rules/stockinundo.h"
#include "data/database.h"
#include "platform/apperror.h"
#include "rules/saleshistory.h"

namespace {

void deleteLine(Database &db, const QString &table, qint64 line)
{
    // Anything but exactly one deleted row means the line went meanwhile and aborts the caller's
    // work.
    if (db.exec(QStringLiteral("delete from %1 where rowid=?").arg(table), {line}) != 1)
        throw AppError(kLineGone);
}

} // namespace

bool undoAccessoryStockIn(Database &db, qint64 line)
{
    const QueryResult r = db.query(QStringLiteral("select 配件名称,单位 from 配件入库记录 where rowid=?"), {line});
    if (r.isEmpty())
        throw AppError(kLineGone);
    // The subquery reads the line's quantity by rowid, so this has to run before deleteLine.
    // ifnull turns nulls into zero: stock 3 and a line of 5 give -2.
    const int changed = db.exec(QStringLiteral("update 配件管理 set 数量=ifnull(数量,0)-ifnull((select 数量 from "
                                               "配件入库记录 where rowid=?),0) where 配件名称=? and 单位=?"),
                                {line, r.value(0, QStringLiteral("配件名称")), r.value(0, QStringLiteral("单位"))});
    deleteLine(db, QStringLiteral("配件入库记录"), line);
    return changed > 0;
}

bool undoSimStockIn(Database &db, qint64 line)
{
    const QueryResult r = db.query(QStringLiteral("select 号码 from 号卡入库记录 where rowid=?"), {line});
    if (r.isEmpty())
        throw AppError(kLineGone);
    // Removes every stock row with that number, not only the one this line added.
    const int changed =
        db.exec(QStringLiteral("delete from 号卡管理 where 号码=?"), {r.value(0, QStringLiteral("号码"))});
    deleteLine(db, QStringLiteral("号卡入库记录"), line);
    return changed > 0;
}
