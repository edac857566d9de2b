/*
 * Writes the stock query dialogs' changes to one handset: correcting its data, moving it to
 * another warehouse, and taking it out as a sale of its own. Each checks that exactly one stock
 * row changed and otherwise throws the not-in-stock message built by notInStockMessage, so a
 * handset already gone stops the write.
 */
#include "rules/handsetstock.h"
#include "data/database.h"
#include "platform/apperror.h"
#include "rules/journals.h"
#include "rules/slipnumbers.h"

QString notInStockMessage(const QString &imei)
{
    return QStringLiteral("库存中已没有此串码：") + imei + QStringLiteral("！");
}

void correctHandset(Database &db, const HandsetCorrection &c)
{
    const QString assignments =
        QStringLiteral(" set 机型=?,进价=?,底价=?,配件=?,颜色=?,供应商=?,入库原因=?,当前库=?,入库日期=? where 串码=?");
    const QVariantList values = {c.model, c.cost,   c.floor,     c.kit, c.colour,
                                 c.supplier, c.reason, c.warehouse, c.day, c.imei};
    // Only the stock row's count is checked; the stock-in lines take the same values and may
    // number none or several.
    if (db.exec(QStringLiteral("update 库存资料") + assignments, values) != 1)
        throw AppError(notInStockMessage(c.imei));
    db.exec(QStringLiteral("update 入库明细") + assignments, values);
}

void moveHandset(Database &db, const QString &imei, const QString &warehouse)
{
    if (db.exec(QStringLiteral("update 库存资料 set 当前库=? where 串码=?"), {warehouse, imei}) != 1)
        throw AppError(notInStockMessage(imei));
}

QString writeDirectStockOut(Database &db, const DirectStockOut &s)
{
    // An empty cost becomes null in both the header and the sale line.
    const QVariant cost = s.cost ? QVariant(*s.cost) : QVariant();
    const QString number = NextSlipNumber(db, QStringLiteral("出库单"));
    // The header is written before the delete, so a failed delete leaves it for the caller's
    // rollback.
    db.exec(QStringLiteral("insert into 出库单([编号],[合计进价],[合计售价],[合计底价],[日期],[经手人]) values (?,?,?,?,?,?)"),
            {number, cost, s.price, s.floor, s.day, s.operatorName});
    // A stale list must not let the same handset go out twice.
    if (db.exec(QStringLiteral("delete from 库存资料 where 串码=?"), {s.imei}) != 1)
        throw AppError(notInStockMessage(s.imei));
    db.exec(QStringLiteral("insert into 出库明细([出库单号],[出库日期],[串码],[机型],[进价],[售价],[底价],[配件],[颜色],"
                           "[供应商],[出库原因],[经手人]) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
            {number, s.day, s.imei, s.model, cost, s.price, s.floor, s.kit, s.colour, s.supplier, s.reason,
             s.operatorName});
    // The cash row is dated by AddCashEntry's own today and time, not by s.day.
    AddCashEntry(db, s.price, QStringLiteral("手机销售"), s.operatorName);
    return number;
}
