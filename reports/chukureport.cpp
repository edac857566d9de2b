/*
 * Lays out the printed handset sales slip. salesSlipStatement supplies the SQL whose result
 * becomes the dataset, and fields() names the columns slipLines takes from it. The anonymous enum
 * gives each name's position, which both the page header and the table columns use as their index.
 */
#include "reports/chukureport.h"
#include "reports/slipreport.h"

namespace {
// Columns of the report's rows, read from the dataset by name.
const QStringList &fields()
{
    // The sale price is read under its alias shoujia, the name salesSlipStatement gives it. The
    // enum below must keep this order, or every column after a moved name prints another field.
    static const QStringList f = {QStringLiteral("出库日期"), QStringLiteral("出库单号"), QStringLiteral("经手人"),
                                  QStringLiteral("会员卡号"), QStringLiteral("顾客名称"), QStringLiteral("联系电话"),
                                  QStringLiteral("机型"),     QStringLiteral("配件"),     QStringLiteral("颜色"),
                                  QStringLiteral("shoujia"),  QStringLiteral("串码"),     QStringLiteral("备注")};
    return f;
}
enum { Day, Number, Operator, Card, Customer, Phone, Model, Kit, Colour, Price, Imei, Note };
} // namespace

QString salesSlipStatement(bool withPurchasePrice)
{
    // The statement also reads columns the slip never prints, such as 当前库 and 供应商. slipLines picks
    // only those named in fields(), so the extras and the optional 进价 never reach the printed
    // rows.
    return QStringLiteral("select 会员卡号,备注,当前库,顾客名称,联系电话,出库单号,经手人,出库日期,串码,机型,")
        + (withPurchasePrice ? QStringLiteral("进价,") : QString())
        + QStringLiteral("售价 as shoujia,配件,颜色,供应商,出库原因,底价 as dijia from 出库明细 "
                         "where 出库单号=? order by 编号");
}

Report salesSlipReport(Dataset *lines, const QString &title, const QString &closingLine)
{
    Report report = slipReport(QStringLiteral("手机销售单"), title);
    // Each pair is a caption with an empty value followed by a pageRow field carrying a column
    // position (Day, Number, Operator). The second line does the same for card, customer and
    // phone.
    report.pageHeader << ReportLine{ReportField::text(QStringLiteral("录单日期："), QString(), 0.7),
                                    ReportField::pageRow(QString(), Day, 1),
                                    ReportField::text(QStringLiteral("单据编号："), QString(), 0.7),
                                    ReportField::pageRow(QString(), Number, 1),
                                    ReportField::text(QStringLiteral("经手人："), QString(), 0.6),
                                    ReportField::pageRow(QString(), Operator, 1)};
    report.pageHeader << ReportLine{ReportField::text(QStringLiteral("会员卡号："), QString(), 0.7),
                                    ReportField::pageRow(QString(), Card, 1),
                                    ReportField::text(QStringLiteral("顾客名称："), QString(), 0.7),
                                    ReportField::pageRow(QString(), Customer, 1),
                                    ReportField::text(QStringLiteral("联系电话："), QString(), 0.6),
                                    ReportField::pageRow(QString(), Phone, 1)};

    ReportSection &s = report.addSection();
    s.rows = slipLines(lines, fields(), {Price});
    s.columns = {{QStringLiteral("序号"), ReportColumn::kRunningNumber, 0.5, Qt::AlignCenter},
                 {QStringLiteral("商品全名"), Model, 1.8},
                 {QStringLiteral("配件"), Kit, 1},
                 {QStringLiteral("颜色"), Colour, 0.7},
                 {QStringLiteral("金额"), Price, 0.9, Qt::AlignRight, true},
                 {QStringLiteral("串码"), Imei, 1.9},
                 {QStringLiteral("备注"), Note, 1.2}};
    // The account is always the fixed text 现金. The total sums the Price position, the only one
    // marked numeric, and is followed by 元.
    report.summary << ReportLine{ReportField::text(QStringLiteral("收款帐户："), QStringLiteral("现金")),
                                 ReportField::sum(QStringLiteral("合计金额："), Price, QStringLiteral("元"))};
    closeSlip(report, closingLine);
    return report;
}
