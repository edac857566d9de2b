/*
 * Prints a repair ticket from the current row of the job dataset: four lines of captioned fields
 * between two rules, then the closing line.
 */
#include "reports/repairticket.h"
#include "data/dataset.h"
#include "reports/slipreport.h"

Report repairTicket(Dataset *job, const QString &title, const QString &closingLine)
{
    Report report = slipReport(QStringLiteral("手机维修单"), title);
    // With the dataset at its end, every field prints empty instead of being read.
    const bool any = !job->eof();
    auto field = [&](const char *name) { return any ? job->fieldAsString(QString::fromUtf8(name)) : QString(); };
    auto text = [](const char *caption, const QString &value) {
        return ReportField::text(QString::fromUtf8(caption), value);
    };
    report.pageHeader << ReportLine::makeRule()
                      << ReportLine{text("录单日期：", field("送修日期")), text("单据编号：", field("编号")),
                                    text("经手人：", field("送修经手人"))}
                      << ReportLine{text("串码：", field("串码")), text("机型：", field("机型"))}
                      << ReportLine{text("颜色：", field("颜色")), text("故障现象：", field("故障现象"))}
                      << ReportLine{text("顾客姓名：", field("顾客姓名")), text("联系电话：", field("联系电话"))}
                      << ReportLine::makeRule();
    report.summary << ReportLine::across(closingLine);
    // The footer caption and page numbering match the ones closeSlip sets for the other slips.
    report.printedCaption = QStringLiteral("打印日期：");
    report.pageNumberText = QStringLiteral("%1 of %2");
    return report;
}
