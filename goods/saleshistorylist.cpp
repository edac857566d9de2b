/*
 * Drives a sales-history list for either kind. The constructor gives the grid the kind's columns
 * and footers and binds it to the dataset. A period item or a condition reopens the dataset and
 * starts the profit sum on a BackgroundSums worker. Cancelling removes one line inside a
 * transaction. m_where keeps the last condition, so each profit sum covers exactly the lines
 * listed. The accessory kind reads DM1->ADOQuery3 and the SIM kind DM1->ADOQuery7.
 */
#include "goods/saleshistorylist.h"
#include "data/backgroundsums.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/numbertext.h"
#include "rules/permissions.h"
#include "screenkit/exportgrid.h"
#include "screenkit/periodmenu.h"
#include <QDateEdit>
#include <QLineEdit>

namespace {

const QString kCaption = QStringLiteral("提示");

struct KindTexts {
    QString question, done;
};

// Any kind other than Accessory gets the SIM-card texts.
KindTexts textsOf(SalesKind kind)
{
    if (kind == SalesKind::Accessory)
        return {QStringLiteral("确实删除配件销售历史记录？该操作不可恢复！"),
                QStringLiteral("配件销售历史记录删除成功！该配件库存数量相应增加！收款数量相应减少！")};
    return {QStringLiteral("确实删除号卡销售历史记录？该操作不可恢复！"),
            QStringLiteral("号卡销售历史记录删除成功！该号卡库存相应增加！收款数量相应减少！")};
}

QList<GridColumn> columnsOf(SalesKind kind)
{
    // The first quantity or number column shows the fixed label "合计", and the money columns sum.
    const GridFooter total = GridFooter::fixed(QStringLiteral("合计"));
    auto col = [](const char *field, const GridFooter &footer = {}, const QString &title = {}) {
        return GridColumn(QString::fromUtf8(field), title, footer);
    };
    if (kind == SalesKind::Accessory)
        return {col("配件名称"), col("单位"), col("进价"), col("售价"), col("数量", total),
                col("总进价", GridFooter::sum()), col("总售价", GridFooter::sum()), col("日期"), col("经手人"),
                col("备注"), col("顾客名称"), col("联系电话")};
    // The SIM list shows the 经手人 field under the title "经办人".
    return {col("号码", total), col("卡号"), col("进价", GridFooter::sum()), col("售价", GridFooter::sum()),
            col("佣金", GridFooter::sum()), col("姓名"), col("住址"), col("日期"),
            col("经手人", {}, QStringLiteral("经办人")), col("运营商"), col("备注")};
}

// The columns the purchase-price switch hides.
QStringList purchaseColumnsOf(SalesKind kind)
{
    if (kind == SalesKind::Accessory)
        return {QStringLiteral("进价"), QStringLiteral("总进价")};
    return {QStringLiteral("进价")};
}

} // namespace

SalesHistoryList::SalesHistoryList(SalesKind kind, Dataset *list, const Setup &setup, QObject *parent)
    : QObject(parent), m_kind(kind), m_list(list), m_setup(setup)
{
    DataGrid *grid = m_setup.grid;
    grid->setColumns(columnsOf(kind));
    grid->setSource(m_list);
    grid->setSortingEnabled(true);
    grid->setFitToWidth(true);
    grid->setToolTip(QStringLiteral("双击表格可导出到EXCEL"));
    m_setup.profit->setReadOnly(true);
    m_profit = new BackgroundSums(DM1->ADOConnection1, this);
    // A double click on the grid exports the list.
    connectGuarded(grid, &DataGrid::doubleClicked, this, &SalesHistoryList::exportList);
}

void SalesHistoryList::attachPeriodMenu(QPushButton *button)
{
    ::attachPeriodMenu(button,
                       {QStringLiteral("当天销售情况"), QStringLiteral("本月销售情况"), QStringLiteral("本年销售情况"),
                        QStringLiteral("区间内销售情况"), QStringLiteral("显示全部")},
                       [this](Period p) { runPeriod(p); });
}

void SalesHistoryList::runPeriod(Period period)
{
    m_list->close();
    // With no filter function the default SalesFilter is used.
    const SalesFilter filter = m_setup.filter ? m_setup.filter() : SalesFilter();
    const SqlCondition where =
        salesListCondition(m_kind, period, m_setup.from->date(), m_setup.to->date(), filter);
    // Without orderByDay the list is ordered by day; otherwise the screen decides from the period
    // and from whether salesFilterApplies to that period.
    runCondition(where, !m_setup.orderByDay
                            || m_setup.orderByDay(period, salesFilterApplies(m_kind, period, filter)));
}

void SalesHistoryList::runCondition(const SqlCondition &where, bool orderByDay)
{
    // Clearing first means a failing open leaves the profit empty, and no sum from the previous
    // list can land later.
    clearProfit();
    m_list->close();
    m_list->setSql(salesListStatement(m_kind, where, orderByDay), where.params);
    m_list->open();
    // m_where changes only after the open succeeded; after a failure it keeps the previous
    // condition.
    m_where = where;
    showProfit();
}

void SalesHistoryList::showProfit()
{
    clearProfit();
    // Summed beside the window, which paints the list's first rows meanwhile.
    m_profit->start([kind = m_kind, where = m_where](Database &db) { return salesSums(db, kind, where); },
                    [this](const SalesSums &sums) { m_setup.profit->setText(formatNumber(sums.profit())); },
                    [this](const std::exception &e) { Msg::standardError(e); });
}

void SalesHistoryList::clearProfit()
{
    // Cancelling keeps a late result of an earlier list from overwriting the field.
    m_profit->cancel();
    m_setup.profit->clear();
}

bool SalesHistoryList::profitPending() const { return m_profit->pending(); }
void SalesHistoryList::waitForProfit() { m_profit->wait(); }

void SalesHistoryList::showPurchasePrice(bool shown)
{
    for (const QString &field : purchaseColumnsOf(m_kind))
        m_setup.grid->setColumnVisible(field, shown);
    m_setup.profit->setVisible(shown);
}

void SalesHistoryList::cancelCurrent(const QString &operatorName)
{
    // Permission is checked before the list, so a non-administrator is refused even on an empty
    // list.
    if (!IsAdministrator(operatorName)) {
        Msg::error(kCaption, QStringLiteral("对不起，只有系统管理员有删除的权限！"));
        return;
    }
    if (!m_list->isActive() || m_list->eof())
        return;
    // The line is the one current when asked, whatever happens to the list meanwhile.
    const qint64 line = m_list->fieldAsString(QStringLiteral("_rowid_")).toLongLong();
    const KindTexts texts = textsOf(m_kind);
    if (!Msg::question(kCaption, texts.question))
        return;
    try {
        Database &db = DM1->ADOConnection1;
        // An exception skips the commit and is shown; the list keeps the line.
        Transaction transaction(db);
        if (m_kind == SalesKind::Accessory)
            CancelAccessorySale(db, line, operatorName);
        else
            CancelSimSale(db, line, operatorName);
        transaction.commit();
    } catch (const std::exception &e) {
        Msg::plain(e);
        return;
    }
    // Only the cancelled line is dropped, rather than reopening the whole list.
    m_list->dropRow(line);
    // The footers follow the list; the profit follows them.
    guard([this] { showProfit(); });
    Msg::information(kCaption, texts.done);
}

void SalesHistoryList::exportList()
{
    ExportGrid(m_setup.grid, m_setup.exportName, *m_setup.saveDialog, m_setup.grid->window());
}

AccessorySalesList::AccessorySalesList(const Setup &setup, QObject *parent)
    : SalesHistoryList(SalesKind::Accessory, DM1->ADOQuery3, setup, parent)
{
}

SimSalesList::SimSalesList(const Setup &setup, QObject *parent)
    : SalesHistoryList(SalesKind::Sim, DM1->ADOQuery7, setup, parent)
{
}

// The number condition replaces the period and filter, and the result is not ordered by day.
void SimSalesList::searchNumber(const QString &text) { runCondition(simNumberCondition(text), false); }
