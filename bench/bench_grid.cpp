// Times the data grid on a long list: first screen, memory once every row is
// held, footer totals and a local sort. Usage: bench_grid [rows] (default 1,000,000).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include "data/database.h"
#include "data/dataset.h"
#include "platform/datagrid.h"
#include "bench/benchsupport.h"

namespace {

qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

using bench::ms;

void report(const char *what, double value, const char *unit)
{
    std::printf("%-44s %10.1f %s\n", what, value, unit);
    std::fflush(stdout);
}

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    if (rows <= 0) {
        std::fprintf(stderr, "usage: bench_grid [rows]\n");
        return 2;
    }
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
    const QPixmap first = grid.grab();
    report("first screen (open + show + paint)", ms(t), "ms");
    if (!qEnvironmentVariableIsEmpty("BENCH_GRID_SHOT"))
        first.save(qEnvironmentVariable("BENCH_GRID_SHOT"));
    t.restart();
    const QString count = grid.footerText(0, QStringLiteral("机型"));
    report("footers after first screen (SQL)", ms(t), "ms");
    report("  rows counted", count.toDouble(), "");

    // The rest arrives in idle-time batches while the window stays live: a
    // heartbeat timer shows how long the window could not answer.
    t.restart();
    qint64 longestGap = 0;
    {
        QEventLoop loop;
        QElapsedTimer beat;
        beat.start();
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, beat.elapsed());
            beat.restart();
            if (!list.canFetchMore())
                loop.quit();
        });
        heartbeat.start(5);
        loop.exec();
    }
    report("whole list loaded in idle batches", ms(t), "ms");
    report("  longest time the window did not answer", longestGap, "ms");
    report("rows held", list.loadedRows(), "");
    report("peak memory (VmHWM) with every row held", statusKb("VmHWM") / 1024.0, "MB");
    report("memory now (VmRSS)", statusKb("VmRSS") / 1024.0, "MB");

    t.restart();
    grid.refreshFooters();
    report("footer count + 4 sums over every row: the window's part", ms(t), "ms");
    grid.waitForFooters();
    report("  shown after (SQL beside the window)", ms(t), "ms");
    std::printf("  %s = %s, 进价 = %s, 售价 = %s\n", qPrintable(grid.columnTitle(1)),
                qPrintable(grid.footerText(0, QStringLiteral("机型"))),
                qPrintable(grid.footerText(0, QStringLiteral("进价"))),
                qPrintable(grid.footerText(0, QStringLiteral("售价"))));

    t.restart();
    grid.titleClicked(grid.columnOf(QStringLiteral("进价")), false);
    grid.grab();
    report("sort every row by 进价 (number)", ms(t), "ms");

    // Once the database changed since the list opened, the totals add up the rows held.
    db.exec(QStringLiteral("create table 其他 (x)"));
    db.exec(QStringLiteral("insert into 其他 values (1)"));
    t.restart();
    grid.refreshFooters();
    report("footer totals over the rows held (no SQL)", ms(t), "ms");

    // A list of 100,000 rows sorted by title clicks.
    const int sortRows = std::min(rows, 100000);
    Dataset part(&db, QStringLiteral("part"));
    part.setSql(QStringLiteral("select rowid as _rowid_, * from 库存 limit ?"), {sortRows});
    part.open();
    part.fetchAll();
    grid.setSource(&part);
    grid.grab();
    t.restart();
    grid.titleClicked(grid.columnOf(QStringLiteral("串码")), false);
    grid.grab();
    report("sort 100,000 rows by 串码 (text, all distinct)", ms(t), "ms");
    t.restart();
    grid.titleClicked(grid.columnOf(QStringLiteral("机型")), false);
    grid.titleClicked(grid.columnOf(QStringLiteral("售价")), true);
    grid.grab();
    report("sort 100,000 rows by 机型 then 售价 (2 clicks)", ms(t), "ms");
    t.restart();
    grid.titleClicked(grid.columnOf(QStringLiteral("进价")), false);
    grid.grab();
    report("sort 100,000 rows by 进价 (number)", ms(t), "ms");
    report("peak memory (VmHWM) at the end", statusKb("VmHWM") / 1024.0, "MB");
    return 0;
}
