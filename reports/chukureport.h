#pragma once
#include <QString>
#include "platform/report.h"

class Dataset;

// The lines of one sales slip as the printed slip reads them, the slip
// number bound as its one value. With the purchase-price switch off the
// purchase price is not even read; the slip prints none either way.
QString salesSlipStatement(bool withPurchasePrice);

// The printed sales slip over those lines: the shop's title, the day, number,
// operator and customer of the first line on each page, one line per
// handset, the cash account and total, and the closing line. Lines print in
// the order the dataset holds them.
Report salesSlipReport(Dataset *lines, const QString &title, const QString &closingLine);
