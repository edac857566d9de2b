/*
 * Reads an .xls workbook: it takes the "Workbook" stream out of the compound file, walks its BIFF8
 * records with Records, and reads each record's fields through Fields, which treats a record and
 * its CONTINUE records as one run of bytes. The constructor makes one pass over the globals
 * substream. That pass collects worksheet names and offsets, the date mode, the shared strings and
 * a number style for each XF. sheet() then seeks to one worksheet's BOF and turns its cell records
 * into a list of cells sorted by row and column, with one cell per position. Any malformed input
 * throws Biff8Error with a short reason.
 */
#include "platform/biff8workbook.h"
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace Biff8 {

namespace {

// Record type codes. A record of type rContinue carries on the bytes of the record before it.
constexpr quint16 rBof = 0x0809, rEof = 0x000A, rBoundSheet = 0x0085, rSst = 0x00FC, rContinue = 0x003C,
                  rFormat = 0x041E, rXf = 0x00E0, rDateMode = 0x0022, rFilePass = 0x002F, rLabelSst = 0x00FD,
                  rLabel = 0x0204, rRString = 0x00D6, rNumber = 0x0203, rRk = 0x027E, rMulRk = 0x00BD,
                  rFormula = 0x0006, rString = 0x0207, rBoolErr = 0x0205;
// A BOF body holds the BIFF version first and the substream kind second; both are checked against
// these values.
constexpr quint16 kBiff8 = 0x0600, kGlobals = 0x0005, kWorksheet = 0x0010;
// The error code given to cells whose number is not finite; errorValueText shows it as #NUM!.
constexpr quint8 kErrorNum = 0x24;

// Reads two bytes, low byte first; the caller must make sure both bytes exist.
quint16 get16(const char *p) { return qFromLittleEndian<quint16>(p); }

// A view into bytes owned elsewhere, usually the workbook stream; it stays valid only while that
// stream lives.
struct Span {
    const char *data = nullptr;
    qsizetype size = 0;
};

// Walks the records of the workbook stream from a given offset.
class Records {
public:
    // Keeps a reference to the stream, so the QByteArray must outlive the walker; `at` is the byte
    // offset of a record header.
    Records(const QByteArray &stream, qsizetype at) : m_stream(stream), m_at(at) { }

    // Steps to the next record; false at the end of the stream.
    bool next()
    {
        // Stopping exactly at the end is the normal finish; one to three leftover bytes are a cut
        // header and throw below.
        if (m_at == m_stream.size())
            return false;
        const qsizetype left = m_stream.size() - m_at;
        if (left < 4)
            throw Biff8Error(QStringLiteral("记录头不完整"));
        const char *p = m_stream.constData() + m_at;
        // A header is a 16-bit type then a 16-bit body length. For example, bytes 09 08 10 00 give
        // type 0x0809 and a 16-byte body, and the walker moves on 20 bytes.
        const quint16 length = get16(p + 2);
        if (length > left - 4)
            throw Biff8Error(QStringLiteral("记录超出工作簿末尾"));
        type = get16(p);
        body = {p + 4, length};
        m_at += 4 + length;
        return true;
    }

    // The record with the CONTINUE records that follow it.
    std::vector<Span> withContinues()
    {
        // Each following record whose type is CONTINUE is taken in and stepped past, so the
        // caller's next next() sees the record after them; next() still checks each one's length.
        std::vector<Span> pieces{body};
        while (m_stream.size() - m_at >= 4 && get16(m_stream.constData() + m_at) == rContinue) {
            next();
            pieces.push_back(body);
        }
        return pieces;
    }

    // The record last read by next(); body points into the stream.
    quint16 type = 0;
    Span body;

private:
    const QByteArray &m_stream;
    qsizetype m_at;
};

// Reads the fields of a record, or of a record and its CONTINUE records as one
// run of bytes; never past the last of them.
class Fields {
public:
    // Only a pointer to the span or vector is kept, so it must outlive this Fields.
    Fields(quint16 type, const Span &body) : m_type(type), m_pieces(&body), m_count(1) { }
    Fields(quint16 type, const std::vector<Span> &pieces)
        : m_type(type), m_pieces(pieces.data()), m_count(pieces.size())
    {
    }

    // Moves past used-up or empty pieces so the offset lands on a readable byte; true only once
    // the last piece is used up.
    bool atEnd()
    {
        while (m_offset == current().size && m_piece + 1 < m_count) {
            ++m_piece;
            m_offset = 0;
        }
        return m_offset == current().size;
    }

    quint8 u8()
    {
        if (atEnd())
            throw tooShort();
        return quint8(current().data[m_offset++]);
    }
    // Built from u8 so that a value split between two pieces is still read whole, low byte first.
    quint16 u16()
    {
        // The low byte is read in its own statement because the two operands of | are not
        // sequenced, so in one expression the bytes could be read in either order.
        const quint16 low = u8();
        return quint16(low | (u8() << 8));
    }
    quint32 u32()
    {
        const quint32 low = u16();
        return low | (quint32(u16()) << 16);
    }
    // The 64 bits, low word first, are copied into a double as its IEEE bit pattern.
    double f64()
    {
        const quint64 low = u32();
        const quint64 bits = low | (quint64(u32()) << 32);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Moves n bytes forward across pieces and throws if fewer remain; n is 64-bit so that 4 * runs
    // + extra cannot overflow.
    void skip(quint64 n)
    {
        while (n > 0) {
            if (atEnd())
                throw tooShort();
            const quint64 step = qMin<quint64>(n, quint64(current().size - m_offset));
            m_offset += qsizetype(step);
            n -= step;
        }
    }

    // `count` characters, one byte each (Latin-1) or two (UTF-16LE). Where a
    // CONTINUE record cuts the characters, it starts with a flags byte that
    // says how the rest are stored.
    QString chars(int count, bool wide)
    {
        QString s;
        s.reserve(count);
        while (s.size() < count) {
            // At a piece boundary the next piece starts with a flags byte whose bit 0 gives the
            // width of the remaining characters, so the width can change partway through a string.
            if (m_offset == current().size) {
                if (m_piece + 1 >= m_count)
                    throw tooShort();
                ++m_piece;
                m_offset = 0;
                wide = u8() & 0x01;
                continue;
            }
            const Span &p = current();
            // Whole characters left in this piece. A wide piece with one odd byte left gives 0, a
            // character cut in half, which throws. For example, count 5, wide, 6 bytes left: 3 are
            // read here, then the next piece's flags decide how the other 2 are read.
            const qsizetype room = (p.size - m_offset) / (wide ? 2 : 1);
            if (room == 0)
                throw Biff8Error(QStringLiteral("文字在记录之间断开处不对"));
            const qsizetype n = qMin<qsizetype>(room, count - s.size());
            const char *c = p.data + m_offset;
            if (wide) {
                for (qsizetype i = 0; i < n; ++i)
                    s += QChar(get16(c + 2 * i));
                m_offset += 2 * n;
            } else {
                for (qsizetype i = 0; i < n; ++i)
                    s += QChar(uchar(c[i]));
                m_offset += n;
            }
        }
        return s;
    }

    // A string with a 16-bit length and a flags byte.
    QString string16()
    {
        // The length comes first, then the flags byte, whose bit 0 marks two-byte characters.
        const quint16 count = u16();
        return chars(count, u8() & 0x01);
    }

    // A shared string: flags may add formatting runs and phonetic data after
    // the characters, which are skipped.
    QString richString()
    {
        const quint16 count = u16();
        const quint8 flags = u8();
        // Flag 0x08 adds a count of formatting runs of 4 bytes each, and 0x04 adds a byte count of
        // phonetic data. With 2 runs and 10 bytes, 18 bytes are skipped after the characters.
        const quint16 runs = (flags & 0x08) ? u16() : 0;
        const quint32 extra = (flags & 0x04) ? u32() : 0;
        QString s = chars(count, flags & 0x01);
        skip(4 * quint64(runs) + extra);
        return s;
    }

private:
    quint16 m_type;
    const Span *m_pieces; // owned by the caller
    size_t m_count;
    size_t m_piece = 0;
    qsizetype m_offset = 0;

    const Span &current() const { return m_pieces[m_piece]; }
    Biff8Error tooShort() const
    {
        // The message names the record type as four hex digits; 0x00FC gives "00fc".
        return Biff8Error(QStringLiteral("记录%1太短").arg(m_type, 4, 16, QLatin1Char('0')));
    }
};

// Gives the style of a built-in format id that no FORMAT record defines; ids outside the listed
// ranges are Plain.
NumberStyle builtinStyle(quint16 format)
{
    // The general formats every Excel knows, and those of Chinese Excel.
    if ((format >= 14 && format <= 17) || (format >= 27 && format <= 31) || format == 36
        || (format >= 50 && format <= 54) || format == 57 || format == 58)
        return NumberStyle::Date;
    if ((format >= 18 && format <= 21) || (format >= 32 && format <= 35) || (format >= 45 && format <= 47)
        || format == 55 || format == 56)
        return NumberStyle::Time;
    if (format == 22)
        return NumberStyle::DateTime;
    return NumberStyle::Plain;
}

// Whether a number format shows dates or times: day, month or year codes, hour
// or second codes, outside quoted text, escapes and bracketed parts.
NumberStyle formatStyle(const QString &format)
{
    // "General" is matched as a whole word, in any case, before the codes are scanned.
    if (format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return NumberStyle::Plain;
    bool date = false, time = false, month = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i).toLower();
        if (c == QLatin1Char(';'))
            break; // the first section is the one for positive numbers
        // Quoted text is skipped up to its closing quote; a quote that is never closed ends the
        // scan.
        if (c == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(QLatin1Char('"'), i + 1);
            i = end < 0 ? format.size() : end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = format.indexOf(QLatin1Char(']'), i + 1);
            const QChar first = i + 1 < format.size() ? format.at(i + 1).toLower() : QChar();
            if (first == QLatin1Char('h') || first == QLatin1Char('m') || first == QLatin1Char('s'))
                time = true; // elapsed time: [h]:mm:ss
            i = end < 0 ? format.size() : end;
        } else if (c == QLatin1Char('y') || c == QLatin1Char('d')) {
            date = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            time = true;
        } else if (c == QLatin1Char('m')) {
            month = true;
        }
    }
    // An m counts as a month only when no hour or second code is present, otherwise it is read as
    // minutes: "mm:ss" is Time, "mmm" is Date, "yyyy-mm-dd hh:mm" is DateTime.
    date = date || (month && !time);
    if (date && time)
        return NumberStyle::DateTime;
    if (date)
        return NumberStyle::Date;
    return time ? NumberStyle::Time : NumberStyle::Plain;
}

// If bit 1 is set, the upper 30 bits are a signed integer (shifted with its sign); otherwise they
// are the top 30 bits of a double whose other bits are zero. If bit 0 is set, the value is divided
// by 100. 0x193 gives 100 / 100 = 1.
double rkNumber(quint32 rk)
{
    double value;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// Row-major order, used for the sort, the binary search and the removal of duplicate positions.
bool cellBefore(const Cell &a, const Cell &b) { return a.row != b.row ? a.row < b.row : a.column < b.column; }

} // namespace

// Relies on cells being sorted by cellBefore with no repeated positions, which sheet() ensures; a
// position out of range is nullptr and is never searched for.
const Cell *Sheet::find(int row, int column) const
{
    if (row < 0 || row > 0xFFFF || column < 0 || column >= kMaxColumns)
        return nullptr;
    Cell key;
    key.row = quint16(row);
    key.column = quint16(column);
    const auto it = std::lower_bound(cells.begin(), cells.end(), key, cellBefore);
    return it != cells.end() && it->row == key.row && it->column == key.column ? &*it : nullptr;
}

// The reader fills m_layout as it finds the stream. Records keeps a reference, so it walks the
// member m_stream, not a temporary.
Workbook::Workbook(const QByteArray &file) : m_stream(readCompoundStream(file, QStringLiteral("Workbook"), &m_layout))
{
    Records r(m_stream, 0);
    // The stream must open with a BOF that says BIFF8 and the globals substream.
    if (!r.next() || r.type != rBof || r.body.size < 4 || get16(r.body.data) != kBiff8
        || get16(r.body.data + 2) != kGlobals)
        throw Biff8Error(QStringLiteral("不是Excel 97-2003格式的工作簿"));

    QHash<quint16, NumberStyle> formats;
    std::vector<quint16> xfFormats;
    bool ended = false, sst = false;
    // Reading stops at the globals EOF; if the stream ends before that, `ended` stays false and
    // the check after the loop throws.
    while (!ended && r.next()) {
        switch (r.type) {
        case rEof:
            ended = true;
            break;
        case rFilePass:
            throw Biff8Error(QStringLiteral("工作簿有密码保护，请在Excel中取消密码后再导入"));
        case rDateMode:
            m_dates1904 = Fields(r.type, r.body).u16() == 1;
            break;
        case rBoundSheet: {
            Fields f(r.type, r.body);
            // The stream offset of the sheet's BOF; sheet() checks it against the stream size.
            const quint32 offset = f.u32();
            f.u8(); // visibility
            const quint8 kind = f.u8();
            const quint8 length = f.u8();
            const QString name = f.chars(length, f.u8() & 0x01);
            // Only worksheets are kept, so sheet indices count worksheets alone and m_names and
            // m_offsets stay paired entry for entry.
            if (kind == 0) { // a worksheet, not a chart or macro sheet
                m_names.append(name);
                m_offsets.append(offset);
            }
            break;
        }
        case rFormat: {
            Fields f(r.type, r.body);
            const quint16 id = f.u16();
            // A later FORMAT record with the same id replaces an earlier one.
            formats.insert(id, formatStyle(f.string16()));
            break;
        }
        case rXf: {
            Fields f(r.type, r.body);
            f.u16(); // font
            // An XF's index is its position in this list; cell records refer to XFs by that index.
            xfFormats.push_back(f.u16());
            break;
        }
        case rSst: {
            // Only the first SST is read; any later one is ignored.
            if (sst)
                break;
            sst = true;
            const std::vector<Span> pieces = r.withContinues();
            Fields f(r.type, pieces);
            f.u32(); // uses
            const quint32 unique = f.u32();
            // The count is a claim; the records say how many there are.
            for (quint32 i = 0; i < unique && !f.atEnd(); ++i)
                m_strings.append(f.richString());
            break;
        }
        default:
            break;
        }
    }
    if (!ended)
        throw Biff8Error(QStringLiteral("工作簿不完整"));
    // XFs are resolved only after every FORMAT record has been seen, so record order does not
    // matter, and a FORMAT record overrides the built-in style of its id.
    m_xfStyles.reserve(xfFormats.size());
    for (quint16 id : xfFormats)
        m_xfStyles.push_back(formats.value(id, builtinStyle(id)));
}

// An index out of range gives an empty name and the stream size as offset, so it throws "beyond
// the workbook" below.
Sheet Workbook::sheet(int index) const
{
    Sheet sheet;
    sheet.name = m_names.value(index);
    sheet.dates1904 = m_dates1904;
    const qsizetype offset = m_offsets.value(index, quint32(m_stream.size()));
    const QString name = sheet.name;
    auto broken = [&name](const QString &what) { return Biff8Error(QStringLiteral("工作表“%1”%2").arg(name, what)); };
    if (offset >= m_stream.size())
        throw broken(QStringLiteral("的位置超出工作簿"));
    Records r(m_stream, offset);
    // The sheet's BOF must name a worksheet substream; its version is not checked here.
    if (!r.next() || r.type != rBof || r.body.size < 4 || get16(r.body.data + 2) != kWorksheet)
        throw broken(QStringLiteral("的位置不对"));

    std::vector<Cell> &cells = sheet.cells;
    // The index of the formula cell waiting for its text; -1 when none is waiting.
    qsizetype pendingString = -1; // a formula whose text follows in a STRING record
    // Every cell is created here. A formula still waiting for its STRING record when another cell
    // arrives throws, as does a cell past the count limit or a column out of range.
    auto add = [&](quint16 row, quint16 column) -> Cell & {
        if (pendingString >= 0)
            throw broken(QStringLiteral("中的公式缺少结果"));
        if (qsizetype(cells.size()) >= kMaxCells)
            throw broken(QStringLiteral("超过%1个单元格").arg(kMaxCells));
        if (column >= kMaxColumns)
            throw broken(QStringLiteral("的列号超出范围"));
        Cell &c = cells.emplace_back();
        c.row = row;
        c.column = column;
        return c;
    };
    // A cell record starts with its row and column.
    auto start = [&add](Fields &f) -> Cell & {
        const quint16 row = f.u16();
        return add(row, f.u16());
    };
    // An XF index beyond the table gives Plain.
    auto style = [this](quint16 xf) { return xf < m_xfStyles.size() ? m_xfStyles[xf] : NumberStyle::Plain; };
    // NaN and infinities become #NUM! error cells instead of numbers.
    auto setNumber = [&style](Cell &c, quint16 xf, double value) {
        if (std::isfinite(value)) {
            c.kind = CellKind::Number;
            c.number = value;
            c.style = style(xf);
        } else {
            c.kind = CellKind::Error;
            c.code = kErrorNum;
        }
    };

    // Records nested below depth 1 are skipped; the loop ends when the sheet's own EOF brings the
    // depth back to 0.
    int depth = 1; // charts inside a sheet bring their own BOF and EOF
    while (depth > 0) {
        if (!r.next())
            throw broken(QStringLiteral("不完整"));
        if (r.type == rBof) {
            ++depth;
            continue;
        }
        if (r.type == rEof) {
            --depth;
            continue;
        }
        if (depth > 1)
            continue;
        Fields f(r.type, r.body);
        switch (r.type) {
        case rLabelSst: {
            Cell &c = start(f);
            f.u16();
            const quint32 index = f.u32();
            if (index >= quint32(m_strings.size()))
                throw broken(QStringLiteral("引用的共享文字不存在"));
            c.kind = CellKind::Text;
            c.text = m_strings.at(index);
            break;
        }
        case rLabel:
        case rRString: {
            Cell &c = start(f);
            f.u16();
            c.kind = CellKind::Text;
            c.text = f.string16();
            break;
        }
        case rNumber: {
            Cell &c = start(f);
            const quint16 xf = f.u16();
            setNumber(c, xf, f.f64());
            break;
        }
        case rRk: {
            Cell &c = start(f);
            const quint16 xf = f.u16();
            setNumber(c, xf, rkNumber(f.u32()));
            break;
        }
        case rMulRk: {
            // Layout: row, first column, 6 bytes per cell (XF and RK), then the last column. So 18
            // bytes hold 2 cells, and the last column must be first + 1; 12 bytes is the smallest
            // body, one cell.
            if (r.body.size < 12 || (r.body.size - 6) % 6 != 0)
                throw broken(QStringLiteral("的MULRK记录长度不对"));
            const int count = int((r.body.size - 6) / 6);
            const quint16 row = f.u16();
            const quint16 first = f.u16();
            if (first + count > kMaxColumns || get16(r.body.data + r.body.size - 2) != first + count - 1)
                throw broken(QStringLiteral("的MULRK记录列号不对"));
            for (int i = 0; i < count; ++i) {
                Cell &c = add(row, quint16(first + i));
                const quint16 xf = f.u16();
                setNumber(c, xf, rkNumber(f.u32()));
            }
            break;
        }
        case rFormula: {
            Cell &c = start(f);
            const quint16 xf = f.u16();
            // The 8-byte result is a double unless bytes 6 and 7 are both 0xFF; then byte 0 gives
            // the result type and byte 2 its value.
            quint8 result[8];
            quint64 bits = 0;
            for (int i = 0; i < 8; ++i) {
                result[i] = f.u8();
                bits |= quint64(result[i]) << (8 * i);
            }
            if (result[6] != 0xFF || result[7] != 0xFF) { // a number
                double value;
                std::memcpy(&value, &bits, sizeof value);
                setNumber(c, xf, value);
                break;
            }
            switch (result[0]) {
            case 0: // text, in the STRING record that follows
                c.kind = CellKind::Text;
                // The cell is marked as text now; the STRING record that follows supplies the
                // characters.
                pendingString = qsizetype(cells.size()) - 1;
                break;
            case 1:
                c.kind = CellKind::Boolean;
                c.code = result[2] ? 1 : 0;
                break;
            case 2:
                c.kind = CellKind::Error;
                c.code = result[2];
                break;
            case 3: // empty text
                c.kind = CellKind::Text;
                break;
            default:
                throw broken(QStringLiteral("中的公式结果类型不对"));
            }
            break;
        }
        case rString: {
            // A STRING record with no formula waiting for it is ignored.
            if (pendingString < 0)
                break;
            const std::vector<Span> pieces = r.withContinues();
            Fields text(r.type, pieces);
            cells[size_t(pendingString)].text = text.string16();
            pendingString = -1;
            break;
        }
        case rBoolErr: {
            Cell &c = start(f);
            f.u16();
            const quint8 value = f.u8();
            const bool error = f.u8() != 0;
            c.kind = error ? CellKind::Error : CellKind::Boolean;
            c.code = error ? value : (value ? 1 : 0);
            break;
        }
        default:
            break;
        }
    }
    // Reaching the sheet's EOF while a formula still waits for its text is an error.
    if (pendingString >= 0)
        throw broken(QStringLiteral("中的公式缺少结果"));

    // One cell per position, the last one written winning; empty texts are
    // empty cells.
    // Spreadsheet programs write rows in order; anything else costs a sort.
    if (!std::is_sorted(cells.begin(), cells.end(), cellBefore))
        std::stable_sort(cells.begin(), cells.end(), cellBefore);
    size_t kept = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Keeps only the last cell of each run at the same position: (0,0)A, (0,0)B, (0,1)C keeps
        // B and C.
        if (i + 1 < cells.size() && !cellBefore(cells[i], cells[i + 1]))
            continue;
        // Text cells with no characters are dropped, including formulas whose result is empty
        // text.
        if (cells[i].kind == CellKind::Text && cells[i].text.isEmpty())
            continue;
        if (kept != i)
            cells[kept] = std::move(cells[i]);
        ++kept;
    }
    cells.resize(kept);
    cells.shrink_to_fit();
    return sheet;
}

// Known error codes get their Excel names; any other code is "#" followed by its decimal value, so
// 0x05 gives "#5".
QString errorValueText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QStringLiteral("#%1").arg(code);
    }
}

} // namespace Biff8
