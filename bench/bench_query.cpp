// Times the handset history screens on a shop's worth of history, each beside
// the bare engine running the same statements: the flexible sales query shown
// and queried for a month (first rows painted, every figure arrived, and the
// window's longest wait meanwhile), the summaries by model over all dates, a keystroke
// of the handset history (to its lists painted, and until no event is left),
// the stock-in history and the operator reports shown, and the printed list
// of every sale line, "打印" pressed while the list still reads its rows: its
// first page, memory, and its last page. Run by hand:
//
//   bench_query <history.db>     (a database made by makehistory)
//
// The database is copied into a temporary program folder first, so the file
// given stays as it was made.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <functional>
#include <sqlite3.h>
#include "app/currentoperator.h"
#include "bench/benchsupport.h"
#include "app/startup.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "handset/caozuochumingxifrm.h"
#include "handset/caozuorumingxifrm.h"
#include "handset/huizongfrm.h"
#include "handset/lishiziliaofrm.h"
#include "handset/rukumingxifrm.h"
#include "handset/xiaoshoumingxifrm.h"
#include "platform/datagrid.h"
#include "platform/daytext.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/report.h"
#include "platform/reportpreview.h"
#include "rules/likepattern.h"

namespace {

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

struct Statement {
    Statement(const QString &sql, const QVariantList &params = {}, int rows = -1)
        : sql(sql), params(params), rows(rows) {}
    QString sql;
    QVariantList params;
    int rows;   // rows read (a list's first screen), -1 for all
};

// The bare engine: the same statements on a connection of its own, every
// cell of the rows read as text.
double bare(const QString &path, const QList<Statement> &statements)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer t;
    t.start();
    for (const Statement &s : statements) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, s.sql.toUtf8().constData(), -1, &st, nullptr);
        for (int i = 0; i < s.params.size(); ++i)
            sqlite3_bind_text(st, i + 1, s.params[i].toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        int rows = 0;
        while ((s.rows < 0 || rows < s.rows) && sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                sqlite3_column_text(st, c);
            ++rows;
        }
        sqlite3_finalize(st);
    }
    const double result = ms(t);
    sqlite3_close(db);
    return result;
}

double timed(const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    guard(step);
    return ms(t);
}

void line(const char *what, double ours, double engine)
{
    std::printf("%-56s %8.1f ms (bare engine %.1f ms)\n", what, ours, engine);
    std::fflush(stdout);
}

// A list's first screen as the grid asks for it, and its footers.
const int kFirstScreen = 2000;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ShopApplication app(argc, argv);
    prepareApplication();
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_query <history.db>\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shouji.db"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), path)) {
        std::fprintf(stderr, "bench_query: cannot copy %s\n", argv[1]);
        return 1;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("SHOUJI_HOME", dir.path().toLocal8Bit());
    {
        // A history made before the delivered schema gained an index gets it
        // here, as the shop's own file would.
        Database copy;
        copy.open(path);
        Database delivered;
        delivered.open(QStringLiteral(SHOUJI_DELIVERED_DB), true);
        QElapsedTimer t;
        t.start();
        for (const QStringList &index : delivered.query(QStringLiteral("select name, sql from sqlite_master "
                                                                       "where type='index' and sql is not null")).rows)
            if (copy.scalar(QStringLiteral("select 1 from sqlite_master where name=?"), {index[0]}).isEmpty()) {
                copy.exec(index[1]);
                std::printf("made %s\n", qPrintable(index[0]));
            }
        std::printf("indexes of the delivered schema in %.1f s\n", t.elapsed() / 1000.0);
    }
    Msg::Script messages;
    Modal::Script modal;
    ReportPreview::Script previews;
    createForms();
    CurrentOperator::writeCarriers(QStringLiteral("系统管理员"));
    Database &db = DM1->ADOConnection1;
    std::printf("%s sale lines, %s stock-in lines, %s handsets in stock\n",
                qPrintable(db.scalar(QStringLiteral("select count(*) from 出库明细"))),
                qPrintable(db.scalar(QStringLiteral("select count(*) from 入库明细"))),
                qPrintable(db.scalar(QStringLiteral("select count(*) from 库存资料"))));
    const QString first = db.scalar(QStringLiteral("select min(出库日期) from 出库明细"));
    const QString last = db.scalar(QStringLiteral("select max(出库日期) from 出库明细"));
    const QString monthStart = dayText(parseDay(last).addMonths(-1).addDays(1));

    // ---- the flexible sales query ----
    // Shown, and queried for a month, three times each beside the bare engine:
    // the first rows painted; every figure and the list's footers arrived; and
    // the longest time the window did not answer from the command until then.
    Tchukulinghuochaxun *q = chukulinghuochaxun;
    q->resize(1180, 720);
    bench::StallWatch watch;
    struct Timings {
        QList<double> painted, arrived, stall, barePainted, bareArrived;
    };
    const auto measure = [&](Timings &t, const std::function<void()> &step) {
        QApplication::processEvents();
        watch.start();
        QElapsedTimer clock;
        clock.start();
        guard(step);
        QApplication::processEvents();
        t.painted << ms(clock);
        while (q->figuresPending() || q->DBGridEh1->footersPending())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        t.arrived << ms(clock);
        t.stall << watch.stop();
    };
    const auto range = [](const QList<double> &v) {
        return QStringLiteral("%1–%2")
            .arg(*std::min_element(v.begin(), v.end()), 0, 'f', 0)
            .arg(*std::max_element(v.begin(), v.end()), 0, 'f', 0);
    };
    const auto report = [&](const char *what, const Timings &t) {
        std::printf("%s: first rows painted %s ms (bare engine %s ms); every figure and footer %s ms (bare %s ms); "
                    "longest wait of the window %s ms\n",
                    what, qPrintable(range(t.painted)), qPrintable(range(t.barePainted)), qPrintable(range(t.arrived)),
                    qPrintable(range(t.bareArrived)), qPrintable(range(t.stall)));
        std::fflush(stdout);
    };
    const QString today = dayText(QDate::currentDate());
    const QVariantList todayOnly = {today, today};
    // What paints first: the pick lists, the list's first screen, today's lines of tabs 2 and 3.
    const QList<Statement> showFirst = {
        {QStringLiteral("select distinct 出库原因 from 出库明细")},
        {QStringLiteral("select distinct 经手人 from 出库明细")},
        {QStringLiteral("select * from 出库明细"), {}, kFirstScreen},
        {QStringLiteral("select rowid, * from 配件销售记录 where 日期 between ? and ?"), todayOnly, kFirstScreen},
        {QStringLiteral("select rowid, * from 号卡销售记录 where 日期 between ? and ?"), todayOnly, kFirstScreen},
    };
    // Then the eight figures, the list's footers and the profits of tabs 2 and 3.
    const QList<Statement> showSums = {
        {QStringLiteral("select total(进价), total(售价) from 出库明细")},
        {QStringLiteral("select total(总进价), total(总售价) from 配件销售记录")},
        {QStringLiteral("select total(进价), total(售价) from 号卡销售记录")},
        {QStringLiteral("select count(*), total(进价), total(售价), total(底价) from 出库明细")},
        {QStringLiteral("select total(总进价), total(总售价) from 配件销售记录 where 日期 between ? and ?"), todayOnly},
        {QStringLiteral("select total(进价), total(售价) from 号卡销售记录 where 日期 between ? and ?"), todayOnly},
    };
    Timings shown;
    for (int round = 0; round < 3; ++round) {
        q->hide();
        measure(shown, [&] { q->show(); });
        shown.barePainted << bare(path, showFirst);
        shown.bareArrived << bare(path, showFirst + showSums);
    }
    report("flexible query shown, all dates", shown);

    const QVariantList monthDays = {monthStart, last};
    const QList<Statement> monthFirst
        = {{QStringLiteral("select * from 出库明细 where (出库日期 between ? and ?)"), monthDays, kFirstScreen}};
    const QList<Statement> monthSums = {
        {QStringLiteral("select total(进价), total(售价) from 出库明细 where (出库日期 between ? and ?)"), monthDays},
        {QStringLiteral("select total(总进价), total(总售价) from 配件销售记录 where 日期 between ? and ?"), monthDays},
        {QStringLiteral("select total(进价), total(售价) from 号卡销售记录 where 日期 between ? and ?"), monthDays},
        {QStringLiteral("select count(*), total(进价), total(售价), total(底价) from 出库明细 "
                        "where (出库日期 between ? and ?)"),
         monthDays}};
    q->CheckBox6->setChecked(false);
    q->DateTimePicker1->setDate(parseDay(monthStart));
    q->DateTimePicker2->setDate(parseDay(last));
    Timings month;
    for (int round = 0; round < 3; ++round) {
        measure(month, [&] { q->BitBtn1Click(); });
        month.barePainted << bare(path, monthFirst);
        month.bareArrived << bare(path, monthFirst + monthSums);
    }
    report("flexible query, one month", month);

    const QString summary = QStringLiteral("select COUNT(*) as 总数量,机型,sum(进价) as 总进价,sum(底价) as 总底价,"
                                           "sum(售价) as 总售价 from %1%2 group by 机型");
    const double salesSummary = timed([&] {
        q->DateTimePicker1->setDate(parseDay(first));
        q->BitBtn4Click();
        huizong->DBGridEh1->footerText(0, QStringLiteral("总数量"));
    });
    const QString salesGroups = summary.arg(QStringLiteral("出库明细"), QStringLiteral(" where +出库日期 between ? and ?"));
    line("by-model summary of the sale lines, all dates", salesSummary,
         bare(path, {{salesGroups, {first, last}},
                     {QStringLiteral("select count(*), total(总数量), total(总进价), total(总底价), total(总售价) from (")
                          + salesGroups + QLatin1Char(')'), {first, last}}}));
    huizong->hide();

    // The printed list of every sale line, "打印" pressed while the list still
    // reads its rows: its first page, then its last.
    q->CheckBox6->setChecked(true);
    guard([&] { q->BitBtn1Click(); });
    q->waitForFigures();
    const double listRss = bench::memoryMB("VmRSS:");
    bench::resetPeak();
    const int readBefore = DM1->ADOQuery45->rowsHeld();
    Report printed;
    std::unique_ptr<ReportDocument> doc;
    QImage page(800, 560, QImage::Format_ARGB32);
    const double print = timed([&] {
        printed = q->RMReport1();
        doc = std::make_unique<ReportDocument>(printed, QSizeF(800, 560));
        QPainter painter(&page);
        doc->paintPage(painter, 0);
    });
    const QString lines = QStringLiteral("select * from 出库明细");
    line("print of every sale line: first page laid out", print,
         bare(path, {{QStringLiteral("select count(*), total(进价), total(售价), total(底价) from (\n") + lines
                          + QStringLiteral("\n)")},
                     {lines, {}, 100}}));
    std::printf("  %d pages; rows held %d before, %d after; peak memory %.1f MB above the list's own\n",
                doc->pageCount(), readBefore, DM1->ADOQuery45->rowsHeld(), bench::memoryMB("VmHWM:") - listRss);
    const double lastPage = timed([&] {
        QPainter painter(&page);
        doc->paintPage(painter, doc->pageCount() - 1);
    });
    line("print of every sale line: last page (reads the rest)", lastPage, bare(path, {{lines}}));
    const QStringList lastTexts = doc->pageTexts(doc->pageCount() - 1);
    std::printf("  %s | %s\n", qPrintable(lastTexts.value(lastTexts.size() - 2)), qPrintable(lastTexts.value(lastTexts.size() - 1)));
    doc.reset();
    q->hide();

    // ---- the stock-in history and its summary ----
    Trukumingxi *s = rukumingxi;
    s->resize(1100, 700);
    const double stockIn = timed([&] {
        s->show();
        QApplication::processEvents();
        s->DBGridEh1->footerText(0, QStringLiteral("进价"));
    });
    line("stock-in history shown: every line and footers", stockIn,
         bare(path,
              {{QStringLiteral("select * from 商家")},
               {QStringLiteral("select distinct 机型 from 机型")},
               {QStringLiteral("select distinct 库房名称 from 库房名称")},
               {QStringLiteral("select * from 入库明细"), {}, kFirstScreen},
               {QStringLiteral("select count(*), total(进价), total(底价) from 入库明细")}}));
    const double stockInSummary = timed([&] {
        s->BitBtn9Click();
        huizong->DBGridEh1->footerText(0, QStringLiteral("总数量"));
    });
    const QString stockInGroups = summary.arg(QStringLiteral("入库明细"), QString());
    line("by-model summary of the stock-in lines, all dates", stockInSummary,
         bare(path, {{stockInGroups},
                     {QStringLiteral("select count(*), total(总数量), total(总进价), total(总底价), total(总售价) from (")
                          + stockInGroups + QLatin1Char(')')}}));
    huizong->hide();
    s->hide();

    // ---- the handset history: one keystroke ----
    // Each length typed three times after the text one shorter. "painted" is
    // the two lists queried and painted; "events" goes on until no event is
    // left, which takes in the idle reading of other lists still loading.
    const QString imei = db.scalar(QStringLiteral("select 串码 from 出库明细 where rowid % 997 = 0 limit 1"));
    Tlishiziliao *h = lishiziliao;
    h->show();
    QApplication::processEvents();
    for (const QString &typed : {imei.left(6), imei.left(12), imei}) {
        QList<double> painted, drained, engine, likeEngine;
        for (int round = 0; round < 3; ++round) {
            guard([&] { h->Edit1->setText(typed.chopped(1)); });
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            guard([&] {
                h->Edit1->setText(typed);
                h->DBGridEh1->repaint();
                h->DBGridEh2->repaint();
            });
            painted << ms(t);
            QApplication::processEvents();
            drained << ms(t);
            const SqlCondition found = containsCondition(QStringLiteral("i.串码"), typed);
            const QString statement =
                QStringLiteral("select t.* from %1 as i cross join %1 as t on t.rowid = i.rowid where ") + found.sql;
            engine << bare(path,
                           {{statement.arg(QStringLiteral("入库明细")), found.params, kFirstScreen},
                            {statement.arg(QStringLiteral("出库明细")), found.params, kFirstScreen}});
            const QString like = QStringLiteral("select t.* from %1 as i cross join %1 as t on t.rowid = i.rowid "
                                                "where i.串码 like ?") + kLikeEscape;
            const QVariantList pattern = {containsPattern(typed)};
            likeEngine << bare(path,
                               {{like.arg(QStringLiteral("入库明细")), pattern, kFirstScreen},
                                {like.arg(QStringLiteral("出库明细")), pattern, kFirstScreen}});
        }
        std::printf("handset history, keystroke (%2lld digits): painted %s / events %s ms; bare engine %s ms "
                    "(with LIKE %s ms)\n",
                    qlonglong(typed.size()), qPrintable(range(painted)), qPrintable(range(drained)),
                    qPrintable(range(engine)), qPrintable(range(likeEngine)));
    }
    h->hide();

    // ---- the operator reports ----
    const double rin = timed([&] {
        caozuorumingxi->show();
        QApplication::processEvents();
        caozuorumingxi->DBGridEh1->footerText(0, QStringLiteral("进价"));
    });
    line("operator stock-in report shown", rin,
         bare(path,
              {{QStringLiteral("select distinct 经手人 from 入库明细")},
               {QStringLiteral("select * from 入库明细"), {}, kFirstScreen},
               {QStringLiteral("select count(*), total(进价), total(底价) from 入库明细")}}));
    caozuorumingxi->hide();
    const double rout = timed([&] {
        caozuochumingxi->show();
        QApplication::processEvents();
        caozuochumingxi->DBGridEh1->footerText(0, QStringLiteral("进价"));
    });
    line("operator stock-out report shown", rout,
         bare(path,
              {{QStringLiteral("select distinct 经手人 from 出库明细")},
               {QStringLiteral("select distinct 出库原因 from 出库明细")},
               {QStringLiteral("select * from 出库明细"), {}, kFirstScreen},
               {QStringLiteral("select count(*), total(进价), total(售价), total(底价) from 出库明细")}}));
    caozuochumingxi->hide();

    for (const Msg::Asked &a : messages.asked)
        std::printf("  message: %s\n", qPrintable(a.text));
    destroyForms();
    return 0;
}
