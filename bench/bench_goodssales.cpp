// Times the accessory and SIM-card screens on a shop's worth of history:
// picker searches, the save of a 100-line accessory sale and of a 100-card
// SIM-card sale, "显示全部" of the sales and stock-in histories (first rows
// painted, profit shown) and cancellations, each beside the bare engine
// running the same statements on its own connection. Run by hand:
//
//   bench_goodssales <history.db>     (a database made by makehistory)
//
// The database is copied into a temporary program folder first.
#include <QApplication>
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>
#include "app/startup.h"
#include "bench/benchsupport.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "goods/haokarukuchaxunfrm.h"
#include "goods/haokaxiaoshouchaxunfrm.h"
#include "goods/haokaxiaoshoufrm.h"
#include "goods/peijianrukuchaxunfrm.h"
#include "goods/peijianxiaoshouchaxunfrm.h"
#include "goods/peijianxiaoshoufrm.h"
#include "goods/saleshistorylist.h"
#include "platform/daytext.h"
#include "platform/lineitemsheet.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/reportpreview.h"
#include "rules/permissions.h"

namespace {

using bench::ms;

// The median and the slowest of the runs, screen and bare engine side by side.
void report(const char *what, std::vector<double> screen, std::vector<double> bare)
{
    // The vectors are copies, so sorting them leaves the caller's runs as they were recorded.
    // After sorting, the median is the middle element, or the upper middle for an even count:
    // three runs give index 1 and four give index 2, while an empty list gives 0.
    auto median = [](std::vector<double> &v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double ms1 = median(screen), ms2 = median(bare);
    // After sorting, back() is the slowest screen run; the bare engine's slowest run is not
    // printed.
    std::printf("%-52s %8.1f ms (slowest %.1f)   bare engine %7.1f ms\n", what, ms1, screen.empty() ? 0 : screen.back(),
                ms2);
    std::fflush(stdout);
}

// The bare engine: the same statements through the sqlite3 C API.
struct Bare {
    // The handle is owned here and closed in the destructor; sqlite3_close does nothing when given
    // a null handle.
    sqlite3 *db = nullptr;
    ~Bare() { sqlite3_close(db); }
    sqlite3_stmt *prepare(const QString &sql)
    {
        sqlite3_stmt *s = nullptr;
        const QByteArray u = sql.toUtf8();
        // A failed prepare prints the statement and the engine's message to stderr, and the handle
        // is returned as sqlite3 left it.
        if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "bare: %s: %s\n", u.constData(), sqlite3_errmsg(db));
        return s;
    }
    static void bind(sqlite3_stmt *s, const QVariantList &params)
    {
        // SQLite parameters count from 1, so list entry i binds to parameter i + 1.
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &v = params[i];
            // Null binds NULL, while Int, LongLong and Double all bind as doubles; anything else
            // binds as UTF-8 text. For example, {2.0, name, unit} binds 2.0 and then two texts.
            if (v.isNull())
                sqlite3_bind_null(s, i + 1);
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
                     || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_double(s, i + 1, v.toDouble());
            else {
                const QByteArray u = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because u goes out
                // of scope before the statement steps.
                sqlite3_bind_text(s, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
        }
    }
    // Steps up to `rows` rows (all when negative); returns the first column of the first row.
    QString run(const QString &sql, const QVariantList &params = {}, int rows = -1)
    {
        // Each call prepares and finalizes its own statement, so compile time is part of every
        // bare timing.
        sqlite3_stmt *s = prepare(sql);
        bind(s, params);
        QString first;
        int n = 0;
        // With rows set to Dataset::batchSize, stepping stops after that many rows, standing for a
        // first screen; a NULL first column leaves the result empty.
        while ((rows < 0 || n < rows) && sqlite3_step(s) == SQLITE_ROW) {
            if (n++ == 0 && sqlite3_column_text(s, 0))
                first = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        }
        sqlite3_finalize(s);
        return first;
    }
};

QStringList column(const QString &sql)
{
    QStringList out;
    // value(0) gives an empty string for a row with no columns.
    for (const QStringList &row : DM1->ADOConnection1.query(sql).rows)
        out << row.value(0);
    return out;
}

void settle()
{
    // A second pass handles events that the first pass's handlers posted.
    QApplication::processEvents();
    QApplication::processEvents();
}

// Menu entries are picked by position, and at() asserts on an index past the end in debug builds.
QAction *item(QPushButton *menuButton, int index) { return menuButton->menu()->actions().at(index); }

} // namespace

int main(int argc, char **argv)
{
    bench::ShopRun run("bench_goodssales", argc, argv);
    Msg::Script &messages = run.messages;
    const QString file = run.path;
    if (file.isEmpty())
        return 2;
    createForms();
    Bare bare;
    // The bare engine opens the same copied file on a connection of its own.
    sqlite3_open(QFile::encodeName(file).constData(), &bare.db);
    auto count = [](const char *table) {
        return DM1->ADOConnection1.scalar(QStringLiteral("select count(*) from ") + QString::fromUtf8(table));
    };
    std::printf("%s accessory and %s SIM-card sale lines, %s accessories and %s cards in stock\n",
                qPrintable(count("配件销售记录")), qPrintable(count("号卡销售记录")), qPrintable(count("配件管理")),
                qPrintable(count("号卡管理")));

    const QString admin = kAdministratorName;
    // The administrator name goes into all six screens' Edit fields before any step is timed.
    for (QLineEdit *e : {peijianxiaoshou->Edit2, haokaxiaoshou->Edit2, peijianxiaoshouchaxun->Edit11,
                         haokaxiaoshouchaxun->Edit11, peijianrukuchaxun->Edit1, haokarukuchaxun->Edit1})
        e->setText(admin);

    // ---- picker searches --------------------------------------------------------
    {
        Tpeijianxiaoshou *a = peijianxiaoshou;
        a->show();
        settle();
        std::vector<double> screen, engine;
        // The bare pattern wraps the text in percent signs, so "%" becomes %%%, which matches
        // every name.
        const QStringList texts = {QStringLiteral("膜"), QStringLiteral("充电"), QStringLiteral("%"),
                                   QStringLiteral("线"), QStringLiteral("没有")};
        for (const QString &t : texts) {
            QElapsedTimer clock;
            clock.start();
            // The timing covers the text change and the events it sets off, through both settle
            // passes.
            a->Edit4->setText(t);
            settle();
            screen.push_back(ms(clock));
            clock.restart();
            // The accessory search steps every grouped row, while the SIM-card search below stops
            // at Dataset::batchSize.
            bare.run(QStringLiteral("select 配件名称,单位,sum(数量) as 库存数量 from 配件管理 where 配件名称 like ? "
                                    "escape '\\' group by 配件名称,单位"),
                     {QLatin1Char('%') + t + QLatin1Char('%')});
            engine.push_back(ms(clock));
        }
        report("accessory picker search", screen, engine);
        a->hide();

        Thaokaxiaoshou *s = haokaxiaoshou;
        s->show();
        settle();
        screen.clear();
        engine.clear();
        for (const QString &t : {QStringLiteral("138"), QStringLiteral("0001"), QStringLiteral("9"),
                                 QStringLiteral("88888"), QStringLiteral("x")}) {
            QElapsedTimer clock;
            clock.start();
            s->Edit4->setText(t);
            settle();
            screen.push_back(ms(clock));
            clock.restart();
            bare.run(QStringLiteral("select * from 号卡管理 where 号码 like ? escape '\\'"),
                     {QLatin1Char('%') + t + QLatin1Char('%')}, Dataset::batchSize);
            engine.push_back(ms(clock));
        }
        report("SIM-card picker search", screen, engine);
        s->hide();
    }

    // ---- saves ----------------------------------------------------------------
    {
        Tpeijianxiaoshou *a = peijianxiaoshou;
        a->show();
        settle();
        const QueryResult stock = DM1->ADOConnection1.query(QStringLiteral("select 配件名称,单位 from 配件管理"));
        LineItemSheet *g = a->AdvStringGrid1;
        for (int r = 1; r <= 100; ++r) {
            // Stock items are used in turn and repeat when there are fewer than 100; with 40
            // items, row 41 takes item 0 again.
            const QStringList &item = stock.rows[(r - 1) % stock.rows.size()];
            for (const auto &[col, text] : QList<QPair<int, QString>>{
                     {Tpeijianxiaoshou::ColName, item[0]}, {Tpeijianxiaoshou::ColUnit, item[1]},
                     {Tpeijianxiaoshou::ColStock, QStringLiteral("1")}, {Tpeijianxiaoshou::ColPrice, QStringLiteral("25")},
                     {Tpeijianxiaoshou::ColQuantity, QStringLiteral("2")}, {Tpeijianxiaoshou::ColAmount, QStringLiteral("50")}})
                g->setCell(col, r, text);
        }
        messages.answer(false);
        QElapsedTimer clock;
        clock.start();
        a->BitBtn1Click();
        const double screen = ms(clock);
        // A first cell that is still filled is taken as a sale that was not saved. The message is
        // printed, and the time is still reported.
        if (!g->cell(1, 1).isEmpty())
            std::printf("  accessory sale not saved: %s\n", qPrintable(messages.lastText()));

        clock.restart();
        // The bare sale runs in one transaction: a cash record of 5000 (100 lines at 25 × 2), then
        // for each line two lookups, a stock decrease of 2, and a sale record with cost 10 (5 × 2)
        // and total 50.
        bare.run(QStringLiteral("begin"));
        // Its result is not used; every sale record below takes the fixed 编号 given in the insert.
        bare.run(QStringLiteral("select max(编号) from 配件销售记录"));
        bare.run(QStringLiteral("insert into 收支记录([金额],[日期],[时间],[类别],[经手人]) values(5000,?,?,'配件销售',?)"),
                 {today(), timeNow(), admin});
        for (int r = 0; r < 100; ++r) {
            const QStringList &item = stock.rows[r % stock.rows.size()];
            bare.run(QStringLiteral("select 1 from 配件管理 where 配件名称=? and 单位=? limit 1"), {item[0], item[1]});
            bare.run(QStringLiteral("select 进价 from 配件管理 where 配件名称=? and 单位=? limit 1"), {item[0], item[1]});
            bare.run(QStringLiteral("update 配件管理 set 数量=ifnull(数量,0)-? where 配件名称=? and 单位=?"),
                     {2.0, item[0], item[1]});
            bare.run(QStringLiteral("insert into 配件销售记录([编号],[顾客名称],[联系电话],[备注],[总进价],[总售价],[配件名称],"
                                    "[单位],[进价],[售价],[数量],[日期],[经手人]) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {QStringLiteral("9999999999"), QString(), QString(), QString(), 10.0, 50.0, item[0], item[1], 5.0,
                      25.0, 2.0, today(), admin});
        }
        bare.run(QStringLiteral("commit"));
        report("save of a 100-line accessory sale", {screen}, {ms(clock)});
        a->hide();

        Thaokaxiaoshou *s = haokaxiaoshou;
        s->show();
        settle();
        // Only numbers stored exactly once are taken, the first 200 in order. Rows 1 to 100 go to
        // the screen and indices 100 to 199 to the bare engine, so the bare engine never deletes a
        // card the screen sold.
        const QStringList cards = column(QStringLiteral("select 号码 from 号卡管理 group by 号码 having count(*)=1 "
                                                        "order by 号码 limit 200"));
        g = s->AdvStringGrid1;
        for (int r = 1; r <= 100; ++r) {
            g->setCell(Thaokaxiaoshou::ColNumber, r, cards[r - 1]);
            g->setCell(Thaokaxiaoshou::ColPrice, r, QStringLiteral("50"));
            g->setCell(Thaokaxiaoshou::ColCommission, r, QStringLiteral("5"));
        }
        messages.answer(false);
        clock.restart();
        s->BitBtn1Click();
        const double simScreen = ms(clock);
        if (!g->cell(1, 1).isEmpty())
            std::printf("  SIM-card sale not saved: %s\n", qPrintable(messages.lastText()));

        clock.restart();
        bare.run(QStringLiteral("begin"));
        bare.run(QStringLiteral("select max(编号) from 号卡销售记录"));
        bare.run(QStringLiteral("insert into 收支记录([金额],[日期],[时间],[类别],[经手人]) values(5000,?,?,'号卡销售',?)"),
                 {today(), timeNow(), admin});
        for (int r = 100; r < 200; ++r) {
            bare.run(QStringLiteral("select 1 from 号卡管理 where 号码=? limit 1"), {cards[r]});
            bare.run(QStringLiteral("select 进价 from 号卡管理 where 号码=? limit 1"), {cards[r]});
            // Selling a card deletes its stock row, whereas the accessory sale only lowered a
            // quantity.
            bare.run(QStringLiteral("delete from 号卡管理 where 号码=?"), {cards[r]});
            bare.run(QStringLiteral("insert into 号卡销售记录([编号],[卡号],[运营商],[佣金],[号码],[进价],[售价],[备注],[姓名],"
                                    "[住址],[日期],[经手人]) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {QStringLiteral("9999999999"), QString(), QString(), 5.0, cards[r], 30.0, 50.0, QString(),
                      QString(), QString(), today(), admin});
        }
        bare.run(QStringLiteral("commit"));
        report("save of a 100-card SIM-card sale", {simScreen}, {ms(clock)});
        s->hide();
    }

    // ---- "显示全部" of the histories ------------------------------------------------
    // The profit of a sales history arrives from beside the window: it is waited for.
    auto showAll = [&](const char *what, QDialog *form, QPushButton *menu, const QString &table, const QString &sums,
                       SalesHistoryList *profit = nullptr) {
        // The form is shown at a fixed size, and then three rounds follow, reported as a median
        // and a slowest time.
        form->resize(1000, 620);
        form->show();
        settle();
        std::vector<double> screen, engine;
        for (int i = 0; i < 3; ++i) {
            // Menu entry 0 is triggered first and left untimed, so each timed trigger of entry 4
            // starts from entry 0's list.
            item(menu, 0)->trigger();
            settle();
            QElapsedTimer clock;
            clock.start();
            item(menu, 4)->trigger();
            settle();
            if (profit)
                profit->waitForProfit();
            screen.push_back(ms(clock));
            clock.restart();
            // The bare side reads the first Dataset::batchSize rows in date order, plus the totals
            // when sums is given.
            bare.run(QStringLiteral("select rowid as _rowid_, * from ") + table + QStringLiteral(" order by 日期"), {},
                     Dataset::batchSize);
            if (!sums.isEmpty())
                bare.run(sums);
            engine.push_back(ms(clock));
        }
        report(what, screen, engine);
    };
    showAll("\"显示全部\", accessory sales history (list, profit)", peijianxiaoshouchaxun,
            peijianxiaoshouchaxun->RzMenuButton1, QStringLiteral("配件销售记录"),
            QStringLiteral("select sum(总进价), sum(总售价) from 配件销售记录"), peijianxiaoshouchaxun->list());
    showAll("\"显示全部\", SIM-card sales history (list, profit)", haokaxiaoshouchaxun,
            haokaxiaoshouchaxun->RzMenuButton1, QStringLiteral("号卡销售记录"),
            QStringLiteral("select sum(进价), sum(售价) from 号卡销售记录"), haokaxiaoshouchaxun->list());
    // Stock-in histories pass no totals and no profit list, so only the list itself is timed.
    showAll("\"显示全部\", accessory stock-in history", peijianrukuchaxun, peijianrukuchaxun->RzMenuButton1,
            QStringLiteral("配件入库记录"), {});
    showAll("\"显示全部\", SIM-card stock-in history", haokarukuchaxun, haokarukuchaxun->RzMenuButton1,
            QStringLiteral("号卡入库记录"), {});

    // ---- cancellations ------------------------------------------------------------
    auto cancelSome = [&](const char *what, Tpeijianxiaoshouchaxun *form, int period, bool loaded) {
        // The period entry is triggered once, before the five rounds.
        item(form->RzMenuButton1, period)->trigger();
        settle();
        Dataset *list = DM1->ADOQuery3;
        std::vector<double> screen, engine;
        for (int i = 0; i < 5; ++i) {
            // When loaded is set, every row is fetched before each round, so the cancellation
            // starts from a fully read list.
            if (loaded)
                list->fetchAll();
            // The rounds cancel the lines at rows 0, 7, 14, 21 and 28 of the list as it stands at
            // that moment.
            list->moveTo(i * 7);
            messages.answer(true);
            QElapsedTimer clock;
            clock.start();
            form->BitBtn1Click();
            settle();
            screen.push_back(ms(clock));
            // The same statements on another line.
            const QString line = bare.run(QStringLiteral("select rowid from 配件销售记录 where 日期=? limit 1 offset ?"),
                                          {today(), 50 + i});
            // The line is picked before the clock restarts, so only the cancellation statements
            // are timed; offset 50 + i picks the 51st to 55th of today's lines.
            clock.restart();
            bare.run(QStringLiteral("begin"));
            bare.run(QStringLiteral("select * from 配件销售记录 where rowid=?"), {line});
            // Adds the line's quantity back to the item 手机壳 / 个, with ifnull turning a missing
            // line or quantity into 0.
            bare.run(QStringLiteral("update 配件管理 set 数量=ifnull(数量,0)+ifnull((select 数量 from 配件销售记录 where "
                                    "rowid=?),0) where 配件名称='手机壳' and 单位='个'"),
                     {line});
            // A fixed amount of -25 is recorded for each cancellation.
            bare.run(QStringLiteral("insert into 收支记录([金额],[日期],[时间],[类别],[经手人]) values(-25,?,?,'配件退货',?)"),
                     {today(), timeNow(), admin});
            bare.run(QStringLiteral("delete from 配件销售记录 where rowid=?"), {line});
            bare.run(QStringLiteral("commit"));
            engine.push_back(ms(clock));
        }
        report(what, screen, engine);
    };
    // Three cases are timed: the list for period 0, the list for period 4 fully loaded, and period
    // 4 cancelled without waiting for its rows.
    cancelSome("cancellation, today's accessory sales listed", peijianxiaoshouchaxun, 0, false);
    cancelSome("cancellation, every accessory sale listed and loaded", peijianxiaoshouchaxun, 4, true);
    cancelSome("cancellation at once after \"显示全部\" (rows still loading)", peijianxiaoshouchaxun, 4, false);

    destroyForms();
    return 0;
}
