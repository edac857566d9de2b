/*
 * Builds the operator cash report in two sections over three datasets: the per-operator totals
 * with the period above them and their grand total below, then the journal lines of the period.
 * Each section's rows are taken from its dataset by slipLines, and each column refers to a
 * position in the field list given there, not to the dataset's own column order.
 */
#include "reports/cashreport.h"
#include "data/dataset.h"
#include "reports/slipreport.h"

Report cashReport(Dataset *summary, Dataset *total, Dataset *detail, const QString &from, const QString &to)
{
    Report report = slipReport(QStringLiteral("操作人员收款报表"), QStringLiteral("操作人员收款报表"));

    ReportSection &operators = report.addSection();
    operators.heading << ReportLine::across(QStringLiteral("汇总报表"))
                      << ReportLine{ReportField::text(QStringLiteral("开始日期："), from),
                                    ReportField::text(QStringLiteral("结束日期："), to)};
    // Operator lands at position 0 and amount at position 1, and the columns below refer to those
    // positions; only the amount is marked numeric.
    operators.rows = slipLines(summary, {QStringLiteral("经手人"), QStringLiteral("总金额")}, {1});
    operators.columns = {{QStringLiteral("序号"), ReportColumn::kRunningNumber, 0.5, Qt::AlignCenter},
                         {QStringLiteral("操作人员"), 0, 1.5},
                         {QStringLiteral("金额"), 1, 1, Qt::AlignRight, true}};
    // A period without rows prints 0, as the screen shows it.
    QString sum = total->eof() ? QString() : total->fieldAsString(QStringLiteral("jine"));
    // Covers both a total dataset with no row and a row whose jine reads empty.
    if (sum.isEmpty())
        sum = QStringLiteral("0");
    operators.summary << ReportLine{ReportField::text(QStringLiteral("合计金额："), sum)};

    ReportSection &rows = report.addSection();
    rows.heading << ReportLine::across(QStringLiteral("明细报表"));
    rows.rows = slipLines(detail,
                          {QStringLiteral("金额"), QStringLiteral("经手人"), QStringLiteral("类别"),
                           QStringLiteral("日期"), QStringLiteral("时间")},
                          {0});
    rows.columns = {{QStringLiteral("序号"), ReportColumn::kRunningNumber, 0.5, Qt::AlignCenter},
                    {QStringLiteral("金额"), 0, 1, Qt::AlignRight, true},
                    {QStringLiteral("操作人员"), 1, 1.2},
                    {QStringLiteral("类别"), 2, 1.2},
                    {QStringLiteral("日期"), 3, 1},
                    {QStringLiteral("时间"), 4, 0.9}};
    // The footer is set here directly rather than through closeSlip, as this report ends without a
    // closing line.
    report.printedCaption = QStringLiteral("打印日期：");
    report.pageNumberText = QStringLiteral("%1 of %2");
    return report;
}
