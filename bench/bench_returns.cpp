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
#include "handset/tuihuanjilufrm.h"
#include "handset/xiaoshouhuanhuofrm.h"
#include "handset/xiaoshoutuihuanfrm.h"
#include "handset/xiaoshoutuihuofrm.h"
#include "rules/salescriteria.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include "platform/datagrid.h"
#include "platform/daytext.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "rules/likepattern.h"
#include "bench/benchsupport.h"

namespace {

using bench::ms;
using bench::timed;

// Prints the reason to stderr and exits with status 1. A failed open, prepare or step therefore
// ends the run, and no timing from a broken statement is ever printed beside a screen's.
[[noreturn]] void die(const char *what)
{
    std::fprintf(stderr, "bench_returns: %s\n", what);
    std::exit(1);
}

// One line: the screen's time beside the bare engine's.
void report(const char *what, double screen, double bare)
{
    // The label is left-justified in 46 columns and both times get 9 columns with one decimal, so
    // the rows line up. The flush makes each line appear as its step finishes, even when stdout is
    // piped.
    std::printf("%-46s %9.1f ms   bare engine %9.1f ms\n", what, screen, bare);
    std::fflush(stdout);
}

// The same statement on a connection of its own, without our layers: prepared,
// bound, stepped through at most maxRows rows (all when negative).
class Bare {
public:
    // Opened read-write because the return and exchange comparisons run begin, insert, update,
    // delete and commit on this connection. The path is the same file the screens use, so both
    // sides see the same rows.
    explicit Bare(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            die("cannot open the copy");
    }
    ~Bare() { sqlite3_close(m_db); }

    // The timer covers prepare, bind, every step and reading each cell as text. With maxRows at
    // Dataset::batchSize, only that many rows are read, for example as the first screenful. With
    // the default of -1, the whole result is read.
    double run(const QString &sql, const QVariantList &params = {}, int maxRows = -1)
    {
        QElapsedTimer t;
        t.start();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            die(sqlite3_errmsg(m_db));
        bindParams(m_db, stmt, params);
        int rows = 0;
        // Starts at SQLITE_DONE so that when the row cap stops the loop before any step (maxRows
        // 0), the check below still passes. When the cap stops it after a step, rc is SQLITE_ROW,
        // which also passes.
        int rc = SQLITE_DONE;
        // The cap is tested before sqlite3_step, so reaching maxRows never steps one row more than
        // is counted.
        while ((maxRows < 0 || rows < maxRows) && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                sqlite3_column_text(stmt, c);
            ++rows;
        }
        // Any other result code, such as a busy or locked database, ends the run with the engine's
        // message.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            die(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        return ms(t);
    }
    // The footer totals of a list statement, as the grid asks for them.
    double totals(const QString &sql, const QVariantList &params, const QStringList &sums)
    {
        // Wraps the list statement as a subquery. With sums {进价, 底价} this builds select count(*),
        // total("进价"), total("底价") from (<list>). The outer query adds no placeholders, so params
        // bind to the inner statement's own.
        QString outer = QStringLiteral("select count(*)");
        for (const QString &c : sums)
            outer += QStringLiteral(", total(\"%1\")").arg(c);
        return run(outer + QStringLiteral(" from (\n%1\n)").arg(sql), params);
    }

private:
    // One connection, opened in the constructor and closed in the destructor, shared by every
    // comparison of the run.
    sqlite3 *m_db = nullptr;
};

// Collects the first cell of every row through the screens' own connection. Callers take value(0),
// so an empty result gives an empty string rather than a failure.
QStringList column(const QString &sql)
{
    QStringList out;
    for (const QStringList &row : DM1->ADOConnection1.query(sql).rows)
        out << row.value(0);
    return out;
}

// Times only the grid's footer refresh, apart from opening the list.
double footers(DataGrid *grid)
{
    return timed([grid] { grid->refreshFooters(); });
}

// An IMEI typed one key at a time into the search field of a list: the
// slowest keystroke's list and footers beside the bare engine's.
void typeImeiKeyByKey(Bare &bare, const QString &imei, QLineEdit *field, DataGrid *grid, Dataset *listed,
                      const QString &list, const QStringList &sums)
{
    // The bare read of each keystroke is capped at one batch of the dataset, so it is compared
    // with what the list reads for its first rows.
    const int screen = Dataset::batchSize;
    double worstOpen = 0, worstFooter = 0, worstBare = 0, worstBareFooter = 0;
    // One pass per prefix: a 15-character IMEI gives 15 passes, from one character up to all of
    // them. Each of the four figures keeps its largest value over all passes.
    for (int n = 1; n <= imei.size(); ++n) {
        const QString typed = imei.left(n);
        worstOpen = std::max(worstOpen, timed([&] { field->setText(typed); }));
        worstFooter = std::max(worstFooter, footers(grid));
        // The where clause is appended directly, so the list statement must end where a where
        // clause may follow. The typed prefix is bound as a containment pattern with the escape
        // clause.
        const QString sql = list + QStringLiteral(" where 串码 like ?") + kLikeEscape;
        worstBare = std::max(worstBare, bare.run(sql, {containsPattern(typed)}, screen));
        worstBareFooter = std::max(worstBareFooter, bare.totals(sql, {containsPattern(typed)}, sums));
    }
    // The casts match the %lld format, since QString::size() is not an int.
    std::printf("IMEI typed key by key: %lld keys, %lld rows at the end\n", static_cast<long long>(imei.size()),
                static_cast<long long>(listed->recordCount()));
    report("  slowest keystroke, list opened", worstOpen, worstBare);
    report("  slowest keystroke, footers", worstFooter, worstBareFooter);
}

void purchaseReturns(Bare &bare)
{
    std::printf("\n-- purchase returns and exchanges (%s handsets in stock)\n",
                qPrintable(DM1->ADOConnection1.scalar(QStringLiteral("select count(*) from 库存资料"))));
    Tcaituihuan *s = caituihuan;
    const QStringList sums = {QStringLiteral("进价"), QStringLiteral("底价")};
    const QString list = Tcaituihuan::kStockListSql;
    const int screen = Dataset::batchSize;

    // The bare side pairs the warehouse names read with one batch of the stock list.
    report("show: warehouses, whole stock opened", timed([&] { s->show(); }),
           bare.run(QStringLiteral("Select * from 库房名称")) + bare.run(list, {}, screen));
    report("  its footers (count, two sums)", footers(s->DBGridEh1), bare.totals(list, {}, sums));

    // An IMEI typed one key at a time.
    const QString imei = column(QStringLiteral("select 串码 from 库存资料 where rowid % 997 = 0 limit 1")).value(0);
    // The IMEI is the first stock row whose rowid is a multiple of 997. If there is none, the loop
    // types nothing.
    typeImeiKeyByKey(bare, imei, s->Edit4, s->DBGridEh1, DM1->ADOQuery39, list, sums);

    // The first two characters of the first model, matched as a prefix on both sides.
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
    // The four rowids are read before any change, because each save re-runs the list and shifts
    // positions. The screen acts on rows 100 and 300, the bare engine on the rows that were at 200
    // and 400, so the two never touch the same handset.
    Dataset *q = DM1->ADOQuery39;
    const QStringList pair = {q->value(100, QStringLiteral("_rowid_")), q->value(200, QStringLiteral("_rowid_")),
                              q->value(300, QStringLiteral("_rowid_")), q->value(400, QStringLiteral("_rowid_"))};
    // Sets the mode on the button, moves to the row and opens the return or exchange form. An
    // exchange also gets a new IMEI, BENCH followed by the position. Only the save click is timed.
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
    // Copies the stock row into the history with today's date, the current time and its rowid, all
    // bound in that order.
    const QString record = QStringLiteral(
        "insert into 退换记录([备注],[串码],[机型],[配件],[颜色],[供应商],[进价],[底价],[当前库],[日期],[时间],[经手人],[类别]) "
        "select '',串码,机型,配件,颜色,供应商,进价,底价,当前库,?,?,'bench','采购退货' from 库存资料 where rowid=?");
    // The screen's list holds a read open until it has every row; the bare
    // connection could not commit beside it.
    auto settle = [] { DM1->ADOConnection1.settleReaders(); };
    // Sums begin, the history insert, the delete, commit and one batch of the list re-read, as the
    // screen's save and re-run do.
    auto bareReturn = [&](const QString &rowid) {
        settle();
        return bare.run(QStringLiteral("begin")) + bare.run(record, {today(), timeNow(), rowid.toLongLong()})
               + bare.run(QStringLiteral("delete from 库存资料 where rowid=?"), {rowid.toLongLong()})
               + bare.run(QStringLiteral("commit")) + bare.run(list, {}, screen);
    };
    // Like the return, except the stock row stays and is updated in place with BARE followed by
    // its rowid as its new IMEI.
    auto bareExchange = [&](const QString &rowid) {
        settle();
        return bare.run(QStringLiteral("begin")) + bare.run(record, {today(), timeNow(), rowid.toLongLong()})
               + bare.run(QStringLiteral("update 库存资料 set 串码=?,入库日期=?,入库原因='采购换货' where rowid=?"),
                          {QStringLiteral("BARE") + rowid, today(), rowid.toLongLong()})
               + bare.run(QStringLiteral("commit")) + bare.run(list, {}, screen);
    };
    // One after the other: the bare engine's needs the screen's list settled.
    const double back = act(QStringLiteral("采购退货"), 100);
    // Both this and the exchange below read their rowids from the list captured before any save.
    report("return, list re-run", back, bareReturn(pair.value(1)));
    const double swap = act(QStringLiteral("采购换货"), 300);
    report("exchange, list re-run", swap, bareExchange(pair.value(3)));
    s->hide();
}

void salesReturns(Bare &bare)
{
    std::printf("\n-- sales returns and exchanges (%s sale lines)\n",
                qPrintable(DM1->ADOConnection1.scalar(QStringLiteral("select count(*) from 出库明细"))));
    Txiaoshoutuihuan *s = xiaoshoutuihuan;
    const QStringList sums = {QStringLiteral("进价"), QStringLiteral("售价"), QStringLiteral("底价")};
    const QString list = Txiaoshoutuihuan::kLinesSql;
    const int screen = Dataset::batchSize;

    // The bare side reads the two distinct-value lists and one batch of the sale lines.
    report("show: criteria lists, every line opened", timed([&] { s->show(); }),
           bare.run(QStringLiteral("select distinct 出库原因 from 出库明细"))
               + bare.run(QStringLiteral("select distinct 经手人 from 出库明细")) + bare.run(list, {}, screen));
    report("  its footers (count, three sums)", footers(s->DBGridEh1), bare.totals(list, {}, sums));

    const QString imei = column(QStringLiteral("select 串码 from 出库明细 where 编号 % 997 = 0 limit 1")).value(0);
    typeImeiKeyByKey(bare, imei, s->Edit4, s->DBGridEh1, DM1->ADOQuery40, list, sums);

    // "查询" with one criterion on at a time.
    const QString latest = DM1->ADOConnection1.scalar(QStringLiteral("select max(出库日期) from 出库明细"));
    // Thirty days back from the latest sale date, both ends counted, gives the 31 days the label
    // names.
    const QDate to = parseDay(latest), from = to.addDays(-30);
    struct Criterion {
        const char *what;
        std::function<void()> set;
    };
    const QString customer = column(QStringLiteral("select 顾客名称 from 出库明细 where 编号 % 1013 = 0 limit 1")).value(0);
    // Each entry turns on one criterion only. Before it runs, all three check boxes are checked
    // and both combos are at index 0.
    const Criterion criteria[] = {
        {"query: the last 31 days", [&] {
             s->CheckBox3->setChecked(false);
             s->DateTimePicker1->setDate(from);
             s->DateTimePicker2->setDate(to);
         }},
        {"query: a reason (批发)", [&] { s->ComboBox1->setEditText(QStringLiteral("批发")); }},
        {"query: an operator", [&] { s->ComboBox2->setCurrentIndex(1); }},
        {"query: a supplier", [&] {
             s->CheckBox1->setChecked(false);
             s->ComboBox3->setEditText(column(QStringLiteral("select 供应商 from 出库明细 limit 1")).value(0));
         }},
        {"query: a customer", [&] {
             s->CheckBox2->setChecked(false);
             s->ComboBox4->setEditText(customer);
         }},
    };
    for (const Criterion &c : criteria) {
        for (QCheckBox *box : {s->CheckBox1, s->CheckBox2, s->CheckBox3})
            box->setChecked(true);
        s->ComboBox1->setCurrentIndex(0);
        s->ComboBox2->setCurrentIndex(0);
        c.set();
        const double open = timed([&] { s->BitBtn1->click(); });
        const double sum = footers(s->DBGridEh1);
        Dataset *q = DM1->ADOQuery40;
        // The bare engine runs the exact statement and parameters the screen built, so both sides
        // time the same text.
        const double bareOpen = bare.run(q->sql(), q->params(), screen);
        const double bareSum = bare.totals(q->sql(), q->params(), sums);
        std::printf("%s: %d rows\n", c.what, q->recordCount());
        report("  list opened", open, bareOpen);
        report("  its footers", sum, bareSum);
    }

    // A return and an exchange on the whole list, each re-running it.
    for (QCheckBox *box : {s->CheckBox1, s->CheckBox2, s->CheckBox3})
        box->setChecked(true);
    s->ComboBox1->setCurrentIndex(0);
    s->ComboBox2->setCurrentIndex(0);
    s->BitBtn1->click();
    Dataset *q = DM1->ADOQuery40;
    // Two stock IMEIs, at rowids that are multiples of 211. The first goes to the screen's
    // exchange, the second to the bare one, so neither takes a handset the other already moved.
    const QStringList free = column(QStringLiteral("select 串码 from 库存资料 where rowid % 211 = 0 limit 2"));

    s->BitBtn5->setText(QStringLiteral("销售退货"));
    q->moveTo(100);
    s->BitBtn5->click();
    const double back = timed([] { xiaoshoutuihuo->BitBtn1->click(); });
    // Read after the screen's return has re-run the list, so this is the line now at position 200.
    const QString backNumber = q->value(200, QStringLiteral("编号"));
    // The screen's list may still hold a read open, and the bare connection could not commit
    // beside it.
    DM1->ADOConnection1.settleReaders();
    const QString stockIn = QStringLiteral(
        "insert into 库存资料([当前库],[串码],[机型],[进价],[底价],[配件],[颜色],[供应商],[入库日期],[入库原因]) "
        "select 当前库,串码,机型,进价,底价,配件,颜色,供应商,?,'销售退货' from 出库明细 where 编号=?");
    const QString record = QStringLiteral(
        "insert into 退换记录([售价],[会员卡号],[顾客名称],[联系电话],[备注],[串码],[机型],[配件],[颜色],[供应商],[进价],"
        "[底价],[当前库],[日期],[时间],[经手人],[类别]) select 售价,会员卡号,顾客名称,联系电话,'',串码,机型,配件,颜色,"
        "供应商,进价,底价,当前库,?,?,'bench','销售退货' from 出库明细 where 编号=?");
    const QString points = QStringLiteral("update 会员卡信息 set 积分=ifnull(积分,0)-1 where 会员卡号=?");
    const QString journal = QStringLiteral(
        "insert into 流水记录([备注],[会员卡号],[会员姓名],[电话],[增减积分],[增减原因],[日期],[时间],[经手人]) "
        "values ('','x','','',-1,'销售退货',?,?,'bench')");
    // Mirrors a sales return: check the IMEI is not already in stock, stock it in, record it,
    // adjust points, journal it, delete the sale line, commit, then re-read a batch.
    const double bareBack = bare.run(QStringLiteral("begin"))
        + bare.run(QStringLiteral("select 1 from 库存资料 where 串码=(select 串码 from 出库明细 where 编号=?)"),
                   {backNumber.toLongLong()})
        + bare.run(stockIn, {today(), backNumber.toLongLong()})
        + bare.run(record, {today(), timeNow(), backNumber.toLongLong()}) + bare.run(points, {QStringLiteral("x")})
        + bare.run(journal, {today(), timeNow()})
        + bare.run(QStringLiteral("delete from 出库明细 where 编号=?"), {backNumber.toLongLong()})
        + bare.run(QStringLiteral("commit")) + bare.run(list, {}, screen);
    report("return, list re-run", back, bareBack);

    s->BitBtn5->setText(QStringLiteral("销售换货"));
    q->moveTo(300);
    s->BitBtn5->click();
    Txiaoshouhuanhuo *x = xiaoshouhuanhuo;
    // The last six characters of the first free IMEI, searched as a containment pattern.
    const QString part = free.value(0).right(6);
    const QString pickSql = QStringLiteral("select * from 库存资料 where 串码 like ?") + kLikeEscape;
    report("exchange: stock searched by part of an IMEI", timed([&] {
               x->Edit19->setText(part);
               x->BitBtn2->click();
           }),
           bare.run(pickSql, {containsPattern(part)}, screen));
    // The full IMEI is chosen as the replacement, and the three price fields are set to 1000.
    x->Edit10->setText(free.value(0));
    for (QLineEdit *e : {x->Edit15, x->Edit16, x->Edit17})
        e->setText(QStringLiteral("1000"));
    const double swap = timed([x] { x->BitBtn1->click(); });
    const QString swapNumber = q->value(400, QStringLiteral("编号"));
    DM1->ADOConnection1.settleReaders();
    // The exchange's bare sequence adjusts points and writes the journal twice, once for each side
    // of the swap.
    const double bareSwap = bare.run(QStringLiteral("begin"))
        + bare.run(QStringLiteral("select 1 from 库存资料 where 串码=(select 串码 from 出库明细 where 编号=?)"),
                   {swapNumber.toLongLong()})
        + bare.run(record, {today(), timeNow(), swapNumber.toLongLong()})
        + bare.run(QStringLiteral("update 库存资料 set (串码,机型,配件,颜色,供应商,进价,底价,售价)=(select 串码,机型,配件,"
                                  "颜色,供应商,进价,底价,售价 from 出库明细 where 编号=?),入库日期=?,入库原因='销售换货' "
                                  "where 串码=?"),
                   {swapNumber.toLongLong(), today(), free.value(1)})
        + bare.run(QStringLiteral("update 出库明细 set 串码=?,出库日期=?,出库原因='销售换货' where 编号=?"),
                   {free.value(1), today(), swapNumber.toLongLong()})
        + bare.run(points, {QStringLiteral("x")}) + bare.run(journal, {today(), timeNow()})
        + bare.run(points, {QStringLiteral("x")}) + bare.run(journal, {today(), timeNow()})
        + bare.run(QStringLiteral("commit")) + bare.run(list, {}, screen);
    report("exchange, list re-run", swap, bareSwap);
    s->hide();
}

void history(Bare &bare)
{
    std::printf("\n-- returns and exchanges history (%s rows)\n",
                qPrintable(DM1->ADOConnection1.scalar(QStringLiteral("select count(*) from 退换记录"))));
    Ttuihuanjilu *h = tuihuanjilu;
    const QStringList sums = {QStringLiteral("进价"), QStringLiteral("售价"), QStringLiteral("底价"),
                              QStringLiteral("新进价"), QStringLiteral("新底价"), QStringLiteral("新售价")};
    // One pass per kind. The history screen takes its kind from Edit2 and its title from the
    // window title before it is shown.
    for (const char *kind : {"采购退货", "采购换货", "销售退货", "销售换货"}) {
        const QString k = QString::fromUtf8(kind);
        h->setWindowTitle(k + QStringLiteral("历史记录"));
        h->Edit2->setText(k);
        const double open = timed([h] { h->show(); });
        const double sum = footers(h->DBGridEh1);
        Dataset *q = DM1->ADOQuery41;
        std::printf("%s: %d rows\n", kind, q->recordCount());
        report("  shown, every row of the kind", open, bare.run(q->sql(), q->params(), Dataset::batchSize));
        report("  its footers", sum, bare.totals(q->sql(), q->params(), sums));
        h->CheckBox1->setChecked(false);
        // A range of one calendar year, together with the IMEI filter, part "12".
        h->DateTimePicker1->setDate(QDate(2024, 1, 1));
        h->DateTimePicker2->setDate(QDate(2024, 12, 31));
        h->CheckBox2->setChecked(false);
        h->ComboBox1->setEditText(QStringLiteral("串码"));
        h->Edit1->setText(QStringLiteral("12"));
        const double filtered = timed([h] { h->BitBtn2->click(); });
        const double filteredSum = footers(h->DBGridEh1);
        report("  a year and part of an IMEI", filtered, bare.run(q->sql(), q->params(), Dataset::batchSize));
        report("  its footers", filteredSum, bare.totals(q->sql(), q->params(), sums));
        h->hide();
    }
}

// 100,000 more returns and exchanges, spread over the kinds and five years.
void addReturnRecords(const QString &path)
{
    // Opened without the read-only flag, unlike the report bench, because it adds rows to the
    // copy.
    Database db;
    db.open(path);
    // The recursive CTE counts i from 1 to 100,000. Each date is a start day plus i modulo 1826
    // days, about five years. The kind follows i modulo 4: i of 4 gives 采购退货, 5 gives 采购换货. IMEIs
    // are printf('35%013d', i), so i of 42 gives 350000000000042.
    db.exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i+1 from n where i<100000) "
        "insert into 退换记录(售价,会员卡号,顾客名称,联系电话,备注,串码,机型,配件,颜色,供应商,进价,底价,当前库,日期,时间,经手人,"
        "类别,新串码,新机型,新配件,新颜色,新供应商,新进价,新底价,新售价) "
        "select 1999,'','','','',printf('35%013d',i),'星辰X1','全套','黑','甲商家',1500,1700,'主库',"
        "date('2021-12-13','+'||(i%1826)||' days'),'10:00:00','张伟',"
        "case i%4 when 0 then '采购退货' when 1 then '采购换货' when 2 then '销售退货' else '销售换货' end,"
        "printf('86%013d',i),'星辰X2','全套','白','乙商家',1600,1800,2099 from n"));
}

} // namespace

int main(int argc, char **argv)
{
    bench::ShopRun run("bench_returns", argc, argv);
    Msg::Script &messages = run.messages;
    const QString path = run.path;
    // An empty path means ShopRun had no database to copy, and the run stops with status 2.
    if (path.isEmpty())
        return 2;
    // The records go in before the forms are created, so the screens open over them.
    addReturnRecords(path);
    createForms();
    if (!caituihuan)
        die("the screens were not made");
    // The same name the added history rows carry as 经手人.
    caituihuan->Edit3->setText(QStringLiteral("张伟"));
    Bare bare(path);

    purchaseReturns(bare);
    xiaoshoutuihuan->Edit2->setText(QStringLiteral("张伟"));
    salesReturns(bare);
    history(bare);
    // Information messages are skipped. Any other message a screen asked during the run is printed
    // after the timings.
    for (const Msg::Asked &a : messages.asked)
        if (a.kind != Msg::Kind::Information)
            std::printf("  message: %s\n", qPrintable(a.text));

    // The forms are destroyed before main returns.
    destroyForms();
    return 0;
}
