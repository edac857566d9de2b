#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include "platform/report.h"

class Dataset;

// What the printed slips have alike.

// The named columns of every line the dataset holds, in its order; a column
// the dataset lacks prints empty.
std::shared_ptr<ReportRows> slipLines(Dataset *lines, const QStringList &fields, const QList<int> &numeric);

// A slip named for the preview, titled with the shop's title.
Report slipReport(const QString &name, const QString &title);

// The closing line under the sums, and the footer of every page: the
// printing date and "N of M".
void closeSlip(Report &report, const QString &closingLine);
