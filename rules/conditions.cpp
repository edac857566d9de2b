/*
 * Builds WHERE fragments with their bound values; allOf joins the non-empty ones and whereClause
 * adds the keyword only when something is left.
 */
#include "rules/conditions.h"

SqlCondition textEquals(const QString &column, const QString &value)
{
    if (value.isEmpty())
        return {QStringLiteral("%1='' or %1 is null").arg(column), {}};
    return {column + QStringLiteral("=?"), {value}};
}

SqlCondition allOf(const QList<SqlCondition> &conditions)
{
    SqlCondition all;
    for (const SqlCondition &c : conditions) {
        if (c.isEmpty())
            continue;
        if (!all.sql.isEmpty())
            all.sql += QStringLiteral(" and ");
        // The brackets keep an or inside one piece, such as textEquals on an empty value, from
        // spreading across the and.
        all.sql += QLatin1Char('(') + c.sql + QLatin1Char(')');
        all.params += c.params;
    }
    return all;
}

QString whereClause(const SqlCondition &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition.sql;
}
