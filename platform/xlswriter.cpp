/*
 * Builds an Excel 97-2003 (BIFF8) workbook stream in memory from an ExportTable. The worksheets
 * are written first into one buffer, and their text cells are gathered into a SharedStrings table.
 * The globals (fonts, formats, sheet list, shared strings) then go into a second buffer. The sheet
 * offsets are patched once the globals' size is known, and the globals followed by the sheets
 * become the stream. Rows beyond one sheet's limit go onto further sheets, each repeating the
 * headings.
 */
#include "platform/xlswriter.h"
#include "platform/guard.h"
#include "platform/numbertext.h"
#include <QHash>
#include <QList>
#include <QtEndian>
#include <cstring>

namespace {

// Record types.
constexpr quint16 rBof = 0x0809, rEof = 0x000A, rCodepage = 0x0042, rWindow1 = 0x003D,
                  rFont = 0x0031, rXf = 0x00E0, rStyle = 0x0293, rBoundSheet = 0x0085,
                  rSst = 0x00FC, rExtSst = 0x00FF, rContinue = 0x003C, rDefColWidth = 0x0055,
                  rColInfo = 0x007D, rDimensions = 0x0200, rLabelSst = 0x00FD,
                  rNumber = 0x0203, rWindow2 = 0x023E;
// This is the most data one BIFF8 record holds; the shared strings break into CONTINUE records at
// this size.
constexpr int kMaxRecordData = 8224;
constexpr quint16 kCodepageUtf16 = 1200;
// Fifteen style formats come first by convention; then our cell formats.
constexpr quint16 kXfCell = 15, kXfTitle = 16;
// Column widths are judged from the heading and at most the first 200 rows, so wider values
// further down do not widen the column.
constexpr int kWidthSampleRows = 200;

class Buffer {
public:
    QByteArray data;
    int size() const { return int(data.size()); }
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v) { char b[2]; qToLittleEndian(v, b); data.append(b, 2); }
    void u32(quint32 v) { char b[4]; qToLittleEndian(v, b); data.append(b, 4); }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        data.append(b, 8);
    }
    void header(quint16 type, quint16 length) { u16(type); u16(length); }
    void patch32(int at, quint32 v) { qToLittleEndian(v, data.data() + at); }
    void patch16(int at, quint16 v) { qToLittleEndian(v, data.data() + at); }
    // Characters as BIFF8 stores them: one byte each when every one fits in
    // Latin-1 ("compressed"), else UTF-16LE.
    void chars(const QChar *p, int n, bool compressed)
    {
        if (compressed) {
            for (int i = 0; i < n; ++i)
                data.append(char(p[i].unicode()));
        } else {
            for (int i = 0; i < n; ++i)
                u16(p[i].unicode());
        }
    }
};

bool isLatin1(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Excel holds at most 32,767 characters in a cell; never cut a surrogate pair.
QString cellLimit(const QString &s)
{
    if (s.size() <= Xls::kMaxCellChars)
        return s;
    int cut = Xls::kMaxCellChars;
    // If the cut would leave a high surrogate last, that surrogate is dropped as well, so the
    // result is one char shorter.
    if (s.at(cut - 1).isHighSurrogate())
        --cut;
    return s.left(cut);
}

int displayWidth(const QString &s)
{
    int w = 0;
    for (QChar c : s)
        w += c.unicode() >= 0x1100 ? 2 : 1;
    return w;
}

class SharedStrings {
public:
    // Returns the string's index in the table, reusing the index of an equal string added before;
    // every call counts toward the total written in the SST header.
    quint32 add(const QString &s)
    {
        ++m_total;
        auto it = m_index.constFind(s);
        if (it != m_index.constEnd())
            return it.value();
        const quint32 i = quint32(m_strings.size());
        m_strings.append(s);
        m_index.insert(s, i);
        return i;
    }

    // SST with CONTINUE records where a record fills up, then EXTSST.
    // `base` is the stream offset at which `out` starts.
    void write(Buffer &out, qint64 base) const
    {
        const quint32 unique = quint32(m_strings.size());
        // Every perBucket-th string gets an EXTSST bucket, with at least 8 strings per bucket and
        // never more than 128 buckets: 1000 strings give 8 per bucket and 125 buckets, and 5000
        // give 40 and 125.
        const quint16 perBucket = quint16(qMax<quint32>(8, unique / 128 + 1));
        struct Bucket { quint32 pos; quint16 offset; };
        QList<Bucket> buckets;

        int recordStart = out.size();
        out.header(rSst, 0);
        out.u32(m_total);
        out.u32(unique);
        // used counts the data bytes of the current record, starting at 8 for the two counts just
        // written.
        int used = 8;
        auto closeRecord = [&] { out.patch16(recordStart + 2, quint16(used)); };
        auto newContinue = [&] {
            closeRecord();
            recordStart = out.size();
            out.header(rContinue, 0);
            used = 0;
        };

        for (quint32 i = 0; i < unique; ++i) {
            const QString &s = m_strings.at(i);
            const bool compressed = isLatin1(s);
            const int charSize = compressed ? 1 : 2;
            // A string's length and flags never split from its first character.
            if (used + 3 + (s.isEmpty() ? 0 : charSize) > kMaxRecordData)
                newContinue();
            if (i % perBucket == 0)
                buckets.append({quint32(base + out.size()), quint16(out.size() - recordStart)});
            out.u16(quint16(s.size()));
            out.u8(compressed ? 0x00 : 0x01);
            used += 3;
            int done = 0;
            while (done < s.size()) {
                int room = (kMaxRecordData - used) / charSize;
                if (room == 0) {
                    // The rest of the string goes on in a CONTINUE record that
                    // starts with the flags byte again.
                    newContinue();
                    out.u8(compressed ? 0x00 : 0x01);
                    used = 1;
                    room = (kMaxRecordData - used) / charSize;
                }
                const int n = qMin(room, int(s.size()) - done);
                out.chars(s.constData() + done, n, compressed);
                used += n * charSize;
                done += n;
            }
        }
        closeRecord();

        out.header(rExtSst, quint16(2 + 8 * buckets.size()));
        out.u16(perBucket);
        for (const Bucket &b : buckets) {
            out.u32(b.pos);
            out.u16(b.offset);
            out.u16(0);
        }
    }

private:
    QHash<QString, quint32> m_index;
    QList<QString> m_strings;
    quint32 m_total = 0;
};

void bof(Buffer &b, quint16 kind)
{
    b.header(rBof, 16);
    b.u16(0x0600); // BIFF8
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
}

void font(Buffer &b, bool bold)
{
    static const QString name = QStringLiteral("宋体");
    // The record length is 16 bytes of fixed fields plus the name in UTF-16, two bytes per
    // character.
    b.header(rFont, quint16(16 + 2 * name.size()));
    b.u16(200); // 10 pt
    b.u16(0);
    b.u16(0x7FFF);
    b.u16(bold ? 700 : 400);
    b.u16(0);
    b.u8(0);
    b.u8(0);
    b.u8(134); // GB2312 character set
    b.u8(0);
    b.u8(quint8(name.size()));
    b.u8(0x01);
    b.chars(name.constData(), int(name.size()), false);
}

void xf(Buffer &b, quint16 fontIndex, bool style, quint8 alignment, quint8 used)
{
    b.header(rXf, 20);
    b.u16(fontIndex);
    b.u16(0); // General
    b.u16(style ? 0xFFF5 : 0x0001);
    b.u8(alignment);
    b.u8(0);
    b.u8(0);
    b.u8(used);
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0);
}

void window2(Buffer &b, bool first)
{
    b.header(rWindow2, 18);
    b.u16(first ? 0x06B6 : 0x00B6); // grid, headers, zeros; the first sheet selected
    b.u16(0);
    b.u16(0);
    b.u32(64);
    b.u16(0);
    b.u16(0);
    b.u32(0);
}

QString sheetName(int index) { return QStringLiteral("Sheet%1").arg(index + 1); }

} // namespace

bool buildXlsWorkbook(const ExportTable &table, const ExportProgress &progress, QByteArray *stream)
{
    const int columns = table.columnCount();
    const int rows = table.rowCount();
    // A sheet cannot hold more than Xls::kMaxColumns columns, so the export stops before writing
    // anything.
    if (columns > Xls::kMaxColumns)
        throw AppError(QStringLiteral("Excel文件最多只能有%1列，本表有%2列，无法导出！")
                           .arg(Xls::kMaxColumns).arg(columns));
    constexpr int dataRowsPerSheet = Xls::kRowsPerSheet - 1;
    // Each sheet gives one row to the headings, so n = kRowsPerSheet − 1 data rows fit a sheet; r
    // rows make ceil(r / n) sheets, and an empty table still gets one.
    const int sheetCount = qMax(1, (rows + dataRowsPerSheet - 1) / dataRowsPerSheet);

    QList<bool> numeric(columns);
    QList<quint16> widths(columns);
    for (int c = 0; c < columns; ++c) {
        numeric[c] = table.isNumeric(c);
        int w = displayWidth(table.title(c));
        for (int r = 0; r < qMin(rows, kWidthSampleRows); ++r)
            w = qMax(w, displayWidth(table.cell(r, c)));
        // Width is counted in 1/256 of a character, with two characters of margin, bounded to 8
        // through 60: text 20 wide gives 22 × 256 = 5632.
        widths[c] = quint16(qBound(8, w + 2, 60) * 256);
    }

    SharedStrings strings;

    // Worksheets first: the globals need the shared strings they collect.
    Buffer sheets;
    sheets.data.reserve(qsizetype(rows + sheetCount) * columns * 15 + 1024);
    QList<int> sheetStarts;
    for (int s = 0; s < sheetCount; ++s) {
        // Offsets are relative to the sheets buffer; the globals' size is added to them when the
        // sheet list is patched.
        sheetStarts.append(sheets.size());
        const int first = s * dataRowsPerSheet;
        const int last = qMin(rows, first + dataRowsPerSheet); // exclusive
        bof(sheets, 0x0010);
        sheets.header(rDefColWidth, 2);
        sheets.u16(8);
        for (int c = 0; c < columns; ++c) {
            sheets.header(rColInfo, 12);
            sheets.u16(quint16(c));
            sheets.u16(quint16(c));
            sheets.u16(widths[c]);
            sheets.u16(kXfCell);
            sheets.u16(0);
            sheets.u16(0);
        }
        sheets.header(rDimensions, 14);
        sheets.u32(0);
        // The range covers the heading row and this sheet's data rows, with an exclusive end; a
        // table with no columns writes an empty range.
        sheets.u32(columns ? quint32(last - first + 1) : 0);
        sheets.u16(0);
        sheets.u16(quint16(columns));
        sheets.u16(0);

        for (int c = 0; c < columns; ++c) {
            const QString title = cellLimit(table.title(c));
            if (title.isEmpty())
                continue;
            sheets.header(rLabelSst, 10);
            sheets.u16(0);
            sheets.u16(quint16(c));
            sheets.u16(kXfTitle);
            sheets.u32(strings.add(title));
        }
        for (int row = first; row < last; ++row) {
            // The callback is asked every kProgressStep rows; a false answer abandons the build
            // and leaves stream untouched.
            if (progress && row % Xls::kProgressStep == 0 && !progress(row, rows))
                return false;
            const quint16 line = quint16(row - first + 1);
            for (int c = 0; c < columns; ++c) {
                const QString text = table.cell(row, c);
                if (text.isEmpty())
                    continue;
                double number;
                // Only columns the table marks numeric, and only text that parseNumber accepts,
                // become NUMBER records; anything else, an odd value in a numeric column included,
                // is stored as shared-string text.
                if (numeric[c] && parseNumber(text, &number)) {
                    sheets.header(rNumber, 14);
                    sheets.u16(line);
                    sheets.u16(quint16(c));
                    sheets.u16(kXfCell);
                    sheets.f64(number);
                } else {
                    sheets.header(rLabelSst, 10);
                    sheets.u16(line);
                    sheets.u16(quint16(c));
                    sheets.u16(kXfCell);
                    sheets.u32(strings.add(cellLimit(text)));
                }
            }
        }
        window2(sheets, s == 0);
        sheets.header(rEof, 0);
    }

    Buffer globals;
    bof(globals, 0x0005);
    globals.header(rCodepage, 2);
    globals.u16(kCodepageUtf16);
    globals.header(rWindow1, 18);
    globals.u16(0);
    globals.u16(0);
    globals.u16(0x4000);
    globals.u16(0x2000);
    globals.u16(0x0038);
    globals.u16(0);
    globals.u16(0);
    globals.u16(1);
    globals.u16(600);
    // Four fonts; Excel numbers them 0-3 (index 4 is never used).
    font(globals, false);
    font(globals, true);
    font(globals, false);
    font(globals, false);
    // XFs 0 to 14 are the style formats; the two cell formats that follow are XF 15 and 16,
    // matching kXfCell and kXfTitle.
    for (int i = 0; i < 15; ++i)
        xf(globals, 0, true, 0x20, i == 0 ? 0x00 : 0xF4);
    xf(globals, 0, false, 0x20, 0x00);
    xf(globals, 1, false, 0x22, 0x18); // titles: bold, centred
    globals.header(rStyle, 4);
    globals.u16(0x8000); // built-in "Normal" on XF 0
    globals.u8(0);
    globals.u8(0xFF);
    QList<int> boundSheetOffsets;
    for (int s = 0; s < sheetCount; ++s) {
        const QString name = sheetName(s);
        // The record length is 8 fixed bytes plus one byte per name character, stored compressed.
        globals.header(rBoundSheet, quint16(8 + name.size()));
        boundSheetOffsets.append(globals.size());
        globals.u32(0); // set below, once the globals' size is known
        globals.u8(0);
        globals.u8(0);
        globals.u8(quint8(name.size()));
        globals.u8(0);
        globals.chars(name.constData(), int(name.size()), true);
    }
    // The base is 0 because the globals start the stream, so offsets within their buffer are
    // already stream offsets for EXTSST.
    strings.write(globals, 0);
    globals.header(rEof, 0);

    for (int s = 0; s < sheetCount; ++s)
        globals.patch32(boundSheetOffsets[s], quint32(globals.size() + sheetStarts[s]));

    if (progress && !progress(rows, rows))
        return false;
    stream->clear();
    stream->reserve(globals.size() + sheets.size());
    stream->append(globals.data);
    stream->append(sheets.data);
    return true;
}
