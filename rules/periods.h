#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>

enum class Period { Today, ThisMonth, ThisYear, Range, All };

struct SqlCondition {
    QString sql;          // empty for no condition
    QVariantList params;  // bound to the ? in sql
    bool isEmpty() const { return sql.isEmpty(); }
};

// A closed range of days on a date column, from the local date: today, this
// month, this year, the two given days (not compared: a start after the end
// matches nothing), or no condition. column is one of the date columns.
SqlCondition PeriodCondition(Period period, const QDate &start = {}, const QDate &end = {},
                             const QString &column = QStringLiteral("日期"));
