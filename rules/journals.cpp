/*
 * Appends rows to the money journal 收支记录 and changes member points, with an optional row in 流水记录.
 * The short AddCashEntry stamps the current day and time and passes them to the full one.
 */
#include "rules/journals.h"
#include "data/database.h"
#include "platform/daytext.h"

void AddCashEntry(Database &db, double amount, const QString &category, const QString &operatorName)
{
    AddCashEntry(db, amount, category, operatorName, today(), timeNow());
}

void AddCashEntry(Database &db, double amount, const QString &category, const QString &operatorName,
                  const QString &day, const QString &time)
{
    db.exec(QStringLiteral("insert into 收支记录 ([金额],[日期],[时间],[类别],[经手人]) values(?,?,?,?,?)"),
            {amount, day, time, category, operatorName});
}

int AddPointsEntry(Database &db, const QString &card, const QString &name, const QString &phone, double points,
                   bool add, const QString &reason, const QString &note, const QString &operatorName,
                   bool writeJournal)
{
    // The sign is applied once here, so the card update and the journal row carry the same value,
    // e.g. 50 with add false gives -50.
    const double signedPoints = add ? points : -points;
    // A card whose points were never set counts from 0. Without a card no
    // member is changed (a member stored with an empty number included).
    const int changed =
        card.isEmpty() ? 0
                       : db.exec(QStringLiteral("update 会员卡信息 set 积分=ifnull(积分,0)+? where 会员卡号=?"),
                                 {signedPoints, card});
    // The journal row is written even when no card changed, an empty card included; callers judge
    // the outcome by the returned count.
    if (writeJournal)
        db.exec(QStringLiteral("insert into 流水记录([备注],[会员卡号],[会员姓名],[电话],[增减积分],[增减原因],"
                               "[日期],[时间],[经手人]) values (?,?,?,?,?,?,?,?,?)"),
                {note, card, name, phone, signedPoints, reason, today(), timeNow(), operatorName});
    return changed;
}
