/*
 * Drives the accessory and SIM stock-in history screens, opened by the main window's items N47 and
 * N48, over lines the fixture writes straight into the history tables. Each test reads the
 * screen's list from DM1 (ADOQuery13 or ADOQuery14). It checks which lines the period items N1 to
 * N5 and the carrier filter keep, the footer totals, what undoing a line with BitBtn2 does to the
 * stock, and the names the exports propose.
 */
#include "support/shopfixture.h"
#include "data/dm1frm.h"
#include "goods/haokarukuchaxunfrm.h"
#include "goods/peijianrukuchaxunfrm.h"
#include "platform/datagrid.h"
#include "rules/permissions.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

namespace {
const QString kKeeper = QStringLiteral("周库管");
}

class StockInHistory : public ShopFixture {
protected:
    // The dates fall in nested periods. month is another day of this month (day 14 when today is
    // day 15, day 2 when today is day 1). year is a day of this year outside this month (the first
    // of January, or the last of December when today is in January). lastYear is a day of the year
    // before. So each period item keeps a different set of lines.
    QDate today = QDate::currentDate();
    QDate month = today.day() > 1 ? today.addDays(-1) : today.addDays(1);
    QDate year = today.month() > 1 ? QDate(today.year(), 1, 1) : QDate(today.year(), 12, 31);
    QDate lastYear = QDate(today.year() - 1, 3, 8);

    void accessoryIn(const QDate &day, const QString &name, double quantity)
    {
        exec(QStringLiteral("insert into 配件入库记录(备注,配件名称,单位,进价,售价,数量,日期,经手人) "
                            "values('',?,'个',10,20,?,?,?)"),
             {name, quantity, dayText(day), kKeeper});
    }
    // The carrier is bound as given, so an empty string and a null QVariant store different
    // values; the filter must read both as no carrier.
    void simIn(const QDate &day, const QString &number, const QVariant &carrier)
    {
        exec(QStringLiteral("insert into 号卡入库记录(卡号,佣金,号码,进价,售价,备注,日期,经手人,运营商) "
                            "values('',5,?,30,50,'',?,?,?)"),
             {number, dayText(day), kKeeper, carrier});
    }
    QString count(const QString &table) { return scalar(QStringLiteral("select count(*) from ") + table); }
    // fetchAll comes first so that loadedRows covers the whole result and not only the rows
    // fetched so far.
    static QStringList column(Dataset *list, const QString &field)
    {
        QStringList out;
        list->fetchAll();
        for (int r = 0; r < list->loadedRows(); ++r)
            out << list->value(r, field);
        return out;
    }
    static void selectRow(Dataset *list, const QString &field, const QString &value)
    {
        list->fetchAll();
        for (int r = 0; r < list->loadedRows(); ++r)
            if (list->value(r, field) == value)
                return list->moveTo(r);
        // No row matched: the fatal failure, naming the value, returns from this helper only.
        FAIL() << value.toStdString();
    }
};

TEST_F(StockInHistory, AccessoryPeriodsOrderByDayAndTheQuantityFooterCountsLines)
{
    const QList<QPair<QDate, QString>> lines = {{lastYear, QStringLiteral("贴膜")},
                                                {year, QStringLiteral("充电器")},
                                                {today, QStringLiteral("数据线")},
                                                {month, QStringLiteral("耳机")}};
    const QList<double> quantities = {10, 5, 5, 10};
    for (int i = 0; i < lines.size(); ++i)
        accessoryIn(lines[i].first, lines[i].second, quantities[i]);
    // The names of the lines within [from, to], by day.
    auto within = [&](const QDate &from, const QDate &to) {
        QList<QPair<QDate, QString>> kept;
        for (const auto &l : lines)
            if (l.first >= from && l.first <= to)
                kept << l;
        // Pairs sort by day first, and the four days differ, so the names come out in the list's
        // day order.
        std::sort(kept.begin(), kept.end());
        QStringList names;
        for (const auto &l : kept)
            names << l.second;
        return names;
    };
    ASSERT_TRUE(loginAsAdministrator());
    trigger(QStringLiteral("N47"));
    Tpeijianrukuchaxun *s = peijianrukuchaxun;
    ASSERT_TRUE(s && s->isVisible());
    Dataset *list = DM1->ADOQuery13;
    EXPECT_EQ(column(list, QStringLiteral("配件名称")), QStringList{QStringLiteral("数据线")});

    const QDate monthStart(today.year(), today.month(), 1);
    // The days each item must show: N4 takes the pickers' dates, and N5 takes a range wide enough
    // for every line.
    const QList<std::tuple<QAction *, QDate, QDate>> cases = {
        {s->N1, today, today},
        {s->N2, monthStart, monthStart.addMonths(1).addDays(-1)},
        {s->N3, QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)},
        {s->N4, lastYear, year},
        {s->N5, QDate(1900, 1, 1), QDate(9999, 1, 1)},
    };
    for (const auto &[item, from, to] : cases) {
        SCOPED_TRACE(item->text().toStdString());
        // The pickers are reset before each item, so N4 always sees lastYear to year and the other
        // items are shown to ignore them.
        s->DateTimePicker1->setDate(lastYear);
        s->DateTimePicker2->setDate(year);
        item->trigger();
        EXPECT_EQ(column(list, QStringLiteral("配件名称")), within(from, to));
    }
    // This year's three lines of 5, 5 and 10 count 3.
    s->N3->trigger();
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("数量")), QStringLiteral("3"));
    // The buying-price footer sums: three lines at 10 give 30. The quantity footer gives the line
    // count, not 5 + 5 + 10.
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("进价")), QStringLiteral("30"));
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("配件名称")), QStringLiteral("合计"));
}

TEST_F(StockInHistory, SimCarrierFilterIsReadWhenAnItemRunsAndAllIgnoresIt)
{
    simIn(today, QStringLiteral("13900000001"), QStringLiteral("移动"));
    simIn(today, QStringLiteral("13900000002"), QStringLiteral(""));
    simIn(today, QStringLiteral("13900000003"), QVariant());
    simIn(lastYear, QStringLiteral("13900000004"), QStringLiteral("联通"));
    ASSERT_TRUE(loginAsAdministrator());
    trigger(QStringLiteral("N48"));
    Thaokarukuchaxun *s = haokarukuchaxun;
    Dataset *list = DM1->ADOQuery14;
    EXPECT_TRUE(s->CheckBox1->isChecked());
    // The box starts ticked, and the list holds today's three lines whatever their carrier.
    EXPECT_EQ(list->recordCount(), 3);

    // Unticked with an empty carrier: only lines without one; ticking again reruns nothing.
    s->CheckBox1->setChecked(false);
    s->N1->trigger();
    EXPECT_EQ(column(list, QStringLiteral("号码")),
              (QStringList{QStringLiteral("13900000002"), QStringLiteral("13900000003")}));
    s->CheckBox1->setChecked(true);
    EXPECT_EQ(list->recordCount(), 2);
    s->CheckBox1->setChecked(false);
    s->ComboBox1->setEditText(QStringLiteral("移动"));
    // Still unticked, now with 移动 typed, N3 keeps only this year's line of that carrier.
    s->N3->trigger();
    EXPECT_EQ(column(list, QStringLiteral("号码")), QStringList{QStringLiteral("13900000001")});
    EXPECT_EQ(s->DBGridEh1->footerText(0, QStringLiteral("佣金")), QStringLiteral("5"));
    // N5, with the box unticked and 移动 still typed, lists all four lines, the lastYear one first
    // as the oldest.
    s->N5->trigger();
    EXPECT_EQ(list->recordCount(), 4);
    EXPECT_EQ(column(list, QStringLiteral("号码")).first(), QStringLiteral("13900000004"));
}

TEST_F(StockInHistory, UndoingAnAccessoryLineTakesItsQuantityOffStock)
{
    // Received 10 with nothing in stock, then 4 sold: the undo leaves -4.
    accessoryIn(today, QStringLiteral("数据线"), 10);
    accessoryIn(today, QStringLiteral("旧货"), 2);
    // Only 数据线 has a stock row; 旧货 has none, which the second undo relies on.
    exec(QStringLiteral("insert into 配件管理(配件名称,单位,进价,售价,数量) values('数据线','个',10,20,6)"));
    addOperator(kKeeper, QStringLiteral("5"), {QStringLiteral("配件入库及销售情况查询")});
    ASSERT_TRUE(login(kKeeper, QStringLiteral("5")));
    trigger(QStringLiteral("N47"));
    Tpeijianrukuchaxun *s = peijianrukuchaxun;
    Dataset *list = DM1->ADOQuery13;

    // Not the administrator, then Cancel: nothing changes.
    click(s->BitBtn2);
    EXPECT_EQ(messages.lastText(), QStringLiteral("对不起，只有系统管理员有删除的权限！"));
    // With the administrator's name in Edit1, the same clerk gets the confirmation instead of the
    // refusal.
    s->Edit1->setText(kAdministratorName);
    messages.clear();
    messages.answer(false);
    click(s->BitBtn2);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("确实删除入库历史记录？该操作不可恢复！"));
    EXPECT_EQ(count(QStringLiteral("配件入库记录")), QStringLiteral("2"));

    selectRow(list, QStringLiteral("配件名称"), QStringLiteral("数据线"));
    messages.clear();
    click(s->BitBtn2);
    EXPECT_EQ(messages.lastText(), QStringLiteral("配件入库历史记录删除成功！该配件库存数量相应减少！"));
    EXPECT_EQ(scalar(QStringLiteral("select 数量 from 配件管理 where 配件名称='数据线'")), QStringLiteral("-4"));
    EXPECT_EQ(column(list, QStringLiteral("配件名称")), QStringList{QStringLiteral("旧货")});

    // A line whose stock row is gone still goes, and the message says the stock stayed.
    click(s->BitBtn2);
    EXPECT_EQ(messages.lastText(), QStringLiteral("配件入库历史记录删除成功！库存中已没有该配件，库存数量未变！"));
    EXPECT_EQ(count(QStringLiteral("配件入库记录")), QStringLiteral("0"));
    EXPECT_EQ(list->recordCount(), 0);
    // An empty list does nothing.
    messages.clear();
    click(s->BitBtn2);
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(StockInHistory, UndoingASimLineDeletesEveryStockRowOfItsNumber)
{
    // Entered twice and in stock twice; another one already sold.
    simIn(today, QStringLiteral("13900000001"), QStringLiteral("移动"));
    simIn(today, QStringLiteral("13900000001"), QStringLiteral("移动"));
    simIn(today, QStringLiteral("13900000009"), QStringLiteral("移动"));
    // Two stock rows share 13900000001; the sold 13900000009 has a sale record but no stock row.
    exec(QStringLiteral("insert into 号卡管理(号码) values('13900000001'),('13900000001')"));
    exec(QStringLiteral("insert into 号卡销售记录(编号,号码,售价,日期) values('0000000001','13900000009',50,?)"),
         {today.toString(Qt::ISODate)});
    ASSERT_TRUE(loginAsAdministrator());
    trigger(QStringLiteral("N48"));
    Thaokarukuchaxun *s = haokarukuchaxun;
    Dataset *list = DM1->ADOQuery14;

    // Row 1 is one of the two 13900000001 lines, since afterwards one of them and 13900000009
    // remain.
    list->moveTo(1);
    click(s->BitBtn2);
    EXPECT_EQ(messages.lastText(), QStringLiteral("号卡入库记录删除成功！该号码的库存同时也相应删除完毕！"));
    // One history line went, yet both stock rows of its number are gone.
    EXPECT_EQ(count(QStringLiteral("号卡管理")), QStringLiteral("0"));
    EXPECT_EQ(column(list, QStringLiteral("号码")),
              (QStringList{QStringLiteral("13900000001"), QStringLiteral("13900000009")}));

    selectRow(list, QStringLiteral("号码"), QStringLiteral("13900000009"));
    click(s->BitBtn2);
    EXPECT_EQ(messages.lastText(), QStringLiteral("号卡入库记录删除成功！库存中已没有该号码，库存未变！"));
    EXPECT_EQ(count(QStringLiteral("号卡销售记录")), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("号卡入库记录")), QStringLiteral("1"));

    // A statement failing inside the undo changes nothing.
    DM1->ADOConnection1.beforeStatement = [](const QString &sql) {
        if (sql.startsWith(QStringLiteral("delete from 号卡入库记录")))
            throw DbError(QStringLiteral("磁盘已满"));
    };
    // A stock row is added again, so a kept stock delete would show as a count of 0.
    exec(QStringLiteral("insert into 号卡管理(号码) values('13900000001')"));
    list->first();
    click(s->BitBtn2);
    DM1->ADOConnection1.beforeStatement = nullptr;
    EXPECT_EQ(messages.lastText(), QStringLiteral("磁盘已满"));
    // Both the stock row and the history line survive, so no part of the undo is kept once a
    // statement throws.
    EXPECT_EQ(count(QStringLiteral("号卡管理")), QStringLiteral("1"));
    EXPECT_EQ(list->recordCount(), 1);
}

TEST_F(StockInHistory, ExportsProposeTheirNames)
{
    ASSERT_TRUE(loginAsAdministrator());
    trigger(QStringLiteral("N47"));
    click(peijianrukuchaxun->BitBtn5);
    emit peijianrukuchaxun->DBGridEh1->doubleClicked();
    trigger(QStringLiteral("N48"));
    click(haokarukuchaxun->BitBtn5);
    emit haokarukuchaxun->DBGridEh1->doubleClicked();
    QStringList names;
    // The dialogs are recorded in the order asked: the export button, then the grid double-click,
    // on each screen in turn.
    for (const FileDialogs::Request &r : fileDialogs.asked)
        names << r.proposedName;
    EXPECT_EQ(names, (QStringList{QStringLiteral("配件入库历史记录"), QStringLiteral("file1"),
                                  QStringLiteral("号卡入库明细"), QStringLiteral("号卡入库明细")}));
}
