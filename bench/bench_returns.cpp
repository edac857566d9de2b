// Times the returns and exchanges screens on a shop's worth of history, each
// step through the screen beside the bare engine running the same statement
// (sqlite3 C API, same file, same run). Run by hand, not a test:
//
//   bench_returns <history.db>     (a database made by makehistory)
//
// The database is copied into a temporary program folder first, so the file
// given stays as it was made.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include "app/startup.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "handset/caigouhuanhuofrm.h"
#include "handset/caigoutuihuofrm.h"
#include "handset/caituihuanfrm.h"
#include "platform/datagrid.h"
#include "platform/daytext.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "rules/likepattern.h"

namespace {

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

[[noreturn]] void die(const char *what)
{
    std::fprintf(stderr, "bench_returns: %s\n", what);
    std::exit(1);
}

// One line: the screen's time beside the bare engine's.
void report(const char *what, double screen, double bare)
{
    std::printf("%-46s %9.1f ms   bare engine %9.1f ms\n", what, screen, bare);
    std::fflush(stdout);
}

// The same statement on a connection of its own, without our layers: prepared,
// bound, stepped through at most maxRows rows (all when negative).
class Bare {
public:
    explicit Bare(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            die("cannot open the copy");
    }
    ~Bare() { sqlite3_close(m_db); }

    double run(const QString &sql, const QVariantList &params = {}, int maxRows = -1)
    {
        QElapsedTimer t;
        t.start();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            die(sqlite3_errmsg(m_db));
        bindParams(m_db, stmt, params);
        int rows = 0;
        int rc = SQLITE_DONE;
        while ((maxRows < 0 || rows < maxRows) && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                sqlite3_column_text(stmt, c);
            ++rows;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            die(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        return ms(t);
    }
    // The footer totals of a list statement, as the grid asks for them.
    double totals(const QString &sql, const QVariantList &params, const QStringList &sums)
    {
        QString outer = QStringLiteral("select count(*)");
        for (const QString &c : sums)
            outer += QStringLiteral(", total(\"%1\")").arg(c);
        return run(outer + QStringLiteral(" from (\n%1\n)").arg(sql), params);
    }

private:
    sqlite3 *m_db = nullptr;
};

QStringList column(const QString &sql)
{
    QStringList out;
    for (const QStringList &row : DM1->ADOConnection1.query(sql).rows)
        out << row.value(0);
    return out;
}

// Runs a step and times it.
double timed(const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    guard(step);
    return ms(t);
}

double footers(DataGrid *grid)
{
    return timed([grid] { grid->refreshFooters(); });
}

void purchaseReturns(Bare &bare)
{
    std::printf("\n-- purchase returns and exchanges (%s handsets in stock)\n",
                qPrintable(DM1->ADOConnection1.scalar(QStringLiteral("select count(*) from 库存资料"))));
    Tcaituihuan *s = caituihuan;
    const QStringList sums = {QStringLiteral("进价"), QStringLiteral("底价")};
    const QString list = Tcaituihuan::StockListSql;
    const int screen = Dataset::batchSize;

    report("show: warehouses, whole stock opened", timed([&] { s->show(); }),
           bare.run(QStringLiteral("Select * from 库房名称")) + bare.run(list, {}, screen));
    report("  its footers (count, two sums)", footers(s->DBGridEh1), bare.totals(list, {}, sums));

    // An IMEI typed one key at a time.
    const QString imei = column(QStringLiteral("select 串码 from 库存资料 where rowid % 997 = 0 limit 1")).value(0);
    double worstOpen = 0, worstFooter = 0, worstBare = 0, worstBareFooter = 0;
    for (int n = 1; n <= imei.size(); ++n) {
        const QString typed = imei.left(n);
        worstOpen = std::max(worstOpen, timed([&] { s->Edit4->setText(typed); }));
        worstFooter = std::max(worstFooter, footers(s->DBGridEh1));
        const QString sql = list + QStringLiteral(" where 串码 like ?") + kLikeEscape;
        worstBare = std::max(worstBare, bare.run(sql, {containsPattern(typed)}, screen));
        worstBareFooter = std::max(worstBareFooter, bare.totals(sql, {containsPattern(typed)}, sums));
    }
    std::printf("IMEI typed key by key: %lld keys, %lld rows at the end\n", static_cast<long long>(imei.size()),
                static_cast<long long>(DM1->ADOQuery39->recordCount()));
    report("  slowest keystroke, list opened", worstOpen, worstBare);
    report("  slowest keystroke, footers", worstFooter, worstBareFooter);

    const QString brand = column(QStringLiteral("select 机型 from 库存资料 limit 1")).value(0).left(2);
    const QString byBrand = list + QStringLiteral(" where 机型 like ?") + kLikeEscape;
    report("brand search, list opened", timed([&] {
               s->Edit1->setText(brand);
               s->BitBtn2->click();
           }),
           bare.run(byBrand, {prefixPattern(brand)}, screen));
    report("  its footers", footers(s->DBGridEh1), bare.totals(byBrand, {prefixPattern(brand)}, sums));

    // A return and an exchange on the whole list, each re-running it.
    s->BitBtn1->click();
    Dataset *q = DM1->ADOQuery39;
    const QStringList pair = {q->value(100, QStringLiteral("_rowid_")), q->value(200, QStringLiteral("_rowid_")),
                              q->value(300, QStringLiteral("_rowid_")), q->value(400, QStringLiteral("_rowid_"))};
    auto act = [&](const QString &mode, int at) {
        s->BitBtn5->setText(mode);
        q->moveTo(at);
        s->BitBtn5->click();
        const bool exchange = mode == QStringLiteral("采购换货");
        if (exchange)
            caigouhuanhuo->Edit10->setText(QStringLiteral("BENCH%1").arg(at));
        QPushButton *save = exchange ? caigouhuanhuo->BitBtn1 : caigoutuihuo->BitBtn1;
        return timed([save] { save->click(); });
    };
    const QString record = QStringLiteral(
        "insert into 退换记录([备注],[串码],[机型],[配件],[颜色],[供应商],[进价],[底价],[当前库],[日期],[时间],[经手人],[类别]) "
        "select '',串码,机型,配件,颜色,供应商,进价,底价,当前库,?,?,'bench','采购退货' from 库存资料 where rowid=?");
    // The screen's list holds a read open until it has every row; the bare
    // connection could not commit beside it.
    auto settle = [] { DM1->ADOConnection1.settleReaders(); };
    auto bareReturn = [&](const QString &rowid) {
        settle();
        return bare.run(QStringLiteral("begin")) + bare.run(record, {today(), timeNow(), rowid.toLongLong()})
               + bare.run(QStringLiteral("delete from 库存资料 where rowid=?"), {rowid.toLongLong()})
               + bare.run(QStringLiteral("commit")) + bare.run(list, {}, screen);
    };
    auto bareExchange = [&](const QString &rowid) {
        settle();
        return bare.run(QStringLiteral("begin")) + bare.run(record, {today(), timeNow(), rowid.toLongLong()})
               + bare.run(QStringLiteral("update 库存资料 set 串码=?,入库日期=?,入库原因='采购换货' where rowid=?"),
                          {QStringLiteral("BARE") + rowid, today(), rowid.toLongLong()})
               + bare.run(QStringLiteral("commit")) + bare.run(list, {}, screen);
    };
    report("return, list re-run", act(QStringLiteral("采购退货"), 100), bareReturn(pair.value(1)));
    report("exchange, list re-run", act(QStringLiteral("采购换货"), 300), bareExchange(pair.value(3)));
    s->hide();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ShopApplication app(argc, argv);
    prepareApplication();
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_returns <history.db>\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shouji.db"));
    QElapsedTimer copy;
    copy.start();
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), path))
        die("cannot copy the database");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    std::printf("copied the database in %.1f s\n", copy.elapsed() / 1000.0);
    qputenv("SHOUJI_HOME", dir.path().toLocal8Bit());

    // Nothing is shown: every box and dialog is answered.
    Msg::Script messages;
    Modal::Script modal;
    createForms();
    if (!caituihuan)
        die("the screens were not made");
    caituihuan->Edit3->setText(QStringLiteral("张伟"));
    Bare bare(path);

    purchaseReturns(bare);
    for (const Msg::Asked &a : messages.asked)
        if (a.kind != Msg::Kind::Information)
            std::printf("  message: %s\n", qPrintable(a.text));

    destroyForms();
    return 0;
}
