#pragma once
#include "rules/periods.h"
#include <QVariant>
#include <QVector>

class Database;

// The cash report's sums over the journal 收支记录 for a period: the net sum
// of each operator (经手人), in the operators' order, and of the period.
struct CashTotals {
    QVector<QVariantList> operators;   // 经手人, 总金额
    QVariant total;                    // null when the period has no amounts
};
// The statement behind the sums per operator.
SqlCondition cashByOperatorQuery(const SqlCondition &period);
// One pass over the period's rows: the period's sum is that of the operators'.
CashTotals cashTotals(Database &db, const SqlCondition &period);

// Statements that give the sums again without reading the journal, for the
// lists that show and print them: one row per operator (经手人, 总金额), and
// the one row of the period's sum (jine).
SqlCondition cashByOperatorRows(const CashTotals &totals);
SqlCondition cashTotalRow(const CashTotals &totals);
