/*
 * Lays out the printed stock-in slip. fields() names the twelve columns slipLines reads from the
 * dataset, and the enum gives each its position. The page header, the table columns and the sums
 * all refer to those positions.
 */
#include "reports/rukudanreport.h"
#include "reports/slipreport.h"

namespace {
// Columns of the report's rows, read from the dataset by name.
const QStringList &fields()
{
    // The enum below must follow this order exactly; moving a name here without its enum member
    // makes every later column print another field.
    static const QStringList f = {QStringLiteral("入库单号"), QStringLiteral("入库日期"), QStringLiteral("经手人"),
                                  QStringLiteral("串码"),     QStringLiteral("机型"),     QStringLiteral("颜色"),
                                  QStringLiteral("配件"),     QStringLiteral("供应商"),   QStringLiteral("入库原因"),
                                  QStringLiteral("进价"),     QStringLiteral("底价"),     QStringLiteral("当前库")};
    return f;
}
enum { Number, Day, Operator, Imei, Model, Colour, Kit, Supplier, Reason, Cost, Floor, Warehouse };
} // namespace

Report stockInSlipReport(Dataset *lines, const QString &title, const QString &closingLine)
{
    Report report = slipReport(QStringLiteral("手机入库单"), title);
    // Captions here carry no colon. Each is followed by a pageRow field for the slip number, day
    // and operator positions.
    report.pageHeader << ReportLine{ReportField::text(QStringLiteral("单号"), QString(), 0.5),
                                    ReportField::pageRow(QString(), Number, 1.2),
                                    ReportField::text(QStringLiteral("入库日期"), QString(), 0.8),
                                    ReportField::pageRow(QString(), Day, 1.2),
                                    ReportField::text(QStringLiteral("经手人"), QString(), 0.6),
                                    ReportField::pageRow(QString(), Operator, 1.2)};

    ReportSection &s = report.addSection();
    // 进价 and 底价 are marked numeric, and they are the two columns summed after the last line.
    s.rows = slipLines(lines, fields(), {Cost, Floor});
    s.columns = {{QStringLiteral("序号"), ReportColumn::kRunningNumber, 0.6, Qt::AlignCenter},
                 {QStringLiteral("串码"), Imei, 2.2},
                 {QStringLiteral("机型"), Model, 1.7},
                 {QStringLiteral("颜色"), Colour, 0.9},
                 {QStringLiteral("配件"), Kit, 1.1},
                 {QStringLiteral("供应商"), Supplier, 1.2},
                 {QStringLiteral("入库原因"), Reason, 1.1},
                 {QStringLiteral("进价"), Cost, 0.9, Qt::AlignRight, true},
                 {QStringLiteral("底价"), Floor, 0.9, Qt::AlignRight, true},
                 {QStringLiteral("当前库"), Warehouse, 1}};
    report.summary << ReportLine{ReportField::sum(QStringLiteral("合计进价:"), Cost),
                                 ReportField::sum(QStringLiteral("合计底价:"), Floor)};
    // The closing line follows the sums, and closeSlip also sets the page footer.
    closeSlip(report, closingLine);
    return report;
}
