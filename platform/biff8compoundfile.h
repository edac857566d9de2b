#pragma once
#include "platform/apperror.h"
#include <QByteArray>
#include <QString>

class QIODevice;

// Wraps a BIFF8 "Workbook" stream in the OLE2 compound file that .xls readers
// expect (512-byte sectors, no mini stream). Returns false when a write fails.
bool writeCompoundFile(QIODevice &out, const QByteArray &workbook);

// A workbook file that cannot be read soundly. The message is a short phrase
// saying why, for the reader to put in the operator's message.
class Biff8Error : public AppError {
public:
    using AppError::AppError;
};

// How a compound file holds its allocation table, for tests of the writer.
struct CompoundFileLayout {
    quint32 fatSectors = 0;
    quint32 difatSectors = 0;
};

// The stream `name` (any case) of a compound file. Every sector chain, size
// and directory entry it uses is checked against the file: a loop, a sector
// past the end, a stream longer than its chain or a malformed entry throws
// Biff8Error, so a crafted file costs at most its own size in memory.
QByteArray readCompoundStream(const QByteArray &file, const QString &name,
                              CompoundFileLayout *layout = nullptr);
