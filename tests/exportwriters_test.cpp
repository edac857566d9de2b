/*
 * Round-trip tests for the export writers: each format (text, CSV, HTML, RTF, XLS) is written from
 * a table and read back by a small reader defined here, independent of the writers, then compared
 * cell by cell with the titles and cells after that format's known changes to text. Further tests
 * cover CSV quoting, numeric XLS cells, long texts, splitting a long list over sheets, progress
 * callbacks that cancel, unwritable paths and failing disks. In the failure cases an earlier file
 * must keep its bytes and no partial file may remain. Tables are either the fixed sample or a
 * GeneratedTable that computes each cell on request.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include "platform/biff8workbook.h"
#include "platform/exportprogress.h"
#include "platform/exportwriters.h"
#include "platform/guard.h"
#include "platform/report.h"
#include "support/diskfaults.h"

namespace {

// A long list made up on demand.
class GeneratedTable : public ExportTable {
public:
    // cell calls the given function on every request, so no row is stored; titles come out as 标题0,
    // 标题1 and so on.
    GeneratedTable(int rows, std::function<QString(int, int)> cell, int columns = 2)
        : m_rows(rows), m_columns(columns), m_cell(std::move(cell)) {}
    int columnCount() const override { return m_columns; }
    QString title(int column) const override { return QStringLiteral("标题%1").arg(column); }
    int rowCount() const override { return m_rows; }
    QString cell(int row, int column) const override { return m_cell(row, column); }
private:
    int m_rows, m_columns;
    std::function<QString(int, int)> m_cell;
};

// The sample holds the awkward cases: quotes, a comma and a newline in one cell, markup and an
// ampersand, a tab, braces and a backslash, a character outside the BMP (a surrogate pair in
// QString), empty cells, and a non-number in a numeric column.
ReportRows sampleTable()
{
    ReportRows t({QStringLiteral("串码"), QStringLiteral("机型"), QStringLiteral("售价"), QStringLiteral("备注")}, {
        {QStringLiteral("860123456789012"), QStringLiteral("青橙M60"), QStringLiteral("1200.5"),
         QStringLiteral("他说\"好\",\n再见")},
        {QStringLiteral("860123456789013"), QStringLiteral("<b>&飞鱼</b>"), QStringLiteral("未定"), QString()},
        {QString(), QStringLiteral("tab\there"), QStringLiteral("-3"),
         QStringLiteral("{大括号}\\反斜杠 ") + QString::fromUcs4(U"\U00020000") + QStringLiteral(";")},
    });
    // Column 2 (售价) is numeric, so XLS writes 1200.5 and -3 as numbers while 未定 stays text.
    t.setNumeric({2});
    return t;
}

// The titles, then the cells row by row.
QList<QStringList> withTitles(const ExportTable &t)
{
    QList<QStringList> all;
    // Row -1 stands for the title row, so the result has rowCount() + 1 lists.
    for (int r = -1; r < t.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < t.columnCount(); ++c)
            row << (r < 0 ? t.title(c) : t.cell(r, c));
        all << row;
    }
    return all;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file yields empty bytes, which the readers' expectations then
    // reject.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray kBom("\xEF\xBB\xBF");

// --- readers for each format, independent of the writers ---

QList<QStringList> readTextFile(const QString &path)
{
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith(kBom));
    // The three BOM bytes are dropped; every line ends in CRLF, so the last piece is the empty
    // text after the final CRLF and is removed. Splitting on tab is why a tab inside a cell cannot
    // survive this format.
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString());
    QList<QStringList> rows;
    for (const QString &line : lines)
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}

QList<QStringList> readCsvFile(const QString &path)
{
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith(kBom));
    const QString s = QString::fromUtf8(bytes.mid(3));
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // Inside quotes a doubled quote yields one quote and anything else, commas and newlines
    // included, is kept; outside quotes a comma ends a field and CRLF ends a row, while a lone LF
    // stays in the field.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n')) {
            row.append(field);
            field.clear();
            rows.append(row);
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Each row must end in CRLF, so nothing may be pending when the input runs out.
    EXPECT_TRUE(field.isEmpty() && row.isEmpty()) << "the last line ends with CRLF";
    return rows;
}

QList<QStringList> readHtmlFile(const QString &path)
{
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.contains("<meta charset=\"utf-8\">"));
    QTextDocument doc;
    // The first table among the root frame's child frames is taken; any other content is ignored.
    doc.setHtml(QString::fromUtf8(bytes));
    QTextTable *table = nullptr;
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable *>(frame)))
            break;
    QList<QStringList> rows;
    if (!table)
        return rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columns(); ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            QTextCursor cursor = cell.firstCursorPosition();
            // selectedText returns a line break within a cell as QChar::LineSeparator, which is
            // why the HTML case maps newlines to that character.
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            row.append(cursor.selectedText());
        }
        rows.append(row);
    }
    return rows;
}

// Just enough RTF to read a table back: groups, \uN, escapes, \cell, \row.
QList<QStringList> readRtfFile(const QString &path)
{
    const QByteArray bytes = readAll(path);
    for (char ch : bytes)
        EXPECT_GE(ch, 0) << "RTF is 7-bit text";
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    // depth counts open groups; skipFrom holds the depth of the font table group while its content
    // is skipped, and -1 otherwise.
    int depth = 0, skipFrom = -1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char ch = bytes.at(i);
        if (ch == '{') {
            ++depth;
            // Only a group opening with \fonttbl is skipped, since its font names would otherwise
            // be read as cell text.
            if (skipFrom < 0 && bytes.mid(i + 1, 8) == "\\fonttbl")
                skipFrom = depth;
        } else if (ch == '}') {
            if (depth == skipFrom)
                skipFrom = -1;
            --depth;
        } else if (skipFrom >= 0 || ch == '\r' || ch == '\n') {
            continue;
        } else if (ch == '\\') {
            // A backslash before a backslash or brace is a literal character; anything else starts
            // a control word.
            const char next = bytes.at(i + 1);
            if (next == '\\' || next == '{' || next == '}') {
                cell += QLatin1Char(next);
                ++i;
                continue;
            }
            // A control word is a run of letters, then an optional minus sign and digits as its
            // parameter, then one optional space, all consumed together.
            qsizetype j = i + 1;
            while (j < bytes.size() && std::isalpha(uchar(bytes.at(j))))
                ++j;
            const QByteArray word = bytes.mid(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < bytes.size() && bytes.at(k) == '-')
                ++k;
            while (k < bytes.size() && std::isdigit(uchar(bytes.at(k))))
                ++k;
            const int param = bytes.mid(j, k - j).toInt();
            if (k < bytes.size() && bytes.at(k) == ' ')
                ++k;
            if (word == "u") {
                cell += QChar(ushort(param));
                ++k; // the fallback character
            } else if (word == "cell") {
                row.append(cell);
                cell.clear();
            } else if (word == "row") {
                rows.append(row);
                row.clear();
            } else if (word == "line") {
                cell += QLatin1Char('\n');
            } else if (word == "tab") {
                cell += QLatin1Char('\t');
            }
            // Resume right after the control word; words not handled above, such as formatting,
            // add nothing.
            i = k - 1;
        } else {
            cell += QLatin1Char(ch);
        }
    }
    // Balanced braces mean every group opened was closed.
    EXPECT_EQ(depth, 0);
    return rows;
}

// A sheet's cells as text over the rows and columns in use; numbers marked
// with a leading '#'.
QList<QStringList> xlsSheet(const Biff8::Workbook &book, int index)
{
    const Biff8::Sheet sheet = book.sheet(index);
    // The grid spans the largest row and column used plus one; positions with no cell stay empty
    // strings.
    int rows = 0, columns = 0;
    for (const Biff8::Cell &c : sheet.cells) {
        rows = qMax(rows, c.row + 1);
        columns = qMax(columns, c.column + 1);
    }
    QList<QStringList> table(rows, QStringList(columns));
    for (const Biff8::Cell &c : sheet.cells) {
        EXPECT_TRUE(c.kind == Biff8::CellKind::Number || c.kind == Biff8::CellKind::Text);
        // Numbers print with up to 15 significant digits behind a '#', so 1200.5 becomes "#1200.5"
        // and tests can tell numeric cells from text.
        table[c.row][c.column] = c.kind == Biff8::CellKind::Number
            ? QLatin1Char('#') + QString::number(c.number, 'g', 15) : c.text;
    }
    return table;
}

QList<QStringList> readXlsFile(const QString &path)
{
    const Biff8::Workbook book(readAll(path));
    EXPECT_EQ(book.sheetNames(), QStringList{QStringLiteral("Sheet1")});
    QList<QStringList> rows = xlsSheet(book, 0);
    // The round-trip test compares text only, so the number marker is removed here.
    for (QStringList &row : rows)
        for (QString &cell : row)
            if (cell.startsWith(QLatin1Char('#')))
                cell.remove(0, 1);
    return rows;
}

// Ties a format to its reader and to the change a cell's text undergoes in that format.
struct FormatCase {
    ExportFormat format;
    const char *name;
    std::function<QList<QStringList>(const QString &)> read;
    // How a cell's text comes back from that format.
    std::function<QString(QString)> expected;
};

const QList<FormatCase> &formats()
{
    static const QList<FormatCase> cases = {
        {ExportFormat::Text, "text", readTextFile, [](QString s) {
             // The text format gives newlines and tabs in cells back as spaces, since both delimit
             // the file.
             return s.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
         }},
        {ExportFormat::Csv, "csv", readCsvFile, [](QString s) { return s; }},
        {ExportFormat::Html, "html", readHtmlFile, [](QString s) {
             // In HTML a newline comes back as the line separator and a tab as a space.
             return s.replace(QLatin1Char('\n'), QChar::LineSeparator).replace(QLatin1Char('\t'), QLatin1Char(' '));
         }},
        {ExportFormat::Rtf, "rtf", readRtfFile, [](QString s) { return s; }},
        {ExportFormat::Xls, "xls", readXlsFile, [](QString s) { return s; }},
    };
    return cases;
}

class ExportWriters : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    // Hidden files are listed too, so a leftover temporary file would show up.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

TEST_F(ExportWriters, EveryFormatReadsBackTitlesAndCells)
{
    const ReportRows table = sampleTable();
    for (const FormatCase &f : formats()) {
        SCOPED_TRACE(f.name);
        const QString file = path(QStringLiteral("清单.") + QLatin1String(f.name));
        ASSERT_TRUE(writeExport(f.format, table, file));
        QList<QStringList> expected = withTitles(table);
        for (QStringList &row : expected)
            for (QString &cell : row)
                cell = f.expected(cell);
        EXPECT_EQ(f.read(file), expected);
    }
}

TEST_F(ExportWriters, CsvQuotesOnlyWhatNeedsIt)
{
    const QString file = path(QStringLiteral("a.csv"));
    ASSERT_TRUE(writeCsv(sampleTable(), file));
    const QByteArray bytes = readAll(file);
    EXPECT_TRUE(bytes.startsWith(kBom + QStringLiteral("串码,机型,售价,备注\r\n").toUtf8()));
    // Only the cell with quotes, a comma and a newline is quoted, each inner quote doubled, and
    // its newline stays a bare LF inside the quotes.
    EXPECT_TRUE(bytes.contains(QStringLiteral(",1200.5,\"他说\"\"好\"\",\n再见\"\r\n").toUtf8()));
    // Markup is written as it is, and the empty last cell leaves the line ending in a comma.
    EXPECT_TRUE(bytes.contains(QStringLiteral("\r\n860123456789013,<b>&飞鱼</b>,未定,\r\n").toUtf8()));
}

TEST_F(ExportWriters, XlsWritesNumbersOfNumericColumnsAsNumbers)
{
    const QString file = path(QStringLiteral("a.xls"));
    ASSERT_TRUE(writeXls(sampleTable(), file));
    const QList<QStringList> rows = xlsSheet(Biff8::Workbook(readAll(file)), 0);
    ASSERT_EQ(rows.size(), 4);
    // Row 0 of the sheet is the title row, so rows 1 and 3 are the first and third data rows.
    EXPECT_EQ(rows[1][2], QStringLiteral("#1200.5"));
    EXPECT_EQ(rows[3][2], QStringLiteral("#-3"));
    EXPECT_EQ(rows[2][2], QStringLiteral("未定")) << "not a number: kept as text";
    EXPECT_EQ(rows[1][0], QStringLiteral("860123456789012")) << "a text column stays text";
}

TEST_F(ExportWriters, XlsSplitsTextsOverRecords)
{
    // Many texts of a few thousand characters, one byte or two a character,
    // so the shared-string records break inside texts of both kinds.
    ReportRows table({QStringLiteral("说明"), QStringLiteral("序号")}, {});
    // Odd rows hold 3000 + i CJK characters and even rows 5000 + i Latin letters, so both one-byte
    // and two-byte texts cross record boundaries.
    for (int i = 0; i < 40; ++i) {
        const QString text = i % 2 ? QString(3000 + i, QChar(0x4E00 + i)) : QString(5000 + i, QChar('a' + i % 26));
        table.append({text, QString::number(i)});
    }
    const QString file = path(QStringLiteral("long.xls"));
    ASSERT_TRUE(writeXls(table, file));
    EXPECT_EQ(xlsSheet(Biff8::Workbook(readAll(file)), 0), withTitles(table));
}

TEST_F(ExportWriters, XlsKeepsTextsUpToTheCellLimit)
{
    // Texts over several records, and one over Excel's 32,767 characters in a
    // cell, which is cut without splitting a surrogate pair.
    const QString latin = QString(20000, QLatin1Char('x')) + QStringLiteral("é");
    const QString chinese = QString(10000, QChar(0x4E2D)) + QStringLiteral("end");
    const QString pair = QString::fromUcs4(U"\U00020000");
    // 32766 'y' plus the pair make 32768 units; a cut at 32767 would fall between the pair's
    // halves, so the whole pair and what follows are dropped, leaving 32766 'y'.
    const QString tooLong = QString(32766, QLatin1Char('y')) + pair + QStringLiteral("zzz");
    // The last row ends in a pair well within the limit, which must come back whole.
    const ReportRows table({QStringLiteral("长文本")}, {{latin}, {chinese}, {tooLong}, {QStringLiteral("末尾") + pair}});
    const QString file = path(QStringLiteral("long.xls"));
    ASSERT_TRUE(writeXls(table, file));
    EXPECT_EQ(xlsSheet(Biff8::Workbook(readAll(file)), 0),
              (QList<QStringList>{{QStringLiteral("长文本")}, {latin}, {chinese}, {QString(32766, QLatin1Char('y'))},
                                  {QStringLiteral("末尾") + pair}}));
}

TEST_F(ExportWriters, XlsContinuesLongListsOnFurtherSheets)
{
    // 70,000 rows of long distinct texts: two sheets, and a file large enough
    // that the container needs more FAT sectors than its header can list.
    auto text = [](int row, int column) {
        return column == 0 ? QString(50, QChar(0x4E00 + row % 5000)) + QString::number(row)
                           : QStringLiteral("b%1").arg(row);
    };
    GeneratedTable table(70000, text);
    const QString file = path(QStringLiteral("big.xls"));
    ASSERT_TRUE(writeXls(table, file));

    const Biff8::Workbook book(readAll(file));
    EXPECT_GT(book.layout().fatSectors, 109u);
    EXPECT_GT(book.layout().difatSectors, 0u);
    EXPECT_EQ(book.sheetNames(), (QStringList{QStringLiteral("Sheet1"), QStringLiteral("Sheet2")}));

    const QList<QStringList> first = xlsSheet(book, 0);
    const QList<QStringList> second = xlsSheet(book, 1);
    // Each full sheet holds 65536 rows: the title plus 65535 data rows; the second repeats the
    // title and takes the remaining 70000 - 65535 = 4465 data rows, 4466 rows in all.
    ASSERT_EQ(first.size(), 65536);
    ASSERT_EQ(second.size(), 70000 - 65535 + 1);
    const QStringList titles{QStringLiteral("标题0"), QStringLiteral("标题1")};
    EXPECT_EQ(first[0], titles);
    EXPECT_EQ(second[0], titles);
    EXPECT_EQ(first[1], (QStringList{text(0, 0), text(0, 1)}));
    // Sheet row 65535 is data row 65534, the last on the first sheet, so data row 65535 opens the
    // second sheet.
    EXPECT_EQ(first[65535], (QStringList{text(65534, 0), text(65534, 1)}));
    EXPECT_EQ(second[1], (QStringList{text(65535, 0), text(65535, 1)}));
    EXPECT_EQ(second.last(), (QStringList{text(69999, 0), text(69999, 1)}));
}

TEST_F(ExportWriters, CancelLeavesNoFileAndKeepsAnEarlierOne)
{
    GeneratedTable table(5000, [](int row, int column) { return QStringLiteral("%1-%2").arg(row).arg(column); });
    for (const FormatCase &f : formats()) {
        SCOPED_TRACE(f.name);
        QTemporaryDir folder;
        const QString fresh = folder.filePath(QStringLiteral("new.out"));
        const QString earlier = folder.filePath(QStringLiteral("old.out"));
        {
            QFile old(earlier);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("earlier export");
        }
        QList<int> seen;
        // Returning false cancels; with true for 0 and false for 2000, the expected calls show
        // progress comes every 2000 rows and writing stops at the first false.
        auto cancelLater = [&seen](int done, int total) {
            EXPECT_EQ(total, 5000);
            seen.append(done);
            return done < 2000;
        };
        EXPECT_FALSE(writeExport(f.format, table, fresh, cancelLater));
        EXPECT_EQ(seen, (QList<int>{0, 2000}));
        // Canceling over an existing file must leave it as it was and remove any temporary file,
        // so only old.out remains in the folder.
        EXPECT_FALSE(writeExport(f.format, table, earlier, cancelLater));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.out")});
        EXPECT_EQ(readAll(earlier), QByteArray("earlier export"));

        seen.clear();
        EXPECT_TRUE(writeExport(f.format, table, earlier, [&seen](int done, int) { seen.append(done); return true; }));
        // A full run reports 0, then every 2000 rows, then the total 5000.
        EXPECT_EQ(seen, (QList<int>{0, 2000, 4000, 5000}));
        EXPECT_NE(readAll(earlier), QByteArray("earlier export"));
    }
}

TEST_F(ExportWriters, UnwritableFileIsAnErrorNamingIt)
{
    // The folder does not exist, so the file cannot be created in any format.
    const QString file = path(QStringLiteral("没有的文件夹/清单.txt"));
    for (const FormatCase &f : formats()) {
        SCOPED_TRACE(f.name);
        try {
            // writeExport must throw AppError here, and its message must contain the path with
            // native separators.
            writeExport(f.format, sampleTable(), file);
            ADD_FAILURE() << "no error";
        } catch (const AppError &e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(file))) << e.message().toStdString();
        }
    }
    // No file of any kind, temporary ones included, may be left in the directory.
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(ExportWriters, OnAFullOrFailingDiskAnEarlierFileKeepsEveryByteAndTheErrorSaysWhy)
{
    // Small: the whole file is one last buffered write.
    const ReportRows table = sampleTable();
    const QByteArray earlier = "earlier export";
    // Each fault is paired with the expected start of its message: a full disk is named as such, a
    // failing sync as a plain write failure.
    for (const auto &[fault, why] : {std::pair{DiskFault::Full, QStringLiteral("磁盘已满，不能写入文件“")},
                                     std::pair{DiskFault::SyncFails, QStringLiteral("写入文件“")}}) {
        for (const FormatCase &f : formats()) {
            SCOPED_TRACE(std::string(f.name) + (fault == DiskFault::Full ? ", disk full" : ", sync fails"));
            const QString file = path(QStringLiteral("清单.") + QLatin1String(f.name));
            {
                QFile old(file);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
                old.write(earlier);
            }
            try {
                // The fault object is scoped to the try block, so the reads below run after it is
                // gone.
                const DiskFault disk(dir.path(), fault);
                writeExport(f.format, table, file);
                ADD_FAILURE() << "no error";
            } catch (const AppError &e) {
                EXPECT_TRUE(e.message().startsWith(why + QDir::toNativeSeparators(file))) << e.message().toStdString();
                EXPECT_TRUE(e.message().endsWith(QStringLiteral("原来的文件没有改动。"))) << e.message().toStdString();
            }
            // The earlier content must survive byte for byte, and no file with ".part" in its name
            // may remain.
            EXPECT_EQ(readAll(file), earlier);
            EXPECT_EQ(files().filter(QStringLiteral(".part")), QStringList());
        }
    }
}

TEST_F(ExportWriters, ProgressDialogCancelStopsTheExport)
{
    // Finds the progress window among the top-level widgets, or returns null when there is none.
    auto progressDialog = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QProgressDialog *>(w))
                return d;
        return static_cast<QProgressDialog *>(nullptr);
    };
    GeneratedTable table(5000, [](int row, int) { return QString::number(row); });
    {
        ExportProgressDialog progress(nullptr);
        ExportProgress callback = progress.callback();
        // The first call, with done 0, is what makes the window appear, so it can be found right
        // after.
        EXPECT_TRUE(callback(0, 5000));
        QProgressDialog *dialog = progressDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->cancel(); // as the operator's click on "取消"
        // The callback now reports the cancel, so the writer stops and returns false.
        EXPECT_FALSE(writeCsv(table, path(QStringLiteral("a.csv")), callback));
        EXPECT_TRUE(progress.wasCanceled());
    }
    EXPECT_EQ(progressDialog(), nullptr) << "the window goes with the helper";
    EXPECT_TRUE(files().isEmpty());

    ExportProgressDialog progress(nullptr);
    // A fresh helper starts uncanceled and lets the export complete.
    EXPECT_TRUE(writeCsv(table, path(QStringLiteral("b.csv")), progress.callback()));
    EXPECT_FALSE(progress.wasCanceled());
}

TEST(RtfExport, ATableWiderThanThePageIsScaledToThePrintableWidth)
{
    QTemporaryDir dir;
    // Fifteen columns of long texts: unscaled some 24,000 twips on a 15,398-twip
    // line; two short ones keep their widths ("标题0": 5 half-widths).
    const GeneratedTable wide(20, [](int r, int c) { return QStringLiteral("很长的说明文字%1-%2").arg(r).arg(c); }, 15);
    const GeneratedTable narrow(3, [](int r, int c) { return QStringLiteral("%1%2").arg(r).arg(c); }, 2);
    struct Case {
        const char *name;
        const ExportTable &table;
        int lastRight;
    };
    // For the wide table the last edge is the page width 16838 minus two 720 margins, 15398; for
    // the narrow one each column is 5 * 130 + 300 = 950 wide, so the second ends at 1900.
    const Case cases[] = {{"wide", wide, 15398}, {"narrow", narrow, 2 * (5 * 130 + 300)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".rtf"));
        ASSERT_TRUE(writeExport(ExportFormat::Rtf, c.table, path, {}));
        const QString rtf = QString::fromLatin1(readAll(path));
        EXPECT_TRUE(rtf.contains(QStringLiteral("\\paperw16838")) && rtf.contains(QStringLiteral("\\margl720\\margr720")));
        // The cell edges of the title row, left to right.
        const QString titleRow = rtf.section(QStringLiteral("\\trhdr"), 1).section(QStringLiteral("\\pard"), 0, 0);
        QList<int> edges;
        static const QRegularExpression cellx(QStringLiteral("\\\\cellx(\\d+)"));
        for (auto it = cellx.globalMatch(titleRow); it.hasNext();)
            edges << it.next().captured(1).toInt();
        ASSERT_EQ(edges.size(), c.table.columnCount());
        // Edges must rise left to right and start above zero, with the last matching the expected
        // right edge.
        EXPECT_TRUE(std::is_sorted(edges.begin(), edges.end()));
        EXPECT_GT(edges.first(), 0);
        EXPECT_EQ(edges.last(), c.lastRight);
    }
}
