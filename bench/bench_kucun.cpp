// Times the stock query on a shop with years of history (200,000 handsets in
// stock): the query shown, IMEI keystrokes and filters, the summary by model,
// the modify drop-downs, the modify, transfer and stock-out saves, and the
// preview of the whole printed stock list. Beside each, the bare engine
// (sqlite3 C API) doing the same statements in the same run.
//
//   bench_kucun shop.db      (a makehistory database; it is copied, never written)
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include "bench/benchsupport.h"
#include "app/startup.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "handset/huancangkufrm.h"
#include "handset/kucunchaxunfrm.h"
#include "handset/kucunxiugaifrm.h"
#include "handset/zhijiechukufrm.h"
#include "platform/datagrid.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/reportpreview.h"
#include "rules/permissions.h"

namespace {

using bench::die;
using bench::ms;

void report(const QString &what, double ours, double bare)
{
    std::printf("%-50s %9.1f ms   bare engine %9.1f ms\n", what.toUtf8().constData(), ours, bare);
    std::fflush(stdout);
}

// The bare engine, also as a grid reads a list.
class Bare : public bench::Bare {
public:
    using bench::Bare::Bare;
    // A list's first rows, as a grid shows them first.
    double rows(const QString &sql, const QStringList &texts = {}) { return time(sql, texts, Dataset::batchSize); }
    // Its footers: the count and sums over the whole statement.
    double footers(const QString &sql, const QStringList &texts, const QString &sums)
    {
        return time(QStringLiteral("select count(*)") + sums + QStringLiteral(" from (\n") + sql + QStringLiteral("\n)"),
                    texts);
    }
};

const QString kHandsetSums = QStringLiteral(", total(\"进价\"), total(\"底价\")");

// The visible rows drawn, then the footers counted: the time of each.
struct Painted {
    double rows, footers;
};
Painted paint(DataGrid *grid, QElapsedTimer &since)
{
    grid->grab();
    const double rows = ms(since);
    QElapsedTimer t;
    t.start();
    grid->refreshFooters();
    return {rows, ms(t)};
}

} // namespace

int main(int argc, char **argv)
{
    bench::ShopRun run("bench_kucun", argc, argv);
    if (run.path.isEmpty())
        return 2;
    Msg::Script &messages = run.messages;
    createForms();
    Bare bare(run.path);
    Tkucunchaxun *s = kucunchaxun;
    for (QLineEdit *carrier : {s->Edit6, zhijiechuku->Edit9})
        carrier->setText(kAdministratorName);
    std::printf("handsets in stock: %s\n",
                qPrintable(DM1->ADOConnection1.scalar(QStringLiteral("select count(*) from 库存资料"))));
    // A running program has painted its windows before: fonts are loaded.
    huancangku->grab();
    QElapsedTimer t;

    // ---- shown: three lists opened, the handset list's first screen painted
    t.start();
    Modal::exec(s);
    Painted p = paint(s->DBGridEh1, t);
    report(QStringLiteral("stock query shown, first screen painted"), p.rows,
           bare.rows(Tkucunchaxun::kHandsetListSql)
               + bare.time(QStringLiteral("select rowid as _rowid_, * from 配件管理 order by 配件名称,单位"))
               + bare.rows(QStringLiteral("select rowid as _rowid_, * from 号卡管理 ")));
    report(QStringLiteral("  its footers (count and sums of 200,000)"), p.footers,
           bare.footers(Tkucunchaxun::kHandsetListSql, {}, kHandsetSums));

    // ---- each IMEI keystroke
    const QString imei = DM1->ADOConnection1.scalar(QStringLiteral("select 串码 from 库存资料 order by rowid desc limit 1"));
    const QString byImei = Tkucunchaxun::kHandsetListSql + QStringLiteral(" where 串码 like ? escape '\\'");
    Painted worst{0, 0};
    double worstRows = 0, worstFooters = 0;
    for (int n = 1; n <= 6; ++n) {
        const QStringList typed = {QLatin1Char('%') + imei.right(n) + QLatin1Char('%')};
        t.restart();
        s->Edit5->setText(imei.right(n));
        p = paint(s->DBGridEh1, t);
        worst = {qMax(worst.rows, p.rows), qMax(worst.footers, p.footers)};
        worstRows = qMax(worstRows, bare.rows(byImei, typed));
        worstFooters = qMax(worstFooters, bare.footers(byImei, typed, kHandsetSums));
    }
    report(QStringLiteral("IMEI keystroke, slowest of 6"), worst.rows, worstRows);
    report(QStringLiteral("  its footers"), worst.footers, worstFooters);

    // ---- filters
    const QString brand = DM1->ADOConnection1.scalar(QStringLiteral("select 机型 from 库存资料 limit 1")).left(2);
    const QString supplier = DM1->ADOConnection1.scalar(QStringLiteral("select 供应商 from 库存资料 limit 1"));
    const QString warehouse = DM1->ADOConnection1.scalar(QStringLiteral("select 当前库 from 库存资料 limit 1"));
    struct Filter {
        QString name;
        QLineEdit *input;
        QString text;
        QPushButton *button;
        QString condition;
        QString bound;
    };
    const Filter filters[] = {
        {QStringLiteral("filter by brand"), s->Edit1, brand, s->BitBtn2, QStringLiteral(" where 机型 like ? escape '\\'"),
         brand + QLatin1Char('%')},
        {QStringLiteral("filter by supplier"), s->Edit2, supplier, s->BitBtn3, QStringLiteral(" where 供应商=?"), supplier},
        {QStringLiteral("filter by warehouse"), nullptr, warehouse, s->BitBtn7, QStringLiteral(" where 当前库=?"),
         warehouse},
        {QStringLiteral("all stock"), nullptr, QString(), s->BitBtn1, QString(), QString()},
    };
    for (const Filter &f : filters) {
        if (f.input)
            f.input->setText(f.text);
        else if (f.button == s->BitBtn7)
            s->ComboBox1->setEditText(f.text);
        t.restart();
        f.button->click();
        p = paint(s->DBGridEh1, t);
        const QString sql = Tkucunchaxun::kHandsetListSql + f.condition;
        const QStringList bound = f.condition.isEmpty() ? QStringList() : QStringList{f.bound};
        report(f.name, p.rows, bare.rows(sql, bound));
        report(QStringLiteral("  its footers"), p.footers, bare.footers(sql, bound, kHandsetSums));
    }

    // ---- a save while the list still has 190,000 rows unread
    {
        s->BitBtn1Click();
        t.restart();
        DM1->ADOConnection1.settleReaders();
        const double settled = ms(t);
        report(QStringLiteral("reading the rest of the list before a save"), settled,
               bare.time(Tkucunchaxun::kHandsetListSql));
    }

    // ---- the summary by model, the whole stock
    const QString summary = QStringLiteral("select COUNT(*) as 总数量,机型,sum(进价) as 总进价,sum(底价) as 总底价,"
                                           "sum(售价) as 总售价 from 库存资料 group by 机型");
    t.restart();
    s->BitBtn18Click();
    DM1->ADOQuery37->fetchAll();
    const double summarised = ms(t);
    report(QStringLiteral("summary by model"), summarised, bare.time(summary));

    // ---- the six drop-downs of the modify screen
    DM1->ADOQuery26->moveTo(1000);
    s->N2Click();
    Tkucunxiugai *m = kucunxiugai;
    const std::pair<QComboBox *, const char *> lists[] = {{m->ComboBox1, "机型"}, {m->ComboBox2, "配件"},
                                                          {m->ComboBox3, "颜色"}, {m->ComboBox4, "供应商"},
                                                          {m->ComboBox5, "入库原因"}, {m->ComboBox6, "当前库"}};
    for (const auto &[box, column] : lists) {
        t.restart();
        QTest::keyClick(box, Qt::Key_F4);
        const double ours = ms(t);
        box->hidePopup();
        if (box->count() == 0)
            die(QStringLiteral("no entries in the %1 list").arg(QString::fromUtf8(column)));
        report(QStringLiteral("modify drop-down ") + QString::fromUtf8(column), ours,
               bare.time(QStringLiteral("select distinct ") + QString::fromUtf8(column) + QStringLiteral(" from 库存资料")));
    }

    // ---- the three saves (the list reopened after each). While the operator
    // works in a dialog the list reads its remaining rows on idle turns; a
    // save with rows still unread first reads them.
    auto idle = [] {
        while (DM1->ADOQuery26->canFetchMore())
            QTest::qWait(20);
    };
    auto bareWrite = [&](const QStringList &statements) {
        DM1->ADOConnection1.settleReaders();
        double total = bare.time(QStringLiteral("begin"));
        for (const QString &sql : statements)
            total += bare.time(sql);
        return total + bare.time(QStringLiteral("commit"));
    };
    m->Edit2->setText(QStringLiteral("999"));
    messages.asked.clear();
    idle();
    t.restart();
    m->BitBtn1Click();
    const double modify = ms(t);
    if (!messages.lastText().startsWith(QStringLiteral("手机库存信息修改成功")))
        die(messages.lastText());
    const QString other = DM1->ADOConnection1.scalar(QStringLiteral("select 串码 from 库存资料 where rowid=7"));
    report(QStringLiteral("modify saved"), modify,
           bareWrite({QStringLiteral("update 库存资料 set 进价=998 where 串码='%1'").arg(other),
                      QStringLiteral("update 入库明细 set 进价=998 where 串码='%1'").arg(other)}));

    DM1->ADOQuery26->moveTo(2000);
    s->N3Click();
    huancangku->ComboBox1->setEditText(QStringLiteral("二库"));
    idle();
    t.restart();
    huancangku->BitBtn2Click();
    const double transfer = ms(t);
    report(QStringLiteral("transfer saved"), transfer,
           bareWrite({QStringLiteral("update 库存资料 set 当前库='三库' where 串码='%1'").arg(other)}));

    DM1->ADOQuery26->moveTo(3000);
    s->N1Click();
    zhijiechuku->Edit7->setText(QStringLiteral("1500"));
    messages.asked.clear();
    idle();
    t.restart();
    zhijiechuku->BitBtn1Click();
    const double stockOut = ms(t);
    if (messages.lastText() != QStringLiteral("保存成功!"))
        die(messages.lastText());
    const QString third = DM1->ADOConnection1.scalar(QStringLiteral("select 串码 from 库存资料 where rowid=9"));
    report(QStringLiteral("direct stock-out saved"), stockOut,
           bare.time(QStringLiteral("select max(编号) from 出库单"))
               + bareWrite({QStringLiteral("insert into 出库单(编号,合计进价,合计售价,合计底价,日期,经手人) "
                                           "values('9999999999',1,1500,1,'2026-01-01','bench')"),
                            QStringLiteral("delete from 库存资料 where 串码='%1'").arg(third),
                            QStringLiteral("insert into 出库明细(出库单号,出库日期,串码,机型,进价,售价,底价,配件,颜色,供应商,"
                                           "出库原因,经手人) values('9999999999','2026-01-01','%1','m',1,1500,1,'','','',"
                                           "'','bench')").arg(third),
                            QStringLiteral("insert into 收支记录(金额,日期,时间,类别,经手人) values(1500,'2026-01-01',"
                                           "'10:00:00','手机销售','bench')")}));

    // ---- the printed list of every handset: its preview showing the first page
    s->BitBtn1Click();
    t.restart();
    {
        const Report r = s->RMReport1();
        ReportPreviewDialog preview(r);
        preview.show();
        preview.grab();
        const double previewed = ms(t);
        report(QStringLiteral("preview of the whole stock, first page shown"), previewed,
               bare.time(Tkucunchaxun::kHandsetListSql));
    }
    destroyForms();
    return 0;
}
