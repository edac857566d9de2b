/*
 * Finds a customer's phone from their latest sale in one of two sales tables, after checking the
 * table and date column against the known pairs.
 */
#include "rules/customers.h"
#include "data/database.h"
#include "platform/apperror.h"

void requireSalesTable(const QString &table, const QString &dateColumn)
{
    const bool known = (table == QStringLiteral("出库明细") && dateColumn == QStringLiteral("出库日期"))
        || (table == QStringLiteral("配件销售记录") && dateColumn == QStringLiteral("日期"));
    if (!known)
        throw AppError(QStringLiteral("“%1”不是销售表").arg(table));
}

QString latestCustomerPhone(Database &db, const QString &table, const QString &dateColumn, const QString &customer)
{
    // Table and column names are spliced into the statement text rather than bound, so only the
    // two known pairs may pass.
    requireSalesTable(table, dateColumn);
    // Of two sales on one day the later written is the latest.
    return db.scalar(QStringLiteral("select 联系电话 from %1 where 顾客名称=? order by %2 DESC, rowid DESC limit 1")
                         .arg(table, dateColumn),
                     {customer});
}
