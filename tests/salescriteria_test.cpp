/*
 * Checks BuildSalesCriteria, which turns a SalesCriteria into a parameterised SQL condition for
 * sale lines, together with whereClause. The first test builds the expected text and bindings for
 * each of the 32 on/off combinations of five criteria, under both customer-match modes, and
 * compares them with what the builder returns. The second shows that only the exact all-entries
 * kAllReasons and kAllOperators switch their criteria off.
 */
#include <gtest/gtest.h>
#include "rules/conditions.h"
#include "rules/salescriteria.h"

namespace {
// One switch per criterion, in the order the condition lists them.
enum Bit { DateOn = 1, ReasonOn = 2, OperatorOn = 4, SupplierOn = 8, CustomerOn = 16 };

// The dates are fixed to March 2026 so the bound texts are known, and each criterion is turned on
// when its bit is set.
SalesCriteria criteriaFor(int mask, CustomerMatch match)
{
    SalesCriteria c;
    c.from = QDate(2026, 3, 1);
    c.to = QDate(2026, 3, 31);
    c.allDates = !(mask & DateOn);
    // A trailing blank is not the "all" entry: the criterion is on.
    c.reason = (mask & ReasonOn) ? QStringLiteral("全部原因 ") : kAllReasons;
    // O'Neil contains a quote, so it must arrive as a bound value and not in the SQL text.
    c.operatorName = (mask & OperatorOn) ? QStringLiteral("O'Neil") : kAllOperators;
    c.allSuppliers = !(mask & SupplierOn);
    c.supplier = QStringLiteral("星河通讯");
    c.allCustomers = !(mask & CustomerOn);
    c.customer = QStringLiteral("0000123");
    c.customerMatch = match;
    return c;
}
} // namespace

TEST(SalesCriteria, EveryCombinationInOrderBracketedAndBound)
{
    for (const CustomerMatch match : {CustomerMatch::NameOrCard, CustomerMatch::NameOnly}) {
        // Take mask 5, which is DateOn|OperatorOn: it gives "(出库日期 between ? and ?) and (经手人=?)"
        // bound to 2026-03-01, 2026-03-31 and O'Neil.
        for (int mask = 0; mask < 32; ++mask) {
            SCOPED_TRACE(testing::Message() << "mask " << mask << " name-only " << (match == CustomerMatch::NameOnly));
            QStringList parts;
            QVariantList params;
            if (mask & DateOn) {
                parts << QStringLiteral("(出库日期 between ? and ?)");
                params << QStringLiteral("2026-03-01") << QStringLiteral("2026-03-31");
            }
            if (mask & ReasonOn) {
                parts << QStringLiteral("(出库原因=?)");
                params << QStringLiteral("全部原因 ");
            }
            if (mask & OperatorOn) {
                parts << QStringLiteral("(经手人=?)");
                params << QStringLiteral("O'Neil");
            }
            if (mask & SupplierOn) {
                parts << QStringLiteral("(供应商=?)");
                params << QStringLiteral("星河通讯");
            }
            if (mask & CustomerOn) {
                // NameOrCard compares the one customer text with both the name and the card
                // number, so it is bound twice.
                if (match == CustomerMatch::NameOrCard) {
                    parts << QStringLiteral("(顾客名称=? or 会员卡号=?)");
                    params << QStringLiteral("0000123") << QStringLiteral("0000123");
                } else {
                    parts << QStringLiteral("(顾客名称=?)");
                    params << QStringLiteral("0000123");
                }
            }
            const SqlCondition got = BuildSalesCriteria(criteriaFor(mask, match));
            EXPECT_EQ(got.sql, parts.join(QStringLiteral(" and ")));
            EXPECT_EQ(got.params, params);
            // Mask 0 gives an empty condition, and whereClause then adds nothing; otherwise it
            // prefixes " where ".
            EXPECT_EQ(whereClause(got), mask ? QStringLiteral(" where ") + got.sql : QString());
        }
    }
}

TEST(SalesCriteria, OnlyTheExactAllEntriesTurnACriterionOff)
{
    SalesCriteria c;
    c.reason = kAllReasons;
    c.operatorName = kAllOperators;
    c.supplier = QStringLiteral("x");
    c.customer = QStringLiteral("y");
    // The exact all-entries leave the condition empty even though the supplier and customer texts
    // are set, so those texts alone do not filter.
    EXPECT_TRUE(BuildSalesCriteria(c).isEmpty());

    // An emptied reason filters on the empty text; a changed case is another text.
    c.reason.clear();
    EXPECT_EQ(BuildSalesCriteria(c).sql, QStringLiteral("(出库原因=?)"));
    EXPECT_EQ(BuildSalesCriteria(c).params, QVariantList{QString()});
    c.reason = kAllReasons;
    // A leading blank makes 所有人员 an ordinary name, so it becomes the only bound value.
    c.operatorName = QStringLiteral(" 所有人员");
    EXPECT_EQ(BuildSalesCriteria(c).params, QVariantList{QStringLiteral(" 所有人员")});
}
