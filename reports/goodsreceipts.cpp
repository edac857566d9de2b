/*
 * Prints the accessory and SIM-card sale receipts through one shared builder, receipt. Each public
 * report first turns the dataset into rows with slipLines, naming its fields so that positions 0
 * to 2 are day, number and operator. It then hands receipt the rows, its table columns, the column
 * to total and whether the customer line is wanted. Header values are read from the first row
 * once, when the report is built.
 */
#include "reports/goodsreceipts.h"
#include "reports/slipreport.h"

namespace {

// The header of a sale's first line: "caption value" pairs side by side.
ReportLine firstLineFields(const ReportRows &rows, const QList<QPair<QString, int>> &fields)
{
    // Captions get width 0.7 and values width 1, so three pairs read caption, value, caption,
    // value, caption, value.
    ReportLine line;
    for (const auto &[caption, column] : fields) {
        line.fields << ReportField::text(caption, QString(), 0.7);
        // With no rows the value prints empty instead of reading row 0.
        line.fields << ReportField::text(QString(), rows.rowCount() > 0 ? rows.cell(0, column) : QString(), 1);
    }
    return line;
}

Report receipt(const QString &name, const QString &title, const std::shared_ptr<ReportRows> &rows,
               const QList<ReportColumn> &columns, int sumColumn, bool withCustomer, const QString &closingLine)
{
    // Day, number and operator lead every receipt's rows; the customer follows on accessories.
    enum { Day, Number, Operator, Customer, Phone };
    Report report = slipReport(name, title);
    report.pageHeader << firstLineFields(*rows, {{QStringLiteral("录单日期："), Day},
                                                 {QStringLiteral("单据编号："), Number},
                                                 {QStringLiteral("经手人："), Operator}});
    // Only the accessory receipt asks for this line: in the SIM field list positions 3 and 4 hold
    // 卡号 and 运营商, not a customer and a phone.
    if (withCustomer)
        report.pageHeader << firstLineFields(*rows, {{QStringLiteral("顾客名称："), Customer},
                                                     {QStringLiteral("联系电话："), Phone}});
    ReportSection &s = report.addSection();
    // The section shares the rows built by the caller; the header lines above already took their
    // values from its first row.
    s.rows = rows;
    s.columns = columns;
    report.summary << ReportLine{ReportField::text(QStringLiteral("收款帐户："), QStringLiteral("现金")),
                                 ReportField::sum(QStringLiteral("合计金额："), sumColumn, QStringLiteral("元"))};
    closeSlip(report, closingLine);
    return report;
}

} // namespace

QString accessoryReceiptStatement()
{
    // Every column of the table comes back ordered by rowid, with the sale number as the one bound
    // value; slipLines later keeps only the named ones.
    return QStringLiteral("select * from 配件销售记录 where 编号=? order by rowid");
}

QString simReceiptStatement() { return QStringLiteral("select * from 号卡销售记录 where 编号=? order by rowid"); }

Report accessoryReceiptReport(Dataset *lines, const QString &title, const QString &closingLine)
{
    // Positions continue after the five header fields: 配件名称 is 5 in the list below, through 备注 at
    // 10. 售价, 数量 and 总售价 are marked numeric.
    enum { Name = 5, Unit, Price, Quantity, Amount, Note };
    const auto rows = slipLines(lines,
                                {QStringLiteral("日期"), QStringLiteral("编号"), QStringLiteral("经手人"),
                                 QStringLiteral("顾客名称"), QStringLiteral("联系电话"), QStringLiteral("配件名称"),
                                 QStringLiteral("单位"), QStringLiteral("售价"), QStringLiteral("数量"),
                                 QStringLiteral("总售价"), QStringLiteral("备注")},
                                {Price, Quantity, Amount});
    return receipt(QStringLiteral("配件销售单"), title, rows,
                   {{QStringLiteral("序号"), ReportColumn::kRunningNumber, 0.5, Qt::AlignCenter},
                    {QStringLiteral("配件名称"), Name, 2},
                    {QStringLiteral("单位"), Unit, 0.6},
                    {QStringLiteral("售价"), Price, 0.8, Qt::AlignRight, true},
                    {QStringLiteral("数量"), Quantity, 0.7, Qt::AlignRight, true},
                    {QStringLiteral("金额"), Amount, 0.9, Qt::AlignRight, true},
                    {QStringLiteral("备注"), Note, 1.5}},
                   Amount, true, closingLine);
}

Report simReceiptReport(Dataset *lines, const QString &title, const QString &closingLine)
{
    // Card starts at 3 because the SIM list has no customer fields: 卡号 is at position 3, through
    // 备注 at 8.
    enum { Card = 3, Carrier, Number, Buyer, Price, Note };
    const auto rows = slipLines(lines,
                                {QStringLiteral("日期"), QStringLiteral("编号"), QStringLiteral("经手人"),
                                 QStringLiteral("卡号"), QStringLiteral("运营商"), QStringLiteral("号码"),
                                 QStringLiteral("姓名"), QStringLiteral("售价"), QStringLiteral("备注")},
                                {Price});
    // The total is taken over 售价, and false leaves out the customer line.
    return receipt(QStringLiteral("号卡销售单"), title, rows,
                   {{QStringLiteral("序号"), ReportColumn::kRunningNumber, 0.5, Qt::AlignCenter},
                    {QStringLiteral("卡号"), Card, 1.6},
                    {QStringLiteral("运营商"), Carrier, 0.8},
                    {QStringLiteral("号码"), Number, 1.3},
                    {QStringLiteral("姓名"), Buyer, 0.9},
                    {QStringLiteral("售价"), Price, 0.8, Qt::AlignRight, true},
                    {QStringLiteral("备注"), Note, 1.3}},
                   Price, false, closingLine);
}
