#pragma once
#include "rules/periods.h"
#include <QDate>
#include <QString>
#include <QStringList>

class Database;

// The sale lines of accessories (配件销售记录) and SIM cards (号卡销售记录)
// as their histories list, total and cancel them.
enum class SalesKind { Accessory, Sim };

QString salesTable(SalesKind kind);

// An optional "column = value" filter of a history.
struct SalesFilter {
    bool on = false;
    QString column;   // one of salesFilterColumns(kind)
    QString value;    // as typed
};

// The columns a filter may name: 顾客名称 or 运营商, and 经手人.
const QStringList &salesFilterColumns(SalesKind kind);

// Whether the filter takes part in a period item: "显示全部" keeps the
// accessory filter and drops the SIM-card one.
bool salesFilterApplies(SalesKind kind, Period period, const SalesFilter &filter);

// The WHERE part of a period item: the period's days and the filter, each in
// brackets, joined by " and ". Throws AppError for a column that is not
// offered.
SqlCondition salesListCondition(SalesKind kind, Period period, const QDate &from, const QDate &to,
                                const SalesFilter &filter);
// The SIM-card lines whose number contains the text, taken literally.
SqlCondition simNumberCondition(const QString &text);

// Every column of the lines the condition selects, with the rowid that
// addresses a line (hidden by the grids).
QString salesListStatement(SalesKind kind, const SqlCondition &where, bool orderByDay);

// The purchase and sales sums behind the gross profit: 总进价 and 总售价 of
// accessory lines, 进价 and 售价 of SIM-card lines (the commission plays no
// part). Empty prices add nothing; no lines give 0.
struct SalesSums {
    double purchase = 0;
    double sales = 0;
    double profit() const { return sales - purchase; }
};
SalesSums salesSums(Database &db, SalesKind kind, const SqlCondition &where);

// The text of a line that is gone when a cancellation reads it again.
inline const QString kLineGone = QStringLiteral("该记录已不存在！");

// Cancels one accessory sale line, addressed by its rowid, inside the
// caller's transaction: its quantity goes back onto the stock row of its name
// and unit (re-created with the line's prices and quantity when it is gone),
// the money is booked out ("配件退货", the negated 总售价, by the operator),
// and the line is deleted. Throws AppError(kLineGone) when the line is gone.
void CancelAccessorySale(Database &db, qint64 line, const QString &operatorName);

// Cancels one SIM-card sale line the same way: the card goes back into stock
// with the price it was sold at, "号卡退货" books the negated 售价 out, the line
// is deleted. Refused ("库存中已经有了该号码：…！") when the number is in
// stock again, since two rows of one card would both leave at its next sale.
void CancelSimSale(Database &db, qint64 line, const QString &operatorName);
