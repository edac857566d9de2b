/*
 * Shared building blocks of the slip reports: row extraction, a titled empty report, and the
 * closing line with its footer.
 */
#include "reports/slipreport.h"
#include "data/dataset.h"

std::shared_ptr<ReportRows> slipLines(Dataset *lines, const QStringList &fields, const QList<int> &numeric)
{
    // Fetches every row first, so loadedRows below counts the whole result and not only what was
    // loaded so far.
    lines->fetchAll();
    QList<int> at;
    for (const QString &name : fields)
        at << lines->fieldIndex(name);
    // The rows are built into a new shared ReportRows from the cell texts read here, not from the
    // dataset's own rows.
    auto rows = std::make_shared<ReportRows>(fields, QList<QStringList>());
    for (int r = 0; r < lines->loadedRows(); ++r) {
        QStringList row;
        row.reserve(at.size());
        for (int c : at)
            row << (c >= 0 ? lines->cellText(r, c) : QString());
        rows->append(row);
    }
    rows->setNumeric(numeric);
    return rows;
}

Report slipReport(const QString &name, const QString &title)
{
    Report report;
    report.name = name;
    report.title << title;
    return report;
}

void closeSlip(Report &report, const QString &closingLine)
{
    report.summary << ReportLine::across(closingLine);
    report.printedCaption = QStringLiteral("打印日期：");
    report.pageNumberText = QStringLiteral("%1 of %2");
}
