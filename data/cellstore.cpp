/*
 * Keeps query rows as byte cells packed into runs of kRunRows rows. Each run is one byte buffer
 * plus a start offset per cell, so a cell ends where the next cell starts or where the buffer
 * ends. Rows are only added at the end, through append, appendCopy or appendEmpty, and each of
 * these first calls runForNextRow. cell finds a row's run by shifting the row number and its slot
 * by masking it. A real is written in its shortest form, or, when it needs more than 15
 * significant digits, in full behind kExactNumber. shownCell, shownText, cellNumber and sqlNumber
 * read either form back.
 */
#include "data/cellstore.h"
#include "platform/numbertext.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sqlite3.h>

namespace {

// Marks a number held in full; no UTF-8 text begins with it.
constexpr char kExactNumber = '\xff';

// Counts digits from the first nonzero one up to any exponent, skipping sign and point: "0.00120"
// counts 3.
int significantDigits(const char *begin, const char *end)
{
    int digits = 0;
    bool leading = true;
    for (const char *p = begin; p != end && *p != 'e'; ++p) {
        if (*p < '0' || *p > '9')
            continue;
        if (*p != '0')
            leading = false;
        if (!leading)
            ++digits;
    }
    return digits;
}

bool isExact(const QByteArray &cell) { return !cell.isEmpty() && cell.front() == kExactNumber; }

double exactValue(const QByteArray &cell)
{
    double value = 0;
    // Starts after the marker byte; when parsing fails the value stays 0.
    std::from_chars(cell.constData() + 1, cell.constData() + cell.size(), value);
    return value;
}

// Follows shortestShown's three outcomes: a positive length writes the shortest text, a negative
// one writes the marker and then the full text, and zero writes formatNumber's text. For example,
// 0.1 + 0.2 gives 0.30000000000000004, which has 17 significant digits, so it is held in full.
void appendReal(QByteArray &out, double v)
{
    char shown[32];
    const int size = shortestShown(v, shown);
    if (size > 0) {
        out.append(shown, size);
        return;
    }
    char exact[32];
    const auto written = std::to_chars(exact, exact + sizeof exact, v);
    if (size < 0) {
        out += kExactNumber;
        out.append(exact, int(written.ptr - exact));
    } else {
        out += formatNumber(v).toLatin1();
    }
}

} // namespace

int shortestShown(double v, char (&out)[32])
{
    // With no format given, to_chars writes the shortest text that reads back as the same double.
    const auto written = std::to_chars(out, out + sizeof out, v);
    const int size = int(written.ptr - out);
    if (significantDigits(out, written.ptr) > 15)
        return -1;
    // The shortest form, without exponent, is how numbers are shown.
    return v != 0 && !std::memchr(out, 'e', size_t(size)) ? size : 0;
}

namespace {

bool sqlSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

void CellStore::clear(int columns, int expectedRows)
{
    m_runs.clear();
    m_columns = columns;
    m_expected = expectedRows;
    m_rows = 0;
}

CellStore::Run &CellStore::runForNextRow()
{
    // A new run starts whenever the row count is a multiple of kRunRows, which is why kRunRows
    // must be a power of two.
    if ((m_rows & (kRunRows - 1)) == 0) {
        Run next;
        // Makes room only for the rows still expected, from 1 to kRunRows: 100 expected rows of 5
        // columns reserve 500 offsets.
        const int rows = std::clamp(m_expected - m_rows, 1, kRunRows);
        next.offsets.reserve(qsizetype(rows) * m_columns);
        // The last run's size is the best guess at the next one's.
        next.arena.reserve(m_runs.empty() ? qsizetype(rows) * m_columns * 8 : m_runs.back().arena.size() + 4096);
        m_runs.push_back(std::move(next));
    }
    return m_runs.back();
}

void CellStore::appendCopy(const CellStore &from, int row)
{
    Run &run = runForNextRow();
    // A row out of range, or a source store of another width, gives a row of empty cells, so the
    // row count still grows by one.
    if (row < 0 || row >= from.m_rows || from.m_columns != m_columns) {
        for (int c = 0; c < m_columns; ++c)
            run.offsets.push_back(quint32(run.arena.size()));
        ++m_rows;
        return;
    }
    // A row's cells lie side by side: copied in one piece, their starts moved along.
    const Run &source = from.m_runs[size_t(row) >> kShift];
    const qsizetype first = qsizetype(row & (kRunRows - 1)) * m_columns;
    const quint32 start = source.offsets[first];
    // The row ends where the next row's first cell starts, or at the end of the buffer for the
    // run's last row.
    const quint32 end = first + m_columns < source.offsets.size() ? source.offsets[first + m_columns]
                                                                  : quint32(source.arena.size());
    const quint32 base = quint32(run.arena.size());
    for (int c = 0; c < m_columns; ++c)
        run.offsets.push_back(base + (source.offsets[first + c] - start));
    run.arena.append(source.arena.constData() + start, qsizetype(end - start));
    ++m_rows;
}

void CellStore::appendEmpty()
{
    Run &run = runForNextRow();
    for (int c = 0; c < m_columns; ++c)
        run.offsets.push_back(quint32(run.arena.size()));
    ++m_rows;
}

void CellStore::append(sqlite3_stmt *stmt, std::vector<char> *numeric)
{
    const int n = m_columns;
    Run &run = runForNextRow();
    for (int c = 0; c < n; ++c) {
        // The offset is pushed before the bytes, so a NULL cell is empty, the same as empty text.
        run.offsets.push_back(quint32(run.arena.size()));
        const int type = sqlite3_column_type(stmt, c);
        if (type == SQLITE_INTEGER)
            run.arena += QByteArray::number(sqlite3_column_int64(stmt, c));
        else if (type == SQLITE_FLOAT)
            appendReal(run.arena, sqlite3_column_double(stmt, c));
        else if (type != SQLITE_NULL)
            run.arena.append(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c));
        // An expression (a sum, a count) has no declared type: its values decide.
        if (numeric && c < int(numeric->size()) && (type == SQLITE_INTEGER || type == SQLITE_FLOAT) && !(*numeric)[c]
            && !sqlite3_column_decltype(stmt, c))
            (*numeric)[c] = 1;
    }
    ++m_rows;
}

QByteArray CellStore::cell(int row, int column) const
{
    // A row or column out of range gives an empty array.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return QByteArray();
    const Run &run = m_runs[size_t(row) >> kShift];
    const qsizetype at = qsizetype(row & (kRunRows - 1)) * m_columns + column;
    const quint32 start = run.offsets[at];
    const quint32 end = at + 1 < run.offsets.size() ? run.offsets[at + 1] : quint32(run.arena.size());
    // The bytes are not copied, so they stay valid only while this run's buffer is neither changed
    // nor freed.
    return QByteArray::fromRawData(run.arena.constData() + start, int(end - start));
}

QString CellStore::text(int row, int column) const { return shownText(cell(row, column)); }

void CellStore::squeeze()
{
    if (!m_runs.empty())
        m_runs.back().arena.squeeze();
}

QByteArray shownCell(const QByteArray &cell)
{
    // Only marker cells are reformatted; every other cell is returned as it is held.
    return isExact(cell) ? formatNumber(exactValue(cell)).toLatin1() : cell;
}

QString shownText(const QByteArray &cell)
{
    return isExact(cell) ? formatNumber(exactValue(cell)) : QString::fromUtf8(cell);
}

QByteArray heldCell(sqlite3_value *value)
{
    // A value is written the same way append writes a column, so cells from either path compare
    // equal.
    QByteArray out;
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QByteArray::number(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        appendReal(out, sqlite3_value_double(value));
        return out;
    case SQLITE_NULL:
        return out;
    default:
        return QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
    }
}

double cellNumber(const QByteArray &cell)
{
    if (isExact(cell))
        return exactValue(cell);
    const char *begin = cell.constData(), *end = begin + cell.size();
    double value = 0;
    const auto [at, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || at != end)
        value = cell.toDouble();
    // "nan" and "inf" spell no number (a NaN is ordered differently by each
    // way of sorting).
    return std::isfinite(value) ? value : 0;
}

double sqlNumber(const QByteArray &cell)
{
    if (isExact(cell))
        return exactValue(cell);
    const char *p = cell.constData(), *end = p + cell.size();
    double value = 0;
    // Nearly every cell is a plain number written by the list itself ("-inf"
    // and "nan" are not numbers to SQLite).
    if (p != end && (digit(*p) || *p == '-' || *p == '.') && (digit(end[-1]) || end[-1] == '.')) {
        const auto [at, error] = std::from_chars(p, end, value);
        if (error == std::errc() && at == end)
            return value;
    }
    while (p != end && sqlSpace(*p))
        ++p;
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    const char *number = p;
    int digits = 0;
    for (; p != end && digit(*p); ++p)
        ++digits;
    if (p != end && *p == '.')
        for (++p; p != end && digit(*p); ++p)
            ++digits;
    // A text with no digits, such as "abc" or "-.", counts as 0.
    if (digits == 0)
        return 0;
    // An exponent counts only with digits ("5e" is 5).
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char *e = p + 1;
        if (e != end && (*e == '-' || *e == '+'))
            ++e;
        if (e != end && digit(*e)) {
            while (e != end && digit(*e))
                ++e;
            p = e;
        }
    }
    // Only the part that was scanned is parsed, so "12abc" gives 12 and " +3.5e2x" gives 350.
    const auto result = std::from_chars(number, p, value);
    // A number too large to hold ("1e400") is no finite number: it counts 0.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return negative ? -value : value;
}
