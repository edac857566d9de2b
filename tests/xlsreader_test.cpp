/*
 * Tests XlsReader, the reader of Excel 97-2003 workbooks. It checks heading lookup, how number,
 * text, formula, date and error cells read, the choice of sheet, and the errors for missing,
 * damaged or hostile files. Some workbooks come from the program's own writer, some are built
 * record by record through Craft's Book, and others are fixture files. Malformed and corpus inputs
 * also go through the fuzzing entry, which must return 0 for each. One test bounds memory growth
 * through the process's resident size.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <unistd.h>
#include "platform/exportwriters.h"
#include "platform/guard.h"
#include "platform/report.h"
#include "platform/xlsreader.h"
#include "support/biff8craft.h"

// Each call in this file expects this entry to return 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

class XlsReading : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Workbooks for the reader are made by our own writer.
    QString write(const ExportTable &sheet, const QString &name = QStringLiteral("串码信息.xls"))
    {
        const QString path = dir.filePath(name);
        // A failed write is recorded, but the path is still returned, so the later steps fail when
        // they read it.
        EXPECT_TRUE(writeXls(sheet, path));
        return path;
    }
    // The AppError message of a failing step, or "" when it did not fail.
    template <class F>
    static QString errorOf(F &&f)
    {
        // Only AppError is caught; any other exception escapes and fails the test.
        try {
            f();
        } catch (const AppError &e) {
            return e.message();
        }
        return QString();
    }
};

} // namespace

TEST_F(XlsReading, ReadsColumnsByHeadingWithNumbersAsTyped)
{
    // The SIM-card layout in a shuffled order; codes stored as numbers, as
    // Excel keeps them when typed into a cell.
    ReportRows s({QStringLiteral("备注"), QStringLiteral("售价"), QStringLiteral("号码"), QStringLiteral("串码"),
                  QStringLiteral(" 运营商 "), QStringLiteral("进价")},
                 {
                     {QStringLiteral("新卡"), QStringLiteral("50"), QStringLiteral("13800138000"),
                      QStringLiteral("860123456789012"), QStringLiteral("星网"), QStringLiteral("12.5")},
                     {QString(), QString(), QStringLiteral("13900139000"), QStringLiteral("356938035643809"),
                      QString(), QStringLiteral("-0.25")},
                     {QStringLiteral("只有备注")},
                 });
    // Marks columns 1, 2, 3 and 5 (售价, 号码, 串码, 进价) as numbers; 备注 and column 4 stay text.
    s.setNumeric({1, 2, 3, 5});
    XlsReader reader(write(s), QStringLiteral("sheet1"));
    ASSERT_EQ(reader.rowCount(), 3);
    const int number = reader.column(QStringLiteral("号码"));
    const int imei = reader.column(QStringLiteral("串码"));
    const int cost = reader.column(QStringLiteral("进价"));
    const int price = reader.column(QStringLiteral("售价"));
    // The heading was written as " 运营商 " at index 4 and is found by its trimmed name.
    EXPECT_EQ(reader.column(QStringLiteral("运营商")), 4) << "headings compare trimmed";
    EXPECT_EQ(reader.text(0, number), QStringLiteral("13800138000"));
    EXPECT_EQ(reader.text(0, imei), QStringLiteral("860123456789012"));
    EXPECT_EQ(reader.text(1, imei), QStringLiteral("356938035643809"));
    EXPECT_EQ(reader.text(0, cost), QStringLiteral("12.5"));
    EXPECT_EQ(reader.text(1, cost), QStringLiteral("-0.25"));
    EXPECT_EQ(reader.text(0, price), QStringLiteral("50"));
    EXPECT_EQ(reader.text(0, reader.column(QStringLiteral("备注"))), QStringLiteral("新卡"));
    EXPECT_EQ(reader.text(1, price), QString()) << "blank cell";
    // The third row has only its first cell, so every other column reads empty.
    EXPECT_EQ(reader.text(2, number), QString()) << "row with only a note";
    EXPECT_EQ(reader.text(2, 0), QStringLiteral("只有备注"));
    // Row 3 is past the three data rows; it reads empty instead of throwing.
    EXPECT_EQ(reader.text(3, 0), QString()) << "past the last row";
}

TEST_F(XlsReading, NumbersReadAsTheScreensShowThem)
{
    // 1234567890123456789 has no exact double. The nearest is 1234567890123456768, which is
    // printed digit for digit rather than in exponent form. -0.0 prints as 0, and 0.1 + 0.2,
    // stored as 0.30000000000000004, prints as 0.3.
    const struct { double value; const char *text; } cases[] = {
        {860123456789012.0, "860123456789012"},
        {13800138000.0, "13800138000"},
        {1234567890123456789.0, "1234567890123456768"}, // all the digits the double has
        {-5.0, "-5"},
        {-0.0, "0"},
        {30.0, "30"},
        {12.5, "12.5"},
        {0.1 + 0.2, "0.3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XlsReader::numberText(c.value), QLatin1String(c.text)) << c.text;
}

TEST_F(XlsReading, PicksTheSheetByNameInAnyCase)
{
    // A list over one sheet's rows continues on "Sheet2".
    ReportRows s({QStringLiteral("串码")}, {});
    // With the heading, 65536 values fill 65537 rows, one more than a sheet holds. Sheet1 takes
    // the heading and the values 0 to 65534; Sheet2 repeats the heading above 65535.
    for (int i = 0; i < 65536; ++i)
        s.append({QString::number(i)});
    const QString path = write(s);
    EXPECT_EQ(XlsReader::sheetNames(path), (QStringList{QStringLiteral("Sheet1"), QStringLiteral("Sheet2")}));
    // " SHEET2" differs in case and has a leading space, yet it still finds Sheet2.
    XlsReader second(path, QStringLiteral(" SHEET2"));
    EXPECT_EQ(second.headings(), QStringList{QStringLiteral("串码")});
    ASSERT_EQ(second.rowCount(), 1);
    EXPECT_EQ(second.text(0, second.column(QStringLiteral("串码"))), QStringLiteral("65535"));
}

TEST_F(XlsReading, MissingFileSheetOrHeadingIsAnError)
{
    const ReportRows s({QStringLiteral("号码")}, {{QStringLiteral("13800138000")}});
    const QString path = write(s, QStringLiteral("号卡导入格式.xls"));
    const QString notXls = dir.filePath(QStringLiteral("清单.xls"));
    {
        QFile f(notXls);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("串码\n860123456789012\n");
    }
    const QString missing = dir.filePath(QStringLiteral("没有.xls"));

    // Each error must name the file, and the wrong sheet and the missing heading must also quote
    // the name asked for.
    const struct { QString error; QStringList mentions; } cases[] = {
        {errorOf([&] { XlsReader(missing, QStringLiteral("sheet1")); }), {QStringLiteral("没有.xls")}},
        {errorOf([&] { XlsReader(notXls, QStringLiteral("sheet1")); }), {QStringLiteral("清单.xls")}},
        {errorOf([&] { XlsReader(path, QStringLiteral("号卡")); }),
         {QStringLiteral("号卡导入格式.xls"), QStringLiteral("“号卡”")}},
        {errorOf([&] { XlsReader(path, QStringLiteral("sheet1")).column(QStringLiteral("串码")); }),
         {QStringLiteral("号卡导入格式.xls"), QStringLiteral("“串码”")}},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(c.error.isEmpty());
        for (const QString &m : c.mentions)
            EXPECT_TRUE(c.error.contains(m)) << c.error.toStdString();
    }
    // findColumn reports a missing heading as -1, where column throws.
    EXPECT_EQ(XlsReader(path, QStringLiteral("Sheet1")).findColumn(QStringLiteral("串码")), -1);
}

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // The result is empty when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fixture(const QString &name) { return QStringLiteral(SHOUJI_TEST_FIXTURES "/") + name; }

// Memory the process holds now (not its peak).
qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm counts resident pages; 250 pages of 4096 bytes give 1024000.
    return f.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Formats for cells: XF 15 General, 16 a date, 17 a date and time, 18 a time.
QByteArray dateFormats()
{
    using namespace Craft;
    // Format 164 is defined with a 13-character pattern stored one byte per character.
    QByteArray r = record(0x041E, u16(164) + u16(13) + '\0' + QByteArray("yyyy/m/d h:mm"));
    auto xf = [](quint16 format) { return record(0x00E0, u16(0) + u16(format) + QByteArray(16, '\0')); };
    // Sixteen General entries take indices 0 to 15, so the three that follow land at 16, 17 and
    // 18, with format 164 in the middle.
    for (int i = 0; i < 16; ++i)
        r += xf(0);
    return r + xf(14) + xf(164) + xf(21);
}

} // namespace

TEST_F(XlsReading, EveryKindOfCellReadsAsTheImportsNeedIt)
{
    // What spreadsheet programs store and our writer never writes. TRUE/FALSE
    // and error values are never numbers or codes: reading one names the cell.
    using namespace Craft;
    // text is the expected reading; error is a phrase the raised message must contain. Only one of
    // them is set.
    struct Case { QByteArray cell; const char *text; const char *error; };
    // Case i lies in sheet row i + 1 and data row i. In an RK value the low two bits are flags: 2
    // marks an integer and 3 an integer over 100, so (12050<<2)|3 reads as 12050 / 100 = 120.5.
    // Without the integer flag the value is the top 32 bits of a double, and 0x3FE00000 gives 0.5.
    const QList<Case> cases = {
        {number(1, 0, 860123456789012.0), "860123456789012", nullptr},
        {rk(2, 0, (123456u << 2) | 2), "123456", nullptr},
        {rk(3, 0, (12050u << 2) | 3), "120.5", nullptr},
        {rk(4, 0, 0x3FE00000), "0.5", nullptr},
        {formulaNumber(5, 0, 860123456789013.0), "860123456789013", nullptr}, // =A2+1
        {formulaText(6, 0, QStringLiteral("860123456789077")), "860123456789077", nullptr}, // ="86"&…
        {formulaText(7, 0, QString()), "", nullptr},
        {formulaBool(8, 0, true), nullptr, "单元格A9是逻辑值TRUE"},
        {formulaError(9, 0, 0x2A), nullptr, "单元格A10是错误值#N/A"},
        {boolErr(10, 0, 0, false), nullptr, "单元格A11是逻辑值FALSE"},
        {boolErr(11, 0, 0x07, true), nullptr, "单元格A12是错误值#DIV/0!"},
        {number(12, 0, 45356, 16), "2024-03-05", nullptr},
        {number(13, 0, 45356.75, 17), "2024-03-05 18:00:00", nullptr},
        {number(14, 0, 0.5, 18), "12:00:00", nullptr},
        {label(15, 0, QStringLiteral(" 86A000000000001 ")), " 86A000000000001 ", nullptr},
        {labelSst(16, 0, 1), "串码中文", nullptr},
        {number(17, 0, 1) + number(17, 0, 2), "2", nullptr}, // the last one written wins
        {number(18, 0, 1.5e20), "150000000000000000000", nullptr},
    };
    // String 0 is the heading and string 1 is the text that case 15 points at.
    Book book;
    book.strings = {QStringLiteral("串码"), QStringLiteral("串码中文")};
    book.globals = dateFormats();
    // Headings, a short DIMENSIONS record (a hint we never trust) and a MULRK.
    QByteArray cells = labelSst(0, 0, 0) + label(0, 1, QStringLiteral("备注")) + boolErr(0, 2, 1, false)
        + record(0x0200, QByteArray(10, '\0')) + mulRk(19, 1, {(1u << 2) | 2, (2u << 2) | 2, (3u << 2) | 2});
    for (const Case &c : cases)
        cells += c.cell;
    book.sheets = {{QStringLiteral("Sheet1"), cells}};
    const XlsReader reader(book.file(), QStringLiteral("kinds.xls"), QStringLiteral("sheet1"));

    // The FALSE cell in column 2 and column 3, which has no heading but is reached by the MULRK,
    // both read as empty headings.
    EXPECT_EQ(reader.headings(), (QStringList{QStringLiteral("串码"), QStringLiteral("备注"), QString(), QString()}));
    // The heading is in row 0, the cases in rows 1 to 18 and the MULRK in row 19, which makes 19
    // data rows.
    ASSERT_EQ(reader.rowCount(), 19);
    for (int i = 0; i < cases.size(); ++i) {
        // i + 2 is the row number a spreadsheet shows, so case 7 is reported as row 9, matching A9
        // in its expected error.
        SCOPED_TRACE(i + 2);
        const Case &c = cases[i];
        QString text, error;
        try {
            text = reader.text(i, 0);
        } catch (const AppError &e) {
            error = e.message();
        }
        if (c.error) {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("kinds.xls"))) << error.toStdString();
        } else {
            EXPECT_EQ(error, QString());
            EXPECT_EQ(text, QString::fromUtf8(c.text));
        }
    }
    // The MULRK starts at column 1 and fills columns 1 to 3; column 4 has no cell and reads empty.
    EXPECT_EQ((QStringList{reader.text(18, 1), reader.text(18, 2), reader.text(18, 3), reader.text(18, 4)}),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QString()}));

    // Dates of workbooks that count from 1904.
    book.globals += record(0x0022, u16(1));
    const XlsReader mac(book.file(), QStringLiteral("kinds.xls"), QStringLiteral("sheet1"));
    // Counted from 1904, serial 45356 lands 1462 days after its 1900 reading of 2024-03-05.
    EXPECT_EQ(mac.text(11, 0), QStringLiteral("2028-03-06"));
}

TEST_F(XlsReading, SharedStringsContinueAcrossRecords)
{
    // Where a CONTINUE record cuts a text, a flags byte says how the rest is
    // stored (here one byte a character, then two); formatting runs and
    // phonetic data run on without one.
    using namespace Craft;
    // The declared 6-character text ends after abc. Its other three characters come from the next
    // record, whose flags byte 1 means two bytes each.
    const QByteArray latin1 = u16(6) + '\0' + QByteArray("abc");
    const QByteArray rest = QByteArray(1, '\x01') + u16(0x4E2D) + u16(0x6587) + u16(0x5B57);
    // The four bytes of its formatting run are split across records: two end the first CONTINUE
    // and two begin the second.
    const QByteArray rich = u16(3) + '\x08' + u16(1) + QByteArray("xyz") + QByteArray(2, '\0');
    // u32(3) announces three bytes of phonetic data after the two characters; they are skipped.
    const QByteArray phonetic = u16(2) + '\x05' + u32(3) + u16(0x673A) + u16(0x578B) + QByteArray(3, '\0');
    Book book;
    // The SST declares four strings in all and four unique ones. The first, the heading, is two
    // characters at two bytes each.
    book.sstRecords = record(0x00FC, u32(4) + u32(4) + u16(2) + '\x01' + u16(0x4E32) + u16(0x7801) + latin1)
        + record(0x003C, rest + rich) + record(0x003C, QByteArray(2, '\0') + phonetic);
    book.sheets = {{QStringLiteral("Sheet1"), labelSst(0, 0, 0) + labelSst(1, 0, 1) + labelSst(2, 0, 2)
                                                  + labelSst(3, 0, 3)}};
    const XlsReader reader(book.file(), QStringLiteral("sst.xls"), QStringLiteral("Sheet1"));
    EXPECT_EQ(reader.headings(), QStringList{QStringLiteral("串码")});
    EXPECT_EQ((QStringList{reader.text(0, 0), reader.text(1, 0), reader.text(2, 0)}),
              (QStringList{QStringLiteral("abc中文字"), QStringLiteral("xyz"), QStringLiteral("机型")}));
}

TEST_F(XlsReading, MalformedFilesEndInTheClearError)
{
    using namespace Craft;
    Book good;
    good.strings = {QStringLiteral("串码")};
    good.sheets = {{QStringLiteral("Sheet1"), labelSst(0, 0, 0) + number(1, 0, 860123456789012.0)}};
    const QByteArray file = good.file();
    ASSERT_EQ(XlsReader(file, QStringLiteral("good.xls"), QStringLiteral("Sheet1")).text(0, 0),
              QStringLiteral("860123456789012"));

    // Our files: stream sectors from 0, then the directory, then the FAT.
    auto patched = [](QByteArray bytes, qsizetype at, quint32 value) {
        qToLittleEndian(value, bytes.data() + at);
        return bytes;
    };
    auto patched16 = [](QByteArray bytes, qsizetype at, quint16 value) {
        qToLittleEndian(value, bytes.data() + at);
        return bytes;
    };
    // These are compound-file header fields: 0x30 holds the first directory sector and 0x4C the
    // first FAT sector. Sector n starts at 512 + 512·n, after the 512-byte header.
    const quint32 dirSector = qFromLittleEndian<quint32>(file.constData() + 0x30);
    const qsizetype fat = 512 + 512 * qsizetype(qFromLittleEndian<quint32>(file.constData() + 0x4C));
    // Directory entries are 128 bytes each, and the workbook is the second, after the root. Within
    // an entry, 0x40 is the name length, 0x74 the start sector and 0x78 the size.
    const qsizetype workbookEntry = 512 + 512 * qsizetype(dirSector) + 128;
    // A spreadsheet program's file, its workbook in the mini stream: the
    // directory in sector 10, the mini FAT in sector 2.
    const QByteArray lo = readAll(fixture(QStringLiteral("hostile/import-kinds-lo.xls")));
    ASSERT_FALSE(lo.isEmpty());
    // Sector 10 starts at 512·11, and the second entry is 128 bytes further in; sector 2 starts at
    // 512·3.
    const qsizetype loEntry = 512 * 11 + 128, miniFat = 512 * 3;

    auto withStream = [](Book b, auto change) {
        QByteArray s = b.stream();
        change(s);
        return compoundFile(s);
    };
    Book unknownString = good, badMulRk = good, noResult = good, wideColumn = good, locked = good;
    unknownString.sheets[0].cells += labelSst(2, 0, 7);
    // The last two bytes, the final column, become 5, although two values that start at column 0
    // end at column 1.
    badMulRk.sheets[0].cells += mulRk(2, 0, {2, 6}).chopped(2) + u16(5);
    // A formula with a text result, its STRING record left out.
    noResult.sheets[0].cells += formulaText(2, 0, QStringLiteral("x")).left(26) + number(3, 0, 1);
    // Column index 256 is one past the last of the 256 columns.
    wideColumn.sheets[0].cells += number(2, 256, 1);
    locked.globals = record(0x002F, QByteArray(54, '\0'));

    // In the FAT loop case, sector 3's successor points back at sector 1, so a chain through
    // sector 3 never ends. Name lengths must be even and at most 64, so 17 and 66 both fail.
    // Setting the last byte of the stream to 0x7F makes the final record's length reach past the
    // stream. Chopping 4 bytes removes the final record's header.
    const struct { const char *what; QByteArray bytes; const char *reason; } cases[] = {
        {"empty", QByteArray(), "不是Excel 97-2003工作簿"},
        {"cut short", file.left(1536), "超出文件"},
        {"FAT loop", patched(file, fat + 4 * 3, 1), "循环"},
        {"sector past the end", patched(file, fat, 0x00FFFFF0), "超出文件"},
        {"odd name length", patched16(file, workbookEntry + 0x40, 17), "名称长度"},
        {"name over 64 bytes", patched16(file, workbookEntry + 0x40, 66), "名称长度"},
        {"stream longer than the file", patched(file, workbookEntry + 0x78, 0x7FFFFFFF), "超出文件"},
        {"mini FAT loop", patched(lo, miniFat + 4 * 5, 2), "循环"},
        {"mini sector past the mini stream", patched(lo, loEntry + 0x74, 60), "超出"},
        {"record past the end", withStream(good, [](QByteArray &s) { s[s.size() - 1] = '\x7F'; }), "超出工作簿末尾"},
        {"no end of sheet", withStream(good, [](QByteArray &s) { s.chop(4); }), "不完整"},
        {"sheet offset past the end", withStream(good, [](QByteArray &s) {
             qToLittleEndian(quint32(s.size()), s.data() + s.indexOf(QByteArray("\x85\x00", 2)) + 4); }), "位置"},
        {"unknown shared string", unknownString.file(), "共享文字"},
        {"MULRK columns", badMulRk.file(), "MULRK"},
        {"formula text missing", noResult.file(), "公式缺少结果"},
        {"column 257", wideColumn.file(), "列号"},
        {"password", locked.file(), "密码"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        try {
            // Constructing the reader must throw on its own; no case reads a cell.
            XlsReader(c.bytes, QStringLiteral("坏.xls"), QStringLiteral("Sheet1"));
        } catch (const AppError &e) {
            error = e.message();
        }
        EXPECT_TRUE(error.startsWith(QStringLiteral("无法读取Excel文件“坏.xls”"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        // The same bytes must also leave the fuzzing entry returning 0.
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(c.bytes.constData()), size_t(c.bytes.size())), 0);
    }
}

TEST_F(XlsReading, OneCellAtTheLastRowAndColumnReadsSmall)
{
    // Five IMEIs and one note at IV65536: only those cells are held.
    const qint64 before = residentBytes();
    const XlsReader reader(fixture(QStringLiteral("hostile/import-corner-cell.xls")), QStringLiteral("sheet1"));
    // Growth under 32 MiB shows that no grid of 65535 × 256 cells was built.
    EXPECT_LT(residentBytes() - before, 32 * 1024 * 1024);
    // The corner cell makes row 65535 the last data row and column 255 the last heading, though
    // only six cells exist.
    ASSERT_EQ(reader.rowCount(), 65535);
    EXPECT_EQ(reader.headings().size(), 256);
    EXPECT_EQ(reader.text(65534, 255), QStringLiteral("角落"));
    EXPECT_EQ(reader.text(0, reader.column(QStringLiteral("串码"))), QStringLiteral("860123456789000"));
    // Data row 5 has no cell, so it reads empty.
    EXPECT_EQ(reader.text(4, 0), QStringLiteral("860123456789004"));
    EXPECT_EQ(reader.text(5, 0), QString());
}

TEST_F(XlsReading, EveryCorpusFileEndsInSheetsOrAClearError)
{
    // The fuzzing entry over the regression corpus: hostile files, inputs the
    // fuzzer found, workbooks our writer makes and the delivered template.
    // Files named ok-* are sound and read whole; *.bin files are bare
    // workbook streams.
    QStringList files;
    for (const QString &folder : {QStringLiteral("hostile"), QStringLiteral("xlscorpus")}) {
        const QDir d(fixture(folder));
        // .md files are notes, not inputs.
        for (const QString &name : d.entryList(QDir::Files))
            if (!name.endsWith(QLatin1String(".md")))
                files << d.filePath(name);
    }
    const QString ours = write(ReportRows({QStringLiteral("串码"), QStringLiteral("售价")},
                                          {{QStringLiteral("860123456789012"), QStringLiteral("1200.5")}}),
                               QStringLiteral("ok-ours.xls"));
    // The delivered template lies beside the delivered database.
    const QString delivered = QFileInfo(QStringLiteral(SHOUJI_DELIVERED_DB)).dir().filePath(QStringLiteral("串码信息.xls"));
    files << ours << delivered;
    int sound = 0;
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = readAll(path);
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), 0);
        // Only ok-* files and the delivered template must read whole; every other file need only
        // leave the fuzzing entry returning 0.
        if (QFileInfo(path).fileName().startsWith(QLatin1String("ok-")) || path == delivered) {
            ++sound;
            // A bare workbook stream (*.bin) is read as the fuzzing entry reads it.
            const QByteArray file = path.endsWith(QLatin1String(".bin")) ? Craft::compoundFile(bytes) : bytes;
            const QStringList names = XlsReader::sheetNames(file, path);
            EXPECT_FALSE(names.isEmpty());
            for (const QString &name : names)
                EXPECT_GE(XlsReader(file, path, name).headings().size(), 1);
        }
    }
    // At least six sound files are expected, counting the writer's ok-ours.xls and the delivered
    // template.
    EXPECT_GE(sound, 6);
}
