/*
 * Specialises StockInHistoryForm for SIM cards. The base receives the table name, the query
 * DM1->ADOQuery14, the delete question, the export name and undoSimStockIn. It also receives two
 * success texts: one for when the number's stock was removed too, and one for when stock had no
 * such number. This class adds a carrier box and an all-carriers check box to the conditions row,
 * sets the grid's columns with sums for cost, price and commission, and supplies the carrier
 * filter.
 */
#include "goods/haokarukuchaxunfrm.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/formwidgets.h"
#include "rules/conditions.h"
#include "rules/stockinundo.h"
#include "screenkit/screenroutines.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

Thaokarukuchaxun *haokarukuchaxun = nullptr;

Thaokarukuchaxun::Thaokarukuchaxun(QWidget *parent)
    : StockInHistoryForm({QStringLiteral("号卡入库记录"), DM1->ADOQuery14,
                          QStringLiteral("确实删除号卡入库历史记录？该操作不可恢复！"),
                          QStringLiteral("号卡入库记录删除成功！该号码的库存同时也相应删除完毕！"),
                          QStringLiteral("号卡入库记录删除成功！库存中已没有该号码，库存未变！"),
                          QStringLiteral("号卡入库明细"), &undoSimStockIn},
                         parent)
{
    setObjectName(QStringLiteral("haokarukuchaxun"));
    setWindowTitle(QStringLiteral("号卡入库情况查询"));
    GroupBox1->setTitle(QStringLiteral("查询条件"));
    GroupBox2->setTitle(QStringLiteral("号卡入库明细"));
    ComboBox1 = makeCombo(GroupBox1, "ComboBox1", Width::atLeast(120));
    CheckBox1 = new QCheckBox(QStringLiteral("查询全部运营商"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    conditionsRow()->addSpacing(12);
    conditionsRow()->addWidget(new QLabel(QStringLiteral("运营商"), GroupBox1));
    conditionsRow()->addWidget(ComboBox1);
    conditionsRow()->addWidget(CheckBox1);
    // The choices are the distinct carriers found in the SIM stock-in records.
    FillComboFromQuery(ComboBox1, QStringLiteral("select distinct 运营商 from 号卡入库记录"), QStringLiteral("运营商"));

    const GridFooter sum = GridFooter::sum();
    DBGridEh1->setColumns({GridColumn(QStringLiteral("号码"), QString(), GridFooter::fixed(QStringLiteral("合计"))),
                           GridColumn(QStringLiteral("卡号")), GridColumn(QStringLiteral("进价"), QString(), sum),
                           GridColumn(QStringLiteral("售价"), QString(), sum),
                           GridColumn(QStringLiteral("佣金"), QString(), sum), GridColumn(QStringLiteral("日期")),
                           GridColumn(QStringLiteral("备注")), GridColumn(QStringLiteral("运营商"))});
    // Cells are selected singly rather than as whole rows.
    DBGridEh1->setRowSelect(false);
    // The double click presses the export button.
    connect(DBGridEh1, &DataGrid::doubleClicked, BitBtn5, &QPushButton::click);
}

void Thaokarukuchaxun::FormShow()
{
    // The conditions are reset to all carriers before the base's FormShow runs, so anything the
    // base reads from filterCondition sees no carrier test.
    ComboBox1->clear();
    ComboBox1->setEditText(QString());
    CheckBox1->setChecked(true);
    StockInHistoryForm::FormShow();
}

SqlCondition Thaokarukuchaxun::filterCondition() const
{
    // Read when an item runs; changing the box or the check box reruns nothing.
    if (CheckBox1->isChecked())
        return {};
    return textEquals(QStringLiteral("运营商"), ComboBox1->currentText());
}
