// Pick lists and footers on years of history, each beside the bare engine
// (sqlite3 doing the same statement in the same run). Run by hand:
//
//   bench_history <history.db>     (a database made by makehistory)
//
// The file is copied into a temporary program folder first and upgraded there
// as start-up upgrades a shop's file; the file given stays as it was made.
//
//   1. the schema upgrade of a file made before versions were kept;
//   2. one year's footer sums of the sale lines, before and after it;
//   3. the sale slip's phone list dropped down: time and memory;
//   4. footers of long lists computed while the window keeps answering;
//   5. an IMEI keystroke on the sale lines with its footers.
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>
#include "app/startup.h"
#include "bench/benchsupport.h"
#include "screenkit/salescriteriainputs.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "data/schemaupgrade.h"
#include "handset/chukufrm.h"
#include "platform/datagrid.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/reportpreview.h"

namespace {

using bench::memoryMB;
using bench::median;
using bench::ms;
using bench::resetPeak;
using bench::StallWatch;

// The bare engine: steps a statement on a connection of its own, reading
// rows (each cell as text) up to a limit; returns the time.
double bare(const QString &path, const QString &sql, const QVariantList &params = {}, int rowLimit = -1,
            int *rows = nullptr)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    for (int i = 0; i < params.size(); ++i)
        sqlite3_bind_text(st, i + 1, params[i].toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    int n = 0;
    const int columns = sqlite3_column_count(st);
    while ((rowLimit < 0 || n < rowLimit) && sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            sqlite3_column_text(st, c);
        ++n;
    }
    sqlite3_finalize(st);
    const double result = ms(t);
    sqlite3_close(db);
    if (rows)
        *rows = n;
    return result;
}

const QString SumsOverList
    = QStringLiteral("select count(*), total(\"进价\"), total(\"售价\"), total(\"底价\") from (\n%1\n)");


} // namespace

int main(int argc, char **argv)
{
    bench::ShopRun run("bench_history", argc, argv);
    Msg::Script &messages = run.messages;
    const QString path = run.path;
    if (path.isEmpty())
        return 2;

    // One year of sale lines, counted and summed as the footers do.
    const QString lastDay = [&] {
        Database probe;
        probe.open(path, true);
        return probe.scalar(QStringLiteral("select max(出库日期) from 出库明细"));
    }();
    const QDate last = QDate::fromString(lastDay, QStringLiteral("yyyy-MM-dd"));
    const QVariantList year{last.addDays(-364).toString(QStringLiteral("yyyy-MM-dd")), lastDay};
    const QString yearList = QStringLiteral("select * from 出库明细 where 出库日期 between ? and ?");
    const QString yearSums = SumsOverList.arg(yearList);

    int version = 0;
    {
        Database probe;
        probe.open(path, true);
        version = schemaVersion(probe);
    }
    std::printf("schema version of the file: %d (the program's: %d)\n", version, latestSchemaVersion());
    std::vector<double> before;
    for (int i = 0; i < 3; ++i)
        before.push_back(bare(path, yearSums, year));

    // 1. start-up upgrade
    QElapsedTimer upgrade;
    upgrade.start();
    if (!prepareDatabase()) {
        std::fprintf(stderr, "bench_history: %s\n", qPrintable(messages.lastText()));
        return 1;
    }
    std::printf("%-60s %8.0f ms\n", "start-up: copy beside the file and upgrade", ms(upgrade));
    std::vector<double> after;
    for (int i = 0; i < 5; ++i)
        after.push_back(bare(path, yearSums, year));
    std::printf("%-60s %8.1f ms before the upgrade, %.1f ms after\n", "bare engine: one year's count and three sums",
                median(before), median(after));

    createForms();
    Database &db = DM1->ADOConnection1;
    std::printf(
        "%s sale lines, %s distinct phones, %s in the last year\n",
        qPrintable(db.scalar(QStringLiteral("select count(*) from 出库明细"))),
        qPrintable(db.scalar(QStringLiteral("select count(distinct 联系电话) from 出库明细"))),
        qPrintable(db.scalar(QStringLiteral("select count(*) from 出库明细 where 出库日期 between ? and ?"), year)));

    // 3. the sale slip's phone list
    Tchuku *s = chuku;
    s->Edit2->setText(QStringLiteral("张伟"));
    s->Edit5->setText(QStringLiteral("张伟"));
    s->resize(1100, 700);
    s->show();
    QApplication::processEvents();
    const QString phones = QStringLiteral("select distinct 联系电话 from 出库明细");
    std::vector<double> drop, dropBare, shown;
    double worstGrowth = 0, worstLeft = 0;
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        const double rss = memoryMB("VmRSS:");
        resetPeak();
        QElapsedTimer t;
        t.start();
        QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QApplication::sendEvent(s->ComboBox2, &f4);
        QApplication::processEvents();
        drop.push_back(ms(t));
        worstGrowth = std::max(worstGrowth, memoryMB("VmHWM:") - rss);
        shown.push_back(s->ComboBox2->count());
        s->ComboBox2->hidePopup();
        QApplication::processEvents();
        worstLeft = std::max(worstLeft, memoryMB("VmRSS:") - rss);
        dropBare.push_back(bare(path, phones, {}, 256));
    }
    int allPhones = 0;
    const double allPhonesBare = bare(path, phones, {}, -1, &allPhones);
    std::printf("%-60s %8.1f ms median, %.1f ms slowest (bare engine: first 256 entries %.1f ms, all %d %.1f ms)\n",
                "phone list dropped down (F4), popup shown", median(drop), *std::max_element(drop.begin(), drop.end()),
                median(dropBare), allPhones, allPhonesBare);
    std::printf("%-60s %8.1f MB peak growth, %.1f MB left after it closed, %.0f entries read\n", "phone list memory",
                worstGrowth, worstLeft, median(shown));
    s->hide();

    // 4. footers of long lists while the window answers
    DataGrid grid;
    Dataset list(&db, QStringLiteral("list"));
    grid.setColumns(saleLineColumns());
    grid.setSource(&list);
    grid.resize(1100, 600);
    grid.show();
    StallWatch watch;
    struct ListCase {
        const char *name;
        QString sql;
        QVariantList params;
    };
    const ListCase lists[] = {{"every sale line", QStringLiteral("select * from 出库明细"), {}},
                              {"one year of sale lines", yearList, year}};
    for (const ListCase &c : lists) {
        std::vector<double> footers, stalls, loadingStalls, firstScreen, blocking;
        for (int i = 0; i < 3; ++i) {
            list.close();
            QApplication::processEvents();
            watch.start();
            QElapsedTimer t;
            t.start();
            list.setSql(c.sql, c.params);
            list.open();
            firstScreen.push_back(ms(t));
            // The window is watched while the footers compute, and then for
            // the rest of half a second while more of the list arrives.
            double arrived = -1;
            while (arrived < 0 || ms(t) < 500) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
                if (arrived < 0 && !grid.footersPending()) {
                    arrived = ms(t);
                    stalls.push_back(watch.worstSoFar());
                }
            }
            footers.push_back(arrived);
            loadingStalls.push_back(watch.stop());
            // What the window used to wait for: the same sums on its own thread.
            QElapsedTimer b;
            b.start();
            db.query(SumsOverList.arg(c.sql), c.params);
            blocking.push_back(ms(b));
        }
        std::vector<double> sumsBare;
        for (int i = 0; i < 3; ++i)
            sumsBare.push_back(bare(path, SumsOverList.arg(c.sql), c.params));
        std::printf("%s (%s rows, sum of 售价 %s)\n", c.name, qPrintable(grid.footerText(0, QStringLiteral("串码"))),
                    qPrintable(grid.footerText(0, QStringLiteral("售价"))));
        std::printf("%-60s %8.1f ms median (bare engine %.1f ms; on the window's thread, as before: %.1f ms)\n",
                    "  footers shown after the list opened", median(footers), median(sumsBare), median(blocking));
        std::printf("%-60s %8.1f ms\n", "  first screen of the list", median(firstScreen));
        std::printf("%-60s %8.1f ms\n", "  longest wait of the window while footers computed",
                    *std::max_element(stalls.begin(), stalls.end()));
        std::printf("%-60s %8.1f ms\n", "  longest wait in the first half second (rows arriving)",
                    *std::max_element(loadingStalls.begin(), loadingStalls.end()));
        // Read whole (as after a delete): the rows held are added up on the
        // window's thread up to a limit, longer lists are summed beside it.
        list.fetchAll();
        std::vector<double> blocked, shownAfter;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer h;
            h.start();
            grid.refreshFooters();
            blocked.push_back(ms(h));
            while (grid.footersPending())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            shownAfter.push_back(ms(h));
        }
        std::printf("%-60s %8.1f ms shown, %.1f ms of it on the window's thread (%s)\n",
                    "  footers again once the list is read whole", median(shownAfter), median(blocked),
                    !list.isWindowed() && list.loadedRows() <= Dataset::heldTotalsLimit ? "rows held"
                                                                                       : "SQL beside the window");
    }

    // 5. IMEI keystrokes on the sale lines: a short result, its footers from the rows held
    const QString likeList = QStringLiteral("select * from 出库明细 where 串码 like ?");
    QStringList fragments;
    for (const QStringList &row :
         db.query(QStringLiteral("select substr(串码, 4, 9) from 出库明细 where rowid % 99991 = 7 limit 6")).rows)
        fragments << row[0];
    std::vector<double> keystroke, keystrokeBare, keystrokeOld;
    int hits = 0;
    for (int round = 0; round < 3; ++round)
        for (const QString &f : fragments) {
            const QVariantList p{QLatin1Char('%') + f + QLatin1Char('%')};
            keystrokeBare.push_back(bare(path, likeList, p, -1, &hits));
            QElapsedTimer t;
            t.start();
            list.setSql(likeList, p);
            list.open();
            grid.footerText(0, QStringLiteral("售价"));
            keystroke.push_back(ms(t));
            if (round == 0) {
                // The second statement the footers used to run.
                QElapsedTimer o;
                o.start();
                db.query(SumsOverList.arg(likeList), p);
                keystrokeOld.push_back(ms(o));
            }
        }
    std::printf("%-60s %8.1f ms median, list and footers (bare engine %.1f ms; footers by SQL as before: +%.1f ms; "
                "%d rows)\n",
                "IMEI keystroke on the sale lines", median(keystroke), median(keystrokeBare), median(keystrokeOld),
                hits);

    list.close();
    destroyForms();
    return 0;
}
