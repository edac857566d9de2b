/*
 * Writes an ExportTable to a file as tab-separated text, CSV, HTML, RTF or a BIFF8 workbook, and
 * writeExport picks one of these by format. The four text formats share writeLines, which builds
 * the file in a QString from a head, a title line (row -1), one line per row and a tail. It hands
 * that text to WholeFile as UTF-8 in chunks and commits only after every row is written and
 * progress has not cancelled. Each text format supplies only its line builder and its escaping
 * routine. The workbook is built whole in memory by buildXlsWorkbook and then wrapped by
 * writeCompoundFile.
 */
#include "platform/exportwriters.h"
#include "platform/biff8compoundfile.h"
#include "platform/guard.h"
#include "platform/wholefile.h"
#include "platform/xlswriter.h"
#include <QFileInfo>
#include <functional>

namespace {

// Buffered text goes to the file once it passes 1 << 19 = 524,288 characters, so a long list is
// never held as one string. The check runs after each whole line, so a chunk may run one line
// over.
constexpr int kFlushChars = 1 << 19;
// Only the first 200 rows are measured for RTF column widths, so a large list is not read in full
// twice.
constexpr int kWidthSampleRows = 200;
// A4 landscape in twips, its side margins, and the line between them.
constexpr int kRtfPaperWidth = 16838;
constexpr int kRtfMargin = 720;
// 16838 - 2 * 720 = 15398 twips of printable line.
constexpr int kRtfPrintableWidth = kRtfPaperWidth - 2 * kRtfMargin;

// True means go on. The callback is asked only when one is set and row is a multiple of
// Xls::kProgressStep, so row 0 is always reported; any other row passes without a call.
bool tick(const ExportProgress &progress, int row, int total)
{
    return !progress || row % Xls::kProgressStep != 0 || progress(row, total);
}

// Appends one line of the file for a row, or for the titles when row is -1.
using LineWriter = std::function<void(QString &out, int row)>;

// Returning false before commit leaves the WholeFile uncommitted, which is how a cancel writes
// nothing.
bool writeLines(const ExportTable &table, const QString &path, const ExportProgress &progress,
                const QString &head, const LineWriter &line, const QString &tail)
{
    WholeFile file(path);
    const int rows = table.rowCount();
    QString chunk = head;
    // The title line goes in before the loop, without a progress tick.
    line(chunk, -1);
    for (int r = 0; r < rows; ++r) {
        if (!tick(progress, r, rows))
            return false;
        line(chunk, r);
        if (chunk.size() > kFlushChars) {
            file.append(chunk.toUtf8());
            chunk.clear();
        }
    }
    // The tail always goes out in the last append, even when the chunk was just flushed and is
    // empty.
    chunk += tail;
    file.append(chunk.toUtf8());
    // The final (rows, rows) report comes after every byte is handed over but before commit, so a
    // cancel here still leaves no file.
    if (progress && !progress(rows, rows))
        return false;
    file.commit();
    return true;
}

// Row -1 stands for the title line in every line builder below.
QString cellOrTitle(const ExportTable &table, int row, int column)
{
    return row < 0 ? table.title(column) : table.cell(row, column);
}

// As the first character of the head, it becomes the UTF-8 byte-order mark when the chunk is
// encoded.
const QChar kBom(0xFEFF);

// --- text ---

void appendTextField(QString &out, const QString &cell)
{
    // One line per row and one tab between cells: breaks and tabs inside a
    // cell become blanks, as the format has no quoting.
    const qsizetype start = out.size();
    // Works in place on out from start, so text already in the line is untouched. Removing a
    // character shortens out, and the loop reads its size afresh on each pass.
    out += cell;
    for (qsizetype i = start; i < out.size(); ++i) {
        const QChar c = out.at(i);
        // For CR LF the CR is removed while c still holds CR, so the LF now at i becomes the
        // blank: "a\r\nb" gives "a b", with one blank, not two.
        if (c == QLatin1Char('\r') && i + 1 < out.size() && out.at(i + 1) == QLatin1Char('\n'))
            out.remove(i, 1);
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            out[i] = QLatin1Char(' ');
    }
}

// --- CSV ---

void appendCsvField(QString &out, const QString &cell)
{
    // Quoting is needed only for a comma, a quote, CR or LF; any other cell goes out as it is.
    bool quote = false;
    for (QChar c : cell) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n')
            || c == QLatin1Char('\r')) {
            quote = true;
            break;
        }
    }
    if (!quote) {
        out += cell;
        return;
    }
    out += QLatin1Char('"');
    // Inner quotes are doubled inside the surrounding quotes: He said "hi" becomes "He said
    // ""hi""".
    for (QChar c : cell) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
}

// --- HTML ---

void appendHtmlText(QString &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        // A CR directly before an LF is skipped, so CR LF yields one <br> from the LF; a lone CR
        // gets its own <br>.
        case '\r':
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                break;
            out += QLatin1String("<br>");
            break;
        case '\n': out += QLatin1String("<br>"); break;
        default: out += c;
        }
    }
}

// --- RTF ---

void appendRtfText(QString &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += QChar(u);
        } else if (u == '\r') {
            if (!(i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')))
                out += QLatin1String("\\line ");
        } else if (u == '\n') {
            out += QLatin1String("\\line ");
        } else if (u == '\t') {
            out += QLatin1String("\\tab ");
        } else if (u < 0x20) {
            // other control characters have no place in a document
        } else if (u < 0x80) {
            out += QChar(u);
        } else {
            // \uN takes a signed 16-bit number; '?' is the fallback for old readers.
            out += QLatin1String("\\u");
            out += QString::number(qint16(u));
            out += QLatin1Char('?');
        }
    }
}

// Counts each UTF-16 unit from U+1100 up as two columns and every other unit as one, so four such
// characters measure 8 and "Qty" measures 3.
int displayWidth(const QString &s)
{
    int w = 0;
    for (QChar c : s)
        w += c.unicode() >= 0x1100 ? 2 : 1;
    return w;
}

} // namespace

bool writeText(const ExportTable &table, const QString &path, const ExportProgress &progress)
{
    const int columns = table.columnCount();
    // The head is just the BOM and the tail is empty.
    return writeLines(table, path, progress, QString(kBom), [&](QString &out, int row) {
        for (int c = 0; c < columns; ++c) {
            if (c)
                out += QLatin1Char('\t');
            appendTextField(out, cellOrTitle(table, row, c));
        }
        out += QLatin1String("\r\n");
    }, QString());
}

bool writeCsv(const ExportTable &table, const QString &path, const ExportProgress &progress)
{
    const int columns = table.columnCount();
    return writeLines(table, path, progress, QString(kBom), [&](QString &out, int row) {
        for (int c = 0; c < columns; ++c) {
            if (c)
                out += QLatin1Char(',');
            appendCsvField(out, cellOrTitle(table, row, c));
        }
        out += QLatin1String("\r\n");
    }, QString());
}

bool writeHtml(const ExportTable &table, const QString &path, const ExportProgress &progress)
{
    const int columns = table.columnCount();
    // Alignment is looked up once per column, not once per cell.
    QList<bool> numeric(columns);
    for (int c = 0; c < columns; ++c)
        numeric[c] = table.isNumeric(c);

    QString head = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    // The page title is the file name without its last extension, escaped like any cell:
    // "stock.old.html" gives "stock.old".
    appendHtmlText(head, QFileInfo(path).completeBaseName());
    head += QStringLiteral(
        "</title>\n<style>\n"
        "table { border-collapse: collapse; }\n"
        "th, td { border: 1px solid #808080; padding: 2px 6px; }\n"
        "th { background: #e8e8e8; }\n"
        "td.n { text-align: right; }\n"
        "</style>\n</head>\n<body>\n<table>\n");
    return writeLines(table, path, progress, head, [&](QString &out, int row) {
        // tbody opens just before the first data row, so an empty list gets none; the tail passed
        // below closes tbody only when rowCount is nonzero.
        if (row == 0)
            out += QLatin1String("<tbody>\n");
        out += row < 0 ? QLatin1String("<thead>\n<tr>") : QLatin1String("<tr>");
        for (int c = 0; c < columns; ++c) {
            if (row < 0)
                out += QLatin1String("<th>");
            else
                out += numeric[c] ? QLatin1String("<td class=\"n\">") : QLatin1String("<td>");
            appendHtmlText(out, cellOrTitle(table, row, c));
            out += row < 0 ? QLatin1String("</th>") : QLatin1String("</td>");
        }
        out += row < 0 ? QLatin1String("</tr>\n</thead>\n") : QLatin1String("</tr>\n");
    }, table.rowCount() ? QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n")
                        : QStringLiteral("</table>\n</body>\n</html>\n"));
}

bool writeRtf(const ExportTable &table, const QString &path, const ExportProgress &progress)
{
    const int columns = table.columnCount();
    const int rows = table.rowCount();
    QList<bool> numeric(columns);
    // Column widths in twips from the titles and the first rows (10 pt: some
    // 130 twips for a Latin character, twice that for a Chinese one).
    // Each cell draws its bottom and right border, the first column its left
    // and the titles their top: a full grid at half the size of four borders
    // on every cell, which counts on a list of many thousand rows.
    const QString border = QStringLiteral("\\brdrs\\brdrw10");
    QList<int> widths(columns);
    qint64 total = 0;
    for (int c = 0; c < columns; ++c) {
        numeric[c] = table.isNumeric(c);
        int w = displayWidth(table.title(c));
        for (int r = 0; r < qMin(rows, kWidthSampleRows); ++r)
            w = qMax(w, displayWidth(table.cell(r, c)));
        // Each character counts 130 twips, plus 300 for padding, and the result is held between
        // 720 and 7000. A widest text of 8 gives 8 * 130 + 300 = 1340; a text of 60 would give
        // 8100 and is cut to 7000.
        widths[c] = qBound(720, w * 130 + 300, 7000);
        total += widths[c];
    }
    // A table wider than the printable line would lose its last columns off
    // the page: every column gives up the same share.
    const double scale = total > kRtfPrintableWidth ? double(kRtfPrintableWidth) / double(total) : 1.0;
    QString titleDefs, dataDefs;
    qint64 sum = 0;
    for (int c = 0; c < columns; ++c) {
        sum += widths[c];
        // The right edge is scaled from the running sum rather than added up from scaled widths,
        // so rounding never builds up and the last edge lands on total * scale.
        const int right = int(double(sum) * scale);
        QString cell;
        if (c == 0)
            cell += QStringLiteral("\\clbrdrl") + border;
        cell += QStringLiteral("\\clbrdrb") + border + QStringLiteral("\\clbrdrr") + border
              + QStringLiteral("\\cellx%1").arg(right);
        // Only the title row carries top borders; data rows rely on the bottom border of the row
        // above.
        titleDefs += QStringLiteral("\\clbrdrt") + border + cell;
        dataDefs += cell;
    }
    // \trhdr marks the title row to repeat on each page, and \qc centres its cells. \trgaph60 is
    // the half-gap between cells, and \trleft-60 moves the row left by the same amount, so the
    // first cell's text starts at the margin.
    const QString titleRow = QStringLiteral("\\trowd\\trgaph60\\trleft-60\\trhdr") + titleDefs
                           + QStringLiteral("\n\\pard\\intbl\\qc");
    const QString dataRow = QStringLiteral("\\trowd\\trgaph60\\trleft-60") + dataDefs
                          + QStringLiteral("\n\\pard\\intbl");

    // A4 landscape with narrow margins: lists are wide.
    const QString head = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n"
        "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\n"
        "\\paperw%1\\paperh11906\\landscape\\margl%2\\margr%2\\margt720\\margb720\n"
        "\\f0\\fs20\n").arg(kRtfPaperWidth).arg(kRtfMargin);
    return writeLines(table, path, progress, head, [&](QString &out, int row) {
        // With no columns no table row is written at all, leaving only the head and the closing
        // paragraph.
        if (columns == 0)
            return;
        out += row < 0 ? titleRow : dataRow;
        for (int c = 0; c < columns; ++c) {
            // Paragraph settings last until the next \pard, so each cell
            // only names its alignment.
            if (row < 0) {
                // The bold is held inside a group, so it ends with the cell; titles take the row's
                // centred alignment.
                out += QLatin1String("{\\b ");
                appendRtfText(out, table.title(c));
                out += QLatin1String("}\\cell");
            } else {
                out += numeric[c] ? QLatin1String("\\qr ") : QLatin1String("\\ql ");
                appendRtfText(out, table.cell(row, c));
                out += QLatin1String("\\cell");
            }
        }
        out += QLatin1String("\\row\n");
    }, QStringLiteral("\\pard\\par\n}\n"));
}

// The workbook stream is built whole in memory first. A false return from buildXlsWorkbook is a
// cancel and leaves before anything is committed.
bool writeXls(const ExportTable &table, const QString &path, const ExportProgress &progress)
{
    WholeFile file(path);
    QByteArray stream;
    if (!buildXlsWorkbook(table, progress, &stream))
        return false;
    // A failed compound-file write is passed to the file through fail() ahead of commit.
    if (!writeCompoundFile(file, stream))
        file.fail();
    file.commit();
    return true;
}

bool writeExport(ExportFormat format, const ExportTable &table, const QString &path,
                 const ExportProgress &progress)
{
    switch (format) {
    case ExportFormat::Text: return writeText(table, path, progress);
    case ExportFormat::Csv: return writeCsv(table, path, progress);
    case ExportFormat::Html: return writeHtml(table, path, progress);
    case ExportFormat::Rtf: return writeRtf(table, path, progress);
    case ExportFormat::Xls: return writeXls(table, path, progress);
    }
    // Reached only for a value outside the five enumerators; nothing is written.
    return false;
}
