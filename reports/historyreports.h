#pragma once
#include "platform/report.h"

class Dataset;

// The printed handset histories, over the list as it stands, with or without
// the purchase prices.

// "入库明细报表" over the stock-in lines.
Report stockInHistoryReport(Dataset *lines, bool withPurchasePrice);
// "出库灵活查询" over the sale lines.
Report salesQueryReport(Dataset *lines, bool withPurchasePrice);
