#include "rules/returns.h"
#include "data/database.h"
#include "platform/apperror.h"
#include "platform/daytext.h"

namespace {

// The old handset's columns are copied from its stock row as stored, so an
// empty price stays empty rather than becoming 0 or text.
const QString RecordPurchase = QStringLiteral(
    "insert into 退换记录([备注],[串码],[机型],[配件],[颜色],[供应商],[进价],[底价],[当前库],[日期],[时间],[经手人],"
    "[类别],[新串码],[新机型],[新配件],[新颜色],[新供应商],[新进价],[新底价]) "
    "select ?,串码,机型,配件,颜色,供应商,进价,底价,当前库,?,?,?,?,?,?,?,?,?,?,? "
    "from 库存资料 where rowid=? and 串码=?");

void recordPurchase(Database &db, const StockRowKey &handset, const QString &kind, const QString &note,
                    const QString &operatorName, const ReplacementHandset *replacement)
{
    QVariantList values = {note, today(), timeNow(), operatorName, kind};
    if (replacement) {
        values << replacement->imei << replacement->model << replacement->kit << replacement->colour
               << replacement->supplier << replacement->cost << replacement->floor;
    } else {
        for (int i = 0; i < 7; ++i)
            values << QVariant();
    }
    values << handset.rowid << handset.imei;
    if (db.exec(RecordPurchase, values) != 1)
        throw AppError(goneFromStockMessage(handset.imei));
}

} // namespace

QString goneFromStockMessage(const QString &imei)
{
    return QStringLiteral("库存中已没有此串码：") + imei + QStringLiteral("！");
}

void writePurchaseReturn(Database &db, const PurchaseReturn &r)
{
    recordPurchase(db, r.handset, QStringLiteral("采购退货"), r.note, r.operatorName, nullptr);
    if (db.exec(QStringLiteral("delete from 库存资料 where rowid=? and 串码=?"), {r.handset.rowid, r.handset.imei})
        != 1)
        throw AppError(goneFromStockMessage(r.handset.imei));
}

void writePurchaseExchange(Database &db, const PurchaseExchange &x)
{
    // Recorded first: the row still describes the handset going back.
    recordPurchase(db, x.handset, QStringLiteral("采购换货"), x.note, x.operatorName, &x.replacement);
    const ReplacementHandset &n = x.replacement;
    const int changed = db.exec(
        QStringLiteral("update 库存资料 set 串码=?,机型=?,配件=?,颜色=?,供应商=?,进价=?,底价=?,入库日期=?,"
                       "入库原因='采购换货' where rowid=? and 串码=?"),
        {n.imei, n.model, n.kit, n.colour, n.supplier, n.cost, n.floor, today(), x.handset.rowid, x.handset.imei});
    if (changed != 1)
        throw AppError(goneFromStockMessage(x.handset.imei));
}
