/*
 * Lists stock on three tabs. On the handset tab, every filter goes through openHandsets, which
 * rewrites DM1->ADOQuery26 as kHandsetListSql plus an optional where clause. The accessory and SIM
 * tabs are self-contained panels that share the hidden operator box Edit6. Each show refills the
 * warehouse list, clears the filters without firing the IMEI search, lists all handsets, opens
 * both panels and refreshes the price switch. The row menu and the double click hand the current
 * ADOQuery26 row to the move, direct stock-out and modify dialogs through their global instances,
 * and the move and modify dialogs call reopenHandsetList to refresh the list.
 */
#include "handset/kucunchaxunfrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "goods/accessorystockpanel.h"
#include "goods/simstockpanel.h"
#include "handset/huancangkufrm.h"
#include "handset/huizongfrm.h"
#include "handset/kucunxiugaifrm.h"
#include "handset/slipcommon.h"
#include "handset/zhijiechukufrm.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/reportpreview.h"
#include "reports/kucunreport.h"
#include "rules/likepattern.h"
#include "rules/permissions.h"
#include "screenkit/screenroutines.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

Tkucunchaxun *kucunchaxun = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");
const QString kSwitchKey = QStringLiteral("显示101");
// One refusal text serves the handset delete, the modify command and the deletes of both goods
// panels.
const QString kDeleteRefusal = QStringLiteral("对不起，只有系统管理员有删除权限！");
const QString kExportHint = QStringLiteral("双击表格导出到EXCEL");
} // namespace

Tkucunchaxun::Tkucunchaxun(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("kucunchaxun"));
    setWindowTitle(QStringLiteral("库存明细查询"));
    resize(1100, 680);

    CheckBox5 = new QCheckBox(QStringLiteral("表格中显示进价"), this);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    PageControl1 = makePageControl(
        this, {QStringLiteral("手机库存查询"), QStringLiteral("配件库存查询"), QStringLiteral("号卡库存查询")});
    TabSheet1 = PageControl1->widget(0);
    TabSheet2 = PageControl1->widget(1);
    TabSheet3 = PageControl1->widget(2);

    buildHandsetTab();

    // Edit6 sits on the accessory tab but only carries the operator name. Both panels, the delete
    // and modify checks and the price switch read it.
    Edit6 = makeEdit(TabSheet2, "Edit6");
    Edit6->hide();
    accessories = new AccessoryStockPanel(
        {"DBGridEh2", "Edit3", "Edit4", "BitBtn9", "BitBtn16", "BitBtn10", QStringLiteral("合计总进价"),
         QStringLiteral("合计总售价"), QStringLiteral("删除配件库存记录"), kDeleteRefusal,
         QStringLiteral("配件库存信息删除成功！"), QStringLiteral("配件库存信息"), kExportHint},
        Edit6, TabSheet2);
    accessories->expose(DBGridEh2, Edit3, Edit4, BitBtn9, BitBtn16, BitBtn10);
    (new QVBoxLayout(TabSheet2))->addWidget(accessories);

    sims = new SimStockPanel({"DBGridEh3", "ComboBox2", "BitBtn13", "BitBtn14", "BitBtn11", "BitBtn15", "BitBtn12",
                              QString(), kDeleteRefusal, QStringLiteral("号卡库存信息删除成功！"),
                              QStringLiteral("号卡库存信息"), kExportHint, false},
                             Edit6, TabSheet3);
    sims->expose(DBGridEh3, ComboBox2, BitBtn13, BitBtn14, BitBtn11, BitBtn15, BitBtn12);
    (new QVBoxLayout(TabSheet3))->addWidget(sims);

    auto *col = new QVBoxLayout(this);
    col->addWidget(CheckBox5);
    col->addWidget(PageControl1, 1);

    // The two goods tabs export on a double click; they have no modify.
    connect(DBGridEh2, &DataGrid::doubleClicked, this, [this] { guard([this] { accessories->exportList(); }); });
    connect(DBGridEh3, &DataGrid::doubleClicked, this, [this] { guard([this] { sims->exportList(); }); });
    // One switch drives the handset 进价 column and the purchase prices of both panels. Its key,
    // 显示101, is separate from the summary dialog's 显示10.
    m_priceSwitch
        = new ShowPurchasePrice(CheckBox5, kSwitchKey, [this](bool shown) { applyPurchasePriceSwitch(shown); });
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tkucunchaxun::buildHandsetTab()
{
    QWidget *tab = TabSheet1;
    GroupBox1 = makeGroup(tab, "GroupBox1", QStringLiteral("设置查询条件"));
    BitBtn1 = makeButton(GroupBox1, "BitBtn1", QStringLiteral("查询"));
    Edit1 = makeEdit(GroupBox1, "Edit1", Width::atLeast(100));
    BitBtn2 = makeButton(GroupBox1, "BitBtn2", QStringLiteral("查询"));
    Edit2 = makeEdit(GroupBox1, "Edit2", Width::atLeast(100));
    BitBtn3 = makeButton(GroupBox1, "BitBtn3", QStringLiteral("查询"));
    ComboBox1 = makeCombo(GroupBox1, "ComboBox1", Width::atLeast(100));
    BitBtn7 = makeButton(GroupBox1, "BitBtn7", QStringLiteral("查询"));
    // Each of the four boxes has its own 查询 button; only the IMEI box below searches while the
    // text changes.
    auto *filters = new QHBoxLayout(GroupBox1);
    filters->addWidget(makeInputBox(GroupBox1, QStringLiteral("查询全部库存"), {BitBtn1}));
    filters->addWidget(makeInputBox(GroupBox1, QStringLiteral("按品牌查询库存"),
                                    {new QLabel(QStringLiteral("品牌"), GroupBox1), Edit1, BitBtn2}));
    filters->addWidget(makeInputBox(GroupBox1, QStringLiteral("按供应商查询库存"),
                                    {new QLabel(QStringLiteral("供应商"), GroupBox1), Edit2, BitBtn3}));
    filters->addWidget(makeInputBox(GroupBox1, QStringLiteral("按库房查询库存"),
                                    {new QLabel(QStringLiteral("当前库房"), GroupBox1), ComboBox1, BitBtn7}));

    Edit5 = makeEdit(tab, "Edit5", Width::atLeast(180));
    Edit5->setToolTip(QStringLiteral("输入串码后请回车！"));
    BitBtn8 = makeButton(tab, "BitBtn8", QStringLiteral("刷新"));
    BitBtn17 = makeButton(tab, "BitBtn17", QStringLiteral("删除库存"));
    BitBtn4 = makeButton(tab, "BitBtn4", QStringLiteral("打印"));
    BitBtn5 = makeButton(tab, "BitBtn5", QStringLiteral("导出到EXCEL"));
    BitBtn18 = makeButton(tab, "BitBtn18", QStringLiteral("按型号汇总"));
    BitBtn6 = makeButton(tab, "BitBtn6", QStringLiteral("退出"));
    auto *commands = new QHBoxLayout;
    commands->addWidget(new QLabel(QStringLiteral("输入部分串码模糊查询"), tab));
    commands->addWidget(Edit5);
    commands->addStretch();
    for (QPushButton *b : {BitBtn8, BitBtn17, BitBtn4, BitBtn5, BitBtn18, BitBtn6})
        commands->addWidget(b);

    DBGridEh1 = new DataGrid(tab);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setSortingEnabled(true);
    DBGridEh1->setFrozenFirstColumn(true);
    DBGridEh1->setToolTip(QStringLiteral("请双击需要修改库存信息的手机！"));
    // The footer counts rows under 机型 and sums 进价 and 底价. The 进价 column is the one the price
    // switch hides.
    DBGridEh1->setColumns({GridColumn(QStringLiteral("串码"), QStringLiteral("串码"),
                                      GridFooter::fixed(QStringLiteral("合计数量"))),
                           GridColumn(QStringLiteral("机型"), QStringLiteral("型号"), GridFooter::count()),
                           GridColumn(QStringLiteral("颜色"), QStringLiteral("颜色")),
                           GridColumn(QStringLiteral("配件"), QStringLiteral("配件")),
                           GridColumn(QStringLiteral("供应商"), QStringLiteral("供应商"),
                                      GridFooter::fixed(QStringLiteral("合计进/底价"))),
                           GridColumn(QStringLiteral("进价"), QStringLiteral("进价"), GridFooter::sum()),
                           GridColumn(QStringLiteral("底价"), QStringLiteral("底价"), GridFooter::sum()),
                           GridColumn(QStringLiteral("入库日期"), QStringLiteral("入库日期")),
                           GridColumn(QStringLiteral("入库原因"), QStringLiteral("入库原因")),
                           GridColumn(QStringLiteral("当前库"), QStringLiteral("当前库"))});
    DBGridEh1->setSource(DM1->ADOQuery26);
    DBGridEh1->setFitToWidth(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N3 = PopupMenu1->addAction(QStringLiteral("更换仓库"));
    N3->setObjectName(QStringLiteral("N3"));
    N1 = PopupMenu1->addAction(QStringLiteral("直接出库"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("库存修改"));
    N2->setObjectName(QStringLiteral("N2"));
    // Every menu command acts on the current row of ADOQuery26, the same row that a double click
    // opens for modification.
    DBGridEh1->setPopupMenu(PopupMenu1);

    auto *page = new QVBoxLayout(tab);
    page->addWidget(GroupBox1);
    page->addLayout(commands);
    page->addWidget(DBGridEh1, 1);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tkucunchaxun::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Tkucunchaxun::BitBtn2Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Tkucunchaxun::BitBtn3Click);
    connectGuarded(BitBtn7, &QPushButton::clicked, this, &Tkucunchaxun::BitBtn7Click);
    connectGuarded(Edit5, &QLineEdit::textChanged, this, &Tkucunchaxun::Edit5Change);
    connectGuarded(BitBtn8, &QPushButton::clicked, this, &Tkucunchaxun::BitBtn8Click);
    connectGuarded(BitBtn17, &QPushButton::clicked, this, &Tkucunchaxun::BitBtn17Click);
    connectGuarded(BitBtn4, &QPushButton::clicked, this, &Tkucunchaxun::BitBtn4Click);
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &Tkucunchaxun::BitBtn5Click);
    connectGuarded(BitBtn18, &QPushButton::clicked, this, &Tkucunchaxun::BitBtn18Click);
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::close);
    connectGuarded(N3, &QAction::triggered, this, &Tkucunchaxun::N3Click);
    connectGuarded(N1, &QAction::triggered, this, &Tkucunchaxun::N1Click);
    connectGuarded(N2, &QAction::triggered, this, &Tkucunchaxun::N2Click);
    connectGuarded(DBGridEh1, &DataGrid::doubleClicked, this, &Tkucunchaxun::DBGridEh1DblClick);
}

// The price switch calls this with the check box state and applies the same visibility on all
// three tabs.
void Tkucunchaxun::applyPurchasePriceSwitch(bool shown)
{
    DBGridEh1->setColumnVisible(QStringLiteral("进价"), shown);
    accessories->setPurchasePriceShown(shown);
    sims->setPurchasePriceShown(shown);
}

// ---- showing ------------------------------------------------------------------

void Tkucunchaxun::FormShow()
{
    Slip::fillList(ComboBox1, QStringLiteral("Select * from 库房名称"), QStringLiteral("库房名称"));
    {
        // Emptying the IMEI box would list every handset; "查询全部库存" does, once.
        const QSignalBlocker quiet(Edit5);
        Edit1->clear();
        Edit2->clear();
        Edit5->clear();
    }
    // After the quiet clear, the 查询全部库存 handler lists every handset once.
    BitBtn1Click();
    accessories->open();
    sims->open();
    // The form always opens on the handset tab, whichever tab was left last time.
    PageControl1->setCurrentIndex(0);
    // Refreshes whether the price switch is enabled for the operator now in Edit6, which can
    // differ from one show to the next.
    m_priceSwitch->refreshEnabled(Edit6->text());
}

// ---- filters --------------------------------------------------------------------

void Tkucunchaxun::openHandsets(const QString &condition, const QVariantList &params)
{
    Dataset *q = DM1->ADOQuery26;
    q->close();
    q->clearSql();
    // For example, the condition "供应商=?" with one param gives kHandsetListSql + " where 供应商=?". An
    // empty condition lists every row, which the default call from 查询全部库存 relies on.
    q->setSql(condition.isEmpty() ? kHandsetListSql : kHandsetListSql + QStringLiteral(" where ") + condition, params);
    q->open();
}

void Tkucunchaxun::BitBtn1Click() { openHandsets(); }

void Tkucunchaxun::BitBtn2Click()
{
    // The brand is the start of 机型, which holds brand and model joined.
    const SqlCondition brand = prefixCondition(QStringLiteral("机型"), Edit1->text());
    openHandsets(brand.sql, brand.params);
}

// The supplier is bound as a parameter, so an empty box matches only rows whose 供应商 equals the
// empty text, not every row.
void Tkucunchaxun::BitBtn3Click() { openHandsets(QStringLiteral("供应商=?"), {Edit2->text()}); }

void Tkucunchaxun::BitBtn7Click() { openHandsets(QStringLiteral("当前库=?"), {ComboBox1->currentText()}); }

void Tkucunchaxun::Edit5Change()
{
    // Every change, including a clear, reruns the search and replaces the list. This is why
    // FormShow blocks this box's signals while it clears it.
    const SqlCondition found = containsCondition(QStringLiteral("串码"), Edit5->text());
    openHandsets(found.sql, found.params);
}

// Refresh keeps the last filter and its parameters; each 查询 button replaces them.
void Tkucunchaxun::BitBtn8Click() { reopenHandsetList(); }

// ---- commands -------------------------------------------------------------------

bool Tkucunchaxun::handsetListEmpty() const { return DM1->ADOQuery26->eof(); }

void Tkucunchaxun::BitBtn17Click()
{
    // The administrator check comes before the empty check, so a clerk is refused even when the
    // list is empty.
    if (!IsAdministrator(Edit6->text())) {
        Msg::error(kCaption, kDeleteRefusal);
        return;
    }
    // eof on ADOQuery26 means there is no current row. The delete and the three row commands all
    // stop silently in that case.
    if (handsetListEmpty())
        return;
    if (!Msg::question(kCaption, QStringLiteral("确实删除手机库存记录？该操作不可恢复！")))
        return;
    // The row shown, by its rowid; its stock-in lines stay.
    DM1->ADOQuery26->deleteCurrent();
    Msg::information(kCaption, QStringLiteral("手机库存信息删除成功！"));
}

Report Tkucunchaxun::RMReport1() const { return stockListReport(DM1->ADOQuery26, true); }

Report Tkucunchaxun::RMReport2() const { return stockListReport(DM1->ADOQuery26, false); }

// When the check box is ticked, the print includes purchase prices (RMReport1); otherwise it uses
// RMReport2, which leaves them out.
void Tkucunchaxun::BitBtn4Click() { ReportPreview::show(CheckBox5->isChecked() ? RMReport1() : RMReport2(), this); }

void Tkucunchaxun::BitBtn5Click() { ExportGrid(DBGridEh1, QStringLiteral("手机库存信息"), SaveDialog1, this); }

void Tkucunchaxun::BitBtn18Click()
{
    // The whole stock, whatever the list's filter.
    showModelSummary(QStringLiteral("库存资料"), SqlCondition(), QStringLiteral("库存按型号汇总查询结果"));
}

void Tkucunchaxun::N3Click()
{
    Dataset *q = DM1->ADOQuery26;
    if (handsetListEmpty())
        return;
    // huancangku copies its IMEI from Label5 when it shows, so the labels must be set before
    // Modal::exec.
    huancangku->Label5->setText(q->fieldAsString(QStringLiteral("串码")));
    huancangku->Label6->setText(q->fieldAsString(QStringLiteral("机型")));
    huancangku->Label7->setText(q->fieldAsString(QStringLiteral("当前库")));
    Modal::exec(huancangku);
}

void Tkucunchaxun::N1Click()
{
    Dataset *q = DM1->ADOQuery26;
    if (handsetListEmpty())
        return;
    // The permission is checked against the operator held in zhijiechuku->Edit9. An administrator,
    // or anyone who holds 出库, passes.
    const QString operatorName = zhijiechuku->Edit9->text();
    if (!IsAdministrator(operatorName) && !HasPermission(operatorName, QStringLiteral("出库"))) {
        Msg::plain(QStringLiteral("无此权限！"));
        return;
    }
    // into and fields pair by index, so 串码, 机型, 颜色, 配件, 供应商, 底价 and 进价 go in that order to
    // Edit1–Edit6 and Edit8. Edit7 is not filled here, and both arrays must keep the seven entries
    // the loop counts.
    QLineEdit *const into[] = {zhijiechuku->Edit1, zhijiechuku->Edit2, zhijiechuku->Edit3, zhijiechuku->Edit4,
                               zhijiechuku->Edit5, zhijiechuku->Edit6, zhijiechuku->Edit8};
    const char *const fields[] = {"串码", "机型", "颜色", "配件", "供应商", "底价", "进价"};
    for (int i = 0; i < 7; ++i)
        into[i]->setText(q->fieldAsString(QString::fromUtf8(fields[i])));
    Modal::exec(zhijiechuku);
}

void Tkucunchaxun::N2Click()
{
    // Modifying stock is the administrator's, as the double click; a clerk
    // would otherwise change prices and read the purchase prices hidden from him.
    // The same refusal as the handset delete's.
    if (!IsAdministrator(Edit6->text())) {
        Msg::error(kCaption, kDeleteRefusal);
        return;
    }
    if (handsetListEmpty())
        return;
    // kucunxiugai reads the current ADOQuery26 row itself when it shows, so nothing is copied
    // here.
    Modal::exec(kucunxiugai);
}

// The double click goes through N2's administrator and empty-list checks.
void Tkucunchaxun::DBGridEh1DblClick() { N2Click(); }

void reopenHandsetList()
{
    Dataset *q = DM1->ADOQuery26;
    // A list that has never been opened holds no statement, so calls from the move or modify
    // dialogs do nothing until the stock form has listed something.
    if (q->sql().isEmpty())
        return;
    // Reopening keeps the last filter and its parameters, so a corrected row appears again under
    // the same search.
    q->reopen();
}
