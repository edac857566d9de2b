/*
 * Reads and writes repair jobs in 返修记录, where a null 取机日期 alone marks a job as open.
 */
#include "rules/repairs.h"
#include "data/database.h"
#include "platform/apperror.h"
#include "rules/slipnumbers.h"

bool hasOpenRepair(Database &db, const QString &imei)
{
    // limit 1 stops at the first open job. An empty scalar means no open job exists for this IMEI.
    return !db.scalar(QStringLiteral("select 1 from 返修记录 where 串码=? and 取机日期 is null limit 1"), {imei})
                .isEmpty();
}

QString writeRepairIntake(Database &db, const RepairIntake &job)
{
    if (hasOpenRepair(db, job.imei))
        throw RepairInProgress();
    const QString number = NextSlipNumber(db, QStringLiteral("返修记录"));
    db.exec(QStringLiteral("insert into 返修记录([编号],[供应商],[配件],[备注],[标志],[送修日期],[串码],[机型],[颜色],"
                           "[顾客姓名],[联系电话],[故障现象],[送修经手人]) values (?,?,?,?,'N',?,?,?,?,?,?,?,?)"),
            {number, job.supplier, job.kit, job.note, job.day, job.imei, job.model, job.colour, job.customer,
             job.phone, job.fault, job.operatorName});
    return number;
}

void writeRepairPickup(Database &db, const RepairPickup &p)
{
    // The 取机日期 is null guard makes a second pickup of the same number change no rows. The
    // changes() check below turns that into an error.
    db.exec(QStringLiteral("update 返修记录 set 取机日期=?,故障原因=?,取机经手人=?,备注=?,标志='Y',顾客姓名=?,联系电话=? "
                           "where 编号=? and 取机日期 is null"),
            {p.day, p.cause, p.operatorName, p.note, p.customer, p.phone, p.number});
    if (db.changes() != 1)
        throw AppError(QStringLiteral("维修单“%1”已取机或已删除！").arg(p.number));
}

void deleteRepairJob(Database &db, const QString &number)
{
    db.exec(QStringLiteral("delete from 返修记录 where 编号=?"), {number});
    // The test is < 1 rather than != 1, so if several rows shared the number they would all be
    // deleted without an error.
    if (db.changes() < 1)
        throw AppError(QStringLiteral("维修单“%1”已不存在！").arg(number));
}
