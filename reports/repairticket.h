#pragma once
#include "platform/report.h"

class Dataset;

// The repair ticket of one job (the dataset holds its row): the shop's title,
// four rows of captions with the job's fields, the address line.
Report repairTicket(Dataset *job, const QString &title, const QString &closingLine);
