#pragma once
#include <QByteArray>

class QIODevice;

// Wraps a BIFF8 "Workbook" stream in the OLE2 compound file that .xls readers
// expect (512-byte sectors, no mini stream). Returns false when a write fails.
bool writeCompoundFile(QIODevice &out, const QByteArray &workbook);
