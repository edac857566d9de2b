#pragma once
#include <QString>
#include "platform/exporttable.h"

// The five formats of a list export. Each writes titles first, then every row.
// They throw AppError when the file cannot be written and return false when the
// progress callback cancelled the write. The file is written whole (WholeFile),
// so a failed or cancelled export leaves no partial file, and an earlier file
// of the chosen name stays as it was.
// Progress is reported at row 0, every 2,000 rows and at the end (total, total).
enum class ExportFormat { Text = 1, Csv = 2, Html = 3, Rtf = 4, Xls = 5 };

// Tab-separated UTF-8 with a byte-order mark and CRLF line ends, so Notepad
// and a spreadsheet's text import on the shop's Windows read the Chinese
// rather than guessing the local code page. The format has no quoting: tabs
// and line breaks inside a cell become blanks, one line per row.
bool writeText(const ExportTable &table, const QString &path, const ExportProgress &progress = {});
// UTF-8 with a byte-order mark, so spreadsheets read the Chinese; RFC 4180
// quoting and CRLF line ends.
bool writeCsv(const ExportTable &table, const QString &path, const ExportProgress &progress = {});
// A UTF-8 page holding one table; numeric columns right-aligned.
bool writeHtml(const ExportTable &table, const QString &path, const ExportProgress &progress = {});
// A 7-bit RTF document holding one table (titles repeated on each page);
// non-ASCII characters as \uN escapes.
bool writeRtf(const ExportTable &table, const QString &path, const ExportProgress &progress = {});
// A BIFF8 workbook; more than 65,536 lines continue on further sheets.
bool writeXls(const ExportTable &table, const QString &path, const ExportProgress &progress = {});
bool writeExport(ExportFormat format, const ExportTable &table, const QString &path,
                 const ExportProgress &progress = {});
