// What a long list costs through the real screens, beside the bare engine
// running the same statements on the same file: the flexible sales query over
// all dates (every sale line) opened, left alone, scrolled to its end and to
// its middle, sorted by a click on each of several titles, and printed (first
// and last page); then the accessory sales history after "显示全部", the
// points history over all dates and the cash report for this year. Memory is
// the program's resident size above what it was before the list opened.
//
//   bench_lists <history.db>     (a database made by makehistory)
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <sys/resource.h>
#include "app/currentoperator.h"
#include "bench/benchsupport.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "data/schemaupgrade.h"
#include "goods/peijianxiaoshouchaxunfrm.h"
#include "handset/xiaoshoumingxifrm.h"
#include "platform/datagrid.h"
#include "platform/exportwriters.h"
#include "platform/report.h"
#include "services/baobiaofrm.h"
#include "services/xiangxijilufrm.h"

namespace {

using bench::memoryMB;
using bench::ms;
using bench::paintCost;
using bench::paintedWithin;
using bench::topCell;

// Adds the user and system processor time of the whole process, in seconds; for example 2 s and
// 500,000 µs of user time plus 1 s of system time gives 3.5.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// The event loop turned for a while, as when the operator does nothing: the
// processor time the program spent meanwhile.
double idleWork(int forMs)
{
    // The reading is taken before the loop starts, so the difference counts only the work the
    // program did while waiting. Multiplying by 1000 turns it into milliseconds, so 0.05 s becomes
    // 50 ms.
    const double before = cpuSeconds();
    // A local loop that the single-shot timer quits after forMs. Until then, queued and idle work
    // such as background row reads keeps running.
    QEventLoop idle;
    QTimer::singleShot(forMs, &idle, &QEventLoop::quit);
    idle.exec();
    return (cpuSeconds() - before) * 1000;
}

void line(const char *what, double ours, double engine, const char *unit = "ms")
{
    // Prints 0 as the ratio when the engine time is zero, which avoids dividing by zero. For
    // example, 120 ms against 40 ms prints a ratio of 3.00.
    std::printf("%-62s %9.1f %s   bare engine %8.1f %s   ratio %.2f\n", what, ours, unit, engine, unit,
                engine > 0 ? ours / engine : 0.0);
    std::fflush(stdout);
}

void note(const char *what, double value, const char *unit)
{
    std::printf("%-62s %9.1f %s\n", what, value, unit);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Asks for a history of 1,000,000 sales. An empty path means the run could not be set up, so
    // the program exits with 1.
    bench::ShopRun run("bench_lists", argc, argv, {QStringLiteral("--sales"), QStringLiteral("1000000")});
    if (run.path.isEmpty())
        return 1;
    {
        // An older history gets the upgrade steps, as a shop's file does at start-up.
        Database copy;
        // The schema upgrade runs on the run's copy and is timed. The steps are printed only when
        // the file's version was older; version 3 with a latest of 5 prints "upgrade steps 4 to
        // 5".
        copy.open(run.path);
        const int from = schemaVersion(copy);
        const double took = bench::timed([&] { upgradeSchema(copy); });
        if (from < latestSchemaVersion())
            std::printf("upgrade steps %d to %d in %.1f s\n", from + 1, latestSchemaVersion(), took / 1000);
    }
    // The forms are created after the upgrade, so they open the upgraded file.
    createForms();
    CurrentOperator::writeCarriers(QStringLiteral("系统管理员"));
    bench::Bare bare(run.path);
    Database &db = DM1->ADOConnection1;
    std::printf("%s sale lines\n", qPrintable(db.scalar(QStringLiteral("select count(*) from 出库明细"))));

    // ---- the flexible sales query, all dates ----
    Tchukulinghuochaxun *q = chukulinghuochaxun;
    // A fixed window size keeps the number of visible rows, and so the painting cost, the same
    // from run to run.
    q->resize(1180, 720);
    q->show();
    QApplication::processEvents();
    DataGrid *grid = q->DBGridEh1;
    Dataset *list = DM1->ADOQuery45;
    // Footers are waited for and the program idles for 300 ms before the baseline is taken. Every
    // later memory figure subtracts this settled resident size.
    grid->waitForFooters();
    idleWork(300);
    const double own = memoryMB("VmRSS:");
    note("program's own resident size, flexible query shown (today)", own, "MB");

    q->CheckBox6->setChecked(true);
    // Times the click until the 串码 column is painted. The bare figure reads the cells of one batch
    // of rows.
    const double opened = paintedWithin(grid, QStringLiteral("串码"), [&] { q->BitBtn1Click(); });
    const QString all = QStringLiteral("select * from 出库明细");
    line("opened over all dates: first screen painted", opened,
         bare.timeCells(all, {}, Dataset::batchSize));
    QElapsedTimer t;
    t.start();
    // t starts after the first screen, so this measures only the wait for the count, the footers
    // and the remaining rows.
    grid->waitForFooters();
    list->waitForRows();
    note("  count and footers arrived after", ms(t), "ms");
    note("  memory above the program's own, opened", memoryMB("VmRSS:") - own, "MB");
    note("  processor time over 3 s left alone after that", idleWork(3000), "ms");
    note("  rows held", list->rowsHeld(), "rows");

    // One repaint with the rows held. This cost is added to the bare reads below, because the
    // engine alone paints nothing.
    const double paint = paintCost(grid);
    note("  a repaint of the screen, rows held (added to the engine below)", paint, "ms");

    QScrollBar *bar = grid->findChild<QScrollBar *>(QStringLiteral("verticalScrollBar"));
    const double end = paintedWithin(grid, QStringLiteral("串码"), [&] { bar->setValue(bar->maximum()); });
    // The top 编号 shown is printed beside max(编号), so a reader can check that the end was really
    // reached.
    const QString lastRowShown = topCell(grid, QStringLiteral("编号"));
    line("scrolled to the end: last screen painted (bare: first rows backwards + repaint)", end,
         bare.timeCells(all + QStringLiteral(" order by rowid desc"), {}, Dataset::batchSize) + paintCost(grid));
    note("  memory above the program's own, at the end", memoryMB("VmRSS:") - own, "MB");
    std::printf("  top row shown at the end: 编号 %s of %s\n", qPrintable(lastRowShown),
                qPrintable(db.scalar(QStringLiteral("select max(编号) from 出库明细"))));

    const double middle = paintedWithin(grid, QStringLiteral("串码"), [&] { bar->setValue(bar->maximum() / 2); });
    line("scrolled to the middle: screen painted (the list's rowids read)", middle,
         bare.time(QStringLiteral("select rowid from 出库明细"), {}, -1));
    const double middleAgain =
        paintedWithin(grid, QStringLiteral("串码"), [&] { bar->setValue(bar->maximum() / 3); });
    note("  a third of the way down, after that", middleAgain, "ms");
    // A screenshot is saved only when BENCH_LISTS_SHOT is set and not empty; its value is the file
    // name.
    if (!qEnvironmentVariableIsEmpty("BENCH_LISTS_SHOT"))
        q->grab().save(qEnvironmentVariable("BENCH_LISTS_SHOT"));
    note("  memory above the program's own, scrolled", memoryMB("VmRSS:") - own, "MB");

    // An export writes every row of the list in its order, as CSV.
    auto exportAll = [&](const char *what, const QString &order) {
        // Resetting the peak first makes VmHWM after the export the high-water mark of this export
        // alone; the resident size before it is then subtracted.
        bench::resetPeak();
        const double before = memoryMB("VmRSS:");
        const QString file = run.folder() + QStringLiteral("/export.csv");
        // The grid's export table is written in the grid's current order. The bare engine reads
        // every cell of the same statement with the same order appended.
        const double took = bench::timed([&] { writeCsv(*grid->exportTable(), file); });
        line(what, took, bare.timeCells(all + order, {}, -1));
        note("  peak memory above before", memoryMB("VmHWM:") - before, "MB");
        QFile::remove(file);
    };
    exportAll("export of every sale line, in the list's order, as CSV", {});

    for (const char *field : {"出库日期", "串码", "机型", "经手人", "颜色", "售价"}) {
        const QString f = QString::fromUtf8(field);
        // The operator at the top of the list clicks a title.
        list->first();
        // clickTitle returns the first screen's time, the time until the whole order is ready, and
        // the window's longest wait.
        const auto [firstPage, whole, wait] = bench::clickTitle(grid, list, f);
        const double engine = bare.timeCells(all + QStringLiteral(" order by \"%1\"").arg(f), {}, Dataset::batchSize);
        const double repaint = paintCost(grid);
        std::printf("sorted by %-8s first screen %8.1f ms, whole order %8.1f ms   bare engine first %d rows %8.1f ms"
                    " + repaint %.1f ms   ratio %.2f   memory above own %.1f MB   window's longest wait %.0f ms\n",
                    field, firstPage, whole, Dataset::batchSize, engine, repaint, firstPage / (engine + repaint),
                    memoryMB("VmRSS:") - own, wait);
        std::fflush(stdout);
    }
    // The list is still sorted by the last title clicked, 售价, when it is scrolled to the end.
    const double sortedEnd = paintedWithin(grid, QStringLiteral("串码"), [&] { bar->setValue(bar->maximum()); });
    note("sorted list scrolled to its end", sortedEnd, "ms");

    exportAll("export of every sale line, sorted by 售价, as CSV", QStringLiteral(" order by \"售价\""));

    // The printed list: "打印" on the list in its own order.
    q->BitBtn1Click();
    // All rows and footers are loaded before the print is timed, so the print does not pay for
    // loading the list.
    list->waitForRows();
    grid->waitForFooters();
    bench::resetPeak();
    const double beforePrint = memoryMB("VmRSS:");
    Report printed;
    std::unique_ptr<ReportDocument> doc;
    QImage page(800, 560, QImage::Format_ARGB32);
    // The first-page time covers building the report, laying it out on an 800×560 page and
    // painting page 0.
    const double first = bench::timed([&] {
        printed = q->RMReport1();
        doc = std::make_unique<ReportDocument>(printed, QSizeF(800, 560));
        QPainter painter(&page);
        doc->paintPage(painter, 0);
    });
    line("printed list of every sale line: first page", first,
         bare.time(QStringLiteral("select count(*), total(进价), total(售价), total(底价) from (") + all
                       + QStringLiteral(")"))
             + bare.timeCells(all, {}, 40));
    const int pages = doc->pageCount();
    {
        // The rows of the last page read through the printed list, beside the
        // bare engine reading them.
        const Report again = q->RMReport1();
        // The first section's rows. When there is no source, n is 0 and nothing is read.
        const ReportSource rows = again.sections.value(0).rows;
        const int n = rows ? rows->rowCount() : 0;
        // Estimates the rows per page. For example, 1,000,000 rows over 25,000 pages gives 41. max
        // guards against zero pages.
        const int perPage = n / std::max(1, pages) + 1;
        const double read = bench::timed([&] {
            for (int r = std::max(0, n - perPage); r < n; ++r)
                for (int c = 0; c < rows->columnCount(); ++c)
                    rows->cell(r, c);
        });
        line("printed list: the last page's rows read", read,
             bare.timeCells(all + QStringLiteral(" order by rowid desc"), {}, perPage));
    }
    // The last page is painted twice. The first paint includes reading the last rows; the second
    // measures painting alone and serves as the paint part of the bare figure.
    const double lastPage = bench::timed([&] {
        QPainter painter(&page);
        doc->paintPage(painter, pages - 1);
    });
    const double lastAgain = bench::timed([&] {
        QPainter painter(&page);
        doc->paintPage(painter, pages - 1);
    });
    // Gives between 40 and 79 rows; for example, a count of 1,000,003 gives 3 + 40 = 43.
    const int lastRows = int(db.scalar(QStringLiteral("select count(*) from 出库明细")).toLongLong() % 40) + 40;
    line("printed list of every sale line: last page (bare: read + paint)", lastPage,
         bare.timeCells(all + QStringLiteral(" order by rowid desc"), {}, lastRows) + lastAgain);
    // The peak since the reset before printing, less the resident size just before printing.
    std::printf("  %d pages; peak memory %.1f MB above the list's own\n", pages, memoryMB("VmHWM:") - beforePrint);
    // The document is freed before the window hides, so its memory does not count against the
    // lists that follow.
    doc.reset();
    q->hide();

    // ---- other long lists: memory once shown ----
    auto memoryOf = [&](const char *what, const std::function<void()> &show, Dataset *shown, DataGrid *g) {
        const double before = memoryMB("VmRSS:");
        const double took = bench::timed(show);
        if (g)
            g->waitForFooters();
        shown->waitForRows();
        idleWork(500);
        std::printf("%-62s %9.1f ms   memory above before %.1f MB   rows held %d of %d\n", what, took,
                    memoryMB("VmRSS:") - before, shown->rowsHeld(), shown->recordCount());
        std::fflush(stdout);
    };
    Tpeijianxiaoshouchaxun *acc = peijianxiaoshouchaxun;
    acc->resize(1000, 620);
    acc->show();
    QApplication::processEvents();
    memoryOf("accessory sales history, \"显示全部\"",
             [&] { acc->RzMenuButton1->menu()->actions().value(4)->trigger(); }, DM1->ADOQuery3, nullptr);
    acc->hide();
    Txiangxijilu *points = xiangxijilu;
    points->show();
    QApplication::processEvents();
    memoryOf("points history, all dates",
             [&] {
                 // Both boxes are checked before the query button, which the label reports as all
                 // dates.
                 points->CheckBox1->setChecked(true);
                 points->CheckBox2->setChecked(true);
                 points->BitBtn2Click();
             },
             DM1->ADOQuery38, nullptr);
    points->hide();
    Tbaobiao *cash = baobiao;
    cash->show();
    QApplication::processEvents();
    memoryOf("cash report, this year", [&] { cash->N2Click(); }, DM1->ADOQuery10, nullptr);
    cash->hide();

    // Lists every message the screens raised during the run.
    for (const Msg::Asked &a : run.messages.asked)
        std::printf("  message: %s\n", qPrintable(a.text));
    destroyForms();
    return 0;
}
