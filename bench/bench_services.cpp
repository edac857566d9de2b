// Times the cash report for this year (the rows painted, its sums arrived and
// the window's longest wait meanwhile), the points history over all dates and
// the repair screens (with 100,000 repair jobs) on a shop's worth of history,
// each beside the bare engine running the same statements. Run by hand:
//
//   bench_services <history.db>     (a database made by makehistory)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include <sqlite3.h>
#include "app/startup.h"
#include "bench/benchsupport.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "data/schemaupgrade.h"
#include "platform/datagrid.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/reportpreview.h"
#include "rules/cashtotals.h"
#include "rules/periods.h"
#include "rules/repairs.h"
#include "services/baobiaofrm.h"
#include "services/qujifrm.h"
#include "services/songxiufrm.h"
#include "services/weixiulishifrm.h"
#include "services/xiangxijilufrm.h"

namespace {

using bench::ms;
using bench::timed;

// The bare engine: the first screen of rows of one statement and the sums of another.
double bare(const QString &path, const QString &list, const QString &sums, const QVariantList &params)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer t;
    t.start();
    for (const QString &sql : {list, sums}) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        for (int i = 0; i < params.size(); ++i)
            sqlite3_bind_text(st, i + 1, params[i].toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        int rows = 0;
        while (rows < 40 && sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(st);
    }
    const double result = ms(t);
    sqlite3_close(db);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    bench::ShopRun run("bench_services", argc, argv);
    const QString path = run.path;
    if (path.isEmpty())
        return 2;
    {
        // A history made before the latest schema gets its upgrade steps here,
        // as the shop's own file would at start-up.
        Database copy;
        copy.open(path);
        QElapsedTimer t;
        t.start();
        const int from = schemaVersion(copy);
        guard([&] { upgradeSchema(copy); });
        if (from != schemaVersion(copy))
            std::printf("schema upgraded from version %d in %.1f s\n", from, t.elapsed() / 1000.0);
    }
    createForms();

    std::printf("%s cash journal rows, %s points journal rows\n",
                qPrintable(DM1->ADOConnection1.scalar(QStringLiteral("select count(*) from 收支记录"))),
                qPrintable(DM1->ADOConnection1.scalar(QStringLiteral("select count(*) from 流水记录"))));

    // The cash report for this year, three times beside the bare engine: the
    // rows' first screen painted; the sums per operator and of the period and
    // the rows' footers arrived; the window's longest wait until then.
    Tbaobiao *b = baobiao;
    b->resize(1000, 700);
    b->show();
    const SqlCondition year = PeriodCondition(Period::ThisYear);
    const QString yearRows
        = QStringLiteral("select * from 收支记录 where ") + year.sql + QStringLiteral(" order by 类别,日期");
    const SqlCondition byOperator = cashByOperatorQuery(year);
    bench::StallWatch watch;
    std::vector<double> painted, arrived, stalls, barePainted, bareArrived;
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
        watch.start();
        QElapsedTimer clock;
        clock.start();
        guard([&] { b->N2Click(); });
        QApplication::processEvents();
        painted.push_back(ms(clock));
        while (b->sumsPending() || b->DBGridEh1->footersPending() || b->DBGridEh2->footersPending())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        arrived.push_back(ms(clock));
        stalls.push_back(watch.stop());
        // The same statements: the rows' first screen; the sums per operator and the rows' footers.
        const double first = bare(path, yearRows, QStringLiteral("select 1"), year.params);
        barePainted.push_back(first);
        bareArrived.push_back(
            first
            + bare(path, byOperator.sql,
                   QStringLiteral("select count(*),total(金额) from (\n") + yearRows + QStringLiteral("\n)"),
                   year.params));
    }
    const auto range = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return QStringLiteral("%1–%2").arg(v.front(), 0, 'f', 0).arg(v.back(), 0, 'f', 0);
    };
    std::printf("%-52s %s ms (bare engine %s ms)\n", "cash report, this year: rows painted", qPrintable(range(painted)),
                qPrintable(range(barePainted)));
    std::printf("%-52s %s ms (bare engine %s ms)\n", "  sums per operator and footers arrived",
                qPrintable(range(arrived)), qPrintable(range(bareArrived)));
    std::printf("%-52s %s ms\n", "  longest wait of the window", qPrintable(range(stalls)));
    std::printf("  %s operators, period's sum %s\n", qPrintable(QString::number(DM1->ADOQuery9->recordCount())),
                qPrintable(b->DBGridEh1->footerText(0, QStringLiteral("总金额"))));
    b->hide();

    Txiangxijilu *h = xiangxijilu;
    h->resize(1000, 700);
    const double history = timed([&] {
        h->show();
        QApplication::processEvents();
        h->DBGridEh1->footerText(0, QStringLiteral("增减积分"));
    });
    const double historyBare = bare(path, QStringLiteral("select * from 流水记录"),
                                    QStringLiteral("select count(*),total(增减积分) from 流水记录"), {});
    std::printf("%-52s %8.1f ms (bare engine %.1f ms)\n", "points history, all dates: first screen and footers",
                history, historyBare);
    h->hide();

    // Repairs: the history's jobs topped up to 100,000, one in fifty still open.
    Database &db = DM1->ADOConnection1;
    guard([&] {
        Transaction t(db);
        db.exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i < 100000 - (select count(*) from 返修记录)) "
            "insert into 返修记录(编号,串码,送修日期,机型,标志,取机日期,供应商) "
            "select printf('9%09d', i), printf('R%014d', i), date('2021-01-01', '+' || (i % 2000) || ' days'), '星辰X1', "
            "case when i % 50 = 0 then 'N' else 'Y' end, "
            "case when i % 50 = 0 then null else date('2021-01-05', '+' || (i % 2000) || ' days') end, '甲商家' from n"));
        t.commit();
    });
    const QString soldImei = db.scalar(QStringLiteral("select 串码 from 出库明细 where rowid % 997 = 0 limit 1"));
    std::printf("%s repair jobs, %s open\n", qPrintable(db.scalar(QStringLiteral("select count(*) from 返修记录"))),
                qPrintable(db.scalar(QStringLiteral("select count(*) from 返修记录 where 取机日期 is null"))));
    songxiu->show();
    songxiu->Edit1->setText(soldImei);
    const double lookUp = timed([&] { songxiu->Edit1KeyDown(); });
    const double openTest = timed([&] { hasOpenRepair(db, QStringLiteral("R00000000000050")); });
    std::printf("%-52s %8.1f ms (bare engine %.1f ms)\n", "repair intake: IMEI look-up on Enter", lookUp,
                bare(path, QStringLiteral("select * from 返修记录 where 串码='") + soldImei + QStringLiteral("' and 取机日期 is null"),
                     QStringLiteral("select * from 出库明细 where 串码='") + soldImei + QStringLiteral("' limit 1"), {}));
    std::printf("%-52s %8.1f ms\n", "repair intake: open-job test", openTest);
    songxiu->hide();
    quji->resize(1000, 600);
    quji->show();
    const double pickup = timed([&] {
        quji->BitBtn5Click();
        QApplication::processEvents();
    });
    std::printf("%-52s %8.1f ms (bare engine %.1f ms)\n", "pickup list reopened, first screen", pickup,
                bare(path, Tquji::kWaitingList, QStringLiteral("select 1"), {}));
    quji->hide();
    weixiulishi->resize(1100, 700);
    const double history2 = timed([&] {
        weixiulishi->show();
        QApplication::processEvents();
    });
    std::printf("%-52s %8.1f ms (bare engine %.1f ms)\n", "repair history shown, first screen of both lists", history2,
                bare(path, QStringLiteral("select * from 返修记录 order by 送修日期"),
                     QStringLiteral("select * from 返修记录 where 标志='Y' order by 送修日期"), {}));
    weixiulishi->hide();
    destroyForms();
    return 0;
}
