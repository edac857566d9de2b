/*
 * Lists the handsets in stock over DM1->ADOQuery39 and starts a purchase return or exchange on the
 * current one. Every search goes through listStock, which closes the dataset, adds an optional
 * where condition with its parameters to kStockListSql, and opens it again. The grid and both
 * dialogs therefore see the same current row. Showing refills the warehouse list, clears the
 * search inputs and lists the whole stock, while Edit4 searches again at each change. BitBtn5 and
 * the popup item N1 open the dialog named by BitBtn5's caption.
 */
#include "handset/caituihuanfrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "handset/caigouhuanhuofrm.h"
#include "handset/caigoutuihuofrm.h"
#include "handset/slipcommon.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/modal.h"
#include "rules/likepattern.h"
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

Tcaituihuan *caituihuan = nullptr;

namespace {
const Width kButtonWidth = Width::atLeast(80);
}

Tcaituihuan::Tcaituihuan(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("caituihuan"));
    setWindowTitle(QStringLiteral("采购退换货"));
    resize(1000, 620);

    Edit3 = makeEdit(this, "Edit3");
    Edit3->hide();

    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("查询"), kButtonWidth);
    Edit1 = makeEdit(this, "Edit1", Width::atLeast(100));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("查询"), kButtonWidth);
    Edit2 = makeEdit(this, "Edit2", Width::atLeast(100));
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("查询"), kButtonWidth);
    ComboBox1 = makeCombo(this, "ComboBox1", Width::atLeast(110));
    BitBtn7 = makeButton(this, "BitBtn7", QStringLiteral("查询"), kButtonWidth);
    Edit4 = makeEdit(this, "Edit4", Width::atLeast(200));
    BitBtn5 = makeButton(this, "BitBtn5", QStringLiteral("采购退货"), Width::atLeast(96));
    BitBtn8 = makeButton(this, "BitBtn8", QStringLiteral("刷新"), kButtonWidth);
    BitBtn6 = makeButton(this, "BitBtn6", QStringLiteral("退出"), kButtonWidth);

    // Creates labels parented to the dialog for the search boxes below.
    auto label = [this](const QString &text) { return new QLabel(text, this); };
    auto *searches = new QHBoxLayout;
    searches->addWidget(makeInputBox(this, QStringLiteral("查询全部库存"), {BitBtn1}));
    searches->addWidget(makeInputBox(this, QStringLiteral("按品牌查询库存"), {label(QStringLiteral("品牌")), Edit1, BitBtn2}));
    searches->addWidget(
        makeInputBox(this, QStringLiteral("按供应商查询库存"), {label(QStringLiteral("供应商")), Edit2, BitBtn3}));
    searches->addWidget(
        makeInputBox(this, QStringLiteral("按库房查询库存"), {label(QStringLiteral("当前库房")), ComboBox1, BitBtn7}));
    searches->addStretch(1);

    auto *commands = new QHBoxLayout;
    commands->addWidget(label(QStringLiteral("输入部分串码检索单个手机库存")));
    commands->addWidget(Edit4);
    commands->addStretch(1);
    commands->addWidget(BitBtn5);
    commands->addWidget(BitBtn8);
    commands->addWidget(BitBtn6);

    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("库存列表"));
    DBGridEh1 = new DataGrid(GroupBox1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setSortingEnabled(true);
    // 串码 shows the fixed text 合计数量 and 机型 the row count. 供应商 labels the sums of 进价 and 底价 beside
    // it.
    DBGridEh1->setColumns({
        GridColumn(QStringLiteral("串码"), QString(), GridFooter::fixed(QStringLiteral("合计数量"))),
        GridColumn(QStringLiteral("机型"), QStringLiteral("型号"), GridFooter::count()),
        GridColumn(QStringLiteral("颜色")),
        GridColumn(QStringLiteral("配件")),
        GridColumn(QStringLiteral("供应商"), QString(), GridFooter::fixed(QStringLiteral("合计进/底价"))),
        GridColumn(QStringLiteral("进价"), QString(), GridFooter::sum()),
        GridColumn(QStringLiteral("底价"), QString(), GridFooter::sum()),
        GridColumn(QStringLiteral("入库日期")),
        GridColumn(QStringLiteral("入库原因")),
        GridColumn(QStringLiteral("当前库")),
    });
    DBGridEh1->setFrozenFirstColumn(true);
    // The grid reads DM1->ADOQuery39, the same dataset from which the return and exchange dialogs
    // take the current row.
    DBGridEh1->setSource(DM1->ADOQuery39);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("采购退货"));
    N1->setObjectName(QStringLiteral("N1"));
    // N1 in the grid's popup menu does the same as BitBtn5.
    DBGridEh1->setPopupMenu(PopupMenu1);
    auto *listLayout = new QVBoxLayout(GroupBox1);
    listLayout->addWidget(DBGridEh1);

    auto *page = new QVBoxLayout(this);
    page->addLayout(searches);
    page->addLayout(commands);
    page->addWidget(GroupBox1, 1);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tcaituihuan::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Tcaituihuan::BitBtn2Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Tcaituihuan::BitBtn3Click);
    connectGuarded(BitBtn7, &QPushButton::clicked, this, &Tcaituihuan::BitBtn7Click);
    connectGuarded(Edit4, &QLineEdit::textChanged, this, &Tcaituihuan::Edit4Change);
    connectGuarded(BitBtn8, &QPushButton::clicked, this, &Tcaituihuan::BitBtn8Click);
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &Tcaituihuan::BitBtn5Click);
    connectGuarded(N1, &QAction::triggered, this, &Tcaituihuan::N1Click);
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::close);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tcaituihuan::FormShow()
{
    Slip::fillList(ComboBox1, QStringLiteral("Select * from 库房名称"), QStringLiteral("库房名称"));
    Edit1->clear();
    Edit2->clear();
    {
        // The whole stock is listed below.
        const QSignalBlocker quiet(Edit4);
        // Blocking Edit4's signals stops the clear from firing Edit4Change, which would run one
        // more query just before the full list.
        Edit4->clear();
    }
    BitBtn1Click();
}

void Tcaituihuan::listStock(const QString &condition, const QVariantList &params)
{
    Dataset *q = DM1->ADOQuery39;
    q->close();
    // An empty condition lists every handset. Otherwise the condition follows " where ": for
    // example, listStock("供应商=?", {"A"}) runs the list statement with where 供应商=? and binds "A".
    q->setSql(condition.isEmpty() ? kStockListSql : kStockListSql + QStringLiteral(" where ") + condition, params);
    q->open();
}

// Lists the whole stock; FormShow also runs this at each showing.
void Tcaituihuan::BitBtn1Click() { listStock(); }

// The model column holds brand and model joined, so the brand is its start.
void Tcaituihuan::BitBtn2Click()
{
    const SqlCondition brand = prefixCondition(QStringLiteral("机型"), Edit1->text());
    listStock(brand.sql, brand.params);
}

// This is an exact match, so an empty Edit2 lists only handsets whose 供应商 is the empty string.
void Tcaituihuan::BitBtn3Click() { listStock(QStringLiteral("供应商=?"), {Edit2->text()}); }

// This is an exact match on the combo's current text.
void Tcaituihuan::BitBtn7Click() { listStock(QStringLiteral("当前库=?"), {ComboBox1->currentText()}); }

void Tcaituihuan::Edit4Change()
{
    // Each change in Edit4 runs the query again, with the typed text taken as part of the IMEI.
    const SqlCondition found = containsCondition(QStringLiteral("串码"), Edit4->text());
    listStock(found.sql, found.params);
}

// Refresh reopens the dataset directly, without going through listStock, so no condition is
// rebuilt.
void Tcaituihuan::BitBtn8Click() { DM1->ADOQuery39->reopen(); }

void Tcaituihuan::BitBtn5Click()
{
    // With no current handset, no dialog opens.
    if (DM1->ADOQuery39->eof())
        return;
    // The caption, written by the main window, picks the global dialog to run; any other caption
    // opens nothing.
    const QString mode = BitBtn5->text();
    if (mode == QStringLiteral("采购换货"))
        Modal::exec(caigouhuanhuo);
    else if (mode == QStringLiteral("采购退货"))
        Modal::exec(caigoutuihuo);
}

void Tcaituihuan::N1Click() { BitBtn5Click(); }
