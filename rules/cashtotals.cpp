/*
 * Reads the period's net cash per operator from the journal 收支记录 in one grouped query, then turns
 * those figures back into literal statements so lists can show them without querying again.
 * cashTotals runs cashByOperatorQuery, keeps each operator's sum (null when the engine's text does
 * not parse) and adds the parsed ones into the period's total. cashByOperatorRows and cashTotalRow
 * both read the CashTotals that results.
 */
#include "rules/cashtotals.h"
#include "data/database.h"
#include "platform/numbertext.h"
#include "rules/conditions.h"
#include <QStringList>

SqlCondition cashByOperatorQuery(const SqlCondition &period)
{
    // whereClause gives nothing for an empty period, so an empty condition sums the whole journal;
    // the period's params stay bound in their own order.
    return {QStringLiteral("select 经手人,sum(金额) as 总金额 from 收支记录") + whereClause(period)
                + QStringLiteral(" group by 经手人"),
            period.params};
}

CashTotals cashTotals(Database &db, const SqlCondition &period)
{
    const SqlCondition q = cashByOperatorQuery(period);
    CashTotals t;
    double total = 0;
    // Set only once a sum parses, so a period without amounts leaves total null rather than 0.
    bool summed = false;
    for (const QStringList &row : db.query(q.sql, q.params).rows) {
        // The engine's sum as the list shows it: a text of at most 15 digits reads back unchanged.
        double sum = 0;
        const bool known = parseNumber(row.value(1), &sum);
        t.operators << QVariantList{row.value(0), known ? QVariant(sum) : QVariant()};
        if (known) {
            total += sum;
            summed = true;
        }
    }
    if (summed)
        t.total = total;
    return t;
}

SqlCondition cashByOperatorRows(const CashTotals &totals)
{
    // A values list with no rows is not a valid statement, so no operators gives the same two
    // columns with no row.
    if (totals.operators.isEmpty())
        return {QStringLiteral("select null as 经手人, null as 总金额 where 0"), {}};
    QStringList rows;
    QVariantList params;
    for (const QVariantList &row : totals.operators) {
        rows << QStringLiteral("(?,?)");
        // Each operator adds one (?,?) and its two values, e.g. two operators give (?,?),(?,?)
        // with four params in row order.
        params += row;
    }
    return {
        QStringLiteral("select column1 as 经手人, column2 as 总金额 from (values %1)").arg(rows.join(QLatin1Char(','))),
        params};
}

SqlCondition cashTotalRow(const CashTotals &totals) { return {QStringLiteral("select ? as jine"), {totals.total}}; }
