/*
 * Prints the sales and stock-in slips, an accessory receipt, a cash report, a repair ticket and
 * list reports from a Database filled with generated rows. SlipReports opens the database file in
 * SetUp, each add helper inserts its rows in one transaction, and expectPrintsAsRecorded fixes the
 * print time before comparing. The list tests check that a report prints the same rows whatever
 * later happens to its Dataset, and that writing or showing a page reads the Dataset only as far
 * as needed.
 */
#include "support/shopfixture.h"
#include "data/database.h"
#include "data/dataset.h"
#include "platform/report.h"
#include "platform/reportpreview.h"
#include "reports/cashreport.h"
#include "reports/chukureport.h"
#include "reports/goodsreceipts.h"
#include "reports/listreport.h"
#include "reports/repairticket.h"
#include "reports/rukudanreport.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QToolButton>
#include <functional>
#include <memory>

// The printed slips, written as PDFs and read back as text, page by page and
// line by line as placed, against the texts the slips printed when they
// landed (tests/fixtures/slips). A mismatch leaves the text read in the build
// folder beside the fixture's name.

namespace {

// Reads a fixture as UTF-8; a missing file gives an empty string, which then fails the comparison.
QString fixtureText(const QString &name)
{
    QFile f(QStringLiteral(SHOUJI_TEST_FIXTURES "/slips/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class SlipReports : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        // Each test opens the database file in the fixture's folder and inserts its own rows.
        db.open(file(QStringLiteral("shouji.db")));
    }

    // Sale lines of slip XS001: models, kits and notes vary; one note is long
    // enough to need two lines in its cell.
    void addSaleLines(int n)
    {
        // All rows go into one transaction, so the inserts are committed together.
        db.begin();
        for (int i = 0; i < n; ++i)
            db.exec(QStringLiteral(
                        "insert into 出库明细(会员卡号,当前库,顾客名称,联系电话,备注,出库单号,出库日期,串码,机型,"
                        "进价,售价,底价,配件,颜色,供应商,出库原因,经手人) "
                        "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                    {QStringLiteral("VIP00%1").arg(i % 3), QStringLiteral("主库"), QStringLiteral("王五"),
                     QStringLiteral("13900000001"),
                     i == 2 ? QStringLiteral("屏幕有划痕，顾客已知晓并同意按折扣价购买，另赠送手机壳一个及贴膜")
                            : QStringLiteral("备注%1").arg(i),
                     QStringLiteral("XS001"), QStringLiteral("2024-05-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                     QStringLiteral("86%1").arg(i + 1, 13, 10, QLatin1Char('0')), QStringLiteral("星辰X%1").arg(i % 5),
                     800 + i, 1000.5 + i, 900, i % 2 ? QStringLiteral("全套") : QStringLiteral("裸机"),
                     QStringLiteral("黑"), QStringLiteral("甲商家"), QStringLiteral("零售"), QStringLiteral("张三")});
        db.commit();
    }

    void addStockInLines(int n)
    {
        db.begin();
        for (int i = 0; i < n; ++i)
            db.exec(QStringLiteral(
                        "insert into "
                        "入库明细(入库单号,入库日期,经手人,串码,机型,颜色,配件,供应商,入库原因,进价,底价,当前库) "
                        "values(?,?,?,?,?,?,?,?,?,?,?,?)"),
                    {QStringLiteral("RK001"), QStringLiteral("2024-05-06"), QStringLiteral("李四"),
                     QStringLiteral("35%1").arg(i + 1, 13, 10, QLatin1Char('0')), QStringLiteral("华彩H%1").arg(i % 9),
                     QStringLiteral("白"), QStringLiteral("全套"), QStringLiteral("乙商家"), QStringLiteral("新进"),
                     700 + i % 10, 750.25, QStringLiteral("主库")});
        db.commit();
    }

    // An accessory sale of a few lines, one with a long note; the journal
    // rows of a busy month; one repair job.
    void addOtherSlipRows()
    {
        db.begin();
        for (int i = 0; i < 4; ++i)
            db.exec(
                QStringLiteral(
                    "insert into "
                    "配件销售记录(编号,顾客名称,联系电话,备注,总进价,总售价,配件名称,单位,进价,售价,数量,日期,经手人) "
                    "values('PJ001','赵六','13900000002',?,?,?,?,'个',10,?,?,'2024-05-06','张三')"),
                {i == 1 ? QStringLiteral("顾客要求开具发票，发票抬头为华星通讯器材有限公司，次月补开") : QString(),
                 10 * (i + 1), 25.5 * (i + 1), QStringLiteral("数据线%1").arg(i), 25.5, i + 1});
        // Of the 150 journal rows, every seventh row from i=3 is -50 in the 配件退货 category and the
        // rest are 100+i. Handlers alternate and days cycle over 1 to 28.
        for (int i = 0; i < 150; ++i)
            db.exec(QStringLiteral("insert into 收支记录(金额,日期,时间,类别,经手人) values(?,?,?,?,?)"),
                    {i % 7 == 3 ? -50.0 : 100.0 + i,
                     QStringLiteral("2024-05-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                     QStringLiteral("10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
                     i % 7 == 3 ? QStringLiteral("配件退货") : QStringLiteral("手机销售"),
                     i % 2 ? QStringLiteral("张三") : QStringLiteral("李四")});
        db.exec(
            QStringLiteral("insert into 返修记录(编号,送修日期,串码,机型,颜色,顾客姓名,联系电话,故障现象,送修经手人) "
                           "values('WX001','2024-05-06','356900000000001','星辰X1','黑','王五','13900000001',"
                           "'开机后屏幕闪烁，充电时机身发烫','张三')"));
        db.commit();
    }

    // The report is taken by value, so setting printedAt leaves the caller's copy alone and the
    // stamped time matches the fixture. On a mismatch the text read is written to name.actual.txt
    // in the current folder.
    void expectPrintsAsRecorded(Report report, const QString &name)
    {
        report.printedAt = QStringLiteral("2024-05-06 10:20:30");
        const QString pdf = file(name + QStringLiteral(".pdf"));
        writePdf(report, pdf);
        const QString text = pdfText(pdf);
        ASSERT_FALSE(text.isEmpty()) << name.toStdString();
        const QString expected = fixtureText(name + QStringLiteral(".txt"));
        if (text != expected) {
            QFile out(QDir::current().filePath(name + QStringLiteral(".actual.txt")));
            if (out.open(QIODevice::WriteOnly))
                out.write(text.toUtf8());
        }
        EXPECT_EQ(text, expected) << name.toStdString();
    }

    Database db;
};

TEST_F(SlipReports, PrintAsTheyPrintedWhenTheyLanded)
{
    addSaleLines(130);
    addStockInLines(230);
    Dataset sale(&db, QStringLiteral("sale"));
    Dataset stockIn(&db, QStringLiteral("stockIn"));
    const QString closing = QStringLiteral("地址：幸福路8号 电话：0571-88886666");
    struct Case {
        QString name;
        QString number;
        bool sale;
    };
    // sale-0 asks for a slip number that has no lines, so the print of an empty slip is checked as
    // well.
    for (const Case &c : {Case{QStringLiteral("sale-1"), QStringLiteral("XS001"), true},
                          Case{QStringLiteral("stockin-1"), QStringLiteral("RK001"), false},
                          Case{QStringLiteral("sale-0"), QStringLiteral("none"), true}}) {
        SCOPED_TRACE(c.name.toStdString());
        if (c.sale) {
            sale.setSql(salesSlipStatement(false), {c.number});
            sale.open();
            expectPrintsAsRecorded(salesSlipReport(&sale, QStringLiteral("华星通讯销售单"), closing), c.name);
        } else {
            stockIn.setSql(QStringLiteral("select * from 入库明细 where 入库单号=? order by 编号"), {c.number});
            stockIn.open();
            expectPrintsAsRecorded(stockInSlipReport(&stockIn, QStringLiteral("华星通讯入库单"), closing), c.name);
        }
    }
}

TEST_F(SlipReports, ReceiptsCashReportAndRepairTicketPrintAsTheyPrintedBefore)
{
    addOtherSlipRows();
    const QString closing = QStringLiteral("地址：幸福路8号 电话：0571-88886666");
    Dataset lines(&db, QStringLiteral("lines"));
    lines.setSql(accessoryReceiptStatement(), {QStringLiteral("PJ001")});
    lines.open();
    expectPrintsAsRecorded(accessoryReceiptReport(&lines, QStringLiteral("华星通讯配件销售单"), closing),
                           QStringLiteral("receipt-1"));

    const QString where = QStringLiteral(" from 收支记录 where 日期 between '2024-05-01' and '2024-05-31'");
    Dataset summary(&db, QStringLiteral("summary")), total(&db, QStringLiteral("total")),
        detail(&db, QStringLiteral("detail"));
    // The three datasets share one where clause, and the detail is ordered by category, date and
    // rowid, so rows that tie print in insert order.
    summary.setSql(QStringLiteral("select 经手人,sum(金额) as 总金额") + where + QStringLiteral(" group by 经手人"));
    detail.setSql(QStringLiteral("select *") + where + QStringLiteral(" order by 类别,日期,rowid"));
    total.setSql(QStringLiteral("select sum(金额) as jine") + where);
    for (Dataset *d : {&summary, &detail, &total})
        d->open();
    expectPrintsAsRecorded(
        cashReport(&summary, &total, &detail, QStringLiteral("2024-05-01"), QStringLiteral("2024-05-31")),
        QStringLiteral("cash-1"));

    Dataset job(&db, QStringLiteral("job"));
    job.setSql(QStringLiteral("select * from 返修记录 where 编号='WX001'"));
    job.open();
    expectPrintsAsRecorded(repairTicket(&job, QStringLiteral("华星通讯维修单"), closing), QStringLiteral("repair-1"));
}

TEST_F(SlipReports, ListPreviewKeepsTheRowsItWasMadeWithWhenTheListIsReopened)
{
    addStockInLines(3);
    Dataset list(&db, QStringLiteral("list"));
    // Descending by serial, so the first line printed is the one ending in 003.
    list.setSql(QStringLiteral("select 串码,机型,进价,底价 from 入库明细 order by 串码 desc"));
    list.open();
    // The 备注 column names a field the query does not return, and it prints empty, as the expected
    // lines ending in two spaces show.
    const Report report = listReport(
        QStringLiteral("入库明细报表"), &list,
        {{QStringLiteral("串码"), QStringLiteral("串码"), 2},
         {QStringLiteral("机型"), QStringLiteral("机型")},
         {QStringLiteral("进价"), QStringLiteral("进价"), 1, true},
         {QStringLiteral("备注"), QStringLiteral("无此列")}},
        {{QStringLiteral("合计进价:"), QStringLiteral("进价")}, {QStringLiteral("合计底价:"), QStringLiteral("底价")}});
    ReportPreviewDialog preview(report);
    preview.show();
    QApplication::processEvents();
    saveScreenshot(&preview, QStringLiteral("ReportPreviewList"));
    const QStringList shown = preview.document().pageTexts(0);

    // The list is sorted, loses its rows, gains others and is reopened.
    list.sortRows({{0, true}});
    db.exec(QStringLiteral("delete from 入库明细"));
    addStockInLines(5);
    // Prefixing 99 gives new serials that must never reach the saved PDF.
    db.exec(QStringLiteral("update 入库明细 set 串码='99' || 串码"));
    list.reopen();
    ASSERT_EQ(list.recordCount(), 5);

    // The page text taken before the changes and the page text taken after must both show the
    // original three rows. Their totals are cost 700+701+702 = 2103 and floor 3 × 750.25 =
    // 2250.75.
    for (const QStringList &texts : {shown, preview.document().pageTexts(0)})
        for (const QString &expected :
             {QStringLiteral("入库明细报表"), QStringLiteral("序号  串码  机型  进价  备注"),
              QStringLiteral("1  350000000000003  华彩H2  702  "), QStringLiteral("3  350000000000001  华彩H0  700  "),
              QStringLiteral("合计进价:2103  合计底价:2250.75")})
            EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << "\n"
                                                  << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(preview.document().pageTexts(0).last().endsWith(QStringLiteral("1 of 1")));
    fileDialogs.answer(file(QStringLiteral("list")));
    // The file dialog is answered without an extension, and the PDF is read back from list.pdf.
    preview.findChild<QToolButton *>(QStringLiteral("savePdfButton"))->click();
    const QString pdf = pdfText(file(QStringLiteral("list.pdf")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("350000000000003"))) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains(QStringLiteral("99350000000000"))) << pdf.toStdString();
}

TEST_F(SlipReports, ListStillReadingPrintsItsWholeStatementReadingOnlyThePagesAsked)
{
    addStockInLines(900);
    // Lowers Dataset::batchSize to 40 and restores it when leaving scope, so partial loading shows
    // with 900 rows.
    struct SmallBatches {
        int old = Dataset::batchSize;
        SmallBatches() { Dataset::batchSize = 40; }
        ~SmallBatches() { Dataset::batchSize = old; }
    } smallBatches;
    const QString sql = QStringLiteral("select 串码,机型,进价,底价 from 入库明细 order by 串码");
    auto print = [&](Dataset *list) {
        Report r = listReport(QStringLiteral("入库明细报表"), list,
                              {{QStringLiteral("串码"), QStringLiteral("串码"), 2},
                               {QStringLiteral("机型"), QStringLiteral("机型")},
                               {QStringLiteral("进价"), QStringLiteral("进价"), 1, true}},
                              {{QStringLiteral("合计进价:"), QStringLiteral("进价")},
                               {QStringLiteral("合计底价:"), QStringLiteral("底价")}});
        r.printedAt = QStringLiteral("2024-05-06 10:00:00");
        return r;
    };
    Dataset whole(&db, QStringLiteral("whole"));
    whole.setSql(sql);
    whole.open();
    // The reference reads every row before its report is made. Its totals are 90 cycles × 7045 =
    // 634050 for cost and 900 × 750.25 = 675225 for floor.
    whole.fetchAll();
    const Report reference = print(&whole);
    const QString expected = reportText(reference);
    ASSERT_TRUE(expected.contains(QStringLiteral("900  350000000000900  华彩H8  709")));
    ASSERT_TRUE(expected.contains(QStringLiteral("合计进价:634050  合计底价:675225")));

    // What becomes of the list once its report is made and its first page shown.
    struct Case {
        const char *what;
        std::function<void(Dataset &)> then;
    };
    const Case cases[] = {
        {"left reading", [](Dataset &) {}},
        {"reopened", [](Dataset &list) { list.reopen(); }},
        {"reopened, then the table emptied",
         [&](Dataset &list) {
             list.reopen();
             db.exec(QStringLiteral("delete from 入库明细"));
         }},
        {"the table emptied, then reopened",
         [&](Dataset &list) {
             db.exec(QStringLiteral("delete from 入库明细"));
             list.reopen();
         }},
        {"sorted the other way", [](Dataset &list) { list.sortRows({{0, false}}); }},
        {"closed and gone", [](Dataset &list) { list.close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db.exec(QStringLiteral("delete from 入库明细"));
        addStockInLines(900);
        auto list = std::make_unique<Dataset>(&db, QStringLiteral("list"));
        list->setSql(sql);
        list->open();
        const Report r = print(list.get());
        // Laying out the first page must give the reference's first page while fewer than 200 rows
        // are loaded.
        const ReportDocument doc(r, r.pageLayout.paintRect(QPageLayout::Point).size());
        EXPECT_EQ(doc.pageTexts(0), ReportDocument(reference, doc.printableSize()).pageTexts(0));
        EXPECT_LT(list->loadedRows(), 200);
        c.then(*list);
        // In the last case the Dataset is destroyed, so the report's text is then read without it.
        if (QByteArray(c.what) == "closed and gone")
            list.reset();
        // Whatever was done to the list or the table, the full text must equal the reference.
        EXPECT_EQ(reportText(r), expected);
    }

    // A PDF cancelled after its first pages reads no further, and leaves no file.
    Dataset list(&db, QStringLiteral("list"));
    list.setSql(sql);
    list.open();
    const QString pdf = file(QStringLiteral("cancelled.pdf"));
    // The progress callback returns false once two pages are done, which cancels the PDF. writePdf
    // then returns false, no file remains, and fewer than 200 rows were loaded.
    EXPECT_FALSE(writePdf(print(&list), pdf, [](int done, int) { return done < 2; }));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_LT(list.loadedRows(), 200);
}
