#include "rules/returns.h"
#include "data/database.h"
#include "platform/apperror.h"
#include "platform/daytext.h"
#include "rules/amounts.h"
#include "rules/journals.h"

namespace {

// The old handset's columns are copied from its stock row as stored, so an
// empty price stays empty rather than becoming 0 or text.
const QString kRecordPurchase = QStringLiteral(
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
    if (db.exec(kRecordPurchase, values) != 1)
        throw AppError(goneFromStockMessage(handset.imei));
}

} // namespace

const QString kBadPointsRatioMessage = QStringLiteral("对不起！积分比例必须大于零，请先设置积分比例！");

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

// ---- sales returns and exchanges --------------------------------------------

namespace {

// The line as stored, before anything is written; refuses a line that is gone,
// a line whose sale price is empty or not a number (its points and the
// records that copy it need a price), and a handset that is back in stock
// already (it would be both sold and in stock, or break the stock's one row
// per IMEI).
struct StoredLine {
    QString imei, card, customer, phone;
    double price = 0;
};

StoredLine readLine(Database &db, const SaleLineKey &key, double ratio)
{
    if (!(ratio > 0))
        throw AppError(kBadPointsRatioMessage);
    const QueryResult r = db.query(
        QStringLiteral("select 串码,会员卡号,顾客名称,联系电话,售价,typeof(售价) from 出库明细 where 编号=?"),
        {key.number});
    if (r.isEmpty())
        throw AppError(QStringLiteral("销售记录中已没有此串码：") + key.imei + QStringLiteral("！"));
    const QStringList &row = r.rows[0];
    StoredLine line{row[0], row[1].trimmed(), row[2], row[3], 0};
    if (row[4].trimmed().isEmpty())
        throw AppError(QStringLiteral("销售记录中此串码的售价为空：") + line.imei + QStringLiteral("！"));
    // The engine's type decides, not the reading of typed amounts: a stored
    // number such as 1e20 does not read back as a typed one would.
    if (row[5] != QStringLiteral("integer") && row[5] != QStringLiteral("real"))
        throw AppError(QStringLiteral("销售记录中此串码的售价不是数字：") + line.imei + QStringLiteral("！"));
    line.price = row[4].toDouble();
    if (!db.scalar(QStringLiteral("select 1 from 库存资料 where 串码=? limit 1"), {line.imei}).isEmpty())
        throw AppError(QStringLiteral("库存中已经有了该串码：") + line.imei + QStringLiteral("！"));
    return line;
}

// The old handset and customer are copied from the line as stored.
const QString kRecordSale = QStringLiteral(
    "insert into 退换记录([售价],[会员卡号],[顾客名称],[联系电话],[备注],[串码],[机型],[配件],[颜色],[供应商],[进价],"
    "[底价],[当前库],[日期],[时间],[经手人],[类别],[新串码],[新机型],[新配件],[新颜色],[新供应商],[新进价],[新底价],"
    "[新售价]) "
    "select 售价,会员卡号,顾客名称,联系电话,?,串码,机型,配件,颜色,供应商,进价,底价,当前库,?,?,?,?,?,?,?,?,?,?,?,? "
    "from 出库明细 where 编号=?");

void recordSale(Database &db, const SaleLineKey &line, const QString &kind, const QString &note,
                const QString &operatorName, const SalesReplacement *n)
{
    QVariantList values = {note, today(), timeNow(), operatorName, kind};
    if (n)
        values << n->imei << n->model << n->kit << n->colour << n->supplier << n->cost << n->floor << n->price;
    else
        for (int i = 0; i < 8; ++i)
            values << QVariant();
    values << line.number;
    db.exec(kRecordSale, values);
}

void changePoints(Database &db, const StoredLine &line, double price, double ratio, bool add, const QString &reason,
                  const QString &note, const QString &operatorName)
{
    AddPointsEntry(db, line.card, line.customer, line.phone, Round2(price / ratio), add, reason, note,
                   operatorName);
}

} // namespace

void writeSalesReturn(Database &db, const SalesReturn &r)
{
    const StoredLine line = readLine(db, r.line, r.pointsRatio);
    db.exec(QStringLiteral("insert into 库存资料([当前库],[串码],[机型],[进价],[底价],[配件],[颜色],[供应商],[入库日期],"
                           "[入库原因]) select 当前库,串码,机型,进价,底价,配件,颜色,供应商,?,'销售退货' "
                           "from 出库明细 where 编号=?"),
            {today(), r.line.number});
    recordSale(db, r.line, QStringLiteral("销售退货"), r.note, r.operatorName, nullptr);
    changePoints(db, line, line.price, r.pointsRatio, false, QStringLiteral("销售退货"),
                 QStringLiteral("销售退货减少积分"), r.operatorName);
    if (db.exec(QStringLiteral("delete from 出库明细 where 编号=?"), {r.line.number}) != 1)
        throw AppError(QStringLiteral("销售记录中已没有此串码：") + r.line.imei + QStringLiteral("！"));
}

void writeSalesExchange(Database &db, const SalesExchange &x)
{
    const StoredLine line = readLine(db, x.line, x.pointsRatio);
    const SalesReplacement &n = x.replacement;
    recordSale(db, x.line, QStringLiteral("销售换货"), x.note, x.operatorName, &n);
    // Before the line is rewritten: the stock row takes the returned handset.
    const int restocked = db.exec(
        QStringLiteral("update 库存资料 set (串码,机型,配件,颜色,供应商,进价,底价,售价)="
                       "(select 串码,机型,配件,颜色,供应商,进价,底价,售价 from 出库明细 where 编号=?),"
                       "入库日期=?,入库原因='销售换货' where 串码=?"),
        {x.line.number, today(), n.imei});
    if (restocked != 1)
        throw AppError(goneFromStockMessage(n.imei));
    const int rewritten = db.exec(
        QStringLiteral("update 出库明细 set 串码=?,机型=?,配件=?,颜色=?,供应商=?,进价=?,售价=?,底价=?,出库日期=?,"
                       "出库原因='销售换货' where 编号=?"),
        {n.imei, n.model, n.kit, n.colour, n.supplier, n.cost, n.price, n.floor, today(), x.line.number});
    if (rewritten != 1)
        throw AppError(QStringLiteral("销售记录中已没有此串码：") + x.line.imei + QStringLiteral("！"));
    changePoints(db, line, line.price, x.pointsRatio, false, QStringLiteral("销售换货"),
                 QStringLiteral("销售换货减少积分"), x.operatorName);
    changePoints(db, line, n.price, x.pointsRatio, true, QStringLiteral("销售换货"),
                 QStringLiteral("销售换货增加积分"), x.operatorName);
}
