/*
 * Shows the warehouse list in a grid and lets the operator delete the current warehouse or add a
 * new one. The grid and the delete button read DM1->ADOQuery18 directly, while the reload on each
 * show goes through reloadMasterList(MasterList::Warehouse), which opens the query numbered by the
 * Warehouse entry's listQuery (18). The two must name the same query, or the grid would not
 * refresh. Adding opens a Txinkufang, whose save reopens that same list query so the grid picks up
 * the new name.
 */
#include "admin/kumingfrm.h"
#include "admin/newentrydialog.h"
#include "admin/xinjianfrm.h"
#include "data/dm1frm.h"
#include "rules/readonlyrun.h"
#include "platform/datagrid.h"
#include "platform/formwidgets.h"
#include "platform/formshow.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

Tkuming *kuming = nullptr;

Tkuming::Tkuming(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("kuming"));
    setWindowTitle(QStringLiteral("库房名称设置"));
    resize(360, 360);

    // The grid sits alone in the group box, and the three buttons are placed below the box.
    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("库房列表"));
    DBGrid1 = new DataGrid(GroupBox1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("库房名称"), QStringLiteral("库房名称")}});
    DBGrid1->setRowSelect(true);
    DBGrid1->setAutoFitColumns(true);
    // The grid reads the query's current row, so whichever row is selected is the one BitBtn3Click
    // deletes.
    DBGrid1->setSource(DM1->ADOQuery18);
    auto *inner = new QVBoxLayout(GroupBox1);
    inner->addWidget(DBGrid1);

    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("删除"));
    BitBtn4 = makeButton(this, "BitBtn4", QStringLiteral("新增"));
    BitBtn5 = makeButton(this, "BitBtn5", QStringLiteral("退出"));
    placeAboveButtons(this, GroupBox1, {BitBtn3, BitBtn4, BitBtn5});

    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Tkuming::BitBtn3Click);
    connectGuarded(BitBtn4, &QPushButton::clicked, this, &Tkuming::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
    // Every time the dialog is shown, the warehouse query is closed and reopened on its list
    // statement.
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tkuming::FormShow()
{
    reloadMasterList(MasterList::Warehouse);
}

void Tkuming::BitBtn3Click()
{
    requireWritableDatabase(DM1->ADOConnection1);
    Dataset *q = DM1->ADOQuery18;
    // At end of file there is no current row. This is always the case for an empty list, and the
    // method then returns before asking anything.
    if (q->eof())
        return;
    if (!Msg::question(QStringLiteral("删除提示"), QStringLiteral("确实删除当前库房？该操作不可恢复！")))
        return;
    // The list statement selects rowid as _rowid_. That is what lets the dataset delete just the
    // current row.
    q->deleteCurrent();
    Msg::information(QStringLiteral("提示"), QStringLiteral("删除当前库房成功！"));
}

void Tkuming::BitBtn4Click()
{
    // The writable check comes first, before any dialog is made.
    requireWritableDatabase(DM1->ADOConnection1);
    // A fresh dialog each time, freed once it closes: by its own loop in the
    // program, or when it is closed later while a test drives it.
    auto *dialog = new Txinkufang;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    Modal::exec(dialog);
}
