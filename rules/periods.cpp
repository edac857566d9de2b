/*
 * Turns a Period into a bound SQL condition on a fixed date column. It picks the first and last
 * day from the local date or the given days, and passes both days as text parameters.
 */
#include "rules/periods.h"
#include "platform/apperror.h"
#include "platform/daytext.h"
#include <QStringList>

SqlCondition PeriodCondition(Period period, const QDate &start, const QDate &end, const QString &column)
{
    static const QStringList dateColumns = {QStringLiteral("日期"),     QStringLiteral("出库日期"),
                                            QStringLiteral("入库日期"), QStringLiteral("进货日期"),
                                            QStringLiteral("送修日期"), QStringLiteral("取机日期")};
    if (!dateColumns.contains(column))
        throw AppError(QStringLiteral("“%1”不是日期列").arg(column));
    const QDate now = QDate::currentDate();
    QDate from, to;
    switch (period) {
    case Period::Today:
        from = to = now;
        break;
    case Period::ThisMonth:
        from = QDate(now.year(), now.month(), 1);
        // Last day of the month: for 2024-02-10, from is 2024-02-01, plus one month gives
        // 2024-03-01, and minus one day gives 2024-02-29.
        to = from.addMonths(1).addDays(-1);
        break;
    case Period::ThisYear:
        from = QDate(now.year(), 1, 1);
        to = QDate(now.year(), 12, 31);
        break;
    case Period::Range:
        from = start;
        to = end;
        break;
    case Period::All:
        return {};
    }
    return {column + QStringLiteral(" between ? and ?"), {dayText(from), dayText(to)}};
}
