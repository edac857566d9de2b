#pragma once
#include <QString>

class Database;

// Throws unless table/dateColumn is 出库明细/出库日期 or 配件销售记录/日期.
void requireSalesTable(const QString &table, const QString &dateColumn);
// The phone of the customer's latest sale in the table, empty when none.
QString latestCustomerPhone(Database &db, const QString &table, const QString &dateColumn,
                            const QString &customer);
