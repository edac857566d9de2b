#pragma once
#include "platform/biff8compoundfile.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// The cells of a BIFF8 workbook (.xls of Excel 97-2003) as they are stored.
// Only cells that hold something are kept; every length is checked against
// what remains of its record, and a malformed file throws Biff8Error.
namespace Biff8 {

// The most cells one sheet may hold: far above any list a shop imports, and a
// bound on the memory a crafted file can claim.
constexpr int kMaxCells = 4000000;
constexpr int kMaxColumns = 256;

enum class CellKind : quint8 { Number, Text, Boolean, Error };
// How a number is formatted in its cell, as far as reading it back matters.
enum class NumberStyle : quint8 { Plain, Date, DateTime, Time };

struct Cell {
    quint16 row = 0;
    quint16 column = 0;
    CellKind kind = CellKind::Number;
    NumberStyle style = NumberStyle::Plain;
    quint8 code = 0; // a boolean's value or an error's code
    double number = 0;
    QString text;
};

struct Sheet {
    QString name;
    bool dates1904 = false;
    std::vector<Cell> cells; // by row, then column; at most one per position
    const Cell *find(int row, int column) const;
};

class Workbook {
public:
    explicit Workbook(const QByteArray &file);
    // The worksheets, in the workbook's order.
    const QStringList &sheetNames() const { return m_names; }
    Sheet sheet(int index) const;
    const CompoundFileLayout &layout() const { return m_layout; }

private:
    CompoundFileLayout m_layout; // filled while m_stream is read
    QByteArray m_stream;
    QStringList m_names;
    QList<quint32> m_offsets;
    QStringList m_strings;
    std::vector<NumberStyle> m_xfStyles;
    bool m_dates1904 = false;
};

// An error cell's value as Excel shows it: "#DIV/0!" and the like.
QString errorValueText(quint8 code);

} // namespace Biff8
