#pragma once
#include <QString>

class Database;

// The next 10-digit slip number of one of the numbered tables (入库单, 出库单,
// 配件销售记录, 号卡销售记录, 返修记录): the largest 编号's first ten characters
// plus one. Throws AppError when the largest 编号 is not a whole number or the
// numbers are used up. The first form runs on DM1's scratch query; the second
// on a given connection, for use inside a save's transaction.
QString NextSlipNumber(const QString &table);
QString NextSlipNumber(Database &db, const QString &table);
// The number after a stored largest 编号 (empty for an empty table).
QString slipNumberAfter(const QString &largest);
