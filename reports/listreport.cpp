#include "reports/listreport.h"
#include "data/dataset.h"

namespace {
// The named columns of the rows the dataset holds (read whole first), in its order.
class DatasetRows : public ExportTable {
public:
    DatasetRows(Dataset *rows, const QStringList &fields) : m_rows(rows), m_fields(fields)
    {
        rows->fetchAll();
        for (const QString &f : fields)
            m_at << rows->fieldIndex(f);
    }
    int columnCount() const override { return int(m_fields.size()); }
    QString title(int column) const override { return m_fields.value(column); }
    int rowCount() const override { return m_rows->loadedRows(); }
    QString cell(int row, int column) const override
    {
        const int c = m_at.value(column, -1);
        return c < 0 ? QString() : m_rows->cellText(row, c);
    }
    bool isNumeric(int column) const override { return m_rows->isNumericColumn(m_at.value(column, -1)); }

private:
    Dataset *m_rows;
    QStringList m_fields;
    QList<int> m_at;
};
} // namespace

Report listReport(const QString &title, Dataset *list, const QList<ListReportColumn> &columns,
                  const QList<ListReportSum> &sums)
{
    QStringList fields;
    auto fieldAt = [&](const QString &name) {
        if (!fields.contains(name))
            fields << name;
        return int(fields.indexOf(name));
    };
    Report report;
    report.name = title;
    report.title << title;
    ReportSection &s = report.addSection();
    s.columns << ReportColumn{QStringLiteral("序号"), ReportColumn::RunningNumber, 0.6, Qt::AlignCenter};
    for (const ListReportColumn &c : columns)
        s.columns << ReportColumn{c.title, fieldAt(c.field), c.width, c.numeric ? Qt::AlignRight : Qt::AlignLeft,
                                  c.numeric};
    ReportLine sumLine;
    for (const ListReportSum &sum : sums)
        sumLine.fields << ReportField::sum(sum.caption, fieldAt(sum.field));
    if (!sums.isEmpty())
        report.summary << sumLine;
    s.rows = std::make_shared<DatasetRows>(list, fields);
    report.printedCaption = QStringLiteral("打印日期：");
    report.pageNumberText = QStringLiteral("%1 of %2");
    return report;
}
