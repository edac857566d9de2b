/*
 * Builds workbook stream bytes by hand. Little-endian encoders feed a record framer that puts type
 * and body length before each body, and each cell builder frames one record. Book::stream lays out
 * the globals (a begin record, one sheet entry per sheet, the shared strings, a closing empty
 * record), then each sheet's records. It patches each sheet entry's offset once that sheet's start
 * is known. file wraps the stream with writeCompoundFile.
 */
#include "support/biff8craft.h"
#include "platform/biff8compoundfile.h"
#include <QBuffer>
#include <QtEndian>
#include <cstring>

namespace Craft {

QByteArray u16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    return QByteArray(b, 2);
}

QByteArray u32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

QByteArray f64(double v)
{
    quint64 bits;
    // memcpy takes the double's bits without aliasing its storage; they are then written
    // little-endian.
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToLittleEndian(bits, b);
    return QByteArray(b, 8);
}

// The length is a 16-bit field, so a body must stay under 65536 bytes.
QByteArray record(quint16 type, const QByteArray &body) { return u16(type) + u16(quint16(body.size())) + body; }

namespace {

QByteArray at(int row, int column, quint16 xf = kXf) { return u16(quint16(row)) + u16(quint16(column)) + u16(xf); }

QByteArray wide(const QString &text)
{
    QByteArray b;
    for (QChar c : text)
        b += u16(c.unicode());
    return b;
}

// A formula's cached result (8 bytes), its flags and an empty expression.
QByteArray formula(int row, int column, const QByteArray &result)
{
    return record(0x0006, at(row, column) + result + u16(0) + u32(0) + u16(0));
}

QByteArray special(quint8 kind, quint8 value)
{
    // Eight bytes in place of a double: kind in byte 0, value in byte 2, the last two bytes all
    // ones. formulaText, formulaBool and formulaError pass kinds 0, 1 and 2.
    QByteArray r(8, '\0');
    r[0] = char(kind);
    r[2] = char(value);
    r[6] = r[7] = char(0xFF);
    return r;
}

QByteArray bof(quint16 kind)
{
    return record(0x0809, u16(0x0600) + u16(kind) + u16(0x0DBB) + u16(0x07CC) + u32(0) + u32(6));
}

} // namespace

QByteArray number(int row, int column, double value, quint16 xf)
{
    return record(0x0203, at(row, column, xf) + f64(value));
}

QByteArray rk(int row, int column, quint32 rk, quint16 xf) { return record(0x027E, at(row, column, xf) + u32(rk)); }

QByteArray mulRk(int row, int firstColumn, const QList<quint32> &rks)
{
    QByteArray body = u16(quint16(row)) + u16(quint16(firstColumn));
    for (quint32 v : rks)
        body += u16(kXf) + u32(v);
    // Each value takes 6 bytes (format, then RK), and the body ends with the last column. For
    // example, first column 2 with three values gives 4.
    return record(0x00BD, body + u16(quint16(firstColumn + rks.size() - 1)));
}

QByteArray label(int row, int column, const QString &text)
{
    // The length counts UTF-16 units, and the 0x01 flag marks the two-byte-per-QChar text that
    // wide writes.
    return record(0x0204, at(row, column) + u16(quint16(text.size())) + '\x01' + wide(text));
}

QByteArray labelSst(int row, int column, quint32 index) { return record(0x00FD, at(row, column) + u32(index)); }

QByteArray boolErr(int row, int column, quint8 value, bool error)
{
    return record(0x0205, at(row, column) + char(value) + char(error ? 1 : 0));
}

QByteArray formulaNumber(int row, int column, double value) { return formula(row, column, f64(value)); }

QByteArray formulaText(int row, int column, const QString &text)
{
    return formula(row, column, special(0, 0)) + record(0x0207, u16(quint16(text.size())) + '\x01' + wide(text));
}

QByteArray formulaBool(int row, int column, bool value) { return formula(row, column, special(1, value)); }

QByteArray formulaError(int row, int column, quint8 code) { return formula(row, column, special(2, code)); }

QByteArray Book::stream() const
{
    QByteArray globals = bof(0x0005) + this->globals;
    QList<qsizetype> offsetAt;
    for (const Sheet &s : sheets) {
        // The entry's u32 offset starts right after the 4-byte record header; its position is kept
        // for the patch below.
        offsetAt.append(globals.size() + 4);
        globals += record(0x0085, u32(0) + '\0' + '\0' + char(s.name.size()) + '\x01' + wide(s.name));
    }
    if (!sstRecords.isEmpty()) {
        globals += sstRecords;
    } else {
        QByteArray sst = u32(quint32(strings.size())) + u32(quint32(strings.size()));
        for (const QString &s : strings)
            sst += u16(quint16(s.size())) + '\x01' + wide(s);
        globals += record(0x00FC, sst);
    }
    globals += record(0x000A, {});
    QByteArray stream = globals;
    for (int i = 0; i < sheets.size(); ++i) {
        // Here stream.size() is where this sheet's begin record will start, so the patch must
        // precede the append.
        qToLittleEndian(quint32(stream.size()), stream.data() + offsetAt[i]);
        stream += bof(0x0010) + sheets[i].cells + record(0x000A, {});
    }
    return stream;
}

QByteArray Book::file() const { return compoundFile(stream()); }

QByteArray compoundFile(const QByteArray &stream)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    writeCompoundFile(out, stream);
    return out.data();
}

} // namespace Craft
