/*
 * Builds the two landscape handset history lists on top of listReport. Each public function passes
 * its column table and summed fields to historyReport. historyReport drops the 进价 column and its
 * sum when purchase prices are not wanted, and names each sum 合计 plus the field, e.g. 合计售价:.
 */
#include "reports/historyreports.h"
#include "reports/listreport.h"

namespace {
// A column as the tables below give it: the field name in UTF-8, used both as the column's title
// and as the dataset field; its width share; and whether it is numeric.
struct Column {
    const char *field;
    double width;
    bool numeric;
};

// The columns in order, the purchase price left out when not wanted, and the
// sums of those of the summed fields that are printed. Wide lists print across.
Report historyReport(const QString &title, Dataset *lines, bool withPurchasePrice, const QList<Column> &columns,
                     const QList<const char *> &summed)
{
    const QString cost = QStringLiteral("进价");
    QList<ListReportColumn> printed;
    for (const Column &c : columns) {
        const QString field = QString::fromUtf8(c.field);
        // Only the field named 进价 is filtered; every other column passes whatever the flag says.
        if (field != cost || withPurchasePrice)
            printed << ListReportColumn{field, field, c.width, c.numeric};
    }
    QList<ListReportSum> sums;
    for (const char *f : summed) {
        const QString field = QString::fromUtf8(f);
        if (field != cost || withPurchasePrice)
            sums << ListReportSum{QStringLiteral("合计") + field + QLatin1Char(':'), field};
    }
    Report r = listReport(title, lines, printed, sums);
    // Landscape is set on the report after listReport returns, for both history reports.
    r.pageLayout.setOrientation(QPageLayout::Landscape);
    return r;
}
} // namespace

Report stockInHistoryReport(Dataset *lines, bool withPurchasePrice)
{
    return historyReport(QStringLiteral("入库明细报表"), lines, withPurchasePrice,
                         {{"入库日期", 1.1, false}, {"串码", 1.7, false}, {"机型", 1.4, false}, {"配件", 1, false},
                          {"颜色", 0.7, false}, {"进价", 0.8, true}, {"底价", 0.8, true}, {"供应商", 1.1, false},
                          {"入库原因", 0.9, false}, {"当前库", 0.9, false}, {"经手人", 0.8, false}},
                         {"进价", "底价"});
}

Report salesQueryReport(Dataset *lines, bool withPurchasePrice)
{
    return historyReport(QStringLiteral("出库灵活查询"), lines, withPurchasePrice,
                         {{"出库日期", 1.1, false}, {"串码", 1.7, false}, {"机型", 1.4, false}, {"配件", 0.9, false},
                          {"颜色", 0.7, false}, {"进价", 0.8, true}, {"售价", 0.8, true}, {"底价", 0.8, true},
                          {"供应商", 1, false}, {"出库原因", 0.9, false}, {"当前库", 0.8, false},
                          {"经手人", 0.8, false}, {"顾客名称", 0.9, false}},
                         {"进价", "售价", "底价"});
}
