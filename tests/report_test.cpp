/*
 * Checks the report layer: Report values with a title, page header, sections and summaries are
 * laid out into a ReportDocument for a page size, searched, written to PDF with a progress and
 * cancel callback, flattened into a ReportSheet, and shown through the preview dialog or its test
 * seam. slip() builds a one-section stock-in slip whose page header takes values from each page's
 * first row. longList() builds a three-section list of one-line rows large enough for dozens of
 * pages. Page texts are compared as strings, with fields joined by two spaces, so checks read
 * lines such as "1  SJ000001  型号1  101". Both fixtures carry a fixed printedAt, so every footer
 * can be compared exactly.
 */
#include "support/shopfixture.h"
#include "support/diskfaults.h"
#include "platform/report.h"
#include "platform/reportpreview.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Fixed print time used in every footer line the tests compare.
const QString kPrinted = QStringLiteral("2024-05-06 10:20:30");

// A stock-in slip: number, date, operator on the page header; ten columns of
// the rows (serial, model, colour, price, floor price, date) with a running number.
Report slip(int lines)
{
    Report r;
    r.name = QStringLiteral("入库单");
    r.title << QStringLiteral("华星通讯入库单");
    // pageRow(caption, 5) prints column 5 (the date) of the first row on each page. pageRow(...,
    // 0) prints that row's serial, which later tests use to find where each page starts.
    r.pageHeader << ReportLine{ReportField::text(QStringLiteral("单号："), QStringLiteral("RK20240506001")),
                               ReportField::pageRow(QStringLiteral("入库日期："), 5),
                               ReportField::text(QStringLiteral("经手人："), QStringLiteral("张三"))};
    r.pageHeader << ReportLine{ReportField::pageRow(QStringLiteral("首行："), 0)};
    QList<QStringList> rows;
    // Serials are 3569 and the row number padded to 11 digits, so row 0 gives 356900000000001. Row
    // 1 costs 1200.5, so three rows sum to 1000 + 1200.5 + 1000 = 3200.5. Models cycle through i %
    // 7, and dates through days 01 to 28.
    for (int i = 0; i < lines; ++i)
        rows << QStringList{QStringLiteral("3569%1").arg(i + 1, 11, 10, QLatin1Char('0')),
                            QStringLiteral("星辰X%1").arg(i % 7), QStringLiteral("黑色"),
                            i == 1 ? QStringLiteral("1200.5") : QStringLiteral("1000"), QStringLiteral("900"),
                            QStringLiteral("2024-05-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))};
    ReportSection &s = r.addSection();
    s.rows = std::make_shared<ReportRows>(
        QStringList{QStringLiteral("串码"), QStringLiteral("机型"), QStringLiteral("颜色"), QStringLiteral("进价"),
                    QStringLiteral("底价"), QStringLiteral("日期")},
        rows);
    // A running number, then source columns 0 to 4 with relative widths. The 日期 source column is
    // not printed; it only feeds the page-header date.
    s.columns = {{QStringLiteral("序号"), ReportColumn::kRunningNumber, 0.6, Qt::AlignRight},
                 {QStringLiteral("串码"), 0, 2.2},
                 {QStringLiteral("机型"), 1, 1.5},
                 {QStringLiteral("颜色"), 2, 1},
                 {QStringLiteral("进价"), 3, 1, Qt::AlignRight, true},
                 {QStringLiteral("底价"), 4, 1, Qt::AlignRight, true}};
    // Section sums over the price columns: three rows give 3200.5 and 3 × 900 = 2700, the second
    // with a unit suffix.
    s.summary << ReportLine{ReportField::sum(QStringLiteral("合计进价:"), 3),
                            ReportField::sum(QStringLiteral("合计底价:"), 4, QStringLiteral("元"))};
    r.summary << ReportLine::across(QStringLiteral("地址：幸福路8号 电话：0571-88886666"));
    r.printedAt = kPrinted;
    return r;
}

// A stock list over three sections: handsets, accessories, returns; each with
// a heading, its column heads, one-line rows and a summary; the page header
// carries the first line of each page; the report summary sums the last section.
Report longList(int phones, int kits)
{
    Report r;
    r.name = QStringLiteral("库存总表");
    r.title << QStringLiteral("华星通讯库存总表");
    r.pageHeader << ReportLine{ReportField::text(QStringLiteral("仓库："), QStringLiteral("主库")),
                               ReportField::pageRow(QStringLiteral("首行："), 0)};
    // Codes are a two-letter prefix and the number padded to six digits (SJ000001). Prices are 100
    // + i % 50, so 2000 rows sum to 200000 + 40 × 1225 = 249000, 1500 rows to 186750, and the
    // three returns to 101 + 102 + 103 = 306.
    auto add = [&](const QString &heading, const QString &code, int n, const QString &sumCaption) {
        QList<QStringList> rows;
        for (int i = 1; i <= n; ++i)
            rows << QStringList{code + QString::number(i).rightJustified(6, QLatin1Char('0')),
                                QStringLiteral("型号%1").arg(i % 13), QString::number(100 + i % 50)};
        ReportSection &s = r.addSection();
        s.heading << ReportLine::across(heading);
        s.columns = {{QStringLiteral("序号"), ReportColumn::kRunningNumber, 0.6, Qt::AlignRight},
                     {QStringLiteral("编码"), 0, 2},
                     {QStringLiteral("名称"), 1, 2},
                     {QStringLiteral("进价"), 2, 1, Qt::AlignRight, true}};
        s.rows = std::make_shared<ReportRows>(
            QStringList{QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("进价")}, rows);
        s.summary << ReportLine{ReportField::sum(sumCaption, 2), ReportField::count(QStringLiteral("笔数："))};
        // oneLine marks each row as one line high. The first test below checks that the pages then
        // match a layout that measures every line.
        s.oneLine = true;
    };
    add(QStringLiteral("一、手机"), QStringLiteral("SJ"), phones, QStringLiteral("手机合计："));
    add(QStringLiteral("二、配件"), QStringLiteral("PJ"), kits, QStringLiteral("配件合计："));
    add(QStringLiteral("三、退货"), QStringLiteral("TH"), 3, QStringLiteral("退货合计："));
    // The report summary sums column 2 of the last section only, so it prints the returns' 306.
    r.summary << ReportLine{ReportField::sum(QStringLiteral("末节合计："), 2, QStringLiteral("元"))}
              << ReportLine::across(QStringLiteral("—— 完 ——"));
    r.printedAt = kPrinted;
    return r;
}

// The numbers and codes of the lines printed on a page, in order ("12 SJ000012").
QStringList pageLines(const ReportDocument &doc, int page)
{
    // Matches row lines only: a running number, two spaces, a two-letter six-digit code. Headers,
    // column heads and summaries do not match. Number and code are joined by one space.
    static const QRegularExpression line(QStringLiteral("^(\\d+)  ([A-Z]{2}\\d{6})  "));
    QStringList out;
    for (const QString &t : doc.pageTexts(page)) {
        const auto m = line.match(t);
        if (m.hasMatch())
            out << m.captured(1) + QLatin1Char(' ') + m.captured(2);
    }
    return out;
}

} // namespace

TEST(Report, LongListPagesFollowByArithmeticAsWhenEveryLineIsMeasured)
{
    // 2000 + 1500 + 3 rows, expected to fill more than 60 pages.
    const Report r = longList(2000, 1500);
    const QSizeF size = r.pageLayout.paintRect(QPageLayout::Point).size();
    const ReportDocument doc(r, size);
    // The same report with every line measured, the way slips are laid out.
    Report measured = r;
    for (ReportSection &s : measured.sections)
        s.oneLine = false;
    const ReportDocument reference(measured, size);
    const int m = doc.pageCount();
    ASSERT_EQ(m, reference.pageCount());
    ASSERT_GT(m, 60);
    // Every page must carry the same texts in both layouts, so the arithmetic paging puts each
    // break exactly where measuring would.
    for (int p = 0; p < m; ++p)
        ASSERT_EQ(doc.pageTexts(p), reference.pageTexts(p)) << "page " << p + 1;

    // First page: title, header, heading, heads, from line 1 on.
    const QStringList first = doc.pageTexts(0);
    EXPECT_EQ(first.value(0), QStringLiteral("华星通讯库存总表"));
    EXPECT_EQ(first.value(1), QStringLiteral("仓库：主库  首行：SJ000001"));
    EXPECT_EQ(first.value(2), QStringLiteral("一、手机"));
    EXPECT_EQ(first.value(3), QStringLiteral("序号  编码  名称  进价"));
    EXPECT_EQ(first.value(4), QStringLiteral("1  SJ000001  型号1  101"));
    EXPECT_EQ(first.last(), QStringLiteral("打印日期：%1  第1页 共%2页").arg(kPrinted).arg(m));
    // Page index 1 is a full middle page; its row count is taken as the rows per page.
    const int perPage = int(pageLines(doc, 1).size());
    ASSERT_GT(perPage, 30);

    // A middle page goes on where the page before it stopped, under the
    // repeated heads, with its first line in the header.
    const int middle = m / 2;
    // The middle page's first row must be numbered one above the last row of the page before, and
    // its code must be repeated in the page header.
    const QStringList before = pageLines(doc, middle - 1);
    const QStringList lines = pageLines(doc, middle);
    ASSERT_FALSE(lines.isEmpty());
    const QStringList texts = doc.pageTexts(middle);
    EXPECT_EQ(texts.value(0), QStringLiteral("仓库：主库  首行：") + lines.first().section(QLatin1Char(' '), 1));
    EXPECT_EQ(texts.value(1), QStringLiteral("序号  编码  名称  进价"));
    EXPECT_EQ(lines.first().section(QLatin1Char(' '), 0, 0).toInt(),
              before.last().section(QLatin1Char(' '), 0, 0).toInt() + 1);
    EXPECT_EQ(lines.size(), perPage);
    EXPECT_EQ(texts.last(), QStringLiteral("打印日期：%1  第%2页 共%3页").arg(kPrinted).arg(middle + 1).arg(m));

    // Last page: the returns, their sums, the report summary.
    const QStringList last = doc.pageTexts(m - 1);
    // The returns restart their numbering at 1, so the last line of the report is 3 TH000003.
    EXPECT_EQ(pageLines(doc, m - 1).last(), QStringLiteral("3 TH000003"));
    for (const QString &expected : {QStringLiteral("退货合计：306  笔数：3"), QStringLiteral("末节合计：306元"),
                                    QStringLiteral("—— 完 ——")})
        EXPECT_TRUE(last.contains(expected)) << expected.toStdString();
    EXPECT_EQ(last.last(), QStringLiteral("打印日期：%1  第%2页 共%2页").arg(kPrinted).arg(m));

    // Every line once, in order; the sums of the sections.
    QStringList all;
    QString text;
    for (int p = 0; p < m; ++p) {
        all << pageLines(doc, p);
        text += doc.pageTexts(p).join(QLatin1Char('\n'));
    }
    // Index 0 to 1999 are the handsets; index 2000 starts the accessories at running number 1;
    // index 3499 is the last accessory.
    ASSERT_EQ(all.size(), 2000 + 1500 + 3);
    EXPECT_EQ(all[1999], QStringLiteral("2000 SJ002000"));
    EXPECT_EQ(all[2000], QStringLiteral("1 PJ000001"));
    EXPECT_EQ(all[3499], QStringLiteral("1500 PJ001500"));
    EXPECT_TRUE(text.contains(QStringLiteral("手机合计：249000  笔数：2000")));
    EXPECT_TRUE(text.contains(QStringLiteral("配件合计：186750  笔数：1500")));
}

TEST(Report, FindReadsRowsAndFixedTextsAndShowsThePageFound)
{
    const Report r = longList(2000, 1500);
    const ReportDocument doc(r, r.pageLayout.paintRect(QPageLayout::Point).size());
    const int m = doc.pageCount();

    // The last page's first line, in its page header and then the line
    // itself; round again to the header.
    const ReportDocument::Match header = doc.findNext(QStringLiteral("th000002"));
    ASSERT_EQ(header.page, m - 1);
    EXPECT_EQ(doc.pageTexts(m - 1).value(header.line), QStringLiteral("仓库：主库  首行：TH000002"));
    const ReportDocument::Match row = doc.findNext(QStringLiteral("th000002"), header);
    ASSERT_EQ(row.page, m - 1);
    EXPECT_EQ(doc.pageTexts(m - 1).value(row.line), QStringLiteral("2  TH000002  型号2  102"));
    // The row's rectangle lies below the header's and inside the printable height.
    EXPECT_GT(row.rect.top(), header.rect.bottom());
    EXPECT_LE(row.rect.bottom(), doc.printableSize().height());
    const ReportDocument::Match again = doc.findNext(QStringLiteral("th000002"), row);
    EXPECT_EQ(again.page, header.page);
    EXPECT_EQ(again.line, header.line);

    // Fixed texts: the page header on every page in turn, the footer's page
    // number, a summary; nothing for a text printed nowhere.
    const ReportDocument::Match store = doc.findNext(QStringLiteral("仓库"));
    EXPECT_EQ(store.page, 0);
    EXPECT_EQ(doc.findNext(QStringLiteral("仓库"), store).page, 1);
    const ReportDocument::Match footer = doc.findNext(QStringLiteral("第%1页").arg(m));
    EXPECT_EQ(footer.page, m - 1);
    EXPECT_EQ(footer.line, doc.pageTexts(m - 1).size() - 1);
    // The accessories' sum and the first return are printed on the same page.
    EXPECT_EQ(doc.findNext(QStringLiteral("配件合计")).page, doc.findNext(QStringLiteral("TH000001")).page);
    // SJ000100 never starts a page, so that header text is never printed and is not found.
    EXPECT_EQ(doc.findNext(QStringLiteral("首行：SJ000100")).page, -1) << "not the first line of a page";
    EXPECT_EQ(doc.findNext(QStringLiteral("不存在")).page, -1);
}

TEST(Report, CancelledPdfLeavesNoFileAndAnEarlierOneAsItWas)
{
    QTemporaryDir dir;
    const Report r = longList(400, 0);
    const int pages = ReportDocument(r, r.pageLayout.paintRect(QPageLayout::Point).size()).pageCount();
    ASSERT_GE(pages, 5);
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    QList<int> done;
    // The callback gets the page index and the total page count and returns whether to go on.
    // Returning false at page 3 stops after four calls (0 to 3), and no file is left at the path.
    auto stopAtThree = [&](int page, int total) {
        done << page;
        EXPECT_EQ(total, pages);
        return page < 3;
    };
    EXPECT_FALSE(writePdf(r, path, stopAtThree));
    EXPECT_EQ(done, (QList<int>{0, 1, 2, 3}));
    EXPECT_FALSE(QFile::exists(path));

    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    EXPECT_FALSE(writePdf(r, path, [](int, int) { return false; }));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    kept.close();

    done.clear();
    // A full write makes pages + 1 calls, the last with page equal to pages, so the callback also
    // sees a step after the last page. No other file is left in the folder.
    EXPECT_TRUE(writePdf(r, path, [&](int page, int) { done << page; return true; }));
    EXPECT_EQ(done.size(), pages + 1);
    EXPECT_EQ(done.last(), pages);
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("第%1页 共%1页").arg(pages)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.pdf")});
}

TEST(Report, SlipAsPdfCarriesEveryBandInChinese)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slip.pdf"));
    // With three rows the totals are 3200.5 and 2700; one form feed in the extracted text means
    // one page.
    writePdf(slip(3), path);
    const QString text = pdfText(path);
    ASSERT_FALSE(text.isEmpty());
    for (const QString &expected :
         {QStringLiteral("华星通讯入库单"), QStringLiteral("单号：RK20240506001"), QStringLiteral("入库日期：2024-05-01"),
          QStringLiteral("经手人：张三"), QStringLiteral("序号"), QStringLiteral("串码"), QStringLiteral("底价"),
          QStringLiteral("356900000000001"), QStringLiteral("356900000000003"), QStringLiteral("星辰X2"),
          QStringLiteral("合计进价:3200.5"), QStringLiteral("合计底价:2700元"),
          QStringLiteral("地址：幸福路8号 电话：0571-88886666"), QStringLiteral("打印日期：2024-05-06 10:20:30"),
          QStringLiteral("第1页 共1页")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('\f')), 1) << "one page";
}

TEST(Report, UnwritablePdfPathIsAnError)
{
    // A path in a folder that does not exist makes writePdf throw AppError.
    EXPECT_THROW(writePdf(slip(1), QStringLiteral("/nonexistent-folder/x.pdf")), AppError);
}

TEST(Report, APdfOnAFullDiskLeavesTheEarlierFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    try {
        // The DiskFault held for the try block is expected to make the write fail. The message
        // must start with the disk-full text, and the earlier file must stay unchanged and alone
        // in the folder.
        const DiskFault full(dir.path());
        writePdf(longList(100, 0), path);
        ADD_FAILURE() << "no error";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("磁盘已满"))) << e.message().toStdString();
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.pdf")});
}

TEST(Report, LongListPaginatesWithHeadsOnEveryPageAndSummaryOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    const Report r = slip(200);
    writePdf(r, path);
    QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    // A trailing blank piece after the last form feed is not a page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GE(pages.size(), 3);
    const int m = int(pages.size());
    for (int i = 0; i < m; ++i) {
        const QString &page = pages[i];
        EXPECT_TRUE(page.contains(QStringLiteral("第%1页 共%2页").arg(i + 1).arg(m))) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("打印日期：") + kPrinted)) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("单号：RK20240506001"))) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("串码")) && page.contains(QStringLiteral("序号"))) << i;
        // The title is printed on the first page only; header, column heads and footer are printed
        // on every page.
        EXPECT_EQ(page.contains(QStringLiteral("华星通讯入库单")), i == 0) << i;
    }
    const QString all = pages.join(QLatin1Char('\f'));
    // 199 × 1000 + 1200.5 = 200200.5, printed once, on the last page.
    EXPECT_EQ(all.count(QStringLiteral("合计进价:200200.5")), 1);
    EXPECT_TRUE(pages.last().contains(QStringLiteral("合计进价:200200.5")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("幸福路8号")));
    // Every line once (the first line of a page shows in its page header too).
    for (int i = 1; i <= 200; ++i) {
        const QString imei = QStringLiteral("3569%1").arg(i, 11, 10, QLatin1Char('0'));
        // A serial also shows in a page header when its row starts a page. Subtracting those
        // copies must leave exactly one row for each serial.
        EXPECT_EQ(all.count(imei) - all.count(QStringLiteral("首行：") + imei), 1) << i;
    }

    // Page values follow the first line printed on each page.
    const ReportDocument doc(r, r.pageLayout.paintRect(QPageLayout::Point).size());
    ASSERT_EQ(doc.pageCount(), m);
    for (int p = 0; p < m; ++p) {
        const QStringList texts = doc.pageTexts(p);
        int heads = -1;
        for (int i = 0; i < texts.size() && heads < 0; ++i)
            if (texts[i].startsWith(QStringLiteral("序号")))
                heads = i;
        ASSERT_GE(heads, 0) << texts.join(QLatin1Char('\n')).toStdString();
        const QString firstRow = texts.value(heads + 1);
        const int number = firstRow.section(QStringLiteral("  "), 0, 0).toInt();
        ASSERT_GT(number, 0) << firstRow.toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("首行：3569%1").arg(number, 11, 10, QLatin1Char('0'))))
            << p << texts.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(Report, SummaryAndHeadingsNeverStrandAcrossPageBreaks)
{
    // Row counts on both sides of page breaks; a second section with a heading.
    for (int n = 30; n <= 110; n += 1) {
        Report r = slip(n);
        ReportSection &more = r.addSection();
        more.heading << ReportLine::across(QStringLiteral("明细报表"));
        more.columns = {{QStringLiteral("序号"), ReportColumn::kRunningNumber}, {QStringLiteral("金额"), 0}};
        more.rows = std::make_shared<ReportRows>(QStringList{QStringLiteral("金额")},
                                                 QList<QStringList>{{QStringLiteral("5")}, {QStringLiteral("-2")}});
        more.summary << ReportLine{ReportField::sum(QStringLiteral("小计："), 0)};
        const ReportDocument doc(r, r.pageLayout.paintRect(QPageLayout::Point).size());
        // Each variable keeps the last page where its text was found; -1 means it was not printed.
        int headingPage = -1, detailPage = -1, lastRowPage = -1, sumPage = -1, closingPage = -1;
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const QString &t : doc.pageTexts(p)) {
                if (t.startsWith(QStringLiteral("%1  ").arg(n)))
                    lastRowPage = p;
                if (t.startsWith(QStringLiteral("合计进价:")))
                    sumPage = p;
                if (t == QStringLiteral("明细报表"))
                    headingPage = p;
                if (t == QStringLiteral("1  5"))
                    detailPage = p;
                if (t.startsWith(QStringLiteral("地址：")))
                    closingPage = p;
                // 小计：3 is 5 + (-2); it must not come before the page of the first detail row.
                if (t == QStringLiteral("小计：3")) {
                    EXPECT_GE(p, detailPage) << n;
                }
            }
        // The section sum sits on its last row's page or the next one. The heading shares a page
        // with its first detail row and comes no earlier than the slip's sum. The report summary's
        // address line is on the last page.
        EXPECT_GE(sumPage, lastRowPage) << n;
        EXPECT_LE(sumPage, lastRowPage + 1) << n;
        EXPECT_EQ(headingPage, detailPage) << n;
        EXPECT_GE(headingPage, sumPage) << n;
        EXPECT_EQ(closingPage, doc.pageCount() - 1) << n;
        EXPECT_TRUE(doc.pageTexts(doc.pageCount() - 1).last().endsWith(
            QStringLiteral("第%1页 共%1页").arg(doc.pageCount())));
    }
}

TEST(Report, SumsCountsAndSheetRows)
{
    Report r;
    r.printedAt = kPrinted;
    ReportSection &s = r.addSection();
    s.columns = {{QStringLiteral("序号"), ReportColumn::kRunningNumber}, {QStringLiteral("金额"), 0}};
    s.rows = std::make_shared<ReportRows>(
        QStringList{QStringLiteral("金额")},
        QList<QStringList>{{QStringLiteral("0.1")}, {QStringLiteral("0.2")}, {QString()}, {QStringLiteral("abc")},
                           {QStringLiteral("-12.5")}});
    // Empty and non-numeric cells are skipped by the sum but counted: 0.1 + 0.2 - 12.5 prints as
    // -12.2, while the count is 5.
    s.summary << ReportLine{ReportField::sum(QStringLiteral("合计："), 0), ReportField::count(QStringLiteral("笔数："))};
    ReportSection &empty = r.addSection();
    empty.columns = {{QStringLiteral("操作人员"), 0}};
    empty.rows = std::make_shared<ReportRows>(QStringList{QStringLiteral("x")}, QList<QStringList>{});
    // A section without rows still prints its column title and a sum of 0. The report summary sums
    // this last, empty section, so it shows 0元.
    empty.summary << ReportLine{ReportField::sum(QStringLiteral("空合计："), 0)};
    r.summary << ReportLine{ReportField::sum(QStringLiteral("末节合计："), 0, QStringLiteral("元"))};

    const QString text = reportText(r);
    for (const QString &expected : {QStringLiteral("合计：-12.2  笔数：5"), QStringLiteral("空合计：0"),
                                    QStringLiteral("末节合计：0元"), QStringLiteral("操作人员")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    // As a spreadsheet: titles, rows with their running numbers, a blank line,
    // then the next section's titles.
    const ReportSheet sheet(r);
    EXPECT_EQ(sheet.columnCount(), 2);
    EXPECT_EQ(sheet.title(0), QStringLiteral("序号"));
    ASSERT_EQ(sheet.rowCount(), 7);
    EXPECT_EQ(sheet.cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(sheet.cell(4, 0), QStringLiteral("5"));
    EXPECT_EQ(sheet.cell(4, 1), QStringLiteral("-12.5"));
    EXPECT_EQ(sheet.cell(5, 0), QString());
    EXPECT_EQ(sheet.cell(6, 0), QStringLiteral("操作人员"));
}

TEST(ReportPreviewSeam, RecordsRendersOnRequestAndPassesFailuresOn)
{
    QTemporaryDir dir;
    auto rows = std::make_shared<ReportRows>(QStringList{QStringLiteral("a")},
                                             QList<QStringList>{{QStringLiteral("原来的行")}});
    Report r;
    r.title << QStringLiteral("预览标题");
    ReportSection &s = r.addSection();
    s.columns = {{QStringLiteral("列"), 0}};
    s.rows = rows;

    // While the script lives, show records the report instead of opening a dialog: its text goes
    // to shown and a PDF to pdfFolder, and no ReportPreviewDialog is left open. An onShow that
    // throws passes the error on, but the call is still recorded.
    ReportPreview::Script script;
    script.pdfFolder = dir.filePath(QStringLiteral("pdf"));
    ReportPreview::show(r, nullptr);
    ASSERT_EQ(script.shown.size(), 1);
    EXPECT_TRUE(script.lastText().contains(QStringLiteral("原来的行")));
    ASSERT_EQ(script.pdfs.size(), 1);
    EXPECT_TRUE(pdfText(script.pdfs[0]).contains(QStringLiteral("预览标题")));
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<ReportPreviewDialog *>(w), nullptr);

    script.onShow = [](const Report &) { throw AppError(QStringLiteral("预览失败")); };
    EXPECT_THROW(ReportPreview::show(r, nullptr), AppError);
    EXPECT_EQ(script.shown.size(), 2);
}

TEST_F(ShopFixture, PreviewZoomsFindsSavesAndNeverBlocks)
{
    Report r = slip(120);
    ReportPreviewDialog dialog(r);
    dialog.show();
    ASSERT_GE(dialog.document().pageCount(), 3);
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("pageLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("第1页 共%1页").arg(dialog.document().pageCount()));
    QApplication::processEvents(); // the scroll bars settle
    saveScreenshot(&dialog, QStringLiteral("ReportPreview"));

    // Zooming in raises the scale; two steps out go below where it started; fit-page then resets
    // it for the checks below.
    const double before = dialog.scale();
    click(dialog.findChild<QToolButton *>(QStringLiteral("zoomInButton")));
    EXPECT_GT(dialog.scale(), before);
    click(dialog.findChild<QToolButton *>(QStringLiteral("zoomOutButton")));
    click(dialog.findChild<QToolButton *>(QStringLiteral("zoomOutButton")));
    EXPECT_LT(dialog.scale(), before);
    click(dialog.findChild<QToolButton *>(QStringLiteral("fitPageButton")));

    // Find goes to the page of the line, and again to the next one.
    auto *find = dialog.findChild<QLineEdit *>(QStringLiteral("findEdit"));
    ASSERT_NE(find, nullptr);
    find->setText(QStringLiteral("356900000000110"));
    click(dialog.findChild<QToolButton *>(QStringLiteral("findButton")));
    // Row 110 of 120 is on the last page, so find jumps there.
    EXPECT_EQ(dialog.currentPage(), dialog.document().pageCount() - 1);
    find->setText(QStringLiteral("不存在的内容"));
    click(dialog.findChild<QToolButton *>(QStringLiteral("findButton")));
    EXPECT_TRUE(messages.contains(QStringLiteral("找不到“不存在的内容”。")));

    // Saving: the typed names lack their extension.
    fileDialogs.answer(file(QStringLiteral("slip")));
    click(dialog.findChild<QToolButton *>(QStringLiteral("savePdfButton")));
    EXPECT_TRUE(pdfText(file(QStringLiteral("slip.pdf"))).contains(QStringLiteral("华星通讯入库单")));
    fileDialogs.answer(file(QStringLiteral("slip")));
    click(dialog.findChild<QToolButton *>(QStringLiteral("saveExcelButton")));
    EXPECT_GT(QFile(file(QStringLiteral("slip.xls"))).size(), 0);
    ASSERT_EQ(fileDialogs.asked.size(), 2);
    EXPECT_EQ(fileDialogs.asked[0].proposedName, QStringLiteral("入库单.pdf"));

    // Saving under the same typed name asks about the file really written.
    const qint64 pdfSize = QFileInfo(file(QStringLiteral("slip.pdf"))).size();
    // The typed name differs from the file written, so the file dialog's own overwrite check is
    // off. The preview asks about slip.pdf itself, and answering no leaves its size unchanged.
    messages.answer(false);
    fileDialogs.answer(file(QStringLiteral("slip")));
    click(dialog.findChild<QToolButton *>(QStringLiteral("savePdfButton")));
    EXPECT_FALSE(fileDialogs.asked.last().confirmOverwrite);
    EXPECT_EQ(messages.lastText(), QStringLiteral("文件“%1”已经存在，要替换它吗？")
                                       .arg(QDir::toNativeSeparators(file(QStringLiteral("slip.pdf")))));
    EXPECT_EQ(QFileInfo(file(QStringLiteral("slip.pdf"))).size(), pdfSize);

    // Print and page setup go through the modal seam: cancelled, nothing happens;
    // landscape paper gives wider, fewer pages.
    const int portraitPages = dialog.document().pageCount();
    // Both modal dialogs are counted; the default result cancels, so the page count stays as it
    // was.
    click(dialog.findChild<QToolButton *>(QStringLiteral("printButton")));
    click(dialog.findChild<QToolButton *>(QStringLiteral("pageSetupButton")));
    EXPECT_EQ(modal.shown, 2);
    EXPECT_EQ(dialog.document().pageCount(), portraitPages);
    modal.result = QDialog::Accepted;
    // onShow ticks landscape before the dialog is accepted, so the layout is redone with wider,
    // shorter pages.
    modal.onShow = [](QDialog *d) {
        auto *landscape = d->findChild<QRadioButton *>(QStringLiteral("landscapeRadio"));
        ASSERT_NE(landscape, nullptr);
        landscape->setChecked(true);
    };
    click(dialog.findChild<QToolButton *>(QStringLiteral("pageSetupButton")));
    EXPECT_EQ(dialog.report().pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_GT(dialog.document().printableSize().width(), dialog.document().printableSize().height());
    EXPECT_GT(dialog.document().pageCount(), portraitPages) << "shorter pages hold fewer lines";
    click(dialog.findChild<QToolButton *>(QStringLiteral("closeButton")));
    EXPECT_FALSE(dialog.isVisible());
}
