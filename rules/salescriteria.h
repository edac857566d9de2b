#pragma once
#include "rules/periods.h"
#include "rules/saleshistory.h"
#include <QDate>
#include <QString>

// Which customer a sale line belongs to: the flexible query also finds a
// member card number, the sales-return screen compares the name alone.
enum class CustomerMatch { NameOrCard, NameOnly };

// The five criteria over 出库明细. A criterion is off when its box is ticked
// or its text is exactly the "all" entry; any other text (an empty one, or
// one with a trailing blank) filters on that text.
struct SalesCriteria {
    QDate from, to;
    bool allDates = true;        // "全部日期"
    QString reason;              // off when "全部原因"
    QString operatorName;        // off when "所有人员"
    QString supplier;
    bool allSuppliers = true;    // "显示全部供应商"
    QString customer;
    bool allCustomers = true;    // "显示全部顾客"
    CustomerMatch customerMatch = CustomerMatch::NameOrCard;
};

inline const QString kAllReasons = QStringLiteral("全部原因");
inline const QString kAllOperators = QStringLiteral("所有人员");

// The criteria that are on, in the order date, reason, operator, supplier,
// customer, each in brackets, joined by " and "; empty when none is on.
SqlCondition BuildSalesCriteria(const SalesCriteria &criteria);

class Database;

// The figures of the flexible query: the handset lines under their condition,
// the accessory and SIM-card lines of the days alone (or of all days).
struct SalesFigures {
    SalesSums handsets, accessories, sims;
    double totalSales() const { return handsets.sales + accessories.sales + sims.sales; }
    double totalProfit() const { return handsets.profit() + accessories.profit() + sims.profit(); }
};
SalesFigures salesFigures(Database &db, const SqlCondition &handsetLines, const SqlCondition &days);
