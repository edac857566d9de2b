// The find dialog and sorts by a title without an index on the two longest
// lists, through their screens, beside the bare engine on the same file: the
// flexible sales query over all dates and the stock-in history over all dates.
// A find looks, from the top, for the IMEI of a row far down the list (each
// match kind; in the list's own order, then sorted); the bare engine scans the
// same column for the same text. A sort shows its first screen (the bare
// engine: `order by <title> limit 2000` plus a repaint), then knows its whole
// order; its peak memory is the program's resident peak above what it held
// before the title was clicked. Then ten lines are saved while the list is
// open and a title is clicked: the list is read again with the sort. Last,
// titles are clicked and finds made in turn for a while, with no other
// program writing and with another committing ten lines every quarter of a
// second: how many sorts and finds finish.
//
//   bench_find <history.db>     (a database made by makehistory)
#include <QCheckBox>
#include <atomic>
#include <thread>
#include "app/currentoperator.h"
#include "bench/benchsupport.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "handset/rukumingxifrm.h"
#include "handset/xiaoshoumingxifrm.h"

namespace {

using bench::memoryMB;
using bench::ms;

struct Kind {
    const char *name;
    GridFindMatch match;
    // The text looked for, from the IMEI; the bare engine's scan for it.
    QString (*text)(const QString &imei);
    const char *scan;
};

const Kind kinds[] = {
    {"part of the IMEI", GridFindMatch::Contains, [](const QString &imei) { return imei.mid(3, 10); },
     "select rowid from %1 where instr(串码, ?) > 0"},
    {"whole IMEI", GridFindMatch::Whole, [](const QString &imei) { return imei; },
     "select rowid from %1 where +串码 = ?"},
    {"start of the IMEI", GridFindMatch::Start, [](const QString &imei) { return imei.left(12); },
     "select rowid from %1 where substr(串码, 1, 12) = ?"},
};

// From the top of the list to the found row made current: the time taken,
// and the window's longest wait meanwhile.
double findFromTop(DataGrid *grid, Dataset *list, const QString &text, GridFindMatch match, int &found, double &wait)
{
    list->first();
    QApplication::processEvents();
    bool done = false;
    bench::StallWatch watch;
    watch.start();
    QElapsedTimer t;
    t.start();
    if (!grid->startFind(text, QStringLiteral("串码"), match, false, [&](bool) { done = true; }))
        while (!done && t.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double took = ms(t);
    wait = watch.stop();
    found = list->recNo();
    return took;
}

// Each kind twice; `fresh` (the list in its own order) reopens the list
// first, so that its order is read by the find, as on a list just shown.
void findAll(bench::Bare &bare, DataGrid *grid, Dataset *list, const QString &table, const QString &imei,
             const char *order, const std::function<void()> &fresh)
{
    for (const Kind &k : kinds) {
        const QString text = k.text(imei);
        for (int round = 0; round < 2; ++round) {
            if (fresh) {
                guard(fresh);
                list->waitForRows();
                grid->waitForFooters();
            }
            int found = -1;
            double wait = 0;
            const double ours = findFromTop(grid, list, text, k.match, found, wait);
            const double engine = bare.time(QString::fromUtf8(k.scan).arg(table), {text});
            std::printf("  find %-18s %-10s %8.1f ms   bare engine scan %8.1f ms   ratio %.2f   row %d (%s)   "
                        "window's longest wait %.0f ms\n",
                        k.name, order, ours, engine, engine > 0 ? ours / engine : 0.0, found,
                        qPrintable(list->fieldAsString(QStringLiteral("串码"))), wait);
            std::fflush(stdout);
        }
    }
}

// A title clicked at the top of the list: first screen, whole order, peak memory.
void sortBy(bench::Bare &bare, DataGrid *grid, Dataset *list, const QString &all, const QString &field, double own)
{
    list->first();
    QApplication::processEvents();
    const double before = memoryMB("VmRSS:");
    bench::resetPeak();
    const auto [first, whole, wait] = bench::clickTitle(grid, list, field);
    const double peak = memoryMB("VmHWM:");
    const double engine = bare.timeCells(all + QStringLiteral(" order by \"%1\"").arg(field), {}, Dataset::batchSize);
    const double repaint = bench::paintCost(grid);
    std::printf("  sorted by %-4s first screen %8.1f ms   bare engine first %d rows %8.1f ms + repaint %.1f ms   "
                "ratio %.2f;   whole order %8.1f ms;   peak memory %.1f MB above before the click (%.1f MB above "
                "the program's own);   window's longest wait %.0f ms\n",
                qPrintable(field), first, Dataset::batchSize, engine, repaint, first / (engine + repaint), whole,
                peak - before, peak - own, wait);
    std::fflush(stdout);
}

// Copies of the table's last ten lines, numbered anew: ten lines saved.
QString copyLastTen(Database &db, const QString &table)
{
    const QString columns = db.scalar(
        QStringLiteral("select group_concat('\"' || name || '\"') from pragma_table_info(?) where pk = 0"), {table});
    return QStringLiteral("insert into %1 (%2) select %2 from %1 where rowid > (select max(rowid) - 10 from %1)")
        .arg(table, columns);
}

// Ten lines saved while the list is open, as the sale slip in another window
// saves them, then a title clicked: the sort reads the list again, its first
// screen comes with the new count, and the footers follow.
void sortAfterSave(bench::Bare &bare, DataGrid *grid, Dataset *list, const QString &table, const QString &all,
                   const QString &field, const QString &countField)
{
    Database &db = DM1->ADOConnection1;
    {
        Transaction t(db);
        db.exec(copyLastTen(db, table));
        t.commit();
    }
    list->first();
    QApplication::processEvents();
    const auto [first, whole, wait] = bench::clickTitle(grid, list, field);
    const int shown = list->loadedRows();
    QElapsedTimer t;
    t.start();
    grid->waitForFooters();
    const double footers = ms(t);
    const QString rows = db.scalar(QStringLiteral("select count(*) from %1").arg(table));
    const double engine = bare.timeCells(all + QStringLiteral(" order by \"%1\"").arg(field), {}, Dataset::batchSize);
    const double repaint = bench::paintCost(grid);
    std::printf("  10 lines saved, then sorted by %-4s first screen %8.1f ms   bare engine first %d rows %8.1f ms + "
                "repaint %.1f ms   ratio %.2f;   whole order %8.1f ms, footers %.1f ms after;   rows shown %d, "
                "footer count %s, in the table %s;   window's longest wait %.0f ms\n",
                qPrintable(field), first, Dataset::batchSize, engine, repaint, first / (engine + repaint), whole,
                footers, shown, qPrintable(grid->footerText(0, countField)), qPrintable(rows), wait);
    std::fflush(stdout);
}

// Titles clicked and finds made in turn for `seconds`, while another program
// commits ten lines every `every` ms (0: none): the sorts and finds finished.
void sortsAndFindsUnderCommits(DataGrid *grid, Dataset *list, const QString &path, const QString &table,
                               const QString &imei, const QStringList &titles, int every, int seconds)
{
    std::atomic<bool> stop{false};
    std::atomic<int> commits{0};
    QElapsedTimer clock;
    clock.start();
    // The writer stops at the end by itself, so that a sort or find it kept
    // from finishing finishes then.
    std::thread writer([&] {
        if (!every)
            return;
        Database other;
        other.open(path);
        const QString copy = copyLastTen(other, table);
        while (!stop && clock.elapsed() < seconds * 1000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(every));
            try {
                other.exec(copy);
                ++commits;
            } catch (const std::exception &) {
                // Busy a moment: the next one goes in.
            }
        }
    });
    int sorts = 0, finds = 0;
    double longest = 0, stall = 0;
    QString waiting;
    for (int i = 0; clock.elapsed() < seconds * 1000; ++i) {
        const QString title = titles[i % titles.size()];
        QElapsedTimer op;
        op.start();
        const auto [first, whole, wait] = bench::clickTitle(grid, list, title);
        stall = std::max(stall, wait);
        if (clock.elapsed() > seconds * 1000) {
            waiting = QStringLiteral("a click on %1 shown after %2 s, its whole order after %3 s")
                          .arg(title)
                          .arg(first / 1000, 0, 'f', 1)
                          .arg(whole / 1000, 0, 'f', 1);
            break;
        }
        ++sorts;
        longest = std::max(longest, ms(op));
        int found = -1;
        double findWait = 0;
        const double took = findFromTop(grid, list, imei.mid(3, 10), GridFindMatch::Contains, found, findWait);
        stall = std::max(stall, findWait);
        if (clock.elapsed() > seconds * 1000) {
            waiting = QStringLiteral("a find answered after %1 s").arg(took / 1000, 0, 'f', 1);
            break;
        }
        ++finds;
        longest = std::max(longest, took);
    }
    stop = true;
    writer.join();
    std::printf("  %s: in %d s %d sorts and %d finds finished, the longest %.0f ms; window's longest wait %.0f ms; "
                "%d commits%s%s\n",
                every ? qPrintable(QStringLiteral("another program committing 10 lines every %1 ms").arg(every))
                      : "no other program writing",
                seconds, sorts, finds, longest, stall, commits.load(), waiting.isEmpty() ? "" : "; ",
                qPrintable(waiting));
    std::fflush(stdout);
    list->waitForRows();
}

} // namespace

int main(int argc, char **argv)
{
    bench::ShopRun run("bench_find", argc, argv, {QStringLiteral("--sales"), QStringLiteral("1000000")});
    if (run.path.isEmpty())
        return 1;
    if (!createForms())
        return 1;
    CurrentOperator::writeCarriers(QStringLiteral("系统管理员"));
    bench::Bare bare(run.path);
    Database &db = DM1->ADOConnection1;

    struct List {
        const char *what;
        QString table;
        QWidget *screen;
        DataGrid *grid;
        Dataset *list;
        std::function<void()> showAll;
        const char *numberField;
        const char *countField; // the footer that counts the rows
    };
    Tchukulinghuochaxun *q = chukulinghuochaxun;
    Trukumingxi *s = rukumingxi;
    const List lists[] = {
        {"flexible sales query, all dates", QStringLiteral("出库明细"), q, q->DBGridEh1, DM1->ADOQuery45,
         [&] {
             q->CheckBox6->setChecked(true);
             q->BitBtn1Click();
             // The screen's figures are read beside the list first: the find
             // is timed on its own.
             q->waitForFigures();
         },
         "售价", "串码"},
        {"stock-in history, all dates", QStringLiteral("入库明细"), s, s->DBGridEh1, DM1->ADOQuery44,
         [&] {
             s->CheckBox1->setChecked(true);
             s->BitBtn1Click();
         },
         "进价", "串码"},
    };
    for (const List &l : lists) {
        l.screen->resize(1180, 720);
        l.screen->show();
        QApplication::processEvents();
        const double own = memoryMB("VmRSS:");
        guard(l.showAll);
        l.list->waitForRows();
        l.grid->waitForFooters();
        const qint64 rows = db.scalar(QStringLiteral("select count(*) from %1").arg(l.table)).toLongLong();
        // A row nine tenths of the way down.
        const QString imei = db.scalar(QStringLiteral("select 串码 from %1 order by rowid limit 1 offset ?").arg(l.table),
                                       {rows * 9 / 10});
        std::printf("%s: %lld lines; looking for %s\n", l.what, rows, qPrintable(imei));
        const QString all = QStringLiteral("select * from %1").arg(l.table);
        findAll(bare, l.grid, l.list, l.table, imei, "own order", l.showAll);
        sortBy(bare, l.grid, l.list, all, QStringLiteral("颜色"), own);
        findAll(bare, l.grid, l.list, l.table, imei, "sorted", {});
        sortBy(bare, l.grid, l.list, all, QString::fromUtf8(l.numberField), own);
        sortAfterSave(bare, l.grid, l.list, l.table, all, QStringLiteral("颜色"), QString::fromUtf8(l.countField));
        const QStringList titles = {QStringLiteral("颜色"), QString::fromUtf8(l.numberField), QStringLiteral("串码")};
        for (const int every : {0, 250})
            sortsAndFindsUnderCommits(l.grid, l.list, run.path, l.table, imei, titles, every, 20);
        l.screen->hide();
    }
    for (const Msg::Asked &a : run.messages.asked)
        std::printf("  message: %s\n", qPrintable(a.text));
    destroyForms();
    return 0;
}
