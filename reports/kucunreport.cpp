#include "reports/kucunreport.h"
#include "reports/listreport.h"

Report stockListReport(Dataset *list, bool withPurchasePrice)
{
    QList<ListReportColumn> columns = {{QStringLiteral("入库日期"), QStringLiteral("入库日期"), 1.1},
                                       {QStringLiteral("串码"), QStringLiteral("串码"), 1.9},
                                       {QStringLiteral("机型"), QStringLiteral("机型"), 1.5},
                                       {QStringLiteral("配件"), QStringLiteral("配件"), 0.9},
                                       {QStringLiteral("颜色"), QStringLiteral("颜色"), 0.7}};
    if (withPurchasePrice)
        columns << ListReportColumn{QStringLiteral("进价"), QStringLiteral("进价"), 0.8, true};
    columns << ListReportColumn{QStringLiteral("底价"), QStringLiteral("底价"), 0.8, true}
            << ListReportColumn{QStringLiteral("供应商"), QStringLiteral("供应商"), 1.1}
            << ListReportColumn{QStringLiteral("入库原因"), QStringLiteral("入库原因"), 0.9}
            << ListReportColumn{QStringLiteral("当前库"), QStringLiteral("当前库"), 0.9};
    QList<ListReportSum> sums;
    if (withPurchasePrice)
        sums << ListReportSum{QStringLiteral("合计进价:"), QStringLiteral("进价")};
    sums << ListReportSum{QStringLiteral("合计底价:"), QStringLiteral("底价")};
    return listReport(QStringLiteral("库存明细查询"), list, columns, sums);
}
