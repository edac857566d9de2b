/*
 * Builds the accessory stock panel over the shared query DM1->ADOQuery2: a sortable grid with a 合计
 * footer and a quantity sum, two read-only totals, and delete, export and exit buttons. open()
 * loads kListSql and then computes the totals. deleteCurrent() removes the row the query stands
 * on, after an administrator check and a question. Each live panel registers itself in a static
 * list, so that reopenList() can reopen the one shared query once and then recompute the totals of
 * every panel reading it.
 */
#include "goods/accessorystockpanel.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/permissions.h"
#include "screenkit/screenroutines.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace {
const QString kCaption = QStringLiteral("提示");

// The registry of live panels. The constructor appends each panel and the destructor removes it,
// so reopenList only reaches panels that still exist.
QList<AccessoryStockPanel *> &panels()
{
    static QList<AccessoryStockPanel *> all;
    return all;
}
} // namespace

AccessoryStockPanel::AccessoryStockPanel(const Texts &texts, QLineEdit *operatorField, QWidget *parent)
    : QWidget(parent), m_texts(texts), m_operator(operatorField)
{
    grid = new DataGrid(this);
    grid->setObjectName(QString::fromLatin1(texts.grid));
    grid->setRowSelect(true);
    grid->setSortingEnabled(true);
    grid->setToolTip(texts.hint);
    // The unit column's footer carries the fixed label 合计 and the quantity column's footer carries
    // its sum. The two price columns have no footer; their totals go to the read-only edits below.
    grid->setColumns({GridColumn(QStringLiteral("配件名称")),
                      GridColumn(QStringLiteral("单位"), QString(), GridFooter::fixed(QStringLiteral("合计"))),
                      GridColumn(QStringLiteral("进价")), GridColumn(QStringLiteral("售价")),
                      GridColumn(QStringLiteral("数量"), QString(), GridFooter::sum())});
    // Every panel binds to this same query object, which is why reopenList recomputes the totals
    // of all panels and not just one.
    grid->setSource(DM1->ADOQuery2);
    grid->setFitToWidth(true);

    purchaseTotal = makeEdit(this, texts.purchaseTotal, Width::atLeast(110));
    saleTotal = makeEdit(this, texts.saleTotal, Width::atLeast(110));
    purchaseTotal->setReadOnly(true);
    saleTotal->setReadOnly(true);
    deleteButton = makeButton(this, texts.deleteButton, texts.deleteCaption);
    exportButton = makeButton(this, texts.exportButton, QStringLiteral("导出到EXCEL"));
    exitButton = makeButton(this, texts.exitButton, QStringLiteral("退出"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(makeInputBox(this, texts.purchaseCaption, {purchaseTotal}));
    bottom->addWidget(makeInputBox(this, texts.saleCaption, {saleTotal}));
    bottom->addStretch();
    bottom->addWidget(deleteButton);
    bottom->addWidget(exportButton);
    bottom->addWidget(exitButton);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(grid, 1);
    col->addLayout(bottom);

    connectGuarded(deleteButton, &QPushButton::clicked, this, &AccessoryStockPanel::deleteCurrent);
    connectGuarded(exportButton, &QPushButton::clicked, this, &AccessoryStockPanel::exportList);
    // Exit closes the top-level window holding the panel, not only the panel itself.
    connect(exitButton, &QPushButton::clicked, this, [this] { window()->close(); });
    panels().append(this);
}

AccessoryStockPanel::~AccessoryStockPanel() { panels().removeAll(this); }

void AccessoryStockPanel::open()
{
    Dataset *q = DM1->ADOQuery2;
    // The query is closed and its statement replaced, so kListSql runs whatever the query held
    // before. The totals are computed only after the open, so they read the new rows.
    q->close();
    q->clearSql();
    q->setSql(kListSql);
    q->open();
    computeTotals();
}

void AccessoryStockPanel::computeTotals() { AccessoryStockTotals(DM1->ADOQuery2, purchaseTotal, saleTotal); }

void AccessoryStockPanel::deleteCurrent()
{
    // The test reads the operator from the field given to the constructor. A refusal shows
    // m_texts.refusal and returns without recomputing the totals.
    if (!IsAdministrator(m_operator->text())) {
        Msg::error(kCaption, m_texts.refusal);
        return;
    }
    Dataset *q = DM1->ADOQuery2;
    // With the query at its end there is no row to delete, so the method returns here and the
    // totals are not recomputed either.
    if (q->eof())
        return;
    if (Msg::question(kCaption, QStringLiteral("确实删除配件库存记录？该操作不可恢复！"))) {
        // The row shown, by its rowid; an error is shown and the totals still follow.
        if (guard([q] { q->deleteCurrent(); }))
            Msg::information(kCaption, m_texts.success);
    }
    // Reached after a yes, a no or a failed delete, so the totals follow whatever the query holds
    // now.
    computeTotals();
}

void AccessoryStockPanel::exportList() { ExportGrid(grid, m_texts.exportName, saveDialog, window()); }

void AccessoryStockPanel::setPurchasePriceShown(bool shown) { grid->setColumnVisible(QStringLiteral("进价"), shown); }

void AccessoryStockPanel::reopenList()
{
    Dataset *q = DM1->ADOQuery2;
    // An empty statement means the query was never given its list, so nothing is reopened and no
    // panel's totals change.
    if (q->sql().isEmpty())
        return;
    q->reopen();
    for (AccessoryStockPanel *p : panels())
        p->computeTotals();
}

void AccessoryStockPanel::expose(DataGrid *&grid, QLineEdit *&purchaseTotal, QLineEdit *&saleTotal,
                                 QPushButton *&remove, QPushButton *&exportTo, QPushButton *&exit) const
{
    // All six outward references are assigned in parameter order; remove, exportTo and exit
    // receive the delete, export and exit buttons.
    std::tie(grid, purchaseTotal, saleTotal, remove, exportTo, exit) =
        std::tie(this->grid, this->purchaseTotal, this->saleTotal, deleteButton, exportButton, exitButton);
}
