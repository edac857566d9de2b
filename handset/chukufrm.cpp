/*
 * Builds and runs the handset sale slip. The operator picks a reason and a price, then finds
 * handsets in 库存资料 by IMEI, by model text or by typing in the sheet. One match goes straight onto
 * the first empty sheet line, and several matches open a pick list over DM1->ADOQuery12. A member
 * card, entered directly or found through the search panel over DM1->ADOQuery35, fills the
 * customer fields and loads that card's past sales into DM1->ADOQuery36. Totals are summed from
 * the sheet after each change, and the sale total becomes points through the stored ratio. Saving
 * checks every line, writes the slip in one transaction, empties the screen, takes a new slip
 * number and can preview the printed slip through DM1->ADOQuery28.
 */
#include "handset/chukufrm.h"
#include "rules/likepattern.h"
#include "screenkit/screenroutines.h"
#include "screenkit/sheetroutines.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "handset/chubudafrm.h"
#include "handset/slipcommon.h"
#include "rules/lineerror.h"
#include "services/huiyuanlishifrm.h"
#include "platform/datagrid.h"
#include "platform/formwidgets.h"
#include "platform/formshow.h"
#include "platform/guard.h"
#include "platform/lineitemsheet.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/numbertext.h"
#include "platform/reportpreview.h"
#include "reports/chukureport.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

// The reprint dialog prints through this pointer and does nothing while it is null.
Tchuku *chuku = nullptr;

namespace {

const QString kCaption = QStringLiteral("提示");
const QString kNoSuchCard = QStringLiteral("此卡号不存在！");
const QString kBadRatio = QStringLiteral("对不起！积分比例必须大于零，请先设置积分比例！");
const QString kSwitchKey = QStringLiteral("显示");
// These fill the search-by list on each show and limit which column name Edit12Change may put into
// its query; any other text is ignored there.
const QStringList kMemberSearchFields = {QStringLiteral("会员姓名"), QStringLiteral("手机")};
// The slip's lists may also be typed into.
const Width kComboWidth = Width::atLeast(110);

// The main Return key and the keypad Enter key both count.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The handsets in stock whose IMEI, or brand and model, contain the text.
const QString kImei = QStringLiteral("串码");
const QString kModel = QStringLiteral("机型");

// Opens the pick list's query on one of those; false when it found nothing.
bool findInStock(const QString &column, const QString &text)
{
    // The IMEI box, the model search and the sheet all share this query, so each search replaces
    // whatever the pick list showed before.
    Dataset *q = DM1->ADOQuery12;
    q->close();
    const SqlCondition found = containsCondition(column, text);
    q->setSql(QStringLiteral("select * from 库存资料 where ") + found.sql, found.params);
    q->open();
    // eof straight after open means no row matched; on a match the query stays open so the pick
    // grid can show it.
    return !q->eof();
}

// Money per point; 0 when the row is missing or holds no number.


} // namespace


Tchuku::Tchuku(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chuku"));
    setWindowTitle(QStringLiteral("出库单(销售单)"));

    Label8 = Slip::makeNumberLabel(this);
    DateTimePicker1 = makeDateEdit(this, "DateTimePicker1");
    Edit2 = makeEdit(this, "Edit2", Width::exactly(90));
    Edit5 = makeEdit(this, "Edit5");
    // Never shown; its text is handed to the price switch on each show.
    Edit5->hide();
    CheckBox1 = new QCheckBox(QStringLiteral("出库单中显示进价"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    ComboBox3 = makeCombo(this, "ComboBox3", kComboWidth);
    Edit7 = makeEdit(this, "Edit7", Width::exactly(100));
    Edit6 = makeEdit(this, "Edit6");
    Edit6->setMinimumWidth(200);
    Edit8 = makeEdit(this, "Edit8", Width::exactly(130));
    BitBtn6 = makeButton(this, "BitBtn6", QString());
    BitBtn6->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BitBtn6->setToolTip(QStringLiteral("模糊查找"));
    Edit11 = makeEdit(this, "Edit11", Width::exactly(130));
    Edit11->setToolTip(QStringLiteral("刷卡或者输入会员卡回车！"));
    BitBtn7 = makeButton(this, "BitBtn7", QString());
    BitBtn7->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BitBtn7->setToolTip(QStringLiteral("模糊查找会员"));
    BitBtn10 = makeButton(this, "BitBtn10", QStringLiteral("历史记录"));
    BitBtn10->setToolTip(QStringLiteral("查看该会员历史消费记录"));
    ComboBox1 = makeCombo(this, "ComboBox1", kComboWidth);
    ComboBox2 = makeCombo(this, "ComboBox2", kComboWidth);
    Edit14 = makeEdit(this, "Edit14", Width::exactly(80));
    // Filled only from the chosen member's row.
    Edit14->setReadOnly(true);
    // The totals and the points are worked out from the lines; the save works
    // them out again, so typing into them would change nothing stored.
    Edit4 = makeEdit(this, "Edit4", Width::exactly(80));
    Edit1 = makeEdit(this, "Edit1", Width::exactly(80));
    Edit3 = makeEdit(this, "Edit3", Width::exactly(80));
    Edit13 = makeEdit(this, "Edit13", Width::exactly(80));
    for (QLineEdit *e : {Edit4, Edit1, Edit3, Edit13})
        e->setReadOnly(true);
    Edit9 = makeEdit(this, "Edit9");
    Edit10 = makeEdit(this, "Edit10");
    // LoadSlipHeader fills these in FormCreate, and RMReport1 passes their text to the printed
    // slip.
    Edit9->hide();
    Edit10->hide();

    AdvStringGrid1 = new LineItemSheet(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));

    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("删除"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("单据补打"));
    BitBtn4 = makeButton(this, "BitBtn4", QStringLiteral("退出"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("删除一行"));
    N1->setObjectName(QStringLiteral("N1"));

    // ---- layout ----
    auto label = [this](const QString &text) { return new QLabel(text, this); };
    auto *top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("出库单编号：")));
    top->addWidget(Label8);
    top->addSpacing(8);
    top->addWidget(label(QStringLiteral("出库日期")));
    top->addWidget(DateTimePicker1);
    top->addSpacing(8);
    top->addWidget(label(QStringLiteral("制单人")));
    top->addWidget(Edit2);
    top->addSpacing(8);
    top->addWidget(CheckBox1);
    top->addStretch(1);

    auto *imeiBox = new QWidget(this);
    auto *imeiLayout = new QVBoxLayout(imeiBox);
    imeiLayout->setContentsMargins(0, 0, 0, 0);
    imeiLayout->addWidget(label(QStringLiteral("扫描串码或者输入串码的一部分内容后回车")));
    imeiLayout->addWidget(Edit6);
    auto *inputs = new QHBoxLayout;
    inputs->addWidget(makeInputBox(this, QStringLiteral("选择出库原因"), {ComboBox3}));
    inputs->addWidget(makeInputBox(this, QStringLiteral("填写销售价格"), {Edit7}));
    inputs->addWidget(imeiBox, 1);
    inputs->addWidget(makeInputBox(this, QStringLiteral("模糊查找"), {label(QStringLiteral("品牌型号包含")), Edit8, BitBtn6}));

    auto *member = new QHBoxLayout;
    member->addWidget(label(QStringLiteral("会员刷卡")));
    member->addWidget(Edit11);
    member->addWidget(BitBtn7);
    member->addWidget(BitBtn10);
    member->addSpacing(8);
    member->addWidget(label(QStringLiteral("顾客名称")));
    member->addWidget(ComboBox1);
    member->addSpacing(8);
    member->addWidget(label(QStringLiteral("电话")));
    member->addWidget(ComboBox2);
    member->addSpacing(8);
    member->addWidget(label(QStringLiteral("现有积分")));
    member->addWidget(Edit14);
    member->addStretch();

    auto *totals = new QHBoxLayout;
    totals->addWidget(makeInputBox(this, QStringLiteral("合计售价"), {Edit4, label(QStringLiteral("元"))}));
    totals->addWidget(makeInputBox(this, QStringLiteral("合计底价"), {Edit1, label(QStringLiteral("元"))}));
    // Kept so the price switch can hide this box together with the cost column.
    m_costBox = makeInputBox(this, QStringLiteral("合计进价"), {Edit3});
    totals->addWidget(m_costBox);
    totals->addWidget(makeInputBox(this, QStringLiteral("本次换算积分"), {Edit13}));
    totals->addStretch(1);
    for (QPushButton *b : {BitBtn1, BitBtn3, BitBtn2, BitBtn4})
        totals->addWidget(b, 0, Qt::AlignBottom);

    auto *page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(inputs);
    page->addLayout(member);
    page->addWidget(AdvStringGrid1, 1);
    page->addLayout(totals);

    // Must run before the wiring below, because Edit12, DBGridEh1 and DBGridEh2 are created there
    // and the filters and connections that follow use them.
    buildPanels();

    // ---- behaviour ----
    FocusNextOnEnter::chain({ComboBox3, Edit7, Edit6});
    FocusNextOnEnter::chain({ComboBox1, ComboBox2}, BitBtn1, false);
    FocusNextOnEnter::chain({Edit8}, BitBtn6);
    // Installed after the chains, so they see Enter first.
    Edit6->installEventFilter(this);
    Edit11->installEventFilter(this);
    // Enter in the member search text is handled in eventFilter.
    Edit12->installEventFilter(this);
    new NumericKeyFilter(Edit7, true);
    // The name and phone lists offer every distinct value already stored with past sales.
    FillComboFromQuery(ComboBox1, QStringLiteral("select distinct 顾客名称 from 出库明细"), QStringLiteral("顾客名称"));
    FillComboFromQuery(ComboBox2, QStringLiteral("select distinct 联系电话 from 出库明细"), QStringLiteral("联系电话"));
    LatestCustomerPhone(ComboBox1, ComboBox2, QStringLiteral("出库明细"), QStringLiteral("出库日期"));

    // Every slot connected through this runs inside guard, so anything it throws, such as
    // Edit4Change's AppError, goes to guard rather than out of the signal.
    auto on = [this](auto *sender, auto signal, void (Tchuku::*slot)()) {
        connect(sender, signal, this, [this, slot] { guard([this, slot] { (this->*slot)(); }); });
    };
    on(BitBtn1, &QPushButton::clicked, &Tchuku::BitBtn1Click);
    // The 删除 button and the menu item share one handler.
    on(BitBtn3, &QPushButton::clicked, &Tchuku::N1Click);
    on(N1, &QAction::triggered, &Tchuku::N1Click);
    on(BitBtn2, &QPushButton::clicked, &Tchuku::BitBtn2Click);
    on(BitBtn6, &QPushButton::clicked, &Tchuku::BitBtn6Click);
    on(BitBtn7, &QPushButton::clicked, &Tchuku::BitBtn7Click);
    on(BitBtn10, &QPushButton::clicked, &Tchuku::BitBtn10Click);
    on(Edit4, &QLineEdit::textChanged, &Tchuku::Edit4Change);
    on(Edit12, &QLineEdit::textChanged, &Tchuku::Edit12Change);
    on(DBGridEh1, &DataGrid::doubleClicked, &Tchuku::DBGridEh1DblClick);
    on(DBGridEh2, &DataGrid::doubleClicked, &Tchuku::PickMember);
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    // Enter on either floating grid acts as a double-click on the current row.
    connect(DBGridEh1, &DataGrid::keyPressed, this, [this](int key) {
        if (isEnter(key))
            guard([this] { DBGridEh1DblClick(); });
    });
    connect(DBGridEh2, &DataGrid::keyPressed, this, [this](int key) {
        if (isEnter(key))
            guard([this] { PickMember(); });
    });
    // Not wrapped here; recomputeTotals wraps its own work in guard.
    connect(AdvStringGrid1, &LineItemSheet::selectCell, this, [this] { AdvStringGrid1SelectCell(); });
    connect(AdvStringGrid1, &LineItemSheet::keyPressed, this,
            [this](int key) { guard([this, key] { AdvStringGrid1KeyPress(key); }); });
    AdvStringGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request arrives in viewport coordinates, so the point is mapped through the viewport
    // before the menu pops up.
    connect(AdvStringGrid1->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1->popup(AdvStringGrid1->view()->viewport()->mapToGlobal(at));
    });

    // FormCreate creates m_priceSwitch, which FormShow uses, so it must run before the show
    // routine is installed.
    FormCreate();
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tchuku::buildPanels()
{
    // The panel is in no layout: it floats over the slip, placePanels positions it, and it starts
    // hidden.
    Panel1 = makeGroup(this, "Panel1", QStringLiteral("请双击选中的串码"));
    Panel1->setAutoFillBackground(true);
    DBGridEh1 = new DataGrid(Panel1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({GridColumn(QStringLiteral("串码")), GridColumn(QStringLiteral("机型"))});
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setAutoFitColumns(true);
    // This is the query findInStock fills, so each search shows up here.
    DBGridEh1->setSource(DM1->ADOQuery12);
    SpeedButton1 = makeButton(Panel1, "SpeedButton1", QStringLiteral("×"), Width::exactly(28));
    auto *l1 = new QVBoxLayout(Panel1);
    auto *close1 = new QHBoxLayout;
    close1->addStretch();
    close1->addWidget(SpeedButton1);
    l1->addLayout(close1);
    l1->addWidget(DBGridEh1, 1);
    Panel1->resize(400, 300);
    Panel1->hide();
    // Closing with × also closes the query.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { hidePickList(); });

    Panel2 = makeGroup(this, "Panel2", QString());
    Panel2->setAutoFillBackground(true);
    DBGridEh2 = new DataGrid(Panel2);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns({GridColumn(QStringLiteral("会员卡号")), GridColumn(QStringLiteral("会员姓名")),
                           GridColumn(QStringLiteral("手机"))});
    DBGridEh2->setRowSelect(true);
    DBGridEh2->setAutoFitColumns(true);
    DBGridEh2->setToolTip(QStringLiteral("请鼠标双击选中的会员！"));
    // Edit12Change refills this query as the search text changes.
    DBGridEh2->setSource(DM1->ADOQuery35);
    // Only the listed columns may be searched, so the choice is a fixed list.
    ComboBox4 = makeListCombo(Panel2, "ComboBox4", Width::atLeast(90));
    Edit12 = makeEdit(Panel2, "Edit12", Width::exactly(140));
    SpeedButton2 = makeButton(Panel2, "SpeedButton2", QStringLiteral("×"), Width::exactly(28));
    QGroupBox *search = makeInputBox(Panel2, QStringLiteral("快速检索"),
                                     {ComboBox4, new QLabel(QStringLiteral("包含"), Panel2), Edit12});
    auto *head2 = new QHBoxLayout;
    head2->addWidget(search, 1);
    head2->addWidget(SpeedButton2, 0, Qt::AlignTop);
    auto *l2 = new QVBoxLayout(Panel2);
    l2->addLayout(head2);
    l2->addWidget(DBGridEh2, 1);
    Panel2->resize(480, 320);
    Panel2->hide();
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { hideMemberSearch(); });
}

void Tchuku::FormCreate()
{
    LoadSlipHeader(QStringLiteral("销售单"), Edit9, Edit10);
    Edit3->clear();
    Edit4->clear();
    Edit1->clear();
    buildSheet();
    // The switch calls back with the shown state; the callback hides or shows the cost column and
    // its total box.
    m_priceSwitch
        = new ShowPurchasePrice(CheckBox1, kSwitchKey, [this](bool shown) { applyPurchasePriceSwitch(shown); });
}

void Tchuku::buildSheet()
{
    // The heads follow the Column enum: 序号 is column 0, 串码 is ColImei = 1 and 当前库 is ColWarehouse
    // = 11. That makes twelve, matching the twelve widths.
    const QStringList heads = {QStringLiteral("序号"),   QStringLiteral("串码"),   QStringLiteral("型号"),
                               QStringLiteral("配件"),   QStringLiteral("进价"),   QStringLiteral("售价"),
                               QStringLiteral("颜色"),   QStringLiteral("供应商"), QStringLiteral("出库原因"),
                               QStringLiteral("底价"),   QStringLiteral("备注"),   QStringLiteral("当前库")};
    Slip::buildSheet(AdvStringGrid1, QStringLiteral("手机出库单"), 30, heads,
                     {44, 130, 110, 70, 60, 70, 50, 90, 80, 60, 90, 70}, kFirstDataRow, kDataRows);
    // After the rows exist: the first cell starts selected alone.
    AdvStringGrid1->setRowSelect(true);
}

void Tchuku::applyPurchasePriceSwitch(bool shown)
{
    // 60 is the cost column's width from buildSheet. Width 0 hides the column but keeps its cells,
    // which the totals and the save still read.
    AdvStringGrid1->setColumnWidth(ColCost, shown ? 60 : 0);
    m_costBox->setVisible(shown);
}

// ---- showing ------------------------------------------------------------------

void Tchuku::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The panels are outside every layout, so they are placed again whenever the slip is shown or
    // resized.
    placePanels();
}

void Tchuku::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePanels();
}

void Tchuku::placePanels()
{
    // Over the top left of the slip's lines.
    const QRect g = AdvStringGrid1->geometry();
    // The two panels sit at slightly different offsets, 40,40 and 60,30 pixels from the sheet's
    // corner.
    Panel1->move(g.left() + 40, g.top() + 40);
    Panel2->move(g.left() + 60, g.top() + 30);
}

void Tchuku::FormShow()
{
    // The list is cleared first so repeated shows do not stack duplicate items.
    ComboBox4->clear();
    ComboBox4->addItems(kMemberSearchFields);
    ComboBox4->setCurrentIndex(0);
    for (QLineEdit *e : {Edit14, Edit13, Edit11, Edit6, Edit7, Edit8})
        e->clear();
    for (QComboBox *b : {ComboBox1, ComboBox2}) {
        b->clear();
        b->setEditText(QString());
    }
    Slip::fillList(ComboBox3, QStringLiteral("select 出库原因 from 出库原因"), QStringLiteral("出库原因"));
    m_priceSwitch->refreshEnabled(Edit5->text());
    DateTimePicker1->setDate(QDate::currentDate());
    // A new number is drawn every time the slip is shown.
    Label8->setText(NextSlipNumber(QStringLiteral("出库单")));
    NumberGridRows(AdvStringGrid1);
    ComboBox3->setFocus();
    // Both panels are hidden and their queries closed, so a reopened slip starts without stale
    // lists.
    hideMemberSearch();
    hidePickList();
}

// ---- finding handsets -------------------------------------------------------------

bool Tchuku::checkSaleInputs()
{
    // Reason and price are required before any search, because AddHandsetToSlip copies both onto
    // each line it adds.
    if (ComboBox3->currentText().isEmpty()) {
        Msg::error(kCaption, QStringLiteral("对不起！请填写出库原因！"));
        ComboBox3->setFocus();
        return false;
    }
    if (Edit7->text().isEmpty()) {
        Msg::error(kCaption, QStringLiteral("对不起！请填写销售价格！"));
        Edit7->setFocus();
        return false;
    }
    double price = 0;
    // The parsed price is thrown away; only whether Edit7 holds a readable number matters.
    return readTypedNumber(Edit7, &price);
}

void Tchuku::Edit6KeyDown()
{
    if (!checkSaleInputs())
        return;
    // When nothing matches, both search boxes are cleared for a fresh scan.
    if (!findInStock(kImei, Edit6->text())) {
        Msg::error(kCaption, QStringLiteral("对不起！库存中无类似串码！"));
        Edit6->setFocus();
        Edit6->clear();
        Edit8->clear();
        return;
    }
    Dataset *q = DM1->ADOQuery12;
    // Stepping one row ahead tells one match from several without counting. With one row, next
    // reaches eof, so many is false. The cursor then goes back to the first row so the grid lists
    // from the top.
    q->next();
    const bool many = !q->eof();
    q->first();
    if (many) {
        showPickList();
        DBGridEh1->view()->setFocus();
        return;
    }
    // The IMEI is read before the query closes; AddHandsetToSlip then looks it up again by exact
    // match.
    const QString imei = q->fieldAsString(QStringLiteral("串码"));
    q->close();
    AddHandsetToSlip(imei);
}

void Tchuku::BitBtn6Click()
{
    if (!checkSaleInputs())
        return;
    // Unlike the IMEI box, no match here shows no message and keeps the search text.
    if (!findInStock(kModel, Edit8->text())) {
        DM1->ADOQuery12->close();
        return;
    }
    // Even a single match goes through the list here.
    showPickList();
    DBGridEh1->view()->setFocus();
}

void Tchuku::AdvStringGrid1KeyPress(int key)
{
    const int row = AdvStringGrid1->currentRow();
    // Only Enter in the IMEI column of a data row searches, using that cell's text.
    if (isEnter(key) && row >= kFirstDataRow && AdvStringGrid1->currentCol() == ColImei) {
        if (!findInStock(kImei, AdvStringGrid1->cell(ColImei, row))) {
            DM1->ADOQuery12->close();
            return;
        }
        // The operator goes on typing in the sheet; the list waits for a pick.
        showPickList();
    }
    // Rows are renumbered after every key, whether or not it searched.
    NumberGridRows(AdvStringGrid1);
}

void Tchuku::showPickList()
{
    placePanels();
    Panel1->show();
    Panel1->raise();
}

void Tchuku::hidePickList()
{
    Panel1->hide();
    // Nothing more of a long match is needed once the list is gone.
    DM1->ADOQuery12->close();
}

void Tchuku::DBGridEh1DblClick()
{
    Dataset *q = DM1->ADOQuery12;
    QString imei;
    // The query may already be closed or past its last row, for example after Enter on an empty
    // grid. Then imei stays empty and nothing is added, but the list still closes.
    if (q->isActive() && !q->eof())
        imei = q->fieldAsString(QStringLiteral("串码"));
    // hidePickList closes the query, so the IMEI has to be read before it.
    hidePickList();
    if (!imei.isEmpty())
        AddHandsetToSlip(imei);
}

void Tchuku::AddHandsetToSlip(const QString &imei)
{
    LineItemSheet *g = AdvStringGrid1;
    // Both sides of the duplicate test go through imeiKey, so the test compares keys, not raw cell
    // text.
    const QString key = imeiKey(imei);
    int empty = -1;
    for (int r = kFirstDataRow; r < g->rowCount(); ++r) {
        const QString text = g->cell(ColImei, r);
        if (text.isEmpty()) {
            if (empty < 0)
                empty = r;
        } else if (imeiKey(text) == key) {
            Msg::error(kCaption, QStringLiteral("对不起！出库单中已有此串码！"));
            Edit6->setFocus();
            return;
        }
    }
    // Stock is read again by exact IMEI. If the row is gone by now, nothing is added and nothing
    // is said.
    const QueryResult found =
        DM1->ADOConnection1.query(QStringLiteral("select * from 库存资料 where 串码=?"), {imei});
    if (found.isEmpty())
        return;
    // The full-slip test comes after the stock lookup, so it is reached only for a handset still
    // in stock. The sheet has 1000 data rows.
    if (empty < 0) {
        Msg::error(kCaption, QStringLiteral("对不起！出库单已满，请先保存本单据！"));
        Edit6->setFocus();
        return;
    }
    // Every stock value comes from the first row of the result.
    auto stock = [&](const char *column) { return found.value(0, QString::fromUtf8(column)); };
    g->setCell(ColImei, empty, stock("串码"));
    g->setCell(ColModel, empty, stock("机型"));
    g->setCell(ColKit, empty, stock("配件"));
    g->setCell(ColCost, empty, stock("进价"));
    // Price and reason come from the input boxes, not from stock, so each line keeps the values in
    // force when it was added.
    g->setCell(ColPrice, empty, Edit7->text());
    g->setCell(ColColour, empty, stock("颜色"));
    g->setCell(ColSupplier, empty, stock("供应商"));
    g->setCell(ColReason, empty, ComboBox3->currentText());
    g->setCell(ColFloor, empty, stock("底价"));
    g->setCell(ColWarehouse, empty, stock("当前库"));
    recomputeTotals();
    Edit6->clear();
    Edit8->clear();
    Edit6->setFocus();
}

// ---- totals and points ------------------------------------------------------------

void Tchuku::recomputeTotals()
{
    // guard sits inside here, so callers connected without it still hand failures to guard.
    guard([this] {
        const double cost = SumGridColumn(AdvStringGrid1, ColCost);
        const double price = SumGridColumn(AdvStringGrid1, ColPrice);
        const double floor = SumGridColumn(AdvStringGrid1, ColFloor);
        Edit3->setText(formatNumber(cost));
        // Setting the sale total fires Edit4Change, which works out the points again.
        Edit4->setText(formatNumber(price));
        Edit1->setText(formatNumber(floor));
    });
}

void Tchuku::AdvStringGrid1SelectCell()
{
    // m_placingCell is true only while BitBtn1Click moves the cursor onto a bad cell.
    if (!m_placingCell)
        recomputeTotals();
}

void Tchuku::Edit4Change()
{
    // An empty total, as after emptyScreen, becomes "0" and ends with 0 points.
    if (Edit4->text().trimmed().isEmpty()) {
        // Runs this again for "0".
        Edit4->setText(QStringLiteral("0"));
        return;
    }
    const double ratio = pointsRatio(DM1->ADOConnection1);
    // Written as !(ratio > 0), so a NaN ratio is refused as well as zero or a negative one.
    if (!(ratio > 0))
        throw AppError(QStringLiteral("积分比例必须大于零，无法换算积分。"));
    double total = 0;
    if (!parseNumber(Edit4->text().trimmed(), &total))
        throw AppError(QStringLiteral("“%1”不是正确的数字。").arg(Edit4->text()));
    // For example, a total of 1500 with a ratio of 10 gives 150 points, written by formatPoints.
    Edit13->setText(formatPoints(total / ratio));
}

void Tchuku::N1Click()
{
    if (!Msg::question(QStringLiteral("删除询问"), QStringLiteral("确实删除该行？")))
        return;
    // Totals are recomputed only when a line was actually removed.
    if (Slip::removeCurrentLine(AdvStringGrid1, kFirstDataRow))
        recomputeTotals();
}

// ---- member -----------------------------------------------------------------------

void Tchuku::takeMember(const QStringList &row, const QStringList &columns)
{
    // A column missing from the result makes indexOf return -1; QStringList::value then gives an
    // empty string, so that field is left blank.
    auto field = [&](const QString &name) { return row.value(columns.indexOf(name)); };
    Edit11->setText(field(QStringLiteral("会员卡号")));
    ComboBox1->setEditText(field(QStringLiteral("会员姓名")));
    ComboBox2->setEditText(field(QStringLiteral("手机")));
    Edit14->setText(field(QStringLiteral("积分")));
    // The card's past sales load by date as soon as a member is taken.
    Dataset *q = DM1->ADOQuery36;
    q->close();
    q->setSql(QStringLiteral("select * from 出库明细 where 会员卡号 =? order by 出库日期"), {Edit11->text()});
    q->open();
}

void Tchuku::Edit11KeyDown()
{
    const QueryResult r =
        DM1->ADOConnection1.query(QStringLiteral("select * from 会员卡信息 where 会员卡号 =?"), {Edit11->text()});
    if (r.isEmpty()) {
        Msg::error(kCaption, kNoSuchCard);
        Edit11->setFocus();
        return;
    }
    // Only the first matching row is used.
    takeMember(r.rows.first(), r.columns);
}

void Tchuku::BitBtn7Click()
{
    // Both branches search with empty text. If text is present, clearing it fires textChanged and
    // so Edit12Change; if none is present, no signal would come, so the search is called directly.
    if (Edit12->text().isEmpty())
        Edit12Change();
    else
        Edit12->clear();
    Panel2->show();
    Panel2->raise();
    DBGridEh2->view()->setFocus();
}

void Tchuku::Edit12Change()
{
    const QString field = ComboBox4->currentText();
    // Only a listed field name reaches the SQL as a column name.
    if (!kMemberSearchFields.contains(field))
        return;
    Dataset *q = DM1->ADOQuery35;
    q->close();
    const SqlCondition found = containsCondition(field, Edit12->text());
    q->setSql(QStringLiteral("select * from 会员卡信息 where ") + found.sql, found.params);
    q->open();
}

void Tchuku::PickMember()
{
    Dataset *q = DM1->ADOQuery35;
    // With no current row the card is empty, the lookup finds nothing and the no-such-card message
    // appears.
    const QString card = q->isActive() && !q->eof() ? q->fieldAsString(QStringLiteral("会员卡号")) : QString();
    const QueryResult r =
        DM1->ADOConnection1.query(QStringLiteral("select * from 会员卡信息 where 会员卡号 =?"), {card});
    if (r.isEmpty()) {
        Msg::error(kCaption, kNoSuchCard);
        hideMemberSearch();
        return;
    }
    takeMember(r.rows.first(), r.columns);
    hideMemberSearch();
}

void Tchuku::hideMemberSearch()
{
    Panel2->hide();
    DM1->ADOQuery35->close();
}

void Tchuku::BitBtn10Click()
{
    Dataset *q = DM1->ADOQuery36;
    q->close();
    // The history is loaded again, unordered, from the trimmed card text before the history dialog
    // opens.
    q->setSql(QStringLiteral("select * from 出库明细  where 会员卡号=? "), {Edit11->text().trimmed()});
    q->open();
    if (huiyuanlishi)
        Modal::exec(huiyuanlishi);
}

bool Tchuku::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Only Enter with no modifier other than the keypad one is taken; Shift+Enter and the like
        // pass on. Returning true keeps the key away from the edit.
        if (isEnter(k->key()) && !(k->modifiers() & ~Qt::KeypadModifier)) {
            if (watched == Edit6) {
                guard([this] { Edit6KeyDown(); });
                return true;
            }
            if (watched == Edit11) {
                guard([this] { Edit11KeyDown(); });
                return true;
            }
            if (watched == Edit12) {
                // Enter in the search text moves to the results, where a second Enter picks the
                // member.
                DBGridEh2->view()->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- saving -----------------------------------------------------------------------

QList<int> Tchuku::filledRows() const { return Slip::filledRows(AdvStringGrid1, kFirstDataRow, ColImei); }

void Tchuku::BitBtn1Click()
{
    LineItemSheet *g = AdvStringGrid1;
    // Completeness is checked first, then emptiness; either failure stops the save.
    if (!CheckSheetComplete(g, kFirstDataRow, kHandsetSaleRequiredColumns))
        return;
    if (IsSheetEmpty(g, kFirstDataRow))
        return;
    // Lines are the ones Slip::filledRows finds by the IMEI column from kFirstDataRow on.
    const QList<int> rows = filledRows();
    // Every amount of every line must be a number before anything is written.
    for (int r : rows) {
        for (int col : {ColPrice, ColFloor, ColCost}) {
            const QString text = g->cell(col, r);
            double value = 0;
            // Cost may be left empty, for instance while its column is hidden; price and floor
            // must always be numbers.
            if (col == ColCost && text.isEmpty())
                continue;
            if (!readCellNumber(text, &value)) {
                // The refusal has been said; the totals would only say it again.
                m_placingCell = true;
                g->setCurrentCell(col, r);
                m_placingCell = false;
                return;
            }
        }
    }
    // The ratio read here is checked and then stored in the slip, so the points are written with
    // the value that passed this check.
    const double ratio = pointsRatio(DM1->ADOConnection1);
    if (!(ratio > 0)) {
        Msg::error(kCaption, kBadRatio);
        return;
    }
    const QString card = Edit11->text().trimmed();
    // An empty card is allowed and means a sale with no member; a card that was typed must exist.
    if (!card.isEmpty()
        && DM1->ADOConnection1.scalar(QStringLiteral("select 1 from 会员卡信息 where 会员卡号=? limit 1"), {card})
               .isEmpty()) {
        Msg::error(kCaption, kNoSuchCard);
        Edit11->setFocus();
        return;
    }
    saveSale(rows, card, ratio);
}

void Tchuku::emptyScreen()
{
    Edit14->clear();
    Edit13->clear();
    Edit11->clear();
    for (QComboBox *b : {ComboBox1, ComboBox2}) {
        b->clear();
        b->setEditText(QString());
    }
    // Columns ColImei through ColWarehouse (SlipColumns - 1 = 11) are cleared, so column 0 keeps
    // its row numbers.
    AdvStringGrid1->clearDataColumns(ColImei, SlipColumns - 1);
    Edit3->clear();
    // Emptying the total shows "0" and its points.
    Edit4->clear();
    Edit1->clear();
    Edit6->setFocus();
}

void Tchuku::saveSale(const QList<int> &rows, const QString &card, double ratio)
{
    LineItemSheet *g = AdvStringGrid1;
    SaleSlip slip;
    slip.card = card;
    slip.customer = ComboBox1->currentText();
    slip.phone = ComboBox2->currentText();
    slip.day = dayText(DateTimePicker1->date());
    slip.operatorName = Edit2->text();
    slip.pointsRatio = ratio;
    for (int r : rows) {
        SaleLine l;
        l.row = r;
        readSheetTexts(g, r,
                       {{ColImei, &l.imei}, {ColWarehouse, &l.warehouse}, {ColNote, &l.note}, {ColModel, &l.model},
                        {ColKit, &l.kit}, {ColColour, &l.colour}, {ColSupplier, &l.supplier}, {ColReason, &l.reason}});
        double value = 0;
        // An empty or unreadable cost leaves l.cost as SaleLine sets it.
        if (parseNumber(g->cell(ColCost, r), &value))
            l.cost = value;
        // Price and floor already passed readCellNumber in BitBtn1Click, so the results here are
        // not checked.
        parseNumber(g->cell(ColPrice, r), &l.price);
        parseNumber(g->cell(ColFloor, r), &l.floor);
        slip.lines << l;
    }
    SaleTotals saved;
    try {
        Database &db = DM1->ADOConnection1;
        // Nothing is committed unless writeSale returns. When it throws, the catch runs after
        // transaction has left scope without commit.
        Transaction transaction(db);
        saved = writeSale(db, slip);
        transaction.commit();
    } catch (const std::exception &e) {
        // A new number is taken after a failed save as well as after a stored one.
        guard([this] { Label8->setText(NextSlipNumber(QStringLiteral("出库单"))); });
        Msg::plain(e);
        // When the error names a line, the cursor goes to that line's IMEI cell; line->row is the
        // sheet row stored in SaleLine::row.
        if (auto *line = dynamic_cast<const LineError *>(&e))
            g->setCurrentCell(ColImei, line->row);
        return;
    }
    // Stored: the slip is emptied before anything else can fail.
    emptyScreen();
    guard([this] { Label8->setText(NextSlipNumber(QStringLiteral("出库单"))); });
    if (Msg::question(QStringLiteral("询问"), QStringLiteral("保存成功!打印销售单吗?")))
        guard([&] { PreviewSlip(saved.number, CheckBox1->isChecked()); });
}

// ---- printing ---------------------------------------------------------------------

Report Tchuku::RMReport1() const { return salesSlipReport(DM1->ADOQuery28, Edit9->text(), Edit10->text()); }

void Tchuku::PreviewSlip(const QString &number, bool withPurchasePrice, QWidget *over)
{
    Dataset *q = DM1->ADOQuery28;
    q->close();
    q->setSql(salesSlipStatement(withPurchasePrice), {number});
    q->open();
    // Without an owner window the preview opens over this slip's window; the reprint dialog passes
    // itself.
    ReportPreview::show(RMReport1(), over ? over : window());
}

void Tchuku::BitBtn2Click() { Modal::exec(chubuda); }

void Tchuku::BitBtn4Click() { close(); }
