/*
 * Lists, totals and cancels accessory and SIM-card sale lines. columnsOf maps each kind to its
 * table and price columns, and the list, sum and cancel paths all go through it.
 * salesListCondition joins the period's days with an optional column filter, and
 * salesListStatement wraps that condition in a select exposing rowid. Each cancellation reads its
 * line by rowid, restores stock, books the money out with AddCashEntry and deletes the line last.
 */
#include "rules/saleshistory.h"
#include "data/database.h"
#include "platform/apperror.h"
#include "platform/numbertext.h"
#include "rules/conditions.h"
#include "rules/journals.h"
#include "rules/likepattern.h"

namespace {

struct KindColumns {
    QString table, purchase, sales;
};

// Any kind other than Accessory falls to the SIM-card table and its 进价 and 售价 columns.
KindColumns columnsOf(SalesKind kind)
{
    if (kind == SalesKind::Accessory)
        return {QStringLiteral("配件销售记录"), QStringLiteral("总进价"), QStringLiteral("总售价")};
    return {QStringLiteral("号卡销售记录"), QStringLiteral("进价"), QStringLiteral("售价")};
}

QueryResult lineOf(Database &db, SalesKind kind, qint64 line)
{
    const QueryResult r =
        db.query(QStringLiteral("select * from %1 where rowid=?").arg(salesTable(kind)), {line});
    if (r.isEmpty())
        throw AppError(kLineGone);
    return r;
}

void deleteLine(Database &db, SalesKind kind, qint64 line)
{
    // Exactly one row must go; zero means the line vanished after it was read.
    if (db.exec(QStringLiteral("delete from %1 where rowid=?").arg(salesTable(kind)), {line}) != 1)
        throw AppError(kLineGone);
}

double amountOf(const QueryResult &r, const QString &column)
{
    double value = 0;
    // A value parseNumber refuses counts as 0. This is how an empty price, or a sum over no lines,
    // ends up as 0.
    return parseNumber(r.value(0, column), &value) ? value : 0;
}

} // namespace

QString salesTable(SalesKind kind) { return columnsOf(kind).table; }

const QStringList &salesFilterColumns(SalesKind kind)
{
    static const QStringList accessory = {QStringLiteral("顾客名称"), QStringLiteral("经手人")};
    static const QStringList sim = {QStringLiteral("运营商"), QStringLiteral("经手人")};
    return kind == SalesKind::Accessory ? accessory : sim;
}

bool salesFilterApplies(SalesKind kind, Period period, const SalesFilter &filter)
{
    return filter.on && !(period == Period::All && kind == SalesKind::Sim);
}

SqlCondition salesListCondition(SalesKind kind, Period period, const QDate &from, const QDate &to,
                                const SalesFilter &filter)
{
    SqlCondition wanted;
    if (salesFilterApplies(kind, period, filter)) {
        // The column is pasted into the statement, so only an offered one is taken.
        if (!salesFilterColumns(kind).contains(filter.column))
            throw AppError(QStringLiteral("查询字段“%1”不存在，请重新选择！").arg(filter.column));
        wanted = textEquals(filter.column, filter.value);
    }
    // PeriodCondition is called with its default 日期 column, so both tables are filtered by their
    // 日期.
    return allOf({PeriodCondition(period, from, to), wanted});
}

SqlCondition simNumberCondition(const QString &text) { return containsCondition(QStringLiteral("号码"), text); }

QString salesListStatement(SalesKind kind, const SqlCondition &where, bool orderByDay)
{
    // _rowid_ is selected explicitly because select * leaves out SQLite's rowid; the grids keep it
    // to address a line for cancellation.
    return QStringLiteral("select rowid as _rowid_, * from ") + salesTable(kind) + whereClause(where)
        + (orderByDay ? QStringLiteral(" order by 日期") : QString());
}

SalesSums salesSums(Database &db, SalesKind kind, const SqlCondition &where)
{
    const KindColumns c = columnsOf(kind);
    // One pass for both sums.
    const QueryResult r = db.query(QStringLiteral("select sum(%1) as zongjinjia, sum(%2) as zongshoujia from %3")
                                           .arg(c.purchase, c.sales, c.table)
                                       + whereClause(where),
                                   where.params);
    SalesSums s;
    s.purchase = amountOf(r, QStringLiteral("zongjinjia"));
    s.sales = amountOf(r, QStringLiteral("zongshoujia"));
    return s;
}

void CancelAccessorySale(Database &db, qint64 line, const QString &operatorName)
{
    const QueryResult r = lineOf(db, SalesKind::Accessory, line);
    const QString name = r.value(0, QStringLiteral("配件名称"));
    const QString unit = r.value(0, QStringLiteral("单位"));
    // The returned quantity is read from the line inside the update itself. ifnull on both sides
    // treats a null quantity as 0, so stock 5 with a line of 2 becomes 7.
    const int restored = db.exec(QStringLiteral("update 配件管理 set 数量=ifnull(数量,0)+ifnull((select 数量 from "
                                                "配件销售记录 where rowid=?),0) where 配件名称=? and 单位=?"),
                                 {line, name, unit});
    // A stock row deleted meanwhile comes back, as a stock-in makes a new pair.
    if (restored == 0)
        db.exec(QStringLiteral("insert into 配件管理([配件名称],[单位],[进价],[售价],[数量]) "
                               "select 配件名称,单位,进价,售价,数量 from 配件销售记录 where rowid=?"),
                {line});
    // The negated 总售价 books the money out: a line sold for 120 adds a cash entry of -120.
    AddCashEntry(db, -amountOf(r, QStringLiteral("总售价")), QStringLiteral("配件退货"), operatorName);
    // The line is deleted last because the update and inserts above still read it by rowid.
    deleteLine(db, SalesKind::Accessory, line);
}

void CancelSimSale(Database &db, qint64 line, const QString &operatorName)
{
    const QueryResult r = lineOf(db, SalesKind::Sim, line);
    const QString number = r.value(0, QStringLiteral("号码"));
    // This check runs before the insert, so a card already back in stock is refused rather than
    // stocked twice.
    if (!db.scalar(QStringLiteral("select 1 from 号卡管理 where 号码=? limit 1"), {number}).isEmpty())
        throw AppError(QStringLiteral("库存中已经有了该号码：%1！").arg(number));
    db.exec(QStringLiteral("insert into 号卡管理([卡号],[佣金],[号码],[进价],[售价],[备注],[运营商]) "
                           "select 卡号,佣金,号码,进价,售价,备注,运营商 from 号卡销售记录 where rowid=?"),
            {line});
    AddCashEntry(db, -amountOf(r, QStringLiteral("售价")), QStringLiteral("号卡退货"), operatorName);
    deleteLine(db, SalesKind::Sim, line);
}
