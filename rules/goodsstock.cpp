/*
 * Writes accessory and SIM-card stock: stock-in sheets add to or create stock rows and log each
 * line, a lookup gives the newest known prices for a name, and two edits rewrite one stock row.
 * Each per-line write goes through onLine, which turns any std::exception into a LineError
 * carrying the row number, so the caller learns which sheet line failed. Lines are written in
 * order, so a later line of the same sheet finds the stock row an earlier one created.
 */
#include "rules/goodsstock.h"
#include "data/database.h"
#include "rules/lineerror.h"

namespace {
// Runs one line's statements; an error names the line.
template <class F>
void onLine(const QString &rowName, int row, F &&write)
{
    try {
        write();
    } catch (const std::exception &e) {
        // rowName carries %1 for the row, e.g. 第%1行 with row 3 gives 第3行, followed by the caught
        // error's text; its details are passed on.
        throw LineError(row, rowName.arg(row) + QStringLiteral("：") + errorText(e), errorDetails(e));
    }
}
} // namespace

void writeAccessoryStockIn(Database &db, const QList<AccessoryStockInLine> &lines, const QString &day,
                           const QString &operatorName)
{
    for (const AccessoryStockInLine &l : lines) {
        onLine(QStringLiteral("第%1行"), l.row, [&] {
            // One stock row per name and unit: made only when the pair has none.
            const bool stocked = !db.scalar(QStringLiteral("select 1 from 配件管理 where 配件名称=? and 单位=? limit 1"),
                                            {l.name, l.unit})
                                      .isEmpty();
            if (stocked)
                db.exec(QStringLiteral("update 配件管理 set 进价=?,售价=?,数量=ifnull(数量,0)+? "
                                       "where 配件名称=? and 单位=?"),
                        {l.cost, l.price, l.quantity, l.name, l.unit});
            else
                db.exec(QStringLiteral("insert into 配件管理([配件名称],[单位],[进价],[售价],[数量]) values (?,?,?,?,?)"),
                        {l.name, l.unit, l.cost, l.price, l.quantity});
            db.exec(QStringLiteral("insert into 配件入库记录([备注],[配件名称],[单位],[进价],[售价],[数量],[日期],[经手人]) "
                                   "values (?,?,?,?,?,?,?,?)"),
                    {l.note, l.name, l.unit, l.cost, l.price, l.quantity, day, operatorName});
        });
    }
}

void writeSimStockIn(Database &db, const QList<SimCardLine> &cards, const QString &day, const QString &operatorName,
                     const QString &rowName)
{
    for (const SimCardLine &c : cards) {
        onLine(rowName, c.row, [&] {
            // The number is not checked against stock, so one already stocked gets a second row.
            db.exec(QStringLiteral("insert into 号卡管理([卡号],[佣金],[号码],[进价],[售价],[备注],[运营商]) "
                                   "values (?,?,?,?,?,?,?)"),
                    {c.card, c.commission, c.number, c.cost, c.price, c.note, c.carrier});
            db.exec(QStringLiteral("insert into 号卡入库记录([卡号],[佣金],[号码],[进价],[售价],[备注],[日期],[经手人],[运营商]) "
                                   "values (?,?,?,?,?,?,?,?,?)"),
                    {c.card, c.commission, c.number, c.cost, c.price, c.note, day, operatorName, c.carrier});
        });
    }
}

AccessoryPick accessoryPickFor(Database &db, const QString &name)
{
    // Of one day's lines the one written last is the newest.
    QueryResult r = db.query(QStringLiteral("select 配件名称,单位,进价,售价 from 配件入库记录 where 配件名称=? "
                                            "order by 日期 desc, rowid desc limit 1"),
                             {name});
    // A name whose stock-in lines are gone still has its stock row.
    if (r.isEmpty())
        r = db.query(QStringLiteral("select 配件名称,单位,进价,售价 from 配件管理 where 配件名称=? order by rowid limit 1"),
                     {name});
    AccessoryPick pick;
    if (r.isEmpty())
        return pick;
    pick.found = true;
    pick.name = r.value(0, QStringLiteral("配件名称"));
    pick.unit = r.value(0, QStringLiteral("单位"));
    // Prices stay as the text the query returns, so an empty stored price fills an empty field.
    pick.cost = r.value(0, QStringLiteral("进价"));
    pick.price = r.value(0, QStringLiteral("售价"));
    return pick;
}

void updateAccessoryStock(Database &db, qint64 rowid, const QString &name, double cost, double price, double quantity)
{
    const int changed =
        db.exec(QStringLiteral("update 配件管理 set 进价=?,售价=?,数量=? where rowid=?"), {cost, price, quantity, rowid});
    // rowid names at most one row, so anything but one changed row means the row is gone.
    if (changed != 1)
        throw AppError(QStringLiteral("配件“%1”已不存在！").arg(name));
}

void updateSimStock(Database &db, const SimCardEdit &e)
{
    const QVariantList values = {e.card, e.carrier, e.cost, e.price, e.commission, e.note, e.number};
    const QString assignments =
        QStringLiteral(" set 卡号=?,运营商=?,进价=?,售价=?,佣金=?,备注=? where 号码=?");
    // Only the stock table's count decides; the same assignments then rewrite the stock-in lines,
    // where zero changed rows is accepted.
    if (db.exec(QStringLiteral("update 号卡管理") + assignments, values) == 0)
        throw AppError(QStringLiteral("号码“%1”已不存在！").arg(e.number));
    // The stock-in history shows the corrected card too.
    db.exec(QStringLiteral("update 号卡入库记录") + assignments, values);
}
