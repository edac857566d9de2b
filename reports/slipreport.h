#pragma once
#include <QString>
#include <QStringList>
#include "platform/report.h"

class Dataset;

// What the printed slips have alike.

// A slip named for the preview, titled with the shop's title.
Report SlipReport(const QString &name, const QString &title);

// The section of a slip's lines: the named columns of every line the dataset
// holds, in its order (a column the dataset lacks prints empty). A slip's few
// lines print their whole texts, wrapped in their cells.
ReportSection &slipLines(Report &report, Dataset *lines, const QStringList &fields);

// The footer of every page of a printed slip or list: the printing date and
// "N of M".
void printedFooter(Report &report);

// The closing line under the sums, and the footer of every page.
void CloseSlip(Report &report, const QString &closingLine);
