#pragma once
#include "rules/periods.h"
#include <QList>

// Pieces of WHERE parts, with their values bound.

// column = value, as typed. An empty value also matches a missing one, so an
// empty filter finds the rows that were stored without the text.
SqlCondition textEquals(const QString &column, const QString &value);

// The non-empty conditions, each in brackets, joined by " and ".
SqlCondition allOf(const QList<SqlCondition> &conditions);

// " where " + the condition, or nothing for none.
QString whereClause(const SqlCondition &condition);
