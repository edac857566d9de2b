#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Workbooks made byte by byte, for what our writer never writes: formulas,
// TRUE/FALSE and error cells, RK and MULRK numbers, texts split across
// records, dates, and broken records.
namespace Craft {

QByteArray u16(quint16 v);
QByteArray u32(quint32 v);
QByteArray f64(double v);
QByteArray record(quint16 type, const QByteArray &body);

constexpr quint16 kXf = 15; // the first cell format: General

// Cell records.
QByteArray number(int row, int column, double value, quint16 xf = kXf);
QByteArray rk(int row, int column, quint32 rk, quint16 xf = kXf);
QByteArray mulRk(int row, int firstColumn, const QList<quint32> &rks);
QByteArray label(int row, int column, const QString &text); // LABEL, UTF-16
QByteArray labelSst(int row, int column, quint32 index);
QByteArray boolErr(int row, int column, quint8 value, bool error);
QByteArray formulaNumber(int row, int column, double value);
// A formula with a text result: the FORMULA record and its STRING record.
QByteArray formulaText(int row, int column, const QString &text);
QByteArray formulaBool(int row, int column, bool value);
QByteArray formulaError(int row, int column, quint8 code);

struct Sheet {
    QString name;
    QByteArray cells; // cell records, in any order
};

struct Book {
    QStringList strings;   // the shared strings, in one SST record
    QByteArray sstRecords; // or SST and CONTINUE records as given
    QByteArray globals;    // further records of the globals: FORMAT, XF, DATEMODE…
    QList<Sheet> sheets;

    // The workbook stream, the sheets' offsets filled in.
    QByteArray stream() const;
    // That stream in a compound file, as our writer wraps its own.
    QByteArray file() const;
};

// A compound file holding the stream.
QByteArray compoundFile(const QByteArray &stream);

} // namespace Craft
