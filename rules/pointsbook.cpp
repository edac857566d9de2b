/*
 * Writes member-point deductions and daily cash-book entries through the given Database. These
 * functions open no transaction of their own.
 */
#include "rules/pointsbook.h"
#include "data/database.h"
#include "platform/apperror.h"
#include "platform/daytext.h"
#include "platform/numbertext.h"
#include "rules/amounts.h"
#include "rules/journals.h"
#include <QDateTime>

void setPointsRatio(Database &db, double ratio)
{
    // There is no where clause, so every row of 积分比例 receives the ratio. A table with no rows is
    // left without one.
    db.exec(QStringLiteral("update 积分比例 set 积分比例=?"), {ratio});
}

void redeemPoints(Database &db, const Redemption &r)
{
    const QueryResult member = db.query(QStringLiteral("select ifnull(积分,0) as 积分 from 会员卡信息 where 会员卡号=?"),
                                        {r.card});
    if (member.rows.isEmpty())
        throw AppError(QStringLiteral("会员卡号“%1”已不存在！").arg(r.card));
    double stored = 0;
    parseNumber(member.rows[0].value(0), &stored);
    // Both sides are rounded to two decimals first. So 10.004 points against 10.00 stored passes,
    // while 10.01 against 10.00 is refused.
    if (Round2(r.points) > Round2(stored))
        throw TooManyPoints();
    // false marks a deduction. A result other than 1 is taken as the card having vanished between
    // the read above and this write.
    if (AddPointsEntry(db, r.card, r.name, r.phone, r.points, false, QStringLiteral("积分兑换"), r.note,
                       r.operatorName)
        != 1)
        throw AppError(QStringLiteral("会员卡号“%1”已不存在！").arg(r.card));
}

void writeCashBookEntry(Database &db, double amount, const QString &person, const QString &operatorName,
                        const QString &note)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString day = dayText(now.date());
    const QString time = timeText(now.time());
    db.exec(QStringLiteral("insert into 日常支出记录([支出金额],[提款人],[经手人],[支出说明],[日期],[时间]) "
                           "values (?,?,?,?,?,?)"),
            {amount, person, operatorName, note, day, time});
    AddCashEntry(db, amount, QStringLiteral("日常收支"), operatorName, day, time);
}
