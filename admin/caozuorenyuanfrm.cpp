/*
 * Manages operators and their rights in a two-tab dialog. The first tab lists every operator but
 * the administrator from the shared dataset DM1->ADOQuery4. It can delete the current operator
 * together with his rights, or open the new-operator dialog. The second tab shows the rights of
 * the name in ComboBox1 as ticked boxes and rewrites them in 权限清单 on confirmation. Each right is
 * one RightBox entry tying a number, a caption and a checkbox member, and the caption text itself
 * is what is stored and matched. Showing the form and entering the rights tab both refill the
 * combo, reopen the list and then call LoadRights, in that order.
 */
#include "admin/caozuorenyuanfrm.h"
#include "admin/xincaozuofrm.h"
#include "rules/permissions.h"
#include "rules/readonlyrun.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/formwidgets.h"
#include "platform/formshow.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

Tcaozuorenyuan *caozuorenyuan = nullptr;

namespace {

// One right: its number fixes the order of rightBoxes() and rightNames(), its caption is both the
// box text and the stored right name, and member says which checkbox field receives the box the
// constructor makes.
struct RightBox {
    int number;
    const char *caption; // also the name stored in 权限清单
    // A pointer to member, so one table can both create the boxes and fill the named fields
    // CheckBox1 to CheckBox38.
    QCheckBox *Tcaozuorenyuan::*member;
};

// Screen order: the left column top to bottom, then the right one.
const RightBox kLeftColumn[] = {
    {1, "操作人员设置", &Tcaozuorenyuan::CheckBox1},
    {2, "手机基本信息设置", &Tcaozuorenyuan::CheckBox2},
    {3, "数据备份与恢复", &Tcaozuorenyuan::CheckBox3},
    {29, "会员档案信息管理", &Tcaozuorenyuan::CheckBox29},
    {12, "积分兑换", &Tcaozuorenyuan::CheckBox12},
    {30, "会员积分增减历史记录", &Tcaozuorenyuan::CheckBox30},
    {6, "入库", &Tcaozuorenyuan::CheckBox6},
    {7, "出库(销售)", &Tcaozuorenyuan::CheckBox7},
    {31, "采购退货", &Tcaozuorenyuan::CheckBox31},
    {32, "采购换货", &Tcaozuorenyuan::CheckBox32},
    {33, "销售退货", &Tcaozuorenyuan::CheckBox33},
    {34, "销售换货", &Tcaozuorenyuan::CheckBox34},
    {35, "采购退货历史记录", &Tcaozuorenyuan::CheckBox35},
    {36, "采购换货历史记录", &Tcaozuorenyuan::CheckBox36},
    {37, "销售退货历史记录", &Tcaozuorenyuan::CheckBox37},
    {38, "销售换货历史记录", &Tcaozuorenyuan::CheckBox38},
    {8, "操作员入库明细", &Tcaozuorenyuan::CheckBox8},
    {9, "操作员出库明细", &Tcaozuorenyuan::CheckBox9},
};
// Button1 is placed in the row after this column's last entry.
const RightBox kRightColumn[] = {
    {10, "库存明细查询", &Tcaozuorenyuan::CheckBox10},
    {11, "入库明细", &Tcaozuorenyuan::CheckBox11},
    {13, "出库灵活查询", &Tcaozuorenyuan::CheckBox13},
    {14, "手机历史资料查询", &Tcaozuorenyuan::CheckBox14},
    {15, "配件入库", &Tcaozuorenyuan::CheckBox15},
    {16, "配件销售", &Tcaozuorenyuan::CheckBox16},
    {17, "配件库存查询", &Tcaozuorenyuan::CheckBox17},
    {18, "配件入库及销售情况查询", &Tcaozuorenyuan::CheckBox18},
    {19, "日常收入支出", &Tcaozuorenyuan::CheckBox19},
    {20, "日常收入支出报表", &Tcaozuorenyuan::CheckBox20},
    {21, "号卡入库", &Tcaozuorenyuan::CheckBox21},
    {22, "号卡销售", &Tcaozuorenyuan::CheckBox22},
    {23, "号卡库存查询", &Tcaozuorenyuan::CheckBox23},
    {24, "号卡入库及销售情况查询", &Tcaozuorenyuan::CheckBox24},
    {25, "操作员收款报表", &Tcaozuorenyuan::CheckBox25},
    {26, "手机送修登记", &Tcaozuorenyuan::CheckBox26},
    {27, "取机", &Tcaozuorenyuan::CheckBox27},
    {28, "手机维修记录", &Tcaozuorenyuan::CheckBox28},
};

// Both columns merged and sorted by number, giving 1, 2, 3, 6, 7 and so on up to 38, with no 4 or
// 5. The numbers are all distinct, so the unstable std::sort still yields one fixed order.
QList<RightBox> boxesByNumber()
{
    QList<RightBox> all;
    for (const RightBox &b : kLeftColumn)
        all << b;
    for (const RightBox &b : kRightColumn)
        all << b;
    std::sort(all.begin(), all.end(), [](const RightBox &a, const RightBox &b) { return a.number < b.number; });
    return all;
}

const QString kPrompt = QStringLiteral("提示");

} // namespace

// Static, so callers get the right names without a dialog. Order and content match m_boxes because
// both come from boxesByNumber().
QStringList Tcaozuorenyuan::rightNames()
{
    QStringList names;
    for (const RightBox &b : boxesByNumber())
        names << QString::fromUtf8(b.caption);
    return names;
}

Tcaozuorenyuan::Tcaozuorenyuan(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("caozuorenyuan"));
    setWindowTitle(QStringLiteral("操作人员管理"));

    PageControl1 = makePageControl(this, {QStringLiteral("操作人员管理"), QStringLiteral("权限管理")});
    TabSheet1 = PageControl1->widget(0);
    TabSheet2 = PageControl1->widget(1);

    // Tab 1: the operator list and what can be done with it.
    QGroupBox *listGroup = makeGroup(TabSheet1, "GroupBox1", QStringLiteral("操作人员列表"));
    DBGridEh1 = new DataGrid(listGroup);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // Names only: the password column is never listed.
    DBGridEh1->setColumns({GridColumn(QStringLiteral("操作员"), QStringLiteral("操作员"))});
    DBGridEh1->setAutoFitColumns(true);
    DBGridEh1->setFitToWidth(true);
    // The grid is bound only if DM1 exists at construction; FormShow later closes and reopens the
    // same dataset.
    if (DM1)
        DBGridEh1->setSource(DM1->ADOQuery4);
    auto *listLayout = new QVBoxLayout(listGroup);
    listLayout->addWidget(DBGridEh1);

    QGroupBox *navGroup = makeGroup(TabSheet1, "GroupBox2", QStringLiteral("操作导航"));
    BitBtn3 = makeButton(navGroup, "BitBtn3", QStringLiteral("新增操作人员"));
    BitBtn4 = makeButton(navGroup, "BitBtn4", QStringLiteral("删除操作人员"));
    BitBtn5 = makeButton(navGroup, "BitBtn5", QStringLiteral("退出"));
    auto *navLayout = new QVBoxLayout(navGroup);
    navLayout->addWidget(BitBtn3);
    navLayout->addWidget(BitBtn4);
    navLayout->addWidget(BitBtn5);
    navLayout->addStretch();

    auto *tab1 = new QHBoxLayout(TabSheet1);
    tab1->addWidget(listGroup, 1);
    tab1->addWidget(navGroup);

    // Tab 2: one operator's rights.
    QLabel *pick = makeLabel(TabSheet2, "Label1", QStringLiteral("选择要浏览权限的用户名"));
    ComboBox1 = makeCombo(TabSheet2, "ComboBox1", Width::atLeast(180));

    QGroupBox *rightsGroup = makeGroup(TabSheet2, "GroupBox3", QStringLiteral("操作员权限修改"));
    auto *boxGrid = new QGridLayout(rightsGroup);
    boxGrid->setHorizontalSpacing(40);
    boxGrid->setVerticalSpacing(4);
    // Creates a box from one table row, stores it in the member the row names, and puts it at the
    // given grid cell.
    auto place = [&](const RightBox &b, int row, int column) {
        auto *box = new QCheckBox(QString::fromUtf8(b.caption), rightsGroup);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(b.number));
        this->*(b.member) = box;
        boxGrid->addWidget(box, row, column);
    };
    int row = 0;
    for (const RightBox &b : kLeftColumn)
        place(b, row++, 0);
    int rightRow = 0;
    for (const RightBox &b : kRightColumn)
        place(b, rightRow++, 1);
    // Button1 sits in column 1, one row below the last right-column box; with 18 right boxes that
    // is row 18.
    Button1 = makeButton(rightsGroup, "Button1", QStringLiteral("全选"));
    boxGrid->addWidget(Button1, rightRow, 1, Qt::AlignLeft);
    // m_boxes follows number order, not screen order, so LoadRights, Button1Click and BitBtn2Click
    // visit boxes 1, 2, 3, 6 and so on up to 38.
    for (const RightBox &b : boxesByNumber())
        m_boxes << this->*(b.member);

    BitBtn2 = makeButton(TabSheet2, "BitBtn2", QStringLiteral("确认修改"));
    BitBtn1 = makeButton(TabSheet2, "BitBtn1", QStringLiteral("退出"));

    auto *pickLine = new QHBoxLayout;
    pickLine->addWidget(pick);
    pickLine->addWidget(ComboBox1);
    pickLine->addStretch();
    auto *tab2 = new QVBoxLayout(TabSheet2);
    tab2->addLayout(pickLine);
    tab2->addWidget(rightsGroup);
    tab2->addLayout(makeButtonRow({BitBtn2, BitBtn1}));

    auto *col = new QVBoxLayout(this);
    col->addWidget(PageControl1);

    // Unlike Button1 and the two exit buttons, every handler that reaches the database runs
    // through guard or connectGuarded.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { guard([this, index] { PageControl1Change(index); }); });
    // Every change of the text reloads, typing included.
    connectGuarded(ComboBox1, &QComboBox::currentTextChanged, this, &Tcaozuorenyuan::LoadRights);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Tcaozuorenyuan::BitBtn2Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Tcaozuorenyuan::BitBtn3Click);
    connectGuarded(BitBtn4, &QPushButton::clicked, this, &Tcaozuorenyuan::BitBtn4Click);
    // Both exit buttons reject the dialog; nothing is saved on leaving.
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 640);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tcaozuorenyuan::FormShow()
{
    {
        // The first tab does nothing on entry.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentWidget(TabSheet1);
    }
    fillOperatorCombo();
    Dataset *list = DM1->ADOQuery4;
    list->close();
    // The administrator is left out of the list, so he can never be the current row BitBtn4Click
    // deletes. Rows come in the order they were added.
    list->setSql(QStringLiteral("select rowid as _rowid_, 操作员 from 操作员 where 操作员<>? order by rowid"),
                 {kAdministratorName});
    list->open();
    // The combo was filled with its signals blocked, so the boxes have to be loaded here
    // explicitly.
    LoadRights();
}

void Tcaozuorenyuan::fillOperatorCombo()
{
    // Blocked so that clearing and refilling does not call LoadRights once per change; callers
    // load the rights afterwards.
    const QSignalBlocker block(ComboBox1);
    // group by collapses duplicate names into one entry, and ordering by the smallest rowid keeps
    // the order in which each name first appeared.
    const QueryResult names = DM1->ADOConnection1.query(
        QStringLiteral("select 操作员 from 操作员 where 操作员<>? group by 操作员 order by min(rowid)"),
        {kAdministratorName});
    ComboBox1->clear();
    for (int r = 0; r < names.rows.size(); ++r)
        ComboBox1->addItem(names.value(r, QStringLiteral("操作员")));
    // Selects the first name. With no operators the index stays -1 and the edit text is cleared,
    // so LoadRights sees an empty name.
    ComboBox1->setCurrentIndex(0);
    if (ComboBox1->count() == 0)
        ComboBox1->setEditText(QString());
}

void Tcaozuorenyuan::PageControl1Change(int index)
{
    // Only entering the rights tab reloads; switching back to the list does nothing.
    if (PageControl1->widget(index) != TabSheet2)
        return;
    fillOperatorCombo();
    // The list is reopened as well, so rows changed since it was opened appear.
    DM1->ADOQuery4->reopen();
    LoadRights();
}

// Every box is set, checked only when its caption is among the stored right names of the trimmed
// combo text. An empty name, or a name with no rows, clears all boxes. Example: stored rows 入库 and
// 取机 tick CheckBox6 and CheckBox27 and untick the other 34.
void Tcaozuorenyuan::LoadRights()
{
    QSet<QString> granted;
    const QString name = ComboBox1->currentText().trimmed();
    if (!name.isEmpty()) {
        const QueryResult rows = DM1->ADOConnection1.query(
            QStringLiteral("select quanxianming from 权限清单 where bianhao=?"), {name});
        for (int r = 0; r < rows.rows.size(); ++r)
            granted.insert(rows.value(r, QStringLiteral("quanxianming")));
    }
    for (QCheckBox *box : m_boxes)
        box->setChecked(granted.contains(box->text()));
}

void Tcaozuorenyuan::Button1Click()
{
    // The caption decides, not the boxes' state. Under 全选 every box is ticked and the caption
    // becomes 全清; the next click unticks all and sets it back. LoadRights leaves the caption as it
    // is.
    const bool all = Button1->text() == QStringLiteral("全选");
    for (QCheckBox *box : m_boxes)
        box->setChecked(all);
    Button1->setText(all ? QStringLiteral("全清") : QStringLiteral("全选"));
}

void Tcaozuorenyuan::BitBtn2Click()
{
    // Checked before any input is looked at.
    requireWritableDatabase(DM1->ADOConnection1);
    const QString typed = ComboBox1->currentText().trimmed();
    if (typed.isEmpty()) {
        Msg::error(kPrompt, QStringLiteral("操作员不能为空！"));
        ComboBox1->setFocus();
        return;
    }
    // The administrator is refused, in line with the list and the combo, which leave him out.
    if (IsAdministrator(typed)) {
        Msg::error(kPrompt, QStringLiteral("系统管理员拥有全部权限，无需修改！"));
        ComboBox1->setFocus();
        return;
    }
    Database &db = DM1->ADOConnection1;
    // Rights are stored under the name as the operator list holds it.
    const QString name = db.scalar(QStringLiteral("select 操作员 from 操作员 where 操作员=? and 操作员<>?"),
                                   {typed, kAdministratorName});
    // An empty result means no operator of that name other than the administrator, so no rights
    // are written for unknown names.
    if (name.isEmpty()) {
        Msg::error(kPrompt, QStringLiteral("该操作员不存在！请选择一个已有的操作员！"));
        ComboBox1->setFocus();
        return;
    }
    {
        // Old rights are deleted and the ticked ones inserted in one transaction, and commit is
        // reached only after every insert. With no box ticked, the operator is left with no
        // rights.
        Transaction t(db);
        db.exec(QStringLiteral("delete from 权限清单 where bianhao=?"), {name});
        for (QCheckBox *box : m_boxes)
            if (box->isChecked())
                db.exec(QStringLiteral("insert into 权限清单([bianhao],[quanxianming]) values(?,?)"),
                        {name, box->text()});
        t.commit();
    }
    Msg::information(kPrompt, QStringLiteral("权限修改成功！"));
}

void Tcaozuorenyuan::BitBtn3Click()
{
    requireWritableDatabase(DM1->ADOConnection1);
    // The new-operator dialog is opened only if its instance exists; nothing here is refreshed
    // afterwards, and entering the rights tab is what reloads the combo and list.
    if (xincaozuo)
        Modal::exec(xincaozuo);
}

void Tcaozuorenyuan::BitBtn4Click()
{
    requireWritableDatabase(DM1->ADOConnection1);
    Dataset *list = DM1->ADOQuery4;
    // eof means the list has no current row, for instance when it is empty.
    if (list->eof())
        return;
    if (!Msg::question(QStringLiteral("删除提示"), QStringLiteral("确实删除当前操作人员？该操作不可恢复！")))
        return;
    // Read before deleteCurrent moves the list off the row, so the rights deleted are those of the
    // operator removed.
    const QString name = list->fieldAsString(QStringLiteral("操作员"));
    Database &db = DM1->ADOConnection1;
    try {
        Transaction t(db);
        list->deleteCurrent();
        // His rights go with him, so a later operator of the same name starts with none.
        db.exec(QStringLiteral("delete from 权限清单 where bianhao=?"), {name});
        t.commit();
    } catch (...) {
        // The list may have dropped the row already: show what is stored.
        try {
            list->reopen();
        } catch (...) {
        }
        // A failing reopen is swallowed so that the original error is the one rethrown.
        throw;
    }
    Msg::information(kPrompt, QStringLiteral("删除当前操作人员成功！"));
}
