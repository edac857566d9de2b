/*
 * Writes accessory and SIM-card sales. Each draws the next slip number, journals the sale's total
 * as one cash row, then for each line reads the stock's purchase price, takes the item out of
 * stock and writes a sale line under that number. Amounts pass through shown() so the stored
 * values match the sheet's 15-significant-digit display. writeSimSale checks for a repeated number
 * before any write; a later line that fails throws after earlier rows are written, which the
 * caller's transaction has to roll back.
 */
#include "rules/goodssales.h"
#include "data/database.h"
#include "platform/daytext.h"
#include "platform/numbertext.h"
#include "rules/journals.h"
#include "rules/slipnumbers.h"
#include <QSet>

namespace {

// A stored amount as the sheets show it, so 0.1 x 3 is 0.3.
double shown(double value) { return formatNumber(value).toDouble(); }

} // namespace

// Rounds the product to the shown value, e.g. 0.1 x 3 is stored as 0.3, not the binary
// 0.30000000000000004.
double AccessorySaleLine::amount() const { return shown(price * quantity); }

double AccessorySale::total() const
{
    double sum = 0;
    for (const AccessorySaleLine &l : lines)
        sum += l.amount();
    // Rounded again, since adding rounded amounts can still leave binary noise in the sum.
    return shown(sum);
}

double SimSale::total() const
{
    double sum = 0;
    for (const SimSaleLine &l : lines)
        sum += l.price;
    return shown(sum);
}

QString writeAccessorySale(Database &db, const AccessorySale &sale)
{
    const QString number = NextSlipNumber(db, QStringLiteral("配件销售记录"));
    const QString day = today();
    // The cash row is written before any line is checked, so a later LineError relies on the
    // rollback to remove it too.
    AddCashEntry(db, sale.total(), QStringLiteral("配件销售"), sale.operatorName);
    for (const AccessorySaleLine &l : sale.lines) {
        const QString item = l.name + QStringLiteral("（") + l.unit + QStringLiteral("）");
        const QueryResult stock =
            db.query(QStringLiteral("select 进价 from 配件管理 where 配件名称=? and 单位=? limit 1"), {l.name, l.unit});
        if (stock.isEmpty())
            throw LineError(l.row, QStringLiteral("库存中已没有此配件：%1！").arg(item));
        double cost = 0;
        // parseNumber fails on an empty or non-numeric 进价, so the line is refused rather than sold
        // at a cost of 0.
        if (!parseNumber(stock.value(0, QStringLiteral("进价")), &cost))
            throw LineError(l.row, QStringLiteral("库存中此配件的进价为空：%1！").arg(item));
        // ifnull counts a never-set quantity as 0, so stock may go below zero; no changed row is
        // refused as out of stock.
        if (db.exec(QStringLiteral("update 配件管理 set 数量=ifnull(数量,0)-? where 配件名称=? and 单位=?"),
                    {l.quantity, l.name, l.unit})
            < 1)
            throw LineError(l.row, QStringLiteral("库存中已没有此配件：%1！").arg(item));
        db.exec(QStringLiteral("insert into 配件销售记录([编号],[顾客名称],[联系电话],[备注],[总进价],[总售价],[配件名称],"
                               "[单位],[进价],[售价],[数量],[日期],[经手人]) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {number, sale.customer, sale.phone, l.note, shown(cost * l.quantity), l.amount(), l.name, l.unit, cost,
                 l.price, l.quantity, day, sale.operatorName});
    }
    return number;
}

QString writeSimSale(Database &db, const SimSale &sale)
{
    QSet<QString> seen;
    for (const SimSaleLine &l : sale.lines) {
        // Lower-casing gives the case-blind key, so A1 and a1 count as the same number.
        const QString key = l.number.toLower();
        if (seen.contains(key))
            throw LineError(l.row, QStringLiteral("号卡销售单中有重复的号码：%1！").arg(l.number));
        seen.insert(key);
    }
    const QString number = NextSlipNumber(db, QStringLiteral("号卡销售记录"));
    const QString day = today();
    AddCashEntry(db, sale.total(), QStringLiteral("号卡销售"), sale.operatorName);
    for (const SimSaleLine &l : sale.lines) {
        // The purchase price as stored, empty included.
        const QueryResult stock =
            db.query(QStringLiteral("select 进价 from 号卡管理 where 号码=? limit 1"), {l.number});
        if (db.exec(QStringLiteral("delete from 号卡管理 where 号码=?"), {l.number}) < 1)
            throw LineError(l.row, QStringLiteral("库存中已没有此号码：%1！").arg(l.number));
        double cost = 0;
        // An empty or unreadable price is stored as null rather than 0.
        const QVariant costValue =
            parseNumber(stock.value(0, QStringLiteral("进价")), &cost) ? QVariant(cost) : QVariant();
        db.exec(QStringLiteral("insert into 号卡销售记录([编号],[卡号],[运营商],[佣金],[号码],[进价],[售价],[备注],[姓名],"
                               "[住址],[日期],[经手人]) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
                {number, l.card, l.carrier, l.commission, l.number, costValue, l.price, l.note, l.buyer, l.address,
                 day, l.agent});
    }
    return number;
}
