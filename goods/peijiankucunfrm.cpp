/*
 * Wraps AccessoryStockPanel in a dialog. The panel builds the stock grid, both total boxes and the
 * delete, export and exit buttons, and expose hands them back to this form's members. The form
 * itself holds only a hidden Edit3, which carries the operator and is passed to the panel. Showing
 * the form opens the panel's list. A double click by an administrator copies the current row's
 * 配件名称 and 单位 from DM1->ADOQuery2 into peijianxiugai and opens it modally.
 */
#include "goods/peijiankucunfrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "goods/accessorystockpanel.h"
#include "goods/peijianxiugaifrm.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "rules/permissions.h"
#include <QLineEdit>
#include <QVBoxLayout>

Tpeijiankucun *peijiankucun = nullptr;

Tpeijiankucun::Tpeijiankucun(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("peijiankucun"));
    setWindowTitle(QStringLiteral("配件库存查询"));
    resize(820, 560);

    Edit3 = makeEdit(this, "Edit3");
    // Hidden: Edit3 only carries the operator's name for the administrator checks.
    Edit3->hide();
    AccessoryStockPanel::Texts texts{"DBGridEh1",
                                     "Edit1",
                                     "Edit2",
                                     "BitBtn1",
                                     "BitBtn3",
                                     "BitBtn2",
                                     QStringLiteral("合计进价"),
                                     QStringLiteral("合计售价"),
                                     QStringLiteral("删除库存记录"),
                                     QStringLiteral("对不起，只有系统管理员有删除的权限！"),
                                     QStringLiteral("配件库存记录删除成功！"),
                                     QStringLiteral("配件库存信息"),
                                     QStringLiteral("请鼠标双击要修改的配件库存信息")};
    list = new AccessoryStockPanel(texts, Edit3, this);
    // The grid, box and button members are set only by expose, so the double-click connection
    // below must come after this line.
    list->expose(DBGridEh1, Edit1, Edit2, BitBtn1, BitBtn3, BitBtn2);
    (new QVBoxLayout(this))->addWidget(list);

    connectGuarded(DBGridEh1, &DataGrid::doubleClicked, this, &Tpeijiankucun::DBGridEh1DblClick);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tpeijiankucun::FormShow() { list->open(); }

void Tpeijiankucun::DBGridEh1DblClick()
{
    // Rights are checked before the row, so a non-administrator gets the message even on an empty
    // list.
    if (!IsAdministrator(Edit3->text())) {
        Msg::plain(QStringLiteral("对不起，只有系统管理员有修改或删除的权限！"));
        return;
    }
    Dataset *q = DM1->ADOQuery2;
    // With no current record there is nothing to correct, and the edit dialog is not opened.
    if (q->eof())
        return;
    peijianxiugai->Edit1->setText(q->fieldAsString(QStringLiteral("配件名称")));
    peijianxiugai->Edit2->setText(q->fieldAsString(QStringLiteral("单位")));
    Modal::exec(peijianxiugai);
}
