/*
 * Writes handset stock-in and sale slips. writeStockIn inserts a stock row and a slip line per
 * handset, summing cost and floor price for the header it writes last. writeSale sums the lines
 * first, writes the header, then per line deletes the stock row and writes a sale line, and ends
 * with the cash row and, with a card, the member's points. imeiKey gives the case-blind key that
 * catches a repeated IMEI within one sale; a throw after earlier writes relies on the caller's
 * transaction.
 */
#include "rules/handsetslips.h"
#include "data/database.h"
#include "platform/numbertext.h"
#include "rules/amounts.h"
#include "rules/journals.h"
#include "rules/lineerror.h"
#include "rules/slipnumbers.h"
#include <QSet>
#include <QVariant>

// Uppercases ASCII letters only, as the database compares; other characters, non-ASCII letters
// included, stay as typed, so ab12 and AB12 share one key.
QString imeiKey(const QString &imei)
{
    QString key = imei;
    for (QChar &c : key)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return key;
}

QString writeStockIn(Database &db, const StockInSlip &slip)
{
    const QString number = NextSlipNumber(db, QStringLiteral("入库单"));
    // Running sums for the header, e.g. lines costing 1000 and 1200 give 合计进价 2200.
    double cost = 0, floor = 0;
    for (const StockInLine &l : slip.lines) {
        db.exec(QStringLiteral("insert into 库存资料([当前库],[串码],[机型],[进价],[底价],[配件],[颜色],[供应商],"
                               "[入库日期],[入库原因]) values (?,?,?,?,?,?,?,?,?,?)"),
                {slip.warehouse, l.imei, l.model, l.cost, l.floor, l.kit, l.colour, l.supplier, l.day, l.reason});
        db.exec(QStringLiteral("insert into 入库明细([当前库],[入库单号],[入库日期],[串码],[机型],[进价],[底价],[配件],"
                               "[颜色],[供应商],[入库原因],[经手人]) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
                {slip.warehouse, number, l.day, l.imei, l.model, l.cost, l.floor, l.kit, l.colour, l.supplier,
                 l.reason, slip.operatorName});
        cost += l.cost;
        floor += l.floor;
    }
    db.exec(QStringLiteral("insert into 入库单([编号],[合计进价],[合计底价],[进货日期],[经手人]) values (?,?,?,?,?)"),
            {number, cost, floor, slip.day, slip.operatorName});
    return number;
}

SaleTotals writeSale(Database &db, const SaleSlip &slip)
{
    SaleTotals t;
    t.number = NextSlipNumber(db, QStringLiteral("出库单"));
    // The header carries the sums of the lines written below.
    for (const SaleLine &l : slip.lines) {
        // An empty purchase price counts as 0 in the header's sum, while its own line stores null.
        t.cost += l.cost.value_or(0);
        t.price += l.price;
        t.floor += l.floor;
    }
    // The points are the price total divided by the ratio and rounded by Round2, e.g. a total of
    // 1999 with ratio 10 gives 199.9 before rounding.
    t.points = Round2(t.price / slip.pointsRatio);
    db.exec(QStringLiteral("insert into 出库单([编号],[合计进价],[合计售价],[合计底价],[日期],[经手人]) "
                           "values (?,?,?,?,?,?)"),
            {t.number, t.cost, t.price, t.floor, slip.day, slip.operatorName});

    QSet<QString> sold;
    for (const SaleLine &l : slip.lines) {
        // Checked before the delete, since deleting the same IMEI a second time would report a
        // missing handset instead of the repeat.
        if (sold.contains(imeiKey(l.imei)))
            throw LineError(l.row, QStringLiteral("出库单中有重复的串码：") + l.imei + QStringLiteral("！"));
        sold.insert(imeiKey(l.imei));
        db.exec(QStringLiteral("delete from 库存资料 where 串码=?"), {l.imei});
        // Anything but one deleted row stops the sale with this line's number.
        if (db.changes() != 1)
            throw LineError(l.row, QStringLiteral("库存中已没有此串码：") + l.imei + QStringLiteral("！"));
        db.exec(QStringLiteral("insert into 出库明细([会员卡号],[当前库],[顾客名称],[联系电话],[备注],[出库单号],"
                               "[出库日期],[串码],[机型],[进价],[售价],[底价],[配件],[颜色],[供应商],[出库原因],"
                               "[经手人]) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {slip.card, l.warehouse, slip.customer, slip.phone, l.note, t.number, slip.day, l.imei, l.model,
                 l.cost ? QVariant(*l.cost) : QVariant(), l.price, l.floor, l.kit, l.colour, l.supplier, l.reason,
                 slip.operatorName});
    }
    // The cash row carries the price total of all lines.
    AddCashEntry(db, t.price, QStringLiteral("手机销售"), slip.operatorName);
    // Without a card no member is touched and nothing is journalled.
    if (!slip.card.isEmpty()
        && AddPointsEntry(db, slip.card, slip.customer, slip.phone, t.points, true, QStringLiteral("购物消费"),
                          QStringLiteral("购物消费增加积分"), slip.operatorName)
               < 1)
        throw AppError(QStringLiteral("此卡号不存在！"));
    return t;
}

double pointsRatio(Database &db)
{
    double ratio = 0;
    // A missing row or non-numeric text yields 0; the reset keeps that even if parseNumber wrote
    // ratio before failing.
    if (!parseNumber(db.scalar(QStringLiteral("select 积分比例 from 积分比例")), &ratio))
        ratio = 0;
    return ratio;
}
