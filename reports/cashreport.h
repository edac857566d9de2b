#pragma once
#include "platform/report.h"

class Dataset;

// "操作人员收款报表": the totals per operator (summary), their sum (total,
// one row with jine), then every journal row of the period (detail); from
// and to are the texts of the period printed in the header.
Report cashReport(Dataset *summary, Dataset *total, Dataset *detail, const QString &from, const QString &to);
