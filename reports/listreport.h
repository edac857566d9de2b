#pragma once
#include <QList>
#include <QString>
#include "platform/report.h"

class Dataset;

// A column of a printed list: its head, the field of the dataset it prints,
// its share of the page's width, and whether it holds numbers (right-aligned,
// and numbers when saved as a spreadsheet).
struct ListReportColumn {
    QString title;
    QString field;
    double width = 1;
    bool numeric = false;
};

// A sum after the last line: its caption and the field summed.
struct ListReportSum {
    QString caption;
    QString field;
};

// A printed list: the title on the first page; the column heads on every
// page, led by the running number "序号"; one line per row of the dataset,
// in the order it holds them; the sums after the last line; and at the foot
// of every page "打印日期：" with the date and time of printing and "N of M".
//
// The report shares the rows the dataset holds and keeps them as they are, so
// reopening the dataset while the preview shows changes nothing printed. A
// list still reading its rows is counted and summed by SQL and read further
// only as far as the pages shown or printed (Dataset::heldRows). Lines are one
// text high, cells too long for their column cut short, so a list of any
// length shows its first page at once.
Report listReport(const QString &title, Dataset *list, const QList<ListReportColumn> &columns,
                  const QList<ListReportSum> &sums);
