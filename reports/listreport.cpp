/*
 * Turns a column and sum description into a report with one line per row, over the rows the
 * dataset holds.
 */
#include "reports/listreport.h"
#include "data/dataset.h"
#include "reports/slipreport.h"

Report listReport(const QString &title, Dataset *list, const QList<ListReportColumn> &columns,
                  const QList<ListReportSum> &sums)
{
    QStringList fields;
    // Gives each distinct field one position, so a field both printed and summed shares it. A 售价
    // column and a sum of 售价 map to the same index, and heldRows receives the field once.
    auto fieldAt = [&](const QString &name) {
        if (!fields.contains(name))
            fields << name;
        return int(fields.indexOf(name));
    };
    Report report;
    report.name = title;
    report.title << title;
    ReportSection &s = report.addSection();
    s.columns << ReportColumn{QStringLiteral("序号"), ReportColumn::kRunningNumber, 0.6, Qt::AlignCenter};
    for (const ListReportColumn &c : columns)
        s.columns << ReportColumn{c.title, fieldAt(c.field), c.width, c.numeric ? Qt::AlignRight : Qt::AlignLeft,
                                  c.numeric};
    ReportLine sumLine;
    QStringList summed;
    for (const ListReportSum &sum : sums) {
        sumLine.fields << ReportField::sum(sum.caption, fieldAt(sum.field));
        summed << sum.field;
    }
    // With no sums, no empty summary line is added.
    if (!sums.isEmpty())
        report.summary << sumLine;
    s.rows = list->heldRows(fields, summed);
    s.oneLine = true;
    printedFooter(report);
    return report;
}
