#include "reports/slipreport.h"
#include "data/dataset.h"

Report SlipReport(const QString &name, const QString &title)
{
    Report report;
    report.name = name;
    report.title << title;
    return report;
}

ReportSection &slipLines(Report &report, Dataset *lines, const QStringList &fields)
{
    ReportSection &s = report.addSection();
    s.rows = lines->heldRows(fields);
    s.wrap = true;
    return s;
}

void printedFooter(Report &report)
{
    report.printedCaption = QStringLiteral("打印日期：");
    report.pageNumberText = QStringLiteral("%1 of %2");
}

void CloseSlip(Report &report, const QString &closingLine)
{
    report.summary << ReportLine::across(closingLine);
    printedFooter(report);
}
