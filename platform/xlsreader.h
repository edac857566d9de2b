#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// One worksheet of an .xls workbook read as a table: its first row holds the
// column headings, the rows under it are the data, read by heading in any
// column order. The whole sheet is read when the reader is made and the file
// is closed at once. Errors throw AppError with a message for the operator.
class XlsReader {
public:
    // `sheet` is matched without regard to case or surrounding blanks.
    XlsReader(const QString &path, const QString &sheet);

    static QStringList sheetNames(const QString &path);

    const QStringList &headings() const { return m_headings; }
    // The index of the column headed `heading` (trimmed, any case); -1 when none.
    int findColumn(const QString &heading) const;
    // As findColumn, but a missing heading is an error.
    int column(const QString &heading) const;

    // Data rows: the rows under the headings.
    int rowCount() const { return int(m_rows.size()); }
    // A cell of a data row as text: whole numbers as plain digits (an IMEI or
    // phone number stored as a number reads back as typed), other numbers as
    // the screens show them, dates as yyyy-MM-dd, empty cells and cells
    // outside the sheet as "".
    QString text(int row, int column) const;

    // How a numeric cell reads as text.
    static QString numberText(double value);

private:
    QString m_path;
    QString m_sheet;
    QStringList m_headings;
    QList<QStringList> m_rows;
};
