/*
 * A reusable widget for the SIM-card stock list on DM1->ADOQuery6. It builds the grid, optionally
 * inside a titled group box, plus the carrier query box and the five buttons, taking object names
 * from Texts so each host screen keeps its own names. Every list action closes, reloads and
 * reopens the same shared dataset, so every panel shows the last query run. Deleting needs an
 * administrator name in the operator field lent by the host. expose hands the built widgets back
 * to the host's own fields.
 */
#include "goods/simstockpanel.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/permissions.h"
#include "screenkit/screenroutines.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace {
const QString kCaption = QStringLiteral("提示");
}

SimStockPanel::SimStockPanel(const Texts &texts, QLineEdit *operatorField, QWidget *parent)
    : QWidget(parent), m_texts(texts), m_operator(operatorField)
{
    // An empty footer, used where a column has nothing below it.
    const GridFooter none;
    auto sum = GridFooter::sum();
    QList<GridColumn> columns = {
        GridColumn(QStringLiteral("号码"), QString(), GridFooter::fixed(QStringLiteral("合计"))),
        GridColumn(QStringLiteral("卡号")),
        GridColumn(QStringLiteral("进价"), QString(), sum),
        GridColumn(QStringLiteral("售价"), QString(), sum),
        GridColumn(QStringLiteral("佣金"), QString(), sum),
        GridColumn(QStringLiteral("备注"), QString(),
                   texts.countFooter ? GridFooter::fixed(QStringLiteral("合计数量")) : none),
        GridColumn(QStringLiteral("运营商"), QString(), texts.countFooter ? GridFooter::count() : none)};

    QWidget *gridParent = this;
    // The grid goes into a titled group box only when a caption is given; otherwise it sits in the
    // panel itself.
    if (!texts.gridCaption.isEmpty())
        gridParent = gridBox = makeGroup(this, "GroupBox2", texts.gridCaption);
    grid = new DataGrid(gridParent);
    grid->setObjectName(QString::fromLatin1(texts.grid));
    grid->setRowSelect(true);
    grid->setSortingEnabled(true);
    grid->setToolTip(texts.hint);
    grid->setColumns(columns);
    grid->setSource(DM1->ADOQuery6);
    grid->setFitToWidth(true);
    if (gridBox)
        (new QVBoxLayout(gridBox))->addWidget(grid);

    carrier = makeCombo(this, texts.carrierBox, Width::atLeast(120));
    FillComboFromQuery(carrier, QStringLiteral("select distinct 运营商 from 号卡管理"), QStringLiteral("运营商"));
    queryButton = makeButton(this, texts.queryButton, QStringLiteral("查询"));
    allButton = makeButton(this, texts.allButton, QStringLiteral("显示全部"));
    deleteButton = makeButton(this, texts.deleteButton, QStringLiteral("删除库存记录"));
    exportButton = makeButton(this, texts.exportButton, QStringLiteral("导出到EXCEL"));
    exitButton = makeButton(this, texts.exitButton, QStringLiteral("退出"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(makeInputBox(this, QStringLiteral("按运营商查询"),
                                   {new QLabel(QStringLiteral("运营商"), this), carrier, queryButton}));
    bottom->addStretch();
    bottom->addWidget(allButton);
    bottom->addWidget(deleteButton);
    bottom->addWidget(exportButton);
    bottom->addWidget(exitButton);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // Whichever widget is outermost, box or bare grid, takes the stretch.
    col->addWidget(gridBox ? static_cast<QWidget *>(gridBox) : grid, 1);
    col->addLayout(bottom);

    connectGuarded(queryButton, &QPushButton::clicked, this, &SimStockPanel::queryCarrier);
    connectGuarded(allButton, &QPushButton::clicked, this, &SimStockPanel::showAll);
    connectGuarded(deleteButton, &QPushButton::clicked, this, &SimStockPanel::deleteCurrent);
    connectGuarded(exportButton, &QPushButton::clicked, this, &SimStockPanel::exportList);
    // Exit closes the host window, not just the panel.
    connect(exitButton, &QPushButton::clicked, this, [this] { window()->close(); });
}

void SimStockPanel::open()
{
    carrier->clear();
    carrier->setEditText(QString());
    // The carrier box is emptied before the full list loads.
    showAll();
}

void SimStockPanel::showAll()
{
    Dataset *q = DM1->ADOQuery6;
    q->close();
    // The old statement and its parameters are cleared before the new one is set.
    q->clearSql();
    q->setSql(kListSql);
    q->open();
}

void SimStockPanel::queryCarrier()
{
    Dataset *q = DM1->ADOQuery6;
    q->close();
    q->clearSql();
    // The carrier is bound as a parameter; this relies on kListSql ending with a space and having
    // no where clause of its own.
    q->setSql(kListSql + QStringLiteral("where 运营商=?"), {carrier->currentText()});
    q->open();
}

void SimStockPanel::deleteCurrent()
{
    if (!IsAdministrator(m_operator->text())) {
        Msg::error(kCaption, m_texts.refusal);
        return;
    }
    Dataset *q = DM1->ADOQuery6;
    // With no current row there is nothing to delete and no question is asked.
    if (q->eof())
        return;
    if (!Msg::question(kCaption, QStringLiteral("确实删除号卡库存记录？该操作不可恢复！")))
        return;
    // Deletes the row current in the shared dataset at the moment the question is answered.
    q->deleteCurrent();
    Msg::information(kCaption, m_texts.success);
}

void SimStockPanel::exportList() { ExportGrid(grid, m_texts.exportName, saveDialog, window()); }

// Only the 进价 column is switched; the sale price and commission stay visible.
void SimStockPanel::setPurchasePriceShown(bool shown) { grid->setColumnVisible(QStringLiteral("进价"), shown); }

void SimStockPanel::reopenList()
{
    Dataset *q = DM1->ADOQuery6;
    // An empty statement means no list has been opened yet, so there is nothing to reopen.
    if (q->sql().isEmpty())
        return;
    q->reopen();
}

void SimStockPanel::expose(DataGrid *&grid, QComboBox *&carrier, QPushButton *&query, QPushButton *&all,
                           QPushButton *&remove, QPushButton *&exportTo, QPushButton *&exit) const
{
    // Assigning one tie to another copies all seven pointers out in a single statement, in the
    // order of the parameters.
    std::tie(grid, carrier, query, all, remove, exportTo, exit) =
        std::tie(this->grid, this->carrier, queryButton, allButton, deleteButton, exportButton, exitButton);
}
