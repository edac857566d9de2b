#pragma once
#include <QString>
#include "platform/report.h"

class Dataset;

// The printed stock-in slip over the lines of one slip (rows of 入库明细):
// the shop's title, slip number, day and operator of the first line on each
// page, one line per handset, the sums of the purchase and floor prices and
// the closing line. The lines print in the order the dataset holds them.
Report stockInSlipReport(Dataset *lines, const QString &title, const QString &closingLine);
