/*
 * Wraps a SimStockPanel in the SIM stock query dialog. The panel receives the control names and
 * texts, hands its controls back to this dialog's members through expose, and reloads its list at
 * each showing. The dialog itself adds only the double click, which lets an administrator open the
 * correction screen for the number on the current row of DM1->ADOQuery6.
 */
#include "goods/haokakucunfrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "goods/haokaxiugaifrm.h"
#include "goods/simstockpanel.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "rules/permissions.h"
#include <QLineEdit>
#include <QVBoxLayout>

Thaokakucun *haokakucun = nullptr;

Thaokakucun::Thaokakucun(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("haokakucun"));
    setWindowTitle(QStringLiteral("号卡库存查询"));
    resize(900, 580);

    Edit1 = makeEdit(this, "Edit1");
    Edit1->hide();
    // Aggregate initialisation fills the members of SimStockPanel::Texts by position, so
    // reordering either side moves texts silently into the wrong members.
    SimStockPanel::Texts texts{"DBGridEh1",
                               "ComboBox1",
                               "BitBtn4",
                               "BitBtn3",
                               "BitBtn2",
                               "BitBtn5",
                               "BitBtn1",
                               QStringLiteral("请鼠标双击要修改的号卡信息"),
                               QStringLiteral("对不起，只有系统管理员有删除的权限！"),
                               QStringLiteral("号卡库存删除成功！"),
                               QStringLiteral("号卡库存查询"),
                               QString(),
                               true};
    list = new SimStockPanel(texts, Edit1, this);
    // After expose, these members point at controls that the panel created and owns.
    list->expose(DBGridEh1, ComboBox1, BitBtn4, BitBtn3, BitBtn2, BitBtn5, BitBtn1);
    (new QVBoxLayout(this))->addWidget(list);

    connectGuarded(DBGridEh1, &DataGrid::doubleClicked, this, &Thaokakucun::DBGridEh1DblClick);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Thaokakucun::FormShow() { list->open(); }

void Thaokakucun::DBGridEh1DblClick()
{
    if (!IsAdministrator(Edit1->text())) {
        Msg::error(QStringLiteral("提示"), QStringLiteral("对不起，只有系统管理员有修改的权限！"));
        return;
    }
    Dataset *q = DM1->ADOQuery6;
    // With the query at its end there is no current card, so nothing opens.
    if (q->eof())
        return;
    // The number is placed in haokaxiugai's Edit1 before it runs modally.
    haokaxiugai->Edit1->setText(q->fieldAsString(QStringLiteral("号码")));
    Modal::exec(haokaxiugai);
}
