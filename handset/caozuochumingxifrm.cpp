/*
 * Reports per operator the stock-out lines of DM1->ADOQuery43, built on OperatorReportDialog,
 * which owns the operator box, the all-dates box and the query. The constructor adds a reason
 * combo and an all-types box to the base's criteria grid. extraCondition limits the query to the
 * chosen 出库原因 unless all types is ticked. Showing resets the criteria, fills the reasons from the
 * distinct values in 出库明细, ticks all types and runs the query.
 */
#include "handset/caozuochumingxifrm.h"
#include "data/dm1frm.h"
#include "handset/slipcommon.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

Tcaozuochumingxi *caozuochumingxi = nullptr;

Tcaozuochumingxi::Tcaozuochumingxi(QWidget *parent)
    : OperatorReportDialog({"caozuochumingxi", QStringLiteral("操作员出库明细报表"), "ComboBox2", "CheckBox2",
                            QStringLiteral("出库明细"), QStringLiteral("出库日期"), QStringLiteral("操作人员出库明细报表")},
                           DM1->ADOQuery43,
                           {GridColumn(QStringLiteral("出库日期")),
                            GridColumn(QStringLiteral("串码"), QString(), GridFooter::fixed(QStringLiteral("合计数量"))),
                            GridColumn(QStringLiteral("机型"), QString(), GridFooter::count()),
                            GridColumn(QStringLiteral("配件"), QString(), GridFooter::fixed(QStringLiteral("合计进价"))),
                            GridColumn(QStringLiteral("进价"), QString(), GridFooter::sum()),
                            GridColumn(QStringLiteral("颜色"), QString(), GridFooter::fixed(QStringLiteral("合计售价"))),
                            GridColumn(QStringLiteral("售价"), QString(), GridFooter::sum()),
                            GridColumn(QStringLiteral("供应商"), QString(), GridFooter::fixed(QStringLiteral("合计底价"))),
                            GridColumn(QStringLiteral("底价"), QString(), GridFooter::sum()),
                            GridColumn(QStringLiteral("出库原因")), GridColumn(QStringLiteral("经手人")),
                            GridColumn(QStringLiteral("当前库"))},
                           parent),
      ComboBox2(operatorBox()), CheckBox2(allDatesBox())
{
    // The new controls share the operator box's parent and go in row 1 of the base's criteria
    // grid, with the check box spanning two columns.
    QWidget *box = ComboBox2->parentWidget();
    ComboBox1 = makeCombo(box, "ComboBox1", Width::atLeast(120));
    CheckBox1 = new QCheckBox(QStringLiteral("全部类型报表"), box);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    criteriaLayout()->addWidget(new QLabel(QStringLiteral("报表种类："), box), 1, 0);
    criteriaLayout()->addWidget(ComboBox1, 1, 1);
    criteriaLayout()->addWidget(CheckBox1, 1, 2, 1, 2);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tcaozuochumingxi::FormShow()
{
    resetCriteria();
    Slip::fillList(ComboBox1, QStringLiteral("select distinct 出库原因 from 出库明细"), QStringLiteral("出库原因"));
    // All types starts ticked, so the first run lists every reason.
    CheckBox1->setChecked(true);
    BitBtn1Click();
}

SqlCondition Tcaozuochumingxi::extraCondition() const
{
    // When all types is ticked the reason combo is ignored; otherwise its current text must match
    // 出库原因 exactly.
    if (CheckBox1->isChecked())
        return {};
    return {QStringLiteral("出库原因=?"), {ComboBox1->currentText()}};
}
