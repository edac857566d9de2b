/*
 * Builds the flexible sales query's condition over 出库明细 and sums its figures. BuildSalesCriteria
 * collects the bracketed parts and their parameters in step, so each ? lines up with its value.
 * salesFigures runs one handset query under that condition, and gives the separate days condition
 * to the accessory and SIM sums.
 */
#include "rules/salescriteria.h"
#include "data/database.h"
#include "rules/conditions.h"
#include "platform/daytext.h"
#include <QStringList>

SqlCondition BuildSalesCriteria(const SalesCriteria &c)
{
    QStringList parts;
    QVariantList params;
    auto add = [&](const QString &sql, const QVariantList &values) {
        // The brackets keep the customer test's or from binding across the and that joins the
        // parts.
        parts << QLatin1Char('(') + sql + QLatin1Char(')');
        params += values;
    };
    if (!c.allDates)
        add(QStringLiteral("出库日期 between ? and ?"), {dayText(c.from), dayText(c.to)});
    if (c.reason != kAllReasons)
        add(QStringLiteral("出库原因=?"), {c.reason});
    if (c.operatorName != kAllOperators)
        add(QStringLiteral("经手人=?"), {c.operatorName});
    if (!c.allSuppliers)
        add(QStringLiteral("供应商=?"), {c.supplier});
    if (!c.allCustomers) {
        // The one typed text is bound twice, once for the name and once for the card number.
        if (c.customerMatch == CustomerMatch::NameOrCard)
            add(QStringLiteral("顾客名称=? or 会员卡号=?"), {c.customer, c.customer});
        else
            add(QStringLiteral("顾客名称=?"), {c.customer});
    }
    return {parts.join(QStringLiteral(" and ")), params};
}

SalesFigures salesFigures(Database &db, const SqlCondition &handsetLines, const SqlCondition &days)
{
    SalesFigures f;
    // One pass for both sums, over every line the condition selects.
    const QueryResult r = db.query(QStringLiteral("select total(进价), total(售价) from 出库明细")
                                       + whereClause(handsetLines),
                                   handsetLines.params);
    // total() yields 0.0 rather than NULL over no lines, so both sums read as 0 when nothing
    // matches.
    f.handsets.purchase = r.rows.value(0).value(0).toDouble();
    f.handsets.sales = r.rows.value(0).value(1).toDouble();
    f.accessories = salesSums(db, SalesKind::Accessory, days);
    f.sims = salesSums(db, SalesKind::Sim, days);
    return f;
}
