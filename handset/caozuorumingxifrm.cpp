/*
 * Sets up the shared operator report dialog for stock-in lines. It passes the report key, the
 * captions, the names of its operator list and all-dates switch, the query DM1->ADOQuery42 and the
 * grid columns with their footers. Each time the dialog is shown, the criteria are reset and the
 * query button's handler runs, so the report opens already filled.
 */
#include "handset/caozuorumingxifrm.h"
#include "data/dm1frm.h"
#include "platform/formshow.h"

Tcaozuorumingxi *caozuorumingxi = nullptr;

// Each fixed footer text sits in the column just left of the figure it names: 合计数量 beside the 机型
// count, 合计进价 beside the 进价 sum, 合计底价 beside the 底价 sum. ComboBox1 and CheckBox1 point at the base
// dialog's own widgets.
Tcaozuorumingxi::Tcaozuorumingxi(QWidget *parent)
    : OperatorReportDialog({"caozuorumingxi", QStringLiteral("操作员入库明细报表"), "ComboBox1", "CheckBox1",
                            QStringLiteral("入库明细"), QStringLiteral("入库日期"), QStringLiteral("操作员入库明细报表")},
                           DM1->ADOQuery42,
                           {GridColumn(QStringLiteral("入库日期")),
                            GridColumn(QStringLiteral("串码"), QString(), GridFooter::fixed(QStringLiteral("合计数量"))),
                            GridColumn(QStringLiteral("机型"), QString(), GridFooter::count()),
                            GridColumn(QStringLiteral("配件"), QString(), GridFooter::fixed(QStringLiteral("合计进价"))),
                            GridColumn(QStringLiteral("进价"), QString(), GridFooter::sum()),
                            GridColumn(QStringLiteral("颜色")),
                            GridColumn(QStringLiteral("供应商"), QString(), GridFooter::fixed(QStringLiteral("合计底价"))),
                            GridColumn(QStringLiteral("底价"), QString(), GridFooter::sum()),
                            GridColumn(QStringLiteral("入库原因")), GridColumn(QStringLiteral("经手人")),
                            GridColumn(QStringLiteral("当前库"))},
                           parent),
      ComboBox1(operatorBox()), CheckBox1(allDatesBox())
{
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tcaozuorumingxi::FormShow()
{
    resetCriteria();
    BitBtn1Click();
}
