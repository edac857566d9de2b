#pragma once
#include <QString>
#include "platform/exporttable.h"

// The five formats of a list export. Each writes titles first, then every row.
// They throw AppError when the file cannot be written and return false when the
// progress callback cancelled the write (the partial file is removed).
enum class ExportFormat { Text = 1, Csv = 2, Html = 3, Rtf = 4, Xls = 5 };

bool writeText(const ExportTable &table, const QString &path, const ExportProgress &progress = {});
// UTF-8 with a byte-order mark, so spreadsheets read the Chinese.
bool writeCsv(const ExportTable &table, const QString &path, const ExportProgress &progress = {});
bool writeHtml(const ExportTable &table, const QString &path, const ExportProgress &progress = {});
bool writeRtf(const ExportTable &table, const QString &path, const ExportProgress &progress = {});
// A BIFF8 workbook; more than 65,536 lines continue on further sheets.
bool writeXls(const ExportTable &table, const QString &path, const ExportProgress &progress = {});
bool writeExport(ExportFormat format, const ExportTable &table, const QString &path,
                 const ExportProgress &progress = {});
