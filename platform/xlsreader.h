#pragma once
#include "platform/biff8workbook.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

// One worksheet of an .xls workbook read as a table: its first row holds the
// column headings, the rows under it are the data, read by heading in any
// column order. The whole sheet is read when the reader is made and the file
// is closed at once; only cells that hold something are kept. Errors, a
// malformed file among them, throw AppError with a message for the operator.
class XlsReader {
public:
    // `sheet` is matched without regard to case or surrounding blanks.
    XlsReader(const QString &path, const QString &sheet);
    // A workbook already in memory; `path` names it in messages.
    XlsReader(const QByteArray &file, const QString &path, const QString &sheet);

    static QStringList sheetNames(const QString &path);
    static QStringList sheetNames(const QByteArray &file, const QString &path);

    // The largest file read: far above any list a shop imports.
    static constexpr qint64 kMaxFileBytes = 128 * 1024 * 1024;

    const QStringList &headings() const { return m_headings; }
    // The index of the column headed `heading` (trimmed, any case); -1 when none.
    int findColumn(const QString &heading) const;
    // As findColumn, but a missing heading is an error.
    int column(const QString &heading) const;

    // Data rows: the rows under the headings, up to the last one holding a cell.
    int rowCount() const { return m_rowCount; }
    // A cell of a data row as text: whole numbers as plain digits (an IMEI or
    // phone number stored as a number reads back as typed), other numbers as
    // the screens show them, dates as yyyy-MM-dd (times as hh:mm:ss), a
    // formula as its last result, empty cells and cells outside the sheet as
    // "". A TRUE/FALSE or error value (#N/A, #DIV/0!…) is neither text nor a
    // number: reading one is an error naming the cell.
    QString text(int row, int column) const;

    // How a numeric cell reads as text.
    static QString numberText(double value);

private:
    QString m_path;
    QString m_sheet;
    QStringList m_headings;
    Biff8::Sheet m_cells;
    int m_rowCount = 0;

    void load(const QByteArray &file);
};
