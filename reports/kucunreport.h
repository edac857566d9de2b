#pragma once
#include "platform/report.h"

class Dataset;

// The printed stock list "库存明细查询" over the handset list as it holds its
// rows: one line per handset with the running number, the sums of the
// purchase and floor prices after the last line. Without purchase prices
// neither their column nor their sum is printed.
Report stockListReport(Dataset *list, bool withPurchasePrice);
