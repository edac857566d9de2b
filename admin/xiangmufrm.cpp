/*
 * Shows six pick lists on tabs. Each tab has a grid over its list's query and an add/delete button
 * pair. kTabLists gives the MasterList for each tab in tab order. Showing the dialog reloads all
 * six queries and selects the first tab. Add buttons open that list's shared new-entry dialog
 * modally; its save reopens the same query, so the grid shows the new row. Delete buttons ask for
 * confirmation and then delete the current row of that list's query.
 */
#include "admin/xiangmufrm.h"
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
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

Txiangmu *xiangmu = nullptr;

namespace {
// The order must match the tabs array below, because tab n (counted from 1) takes its query from
// kTabLists[n - 1].
const MasterList kTabLists[] = {MasterList::Colour,         MasterList::Supplier,       MasterList::BrandModel,
                                MasterList::StockInReason,  MasterList::StockOutReason, MasterList::AccessoryKit};
} // namespace

Txiangmu::Txiangmu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("xiangmu"));
    setWindowTitle(QStringLiteral("手机基本信息设置"));
    resize(460, 400);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("新增颜色"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("删除颜色"));
    // Supplier's buttons are swapped compared with the other lists: BitBtn4 adds and BitBtn3
    // deletes. The tabs array and the connections below follow this.
    BitBtn4 = makeButton(this, "BitBtn4", QStringLiteral("新增供应商"));
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("删除供应商"));
    BitBtn6 = makeButton(this, "BitBtn6", QStringLiteral("新增品牌型号"));
    BitBtn5 = makeButton(this, "BitBtn5", QStringLiteral("删除品牌型号"));
    BitBtn7 = makeButton(this, "BitBtn7", QStringLiteral("新增入库原因"));
    BitBtn8 = makeButton(this, "BitBtn8", QStringLiteral("删除入库原因"));
    BitBtn9 = makeButton(this, "BitBtn9", QStringLiteral("新增出库原因"));
    BitBtn10 = makeButton(this, "BitBtn10", QStringLiteral("删除出库原因"));
    BitBtn11 = makeButton(this, "BitBtn11", QStringLiteral("新增配件"));
    BitBtn12 = makeButton(this, "BitBtn12", QStringLiteral("删除配件"));

    struct Tab {
        QWidget **sheet;
        DataGrid **grid;
        QString title;
        QList<GridColumn> columns;
        QPushButton *add, *remove;
    };
    // Each row gives the sheet and grid members to fill, the tab title, the grid columns, and the
    // add and remove buttons. Only the brand/model tab has two columns, one for each field of the
    // 机型 table.
    const Tab tabs[] = {
        {&TabSheet1, &DBGrid1, QStringLiteral("颜色"), {{QStringLiteral("颜色"), QStringLiteral("颜色")}}, BitBtn1, BitBtn2},
        {&TabSheet2, &DBGrid2, QStringLiteral("供应商"), {{QStringLiteral("供应商家"), QStringLiteral("供应商家")}},
         BitBtn4, BitBtn3},
        {&TabSheet3, &DBGrid3, QStringLiteral("品牌型号"),
         {{QStringLiteral("机型"), QStringLiteral("品牌")}, {QStringLiteral("型号"), QStringLiteral("型号")}}, BitBtn6,
         BitBtn5},
        {&TabSheet4, &DBGrid4, QStringLiteral("入库原因"), {{QStringLiteral("入库原因"), QStringLiteral("入库原因")}},
         BitBtn7, BitBtn8},
        {&TabSheet5, &DBGrid5, QStringLiteral("出库原因"), {{QStringLiteral("出库原因"), QStringLiteral("出库原因")}},
         BitBtn9, BitBtn10},
        {&TabSheet6, &DBGrid6, QStringLiteral("配件设置"), {{QStringLiteral("配件类型"), QStringLiteral("配件类型")}},
         BitBtn11, BitBtn12},
    };
    // n runs from 1 to 6. It names TabSheetN and DBGridN, and n - 1 indexes kTabLists.
    int n = 0;
    for (const Tab &t : tabs) {
        ++n;
        auto *sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(n));
        auto *grid = new DataGrid(sheet);
        grid->setObjectName(QStringLiteral("DBGrid%1").arg(n));
        grid->setColumns(t.columns);
        grid->setRowSelect(true);
        grid->setAutoFitColumns(true);
        // The grid is bound to the same query object that reloadMasterList reopens and deleteEntry
        // deletes from. That shared object is what keeps the grid current.
        grid->setSource(masterListQuery(kTabLists[n - 1]));
        auto *col = new QVBoxLayout(sheet);
        col->addWidget(grid);
        // Each sheet has its own row holding that list's add and remove buttons.
        col->addLayout(makeButtonRow({t.add, t.remove}));
        PageControl1->addTab(sheet, t.title);
        *t.sheet = sheet;
        *t.grid = grid;
    }
    auto *col = new QVBoxLayout(this);
    col->addWidget(PageControl1);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Txiangmu::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Txiangmu::BitBtn2Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Txiangmu::BitBtn3Click);
    connectGuarded(BitBtn4, &QPushButton::clicked, this, &Txiangmu::BitBtn4Click);
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &Txiangmu::BitBtn5Click);
    connectGuarded(BitBtn6, &QPushButton::clicked, this, &Txiangmu::BitBtn6Click);
    connectGuarded(BitBtn7, &QPushButton::clicked, this, &Txiangmu::BitBtn7Click);
    connectGuarded(BitBtn8, &QPushButton::clicked, this, &Txiangmu::BitBtn8Click);
    connectGuarded(BitBtn9, &QPushButton::clicked, this, &Txiangmu::BitBtn9Click);
    connectGuarded(BitBtn10, &QPushButton::clicked, this, &Txiangmu::BitBtn10Click);
    connectGuarded(BitBtn11, &QPushButton::clicked, this, &Txiangmu::BitBtn11Click);
    connectGuarded(BitBtn12, &QPushButton::clicked, this, &Txiangmu::BitBtn12Click);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Txiangmu::FormShow()
{
    // All six lists are reloaded on every show, not only the visible tab, so switching tabs needs
    // no further loading.
    for (MasterList list : kTabLists)
        reloadMasterList(list);
    PageControl1->setCurrentIndex(0);
}

// The writable check runs even when there is no dialog to open.
void Txiangmu::addEntry(NewEntryDialog *dialog)
{
    requireWritableDatabase(DM1->ADOConnection1);
    // A null dialog pointer opens nothing.
    if (dialog)
        Modal::exec(dialog);
}

void Txiangmu::deleteEntry(MasterList list, const QString &question)
{
    requireWritableDatabase(DM1->ADOConnection1);
    // The list's query is the one behind its tab's grid, so its current row is the row selected in
    // that grid.
    Dataset *q = masterListQuery(list);
    // Nothing to delete: no question either.
    if (q->eof())
        return;
    // Declining the question leaves the row in place. Unlike the warehouse screen, a delete here
    // shows no message afterwards.
    if (!Msg::question(QStringLiteral("删除询问"), question))
        return;
    q->deleteCurrent();
}

// These are the global dialogs declared with the new-entry family. The same instance is opened on
// every click, and its show routine clears the inputs each time.
void Txiangmu::BitBtn1Click() { addEntry(xinyanse); }
void Txiangmu::BitBtn4Click() { addEntry(xinjgongying); }
void Txiangmu::BitBtn6Click() { addEntry(xinjpinpai); }
void Txiangmu::BitBtn7Click() { addEntry(xinruyuan); }
void Txiangmu::BitBtn9Click() { addEntry(xinchuyuan); }
void Txiangmu::BitBtn11Click() { addEntry(xinpeijian); }

// Each delete button passes its own list and its own confirmation text to deleteEntry.
void Txiangmu::BitBtn2Click()
{
    deleteEntry(MasterList::Colour, QStringLiteral("确实要删除选中的颜色？该操作不可恢复！"));
}

void Txiangmu::BitBtn3Click()
{
    deleteEntry(MasterList::Supplier, QStringLiteral("确实要删除选中的供应商？该操作不可恢复！"));
}

void Txiangmu::BitBtn5Click()
{
    deleteEntry(MasterList::BrandModel, QStringLiteral("确实要删除选中的品牌型号？该操作不可恢复！"));
}

void Txiangmu::BitBtn8Click()
{
    deleteEntry(MasterList::StockInReason, QStringLiteral("确实要删除选中的入库原因？该操作不可恢复！"));
}

void Txiangmu::BitBtn10Click()
{
    deleteEntry(MasterList::StockOutReason, QStringLiteral("确实要删除选中的出库原因？该操作不可恢复！"));
}

void Txiangmu::BitBtn12Click()
{
    deleteEntry(MasterList::AccessoryKit, QStringLiteral("确实要删除选中的配件？该操作不可恢复！"));
}
