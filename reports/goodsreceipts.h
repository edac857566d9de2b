#pragma once
#include <QString>
#include "platform/report.h"

class Dataset;

// The receipts of the accessory and SIM-card sales over the lines of one sale,
// in the order the dataset holds them: the shop's title, the day, number and
// operator of the sale's first line (and, for accessories, its customer),
// one row per line, "收款帐户：现金", the total and the closing line.
Report accessoryReceiptReport(Dataset *lines, const QString &title, const QString &closingLine);
Report simReceiptReport(Dataset *lines, const QString &title, const QString &closingLine);

// The lines of one sale, its number bound as the one value.
QString accessoryReceiptStatement();
QString simReceiptStatement();
