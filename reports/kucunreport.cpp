/*
 * Builds the stock list as a slip-style report from the handset list. slipLines takes the ten
 * named fields, the enum gives their positions, and the columns and sums refer to those positions.
 */
#include "reports/kucunreport.h"
#include "reports/slipreport.h"

Report stockListReport(Dataset *list, bool withPurchasePrice)
{
    const QString title = QStringLiteral("库存明细查询");
    Report report = slipReport(title, title);
    const QStringList fields = {QStringLiteral("入库日期"), QStringLiteral("串码"),   QStringLiteral("机型"),
                                QStringLiteral("配件"),     QStringLiteral("颜色"),   QStringLiteral("进价"),
                                QStringLiteral("底价"),     QStringLiteral("供应商"), QStringLiteral("入库原因"),
                                QStringLiteral("当前库")};
    enum { Day, Imei, Model, Kit, Colour, Cost, Floor, Supplier, Reason, Warehouse };
    ReportSection &s = report.addSection();
    // 进价 is still read and marked numeric when purchase prices are hidden; only its column and its
    // sum are left out below.
    s.rows = slipLines(list, fields, {Cost, Floor});
    s.columns = {{QStringLiteral("序号"), ReportColumn::RunningNumber, 0.6, Qt::AlignCenter},
                 {QStringLiteral("入库日期"), Day, 1.1},
                 {QStringLiteral("串码"), Imei, 1.9},
                 {QStringLiteral("机型"), Model, 1.5},
                 {QStringLiteral("配件"), Kit, 0.9},
                 {QStringLiteral("颜色"), Colour, 0.7}};
    if (withPurchasePrice)
        s.columns.append({QStringLiteral("进价"), Cost, 0.8, Qt::AlignRight, true});
    // Appended after the optional 进价, so that 进价, when shown, sits between 颜色 and 底价.
    s.columns.append({{QStringLiteral("底价"), Floor, 0.8, Qt::AlignRight, true},
                      {QStringLiteral("供应商"), Supplier, 1.1},
                      {QStringLiteral("入库原因"), Reason, 0.9},
                      {QStringLiteral("当前库"), Warehouse, 0.9}});
    // One summary line holding either both sums or only 合计底价.
    ReportLine sums;
    if (withPurchasePrice)
        sums.fields << ReportField::sum(QStringLiteral("合计进价:"), Cost);
    sums.fields << ReportField::sum(QStringLiteral("合计底价:"), Floor);
    report.summary << sums;
    report.printedCaption = QStringLiteral("打印日期：");
    report.pageNumberText = QStringLiteral("%1 of %2");
    return report;
}
