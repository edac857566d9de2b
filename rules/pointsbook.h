#pragma once
#include "platform/apperror.h"
#include <QString>

class Database;

// The points ratio, the money spent per point: every row of 积分比例 takes it.
void setPointsRatio(Database &db, double ratio);

struct Redemption {
    QString card, name, phone, note, operatorName;
    double points = 0;
};

// More points to redeem than the member has.
class TooManyPoints : public AppError {
public:
    TooManyPoints() : AppError(QStringLiteral("本次兑换积分大于现有积分，不能保存！")) {}
};

// Takes the points off the member and journals them as "积分兑换", inside the
// caller's transaction. Refuses more points than the member has as stored
// (compared to two decimals), and a card that is no longer there.
void redeemPoints(Database &db, const Redemption &r);

// One entry of the daily income and expense book: the book row and its cash
// journal row ("日常收支"), the same amount (income positive, expense
// negative) at one reading of the clock.
void writeCashBookEntry(Database &db, double amount, const QString &person, const QString &operatorName,
                        const QString &note);
