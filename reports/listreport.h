#pragma once
#include <QList>
#include <QString>
#include "platform/report.h"

class Dataset;

// A printed list: its title, the column heads after "序号", one line per row
// of the dataset in the order it holds them, the sums under the list, and
// "打印日期：" with the page number "N of M" on every page.
struct ListReportColumn {
    QString title;
    QString field;          // column of the dataset; the title when empty
    double width = 1;
    bool numeric = false;
};
struct ListReportSum {
    QString caption;        // e.g. "合计进价:"
    QString field;          // a field of the printed columns
};

Report listReport(const QString &title, Dataset *rows, const QList<ListReportColumn> &columns,
                  const QList<ListReportSum> &sums);

// The rows of a dataset, by field, read where they are held (no copy).
ReportSource datasetRows(Dataset *rows, const QStringList &fields, const QList<int> &numeric = {});
