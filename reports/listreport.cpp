#include "reports/listreport.h"
#include "data/dataset.h"

namespace {
class DatasetRows : public ExportTable {
public:
    DatasetRows(Dataset *rows, const QStringList &fields, const QList<int> &numeric)
        : m_rows(rows), m_fields(fields), m_numeric(numeric)
    {
        // A page count needs every row.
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
    bool isNumeric(int column) const override { return m_numeric.contains(column); }

private:
    Dataset *m_rows;
    QStringList m_fields;
    QList<int> m_at;
    QList<int> m_numeric;
};
} // namespace

ReportSource datasetRows(Dataset *rows, const QStringList &fields, const QList<int> &numeric)
{
    return std::make_shared<DatasetRows>(rows, fields, numeric);
}

Report listReport(const QString &title, Dataset *rows, const QList<ListReportColumn> &columns,
                  const QList<ListReportSum> &sums)
{
    Report report;
    report.name = title;
    report.title << title;
    QStringList fields;
    QList<int> numeric;
    ReportSection &s = report.addSection();
    s.columns << ReportColumn{QStringLiteral("序号"), ReportColumn::RunningNumber, 0.5, Qt::AlignCenter};
    for (const ListReportColumn &c : columns) {
        const int at = int(fields.size());
        fields << (c.field.isEmpty() ? c.title : c.field);
        if (c.numeric)
            numeric << at;
        s.columns << ReportColumn{c.title, at, c.width, c.numeric ? Qt::AlignRight : Qt::AlignLeft, c.numeric};
    }
    s.rows = datasetRows(rows, fields, numeric);
    ReportLine line;
    for (const ListReportSum &sum : sums)
        line.fields << ReportField::sum(sum.caption, int(fields.indexOf(sum.field)));
    if (!line.fields.isEmpty())
        report.summary << line;
    report.printedCaption = QStringLiteral("打印日期：");
    report.pageNumberText = QStringLiteral("%1 of %2");
    return report;
}
