// Times printing whole lists through the report engine and its preview on a
// shop's worth of history, beside the bare engine reading the same statement.
// Run by hand, not a test:
//
//   bench_report <history.db> [--pdf-only]     (a database made by makehistory; read only)
//
// For each list: the bare sqlite3 read of every row and the list's own load;
// then, from "打印": the report over the list's rows, the preview with its
// first page painted, the last page, and a search for the list's last line;
// and the peak memory above the list's own; and again with "打印" pressed
// while the list still reads its rows, beside the bare engine's count and
// sums. Then a 100,000-line PDF with its progress.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include "bench/benchsupport.h"
#include "data/database.h"
#include "data/dataset.h"
#include "platform/report.h"
#include "platform/reportpreview.h"
#include "reports/listreport.h"

namespace {

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

void report(const char *what, double value, const char *unit = "ms")
{
    std::printf("%-56s %9.1f %s\n", what, value, unit);
    std::fflush(stdout);
}

using bench::memoryMB;
using bench::resetPeak;

// Every row of the statement stepped through with the C API, each cell read as text.
double bareRead(const QString &path, const QString &sql, int *rows)
{
    QElapsedTimer t;
    t.start();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    const int n = sqlite3_column_count(stmt);
    volatile size_t bytes = 0;
    *rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            sqlite3_column_text(stmt, c);
            bytes = bytes + size_t(sqlite3_column_bytes(stmt, c));
        }
        ++*rows;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ms(t);
}

struct ListCase {
    const char *name;
    QString sql;
    QList<ListReportColumn> columns;
    QList<ListReportSum> sums;
    bool landscape;
};

void paintView(ReportPreviewDialog &preview, QImage &canvas)
{
    auto *area = preview.findChild<QAbstractScrollArea *>(QStringLiteral("pagesArea"));
    QPainter p(&canvas);
    area->viewport()->render(&p);
}

// The preview as "打印" shows it: its first page painted.
void showFirstPage(ReportPreviewDialog &preview, QImage &canvas)
{
    preview.resize(1000, 760);
    preview.show();
    QApplication::processEvents();
    paintView(preview, canvas);
}

void showLastPage(ReportPreviewDialog &preview, QImage &canvas)
{
    preview.goToPage(preview.document().pageCount() - 1);
    paintView(preview, canvas);
}

Report listReportOf(const ListCase &c, Dataset *list)
{
    Report r = listReport(QString::fromUtf8(c.name), list, c.columns, c.sums);
    if (c.landscape)
        r.pageLayout.setOrientation(QPageLayout::Landscape);
    return r;
}

void runList(Database &db, const QString &path, const ListCase &c)
{
    std::printf("\n== %s: %s\n", c.name, qPrintable(c.sql));
    int rows = 0;
    report("bare engine: every row read (sqlite3 C API)", bareRead(path, c.sql, &rows));
    std::printf("%-56s %9d rows\n", "", rows);

    Dataset list(&db, QStringLiteral("list"));
    list.setSql(c.sql);
    QElapsedTimer t;
    t.start();
    list.open();
    list.fetchAll();
    report("the list opened and counted (Dataset)", ms(t));
    const double listRss = memoryMB("VmRSS:");
    report("resident memory with the list open", listRss, "MB");
    resetPeak();

    {
        const Report r = listReportOf(c, &list);
        QElapsedTimer d;
        d.start();
        const ReportDocument doc(r, r.pageLayout.paintRect(QPageLayout::Point).size());
        report("  the engine alone: pages counted, sums added", ms(d));
    }

    QImage canvas(1000, 760, QImage::Format_ARGB32_Premultiplied);
    t.restart();
    const Report r = listReportOf(c, &list);
    ReportPreviewDialog preview(r);
    showFirstPage(preview, canvas);
    report("  from \"打印\": preview shown, first page painted", ms(t));
    std::printf("%-56s %9d pages\n", "", preview.document().pageCount());

    t.restart();
    showLastPage(preview, canvas);
    report("  last page shown and painted", ms(t));

    const QString last = list.value(list.recordCount() - 1, QStringLiteral("串码"));
    t.restart();
    const ReportDocument::Match found = preview.document().findNext(last);
    report("  find the last line's IMEI from page 1", ms(t));
    std::printf("%-56s %9d of %d\n", "  found on page", found.page + 1, preview.document().pageCount());

    report("  peak memory above the list's own", memoryMB("VmHWM:") - listRss, "MB");

    // "打印" pressed while a list still reads its rows: counted and summed by
    // SQL, its rows read only as far as the page shown.
    QString counted = QStringLiteral("select count(*)");
    for (const ListReportSum &sum : c.sums)
        counted += QStringLiteral(", total(\"%1\")").arg(sum.field);
    int one = 0;
    report("  bare engine: the list's count and sums",
           bareRead(path, counted + QStringLiteral(" from (\n%1\n)").arg(c.sql), &one));
    Dataset loading(&db, QStringLiteral("loading"));
    loading.setSql(c.sql);
    loading.open();
    const double loadingRss = memoryMB("VmRSS:");
    resetPeak();
    t.restart();
    {
        const Report lr = listReportOf(c, &loading);
        ReportPreviewDialog lp(lr);
        showFirstPage(lp, canvas);
        report("  list still reading: \"打印\" to the first page painted", ms(t));
        std::printf("%-56s %9d pages, %d rows held of %d\n", "", lp.document().pageCount(), loading.rowsHeld(), rows);
        report("  peak memory above the list's own", memoryMB("VmHWM:") - loadingRss, "MB");
        t.restart();
        showLastPage(lp, canvas);
        report("  last page shown and painted (reads the rest)", ms(t));
        const QStringList lastTexts = lp.document().pageTexts(lp.document().pageCount() - 1);
        std::printf("  %s\n", qPrintable(lastTexts.value(lastTexts.size() - 2)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_report <history.db> [--pdf-only]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const bool pdfOnly = argc > 2 && QByteArray(argv[2]) == "--pdf-only";
    Database db;
    db.open(path, true);
    reportFontFamily(); // the font look-up once, as a running program has done

    auto columns = [](const QStringList &names) {
        QList<ListReportColumn> out;
        for (const QString &n : names)
            out << ListReportColumn{n, n,
                                    n == QStringLiteral("串码")              ? 1.7
                                        : n.endsWith(QStringLiteral("日期")) ? 1.3
                                                                             : 1.0,
                                    n.endsWith(QStringLiteral("价"))};
        return out;
    };
    const ListCase stock{
        "库存明细查询",
        QStringLiteral("select * from 库存资料"),
        columns({QStringLiteral("入库日期"), QStringLiteral("串码"), QStringLiteral("机型"), QStringLiteral("配件"),
                 QStringLiteral("颜色"), QStringLiteral("进价"), QStringLiteral("底价"), QStringLiteral("供应商"),
                 QStringLiteral("入库原因"), QStringLiteral("当前库")}),
        {{QStringLiteral("合计进价:"), QStringLiteral("进价")}, {QStringLiteral("合计底价:"), QStringLiteral("底价")}},
        false};
    const ListCase sales{
        "出库灵活查询",
        QStringLiteral("select * from 出库明细"),
        columns({QStringLiteral("出库日期"), QStringLiteral("串码"), QStringLiteral("机型"), QStringLiteral("配件"),
                 QStringLiteral("颜色"), QStringLiteral("进价"), QStringLiteral("售价"), QStringLiteral("底价"),
                 QStringLiteral("供应商"), QStringLiteral("出库原因"), QStringLiteral("当前库"),
                 QStringLiteral("经手人"), QStringLiteral("顾客名称")}),
        {{QStringLiteral("合计进价:"), QStringLiteral("进价")},
         {QStringLiteral("合计售价:"), QStringLiteral("售价")},
         {QStringLiteral("合计底价:"), QStringLiteral("底价")}},
        true};
    if (!pdfOnly) {
        runList(db, path, stock);
        runList(db, path, sales);
    }

    std::printf("\n== PDF of 100,000 sale lines (the columns above, A4 landscape)\n");
    ListCase first = sales;
    first.sql = QStringLiteral("select * from 出库明细 where 编号 <= 100000");
    Dataset list(&db, QStringLiteral("pdf"));
    list.setSql(first.sql);
    list.open();
    list.fetchAll();
    const Report r = listReportOf(first, &list);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.pdf"));
    int reports = 0, pages = 0;
    double firstReport = -1, longestGap = 0, lastReport = 0;
    QElapsedTimer t;
    t.start();
    const bool written = writePdf(r, file, [&](int, int total) {
        const double now = ms(t);
        if (firstReport < 0)
            firstReport = now;
        longestGap = std::max(longestGap, now - lastReport);
        lastReport = now;
        ++reports;
        pages = total;
        return true;
    });
    report("PDF written", ms(t));
    std::printf("%-56s %9d pages, %s\n", "", pages, written ? "complete" : "NOT WRITTEN");
    std::printf("%-56s %9d reports, the first after %.0f ms, at most %.0f ms apart\n", "progress", reports, firstReport,
                longestGap);
    report("PDF size", QFile(file).size() / 1048576.0, "MB");
    return 0;
}
