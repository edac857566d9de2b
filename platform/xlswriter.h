#pragma once
#include <QByteArray>
#include "platform/exporttable.h"

// The BIFF8 "Workbook" stream of a list: one worksheet per 65,536 lines, each
// starting with the titles; cells of numeric columns that read as numbers are
// numbers, everything else shared Unicode strings. Returns false when the
// progress callback cancelled. Throws AppError for a list Excel cannot hold.
bool buildXlsWorkbook(const ExportTable &table, const ExportProgress &progress, QByteArray *stream);

namespace Xls {
constexpr int kRowsPerSheet = 65536;  // titles included
constexpr int kMaxColumns = 256;
constexpr int kMaxCellChars = 32767;
constexpr int kProgressStep = 2000;
}
