// Times the data grid on a long synthetic list: first screen, footer totals,
// scrolling, sorting by the engine and the memory a window of rows takes.
// Usage: bench_grid [rows] (default 1,000,000). The screens' own figures come
// from bench_lists and the other benches on a makehistory database.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include "data/database.h"
#include "data/dataset.h"
#include "platform/datagrid.h"
#include "bench/benchsupport.h"

namespace {

// Returns the first number after "key:" in /proc/self/status, which the kernel gives in kB; for
// example "VmRSS:\t  51200 kB" gives 51200. It returns -1 if the file cannot be opened or no line
// has that key.
qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The colon is part of the prefix, so a key only matches a field with exactly that name and
    // not a longer field that begins with it.
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

using bench::ms;

// The label is left-aligned in 44 columns and the value right-aligned in 10 with one decimal. The
// flush lets each figure appear at once when output is piped, while the later steps are still
// running.
void report(const char *what, double value, const char *unit)
{
    std::printf("%-44s %10.1f %s\n", what, value, unit);
    std::fflush(stdout);
}

// Column 0 has a fixed footer label, 机型 has a count, and 进价, 底价, 售价 and 数量 have sums. These are
// the footers main reads back through footerText and refreshFooters.
QList<GridColumn> columns()
{
    return {
        GridColumn(QStringLiteral("串码"), {}, GridFooter::fixed(QStringLiteral("合计数量"))),
        GridColumn(QStringLiteral("机型"), QStringLiteral("型号"), GridFooter::count()),
        GridColumn(QStringLiteral("颜色")),
        GridColumn(QStringLiteral("配件")),
        GridColumn(QStringLiteral("供应商"), {}, GridFooter::fixed(QStringLiteral("合计进/底价"))),
        GridColumn(QStringLiteral("进价"), {}, GridFooter::sum()),
        GridColumn(QStringLiteral("底价"), {}, GridFooter::sum()),
        GridColumn(QStringLiteral("售价"), {}, GridFooter::sum()),
        GridColumn(QStringLiteral("入库日期")),
        GridColumn(QStringLiteral("入库原因")),
        GridColumn(QStringLiteral("当前库")),
        GridColumn(QStringLiteral("经手人")),
        GridColumn(QStringLiteral("备注")),
        GridColumn(QStringLiteral("数量"), {}, GridFooter::sum()),
        GridColumn(QStringLiteral("编号")),
    };
}

} // namespace

int main(int argc, char **argv)
{
    // This must be set before QApplication is constructed, because the platform plugin is chosen
    // then; offscreen lets the bench run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument gives toInt() == 0, which the check below turns into the usage
    // message and exit code 2.
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    if (rows <= 0) {
        std::fprintf(stderr, "usage: bench_grid [rows]\n");
        return 2;
    }
    // The temporary folder and the database file in it are removed when dir goes out of scope at
    // the end of main.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    { QFile f(path); f.open(QIODevice::WriteOnly); }
    Database db;
    db.open(path);

    QElapsedTimer t;
    t.start();
    db.exec(QStringLiteral(
        "create table 库存 (编号 integer, 串码 text collate nocase, 机型 text collate nocase,"
        " 颜色 text, 配件 text, 供应商 text, 进价 real, 底价 real, 售价 real, 入库日期 text,"
        " 入库原因 text, 当前库 text, 经手人 text, 备注 text, 数量 integer)"));
    {
        Transaction tx(db);
        // The recursive CTE yields i = 1..rows, with rows bound to the ?. For i = 1 this gives 串码
        // "860000000007919", 机型 "M1", 颜色 白色, 进价 801.5, 底价 901, 售价 1001.25, 入库日期 2023-02-02 and 数量
        // 2. 备注 is filled only when i is a multiple of 10. All rows go in under the one
        // transaction.
        db.exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?)"
            " insert into 库存 select i, printf('86%013d', (i * 7919) % 10000000000000),"
            " 'M' || (i % 700), case i % 4 when 0 then '黑色' when 1 then '白色' when 2 then '金色' else '蓝色' end,"
            " '全套', '供应商' || (i % 40), 800 + (i % 300) + 0.5, 900 + (i % 250), 1000 + (i % 400) + 0.25,"
            " printf('2023-%02d-%02d', 1 + i % 12, 1 + i % 28), '采购', '总库', '操作员' || (i % 9),"
            " case when i % 10 = 0 then '备注' || i else '' end, 1 + i % 3 from n"),
            {rows});
        tx.commit();
    }
    report("database made (rows)", rows, "");
    report("  in", ms(t), "ms");

    Dataset list(&db, QStringLiteral("list"));
    list.setSql(QStringLiteral("select rowid as _rowid_, * from 库存"));
    DataGrid grid;
    grid.setObjectName(QStringLiteral("DBGridEh1"));
    grid.setColumns(columns());
    grid.setFrozenFirstColumn(true);
    grid.setAutoFitColumns(true);
    grid.setSource(&list);
    grid.resize(1200, 700);

    // First screen: open, show, paint.
    t.restart();
    list.open();
    grid.show();
    // grab() renders the widget into a pixmap, so the time includes a real paint and not just the
    // show.
    const QPixmap first = grid.grab();
    report("first screen (open + show + paint)", ms(t), "ms");
    if (!qEnvironmentVariableIsEmpty("BENCH_GRID_SHOT"))
        first.save(qEnvironmentVariable("BENCH_GRID_SHOT"));
    t.restart();
    const QString count = grid.footerText(0, QStringLiteral("机型"));
    report("footers after first screen (SQL)", ms(t), "ms");
    // The count footer is read back as a number; text that does not parse prints as 0.
    report("  rows counted", count.toDouble(), "");

    // Left alone: the count arrives from the reading connection and nothing
    // more is read; a heartbeat timer shows how long the window could not answer.
    t.restart();
    // The heartbeat fires every 5 ms, so the longest gap between ticks is the longest time the
    // event loop was blocked; a figure near 5 means the window kept answering.
    qint64 longestGap = 0;
    {
        QEventLoop loop;
        QElapsedTimer beat;
        beat.start();
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, beat.elapsed());
            beat.restart();
        });
        heartbeat.start(5);
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    report("left alone 2 s: longest time the window did not answer", longestGap, "ms");
    report("  rows shown / rows held", list.loadedRows(), "");
    // The empty label puts rowsHeld on its own line, under the rows shown above.
    report("", list.rowsHeld(), "");
    report("memory now (VmRSS)", statusKb("VmRSS") / 1024.0, "MB");

    t.restart();
    grid.refreshFooters();
    report("footer count + 4 sums over every row: the window's part", ms(t), "ms");
    grid.waitForFooters();
    // t is not restarted, so this time includes the refreshFooters call measured above.
    report("  shown after (SQL beside the window)", ms(t), "ms");
    std::printf("  %s = %s, 进价 = %s, 售价 = %s\n", qPrintable(grid.columnTitle(1)),
                qPrintable(grid.footerText(0, QStringLiteral("机型"))),
                qPrintable(grid.footerText(0, QStringLiteral("进价"))),
                qPrintable(grid.footerText(0, QStringLiteral("售价"))));

    QScrollBar *bar = grid.findChild<QScrollBar *>(QStringLiteral("verticalScrollBar"));
    t.restart();
    bar->setValue(bar->maximum());
    grid.grab();
    report("scrolled to the end, painted", ms(t), "ms");
    t.restart();
    bar->setValue(bar->maximum() / 2);
    // The wait comes before grab() so that the painted screen, and the time, include the rows
    // fetched for the middle of the list.
    list.waitForRows();
    grid.grab();
    report("scrolled to the middle (the list's rowids read), painted", ms(t), "ms");
    report("memory now (VmRSS)", statusKb("VmRSS") / 1024.0, "MB");

    // Each sort's time covers the click, waiting for the rows in the new order and one paint. The
    // three fields cover a real column and the two nocase text columns.
    for (const char *field : {"进价", "串码", "机型"}) {
        t.restart();
        grid.titleClicked(grid.columnOf(QString::fromUtf8(field)), false);
        list.waitForRows();
        grid.grab();
        std::printf("%-44s %10.1f ms\n", qPrintable(QStringLiteral("sort every row by %1, whole order").arg(QString::fromUtf8(field))), ms(t));
    }
    // VmHWM is the peak resident size of the whole run, including the data load.
    report("peak memory (VmHWM) at the end", statusKb("VmHWM") / 1024.0, "MB");
    report("memory now (VmRSS)", statusKb("VmRSS") / 1024.0, "MB");
    return 0;
}
