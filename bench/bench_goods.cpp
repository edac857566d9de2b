// Times the accessory and SIM-card stock screens on a shop with years of
// history: a full 1,000-line accessory sheet and a 1,000-line SIM-card sheet
// saved, a 10,000-row SIM-card import, the SIM-card list shown and filtered,
// and a SIM-card edit saved. Beside each, the bare engine (sqlite3 C API)
// doing the same statements in the same run.
//
//   bench_goods shop.db      (a makehistory database; it is copied, never written)
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <cstdio>
#include "bench/benchsupport.h"
#include "app/startup.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "goods/daorufrm.h"
#include "goods/haokakucunfrm.h"
#include "goods/haokarukufrm.h"
#include "goods/haokaxiugaifrm.h"
#include "goods/peijianrukufrm.h"
#include "goods/simstockpanel.h"
#include "platform/datagrid.h"
#include "platform/exportwriters.h"
#include "platform/lineitemsheet.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/report.h"
#include "rules/permissions.h"

namespace {

using bench::die;
using bench::ms;

// Prints one aligned line per step with the program's time beside the bare engine's, and flushes
// at once so each line shows while later steps still run.
void report(const char *what, double ours, double bare)
{
    std::printf("%-48s %9.1f ms   bare engine %9.1f ms\n", what, ours, bare);
    std::fflush(stdout);
}

// Builds the 10,000-row import workbook: seven columns whose cells are computed from the row
// number, with column 4 left empty by the default branch.
class SimSheet : public ExportTable {
public:
    explicit SimSheet(int rows) : m_rows(rows) {}
    int columnCount() const override { return 7; }
    QString title(int c) const override
    {
        static const char *t[] = {"号码", "卡号", "进价", "售价", "备注", "佣金", "运营商"};
        return QString::fromUtf8(t[c]);
    }
    int rowCount() const override { return m_rows; }
    QString cell(int r, int c) const override
    {
        switch (c) {
        case 0: return QString::number(17700000000LL + r);
        // The card number is 8986 followed by the row padded to twelve digits, so row 5 gives
        // 8986000000000005.
        case 1: return QStringLiteral("8986%1").arg(r, 12, 10, QLatin1Char('0'));
        case 2: return QStringLiteral("20");
        case 3: return QStringLiteral("50");
        case 5: return QStringLiteral("5");
        case 6: return QStringLiteral("移动");
        default: return QString();
        }
    }
    // Column 1 is all digits but is still written as text.
    bool isNumeric(int c) const override { return c == 0 || c == 2 || c == 3 || c == 5; }

private:
    int m_rows;
};

// Runs on the program's own connection, not on the bare engine's.
QString scalar(const QString &sql) { return DM1->ADOConnection1.scalar(sql); }

} // namespace

int main(int argc, char **argv)
{
    // An empty path leaves no database to time, and the run ends with status 2.
    bench::ShopRun run("bench_goods", argc, argv);
    if (run.path.isEmpty())
        return 2;
    Msg::Script &messages = run.messages;
    createForms();
    bench::Bare bare(run.path);
    std::printf("SIM cards in stock: %s, SIM stock-in lines: %s, accessories: %s\n",
                qPrintable(scalar(QStringLiteral("select count(*) from 号卡管理"))),
                qPrintable(scalar(QStringLiteral("select count(*) from 号卡入库记录"))),
                qPrintable(scalar(QStringLiteral("select count(*) from 配件管理"))));
    QElapsedTimer t;

    // ---- a full accessory sheet: 1,000 lines over 200 names, the stored ones among them
    const QString existing = scalar(QStringLiteral("select 配件名称 from 配件管理 limit 1"));
    const QString existingUnit = scalar(QStringLiteral("select 单位 from 配件管理 limit 1"));
    // Every fiftieth line reuses the stored name; the others cycle through made-up names, so i = 7
    // and i = 207 both give 测试配件7-1 in round 1. Round 2 gives the bare engine names that the
    // screen's save did not use.
    auto accessoryName = [&](int i, int round) {
        return i % 50 == 0 ? existing : QStringLiteral("测试配件%1-%2").arg(i % 200).arg(round);
    };
    peijianruku->Edit1->setText(QStringLiteral("bench"));
    Modal::exec(peijianruku);
    // A running program has painted its windows before: fonts are loaded.
    peijianruku->grab();
    LineItemSheet *g = peijianruku->AdvStringGrid1;
    // Lines go to sheet rows 1 to 1000; row 0 is not filled.
    for (int i = 0; i < 1000; ++i) {
        const int r = i + 1;
        g->setCell(1, r, accessoryName(i, 1));
        // The stored name is paired with its stored unit, so those twenty lines (i = 0, 50, …,
        // 950) match an existing item by both name and unit.
        g->setCell(2, r, i % 50 == 0 ? existingUnit : QStringLiteral("个"));
        g->setCell(3, r, QStringLiteral("12.5"));
        g->setCell(4, r, QStringLiteral("20"));
        g->setCell(5, r, QStringLiteral("3"));
        g->setCell(6, r, QStringLiteral("备注"));
    }
    // Earlier messages are dropped so that the check below reads a message from this save.
    messages.asked.clear();
    t.start();
    peijianruku->BitBtn1Click();
    const double accessoryOurs = ms(t);
    // Any other message stops the whole run rather than report a time for a save that did not
    // succeed.
    if (messages.lastText() != QStringLiteral("配件入库成功！"))
        die(messages.lastText());
    {
        sqlite3_stmt *look = bare.prepare("select 1 from 配件管理 where 配件名称=? and 单位=? limit 1");
        sqlite3_stmt *upd = bare.prepare("update 配件管理 set 进价=?,售价=?,数量=ifnull(数量,0)+? where 配件名称=? and 单位=?");
        sqlite3_stmt *ins = bare.prepare("insert into 配件管理([配件名称],[单位],[进价],[售价],[数量]) values (?,?,?,?,?)");
        sqlite3_stmt *log = bare.prepare("insert into 配件入库记录([备注],[配件名称],[单位],[进价],[售价],[数量],[日期],[经手人]) "
                                         "values (?,?,?,?,?,?,?,?)");
        t.restart();
        // All 1,000 lines go through one transaction that is committed once at the end.
        bare.exec("begin");
        for (int i = 0; i < 1000; ++i) {
            const QString name = accessoryName(i, 2);
            const QString unit = i % 50 == 0 ? existingUnit : QStringLiteral("个");
            // The lookup's result picks between updating an existing item and inserting a new one.
            // Leaving out the 20 lines on the stored name, 196 made-up names appear five times
            // each, so 196 lines insert and the other 804 update.
            if (bare.run(look, {name, unit}))
                bare.run(upd, {12.5, 20.0, 3.0, name, unit});
            else
                bare.run(ins, {name, unit, 12.5, 20.0, 3.0});
            // Every line also writes a stock-in record with a fixed date and handler.
            bare.run(log, {QStringLiteral("备注"), name, unit, 12.5, 20.0, 3.0, QStringLiteral("2026-01-01"),
                           QStringLiteral("bench")});
        }
        bare.exec("commit");
        report("save a 1,000-line accessory sheet", accessoryOurs, ms(t));
        // Each prepared statement is finalized once its step has been reported.
        for (sqlite3_stmt *s : {look, upd, ins, log})
            sqlite3_finalize(s);
    }

    // ---- a full SIM-card sheet of 1,000 cards
    haokaruku->Edit1->setText(QStringLiteral("bench"));
    Modal::exec(haokaruku);
    g = haokaruku->AdvStringGrid1;
    for (int i = 0; i < 1000; ++i) {
        const int r = i + 1;
        // Numbers start at 16600000000, apart from the bare engine's 15500000000 and 14400000000
        // and the workbook's 17700000000, so no two batches insert the same number.
        g->setCell(1, r, QString::number(16600000000LL + i));
        g->setCell(2, r, QStringLiteral("20"));
        g->setCell(3, r, QStringLiteral("50"));
        g->setCell(4, r, QStringLiteral("5"));
        g->setCell(5, r, QStringLiteral("联通"));
        // Column 6 is left empty, and column 7 takes an unpadded card number, unlike the
        // workbook's twelve-digit padding.
        g->setCell(7, r, QStringLiteral("8986%1").arg(i));
    }
    messages.asked.clear();
    t.restart();
    haokaruku->BitBtn1Click();
    const double simOurs = ms(t);
    if (messages.lastText() != QStringLiteral("号卡入库成功！"))
        die(messages.lastText());
    sqlite3_stmt *simStock = bare.prepare("insert into 号卡管理([卡号],[佣金],[号码],[进价],[售价],[备注],[运营商]) "
                                          "values (?,?,?,?,?,?,?)");
    sqlite3_stmt *simLog = bare.prepare("insert into 号卡入库记录([卡号],[佣金],[号码],[进价],[售价],[备注],[日期],[经手人],"
                                        "[运营商]) values (?,?,?,?,?,?,?,?,?)");
    // Inserts n cards from first onward, each into stock and into the stock-in record, in one
    // transaction. The card text restarts at 89860 on every call, so only the numbers differ
    // between the two calls.
    auto bareSims = [&](int n, qint64 first) {
        bare.exec("begin");
        for (int i = 0; i < n; ++i) {
            const QString number = QString::number(first + i);
            const QString card = QStringLiteral("8986%1").arg(i);
            bare.run(simStock, {card, 5.0, number, 20.0, 50.0, QString(), QStringLiteral("联通")});
            bare.run(simLog, {card, 5.0, number, 20.0, 50.0, QString(), QStringLiteral("2026-01-01"),
                              QStringLiteral("bench"), QStringLiteral("联通")});
        }
        bare.exec("commit");
    };
    t.restart();
    bareSims(1000, 15500000000LL);
    report("save a 1,000-line SIM-card sheet", simOurs, ms(t));

    // ---- a 10,000-row import, read and checked whole, stored in one transaction
    const QString workbook = QDir(run.folder()).filePath(QStringLiteral("cards.xls"));
    // The workbook is written before the clock restarts, so writing it is not part of the import
    // time.
    writeXls(SimSheet(10000), workbook);
    haokaruku->BitBtn3Click();
    daoru->Edit2->setText(workbook);
    daoru->Edit3->setText(QStringLiteral("bench"));
    messages.asked.clear();
    // Only daoru's save is timed; opening the import and filling its fields happen before this
    // point.
    t.restart();
    daoru->BitBtn1Click();
    const double importOurs = ms(t);
    if (messages.lastText() != QStringLiteral("从EXCEL批量导入号卡成功!"))
        die(messages.lastText());
    t.restart();
    bareSims(10000, 14400000000LL);
    report("import 10,000 SIM cards (read, check, store)", importOurs, ms(t));

    // ---- the SIM-card list: shown, filtered (first screen and footers painted)
    const char *listSql = "select rowid as _rowid_, * from 号卡管理 ";
    // The footer totals wrap the list's own select, so they cover exactly the rows that the list
    // selects.
    const char *footSql = "select count(*), total(进价), total(售价), total(佣金) from (select rowid as _rowid_, * from 号卡管理 )";
    haokakucun->Edit1->setText(kAdministratorName);
    t.restart();
    Modal::exec(haokakucun);
    // Footers and a full paint fall inside the timing, to match the bare side's first rows plus
    // totals.
    haokakucun->DBGridEh1->refreshFooters();
    haokakucun->DBGridEh1->grab();
    const double listOurs = ms(t);
    {
        sqlite3_stmt *s = bare.prepare(listSql);
        sqlite3_stmt *f = bare.prepare(footSql);
        t.restart();
        // At most Dataset::batchSize rows are stepped, standing for the first screen.
        bare.run(s, {}, Dataset::batchSize);
        bare.run(f, {});
        report("SIM-card list shown (first rows and footers)", listOurs, ms(t));
        sqlite3_finalize(s);
        sqlite3_finalize(f);
    }
    // The filter text is set before the clock starts, so only queryCarrier and what follows it are
    // timed.
    haokakucun->ComboBox1->setEditText(QStringLiteral("移动"));
    t.restart();
    haokakucun->list->queryCarrier();
    haokakucun->DBGridEh1->refreshFooters();
    haokakucun->DBGridEh1->grab();
    const double filterOurs = ms(t);
    {
        sqlite3_stmt *s = bare.prepare("select rowid as _rowid_, * from 号卡管理 where 运营商=?");
        sqlite3_stmt *f = bare.prepare("select count(*), total(进价), total(售价), total(佣金) from "
                                       "(select rowid as _rowid_, * from 号卡管理 where 运营商=?)");
        t.restart();
        bare.run(s, {QStringLiteral("移动")}, Dataset::batchSize);
        bare.run(f, {QStringLiteral("移动")});
        report("SIM-card list filtered by carrier", filterOurs, ms(t));
        sqlite3_finalize(s);
        sqlite3_finalize(f);
    }

    // ---- a SIM-card edit: the card and its stock-in lines, the list reopened
    Dataset *list = DM1->ADOQuery6;
    // The edited card comes from the middle of the list, so with 20,000 rows it is row 10,000.
    list->moveTo(list->recordCount() / 2);
    const QString number = list->fieldAsString(QStringLiteral("号码"));
    // The double-click is followed by edits to haokaxiugai, whose save is timed next.
    haokakucun->DBGridEh1DblClick();
    haokaxiugai->Edit2->setText(QStringLiteral("K-bench"));
    haokaxiugai->Edit3->setText(QStringLiteral("21"));
    messages.asked.clear();
    t.restart();
    haokaxiugai->BitBtn2Click();
    const double editOurs = ms(t);
    // Only the start of the message is compared, so any text after it does not fail the check.
    if (!messages.lastText().startsWith(QStringLiteral("修改号卡库存信息成功")))
        die(messages.lastText());
    {
        // Both tables are updated on the same number the screen edited, using the bare engine's
        // own values.
        sqlite3_stmt *a = bare.prepare("update 号卡管理 set 卡号=?,运营商=?,进价=?,售价=?,佣金=?,备注=? where 号码=?");
        sqlite3_stmt *b = bare.prepare("update 号卡入库记录 set 卡号=?,运营商=?,进价=?,售价=?,佣金=?,备注=? where 号码=?");
        sqlite3_stmt *s = bare.prepare("select rowid as _rowid_, * from 号卡管理 where 运营商=?");
        // Our list's open statement would hold the bare writer off.
        DM1->ADOConnection1.settleReaders();
        t.restart();
        bare.exec("begin");
        bare.run(a, {QStringLiteral("K-bare"), QStringLiteral("移动"), 22.0, 50.0, 5.0, QString(), number});
        bare.run(b, {QStringLiteral("K-bare"), QStringLiteral("移动"), 22.0, 50.0, 5.0, QString(), number});
        bare.exec("commit");
        // Reopening the filtered list stays inside the timing, as on the screen's side.
        bare.run(s, {QStringLiteral("移动")}, Dataset::batchSize);
        report("SIM-card edit saved (list reopened)", editOurs, ms(t));
        for (sqlite3_stmt *x : {a, b, s})
            sqlite3_finalize(x);
    }
    // These two statements are finalized only here because bareSims used them for both the sheet
    // and the import.
    sqlite3_finalize(simStock);
    sqlite3_finalize(simLog);
    destroyForms();
    return 0;
}
