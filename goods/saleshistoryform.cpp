/*
 * Builds the shared sales-history dialog from a Kind description. The date pickers, filter box,
 * "all" check box and profit field are handed to a SalesHistoryList of the kind's subclass, which
 * runs the queries, the profit and the cancellation. The filter is read through a lambda each time
 * a period runs, so it reflects the boxes at that moment. The top row starts empty for the
 * subclass to fill. Edit11 is hidden and carries the operator name for the price switch and the
 * delete permission.
 */
#include "goods/saleshistoryform.h"
#include "goods/saleshistorylist.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "screenkit/screenroutines.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SalesHistoryForm::SalesHistoryForm(const Kind &kind, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(kind.caption);
    resize(1000, 620);

    // Kept hidden; whoever opens the dialog fills it with the operator name before showing.
    Edit11 = makeEdit(this, "Edit11");
    Edit11->hide();
    DateTimePicker1 = makeDateEdit(this, "DateTimePicker1");
    DateTimePicker2 = makeDateEdit(this, "DateTimePicker2");
    m_filterBox = makeCombo(this, kind.filterBoxName, Width::atLeast(130));
    m_allBox = new QCheckBox(kind.allText, this);
    m_allBox->setObjectName(kind.allBoxName);
    RzMenuButton1 = makeButton(this, "RzMenuButton1", QStringLiteral("查询方式"));
    Edit1 = makeEdit(this, "Edit1", Width::exactly(100));
    CheckBox5 = new QCheckBox(QStringLiteral("表格中显示进价"), this);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("删除记录"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));

    GroupBox3 = makeGroup(this, "GroupBox3", kind.listCaption);
    DBGridEh1 = new DataGrid(GroupBox3);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    auto *listLayout = new QVBoxLayout(GroupBox3);
    listLayout->addWidget(DBGridEh1);

    m_top = new QHBoxLayout;
    m_bottom = new QHBoxLayout;
    m_bottom->addWidget(new QLabel(kind.profitLabel, this));
    m_bottom->addWidget(Edit1);
    m_bottom->addSpacing(12);
    m_bottom->addWidget(CheckBox5);
    m_bottom->addStretch(1);
    m_bottom->addWidget(BitBtn1);
    m_bottom->addWidget(BitBtn2);
    auto *col = new QVBoxLayout(this);
    col->addLayout(m_top);
    col->addWidget(GroupBox3, 1);
    col->addLayout(m_bottom);

    // The grid, profit field, dates and save dialog are the form's own; the list only borrows
    // them.
    const SalesHistoryList::Setup setup{.grid = DBGridEh1,
                                        .profit = Edit1,
                                        .from = DateTimePicker1,
                                        .to = DateTimePicker2,
                                        .filter = [this, column = kind.filterColumn] {
                                            // A ticked "all" box makes the first member false,
                                            // which turns the filter off.
                                            return SalesFilter{!m_allBox->isChecked(), column, m_filterBox->currentText()};
                                        },
                                        .exportName = kind.exportName,
                                        .saveDialog = &SaveDialog1};
    // Accessory gets the list on DM1->ADOQuery3; every other kind gets the SIM-card list on
    // DM1->ADOQuery7.
    if (kind.kind == SalesKind::Accessory)
        m_list = new AccessorySalesList(setup, this);
    else
        m_list = new SimSalesList(setup, this);
    m_list->attachPeriodMenu(RzMenuButton1);
    // The switch calls back into the list, which hides or shows the purchase columns and the
    // profit field.
    m_priceSwitch =
        new ShowPurchasePrice(CheckBox5, kind.switchKey, [this](bool shown) { m_list->showPurchasePrice(shown); });

    // The column name and the kind's table are pasted into the SQL text, and the distinct values
    // already sold fill the filter box.
    FillComboFromQuery(m_filterBox,
                       QStringLiteral("select distinct %1 from %2").arg(kind.filterColumn, salesTable(kind.kind)),
                       kind.filterColumn);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &SalesHistoryForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void SalesHistoryForm::FormShow()
{
    // Each show starts from no filter and today's dates, so the list opens on today's sales
    // whatever was chosen last time.
    m_allBox->setChecked(true);
    m_filterBox->clear();
    m_filterBox->setEditText(QString());
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    // The old profit and any sum still running are dropped before the new list runs.
    m_list->clearProfit();
    // Whether the purchase-price switch can be used depends on the operator carried in Edit11.
    m_priceSwitch->refreshEnabled(Edit11->text());
    m_list->runPeriod(Period::Today);
}

// The list checks the operator's permission itself.
void SalesHistoryForm::BitBtn1Click() { m_list->cancelCurrent(Edit11->text()); }
