/*
 * The 出库灵活查询 window, with three tabs. The first tab lists 出库明细 in DM1->ADOQuery45 by the criteria
 * inputs and fills the sales and profit figures through BackgroundSums while the list shows. The
 * second and third tabs are laid out by buildSalesTab and driven by an AccessorySalesList and a
 * SimSalesList, each with its own period menu, field filter and profit box. CheckBox5, through
 * m_priceSwitch, shows or hides the 进价 column and the profit figures on every tab. FormShow resets
 * all three tabs and queries each one: tab 1 with its criteria, tabs 2 and 3 for today without
 * their filter.
 */
#include "handset/xiaoshoumingxifrm.h"
#include "data/backgroundsums.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "goods/saleshistorylist.h"
#include "handset/huizongfrm.h"
#include "handset/slipcommon.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/numbertext.h"
#include "platform/reportpreview.h"
#include "reports/historyreports.h"
#include "rules/conditions.h"
#include "screenkit/periodmenu.h"
#include "screenkit/salescriteriainputs.h"
#include "screenkit/screenroutines.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

Tchukulinghuochaxun *chukulinghuochaxun = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");
const QString kCostField = QStringLiteral("进价");
const Width kComboWidth = Width::atLeast(120);
const QStringList kPeriodItems
    = {QStringLiteral("当天销售情况"), QStringLiteral("本月销售情况"), QStringLiteral("本年销售情况"),
       QStringLiteral("区间内销售情况"), QStringLiteral("显示全部")};

// Read-only and 110 wide; profit figures are drawn in red.
QLineEdit *makeFigure(QWidget *parent, const char *name, bool profit)
{
    QLineEdit *e = makeEdit(parent, name, Width::exactly(110));
    e->setReadOnly(true);
    if (profit)
        e->setStyleSheet(QStringLiteral("color: red"));
    return e;
}

// The controls tabs 2 and 3 have alike, bound to the screen's members and
// named after them: the days of "区间内销售情况", the filter's field, value
// and the box that turns it off, the period menu, the profit and the list.
template <typename T>
struct Bound {
    // A reference to the screen's own member pointer, so assigning through it in buildSalesTab
    // sets that member even though the SalesTab is passed const.
    T *&control;
    const char *name;
};
struct SalesTab {
    const char *tab, *datesBox, *otherBox;
    QString fromLabel, allCaption;
    Bound<QDateEdit> from, to;
    Bound<QComboBox> field, values;
    Bound<QCheckBox> all;
    // Beside the filter, before the period menu; none when null.
    std::function<QWidget *(QWidget *tab)> extra;
    Bound<QPushButton> menu;
    Bound<QLineEdit> profit;
    QList<Bound<QPushButton>> buttons;
    // Matched to buttons by index, so it needs at least as many captions as there are buttons.
    QStringList buttonCaptions;
    Bound<DataGrid> grid;
};

// Builds a tab in the order its controls take the focus and returns the
// list's set-up with the controls and the filter filled in.
SalesHistoryList::Setup buildSalesTab(const SalesTab &t, QWidget **page)
{
    // Made without a parent; addTab in the constructor gives it one.
    auto *tab = new QWidget;
    tab->setObjectName(QString::fromLatin1(t.tab));
    auto *dates = makeGroup(tab, t.datesBox, QStringLiteral("区间内销售情况"));
    QDateEdit *from = t.from.control = makeDateEdit(dates, t.from.name);
    QDateEdit *to = t.to.control = makeDateEdit(dates, t.to.name);
    makeDateRangeRow(dates, t.fromLabel, from, to);
    auto *other = makeGroup(tab, t.otherBox, QStringLiteral("其他条件"));
    QComboBox *field = t.field.control = makeCombo(other, t.field.name, Width::atLeast(100));
    QComboBox *values = t.values.control = makeCombo(other, t.values.name, kComboWidth);
    QCheckBox *all = t.all.control = makeCheck(other, t.all.name, t.allCaption);
    auto *o = new QHBoxLayout(other);
    o->addWidget(field);
    o->addWidget(new QLabel(QStringLiteral("="), other));
    o->addWidget(values, 1);
    o->addWidget(all);
    // Made here, between the filter and the period menu, because Qt's default tab order follows
    // the order in which widgets are created.
    QWidget *extra = t.extra ? t.extra(tab) : nullptr;
    QPushButton *menu = t.menu.control = makeButton(tab, t.menu.name, QStringLiteral("查询方式"));
    QLineEdit *profit = t.profit.control = makeEdit(tab, t.profit.name, Width::exactly(110));
    QList<QPushButton *> buttons;
    for (int i = 0; i < t.buttons.size(); ++i)
        buttons << (t.buttons[i].control = makeButton(tab, t.buttons[i].name, t.buttonCaptions[i]));
    DataGrid *grid = t.grid.control = new DataGrid(tab);
    grid->setObjectName(QString::fromLatin1(t.grid.name));

    auto *top = new QHBoxLayout;
    top->addWidget(dates);
    top->addWidget(other, 1);
    if (extra)
        top->addWidget(extra);
    top->addWidget(menu, 0, Qt::AlignBottom);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("毛利"), tab));
    bottom->addWidget(profit);
    bottom->addStretch(1);
    for (QPushButton *b : buttons)
        bottom->addWidget(b);
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    *page = tab;

    // The filter reads the widgets each time it is called, so it reflects their current state.
    // With the all box ticked, its first member is false, meaning no filter.
    return {.grid = grid, .profit = profit, .from = from, .to = to, .filter = [all, field, values] {
                return SalesFilter{!all->isChecked(), field->currentText(), values->currentText()};
            }};
}

} // namespace

Tchukulinghuochaxun::Tchukulinghuochaxun(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("chukulinghuochaxun"));
    setWindowTitle(QStringLiteral("出库灵活查询"));
    resize(1180, 720);

    Edit11 = makeEdit(this, "Edit11");
    Edit11->hide();
    CheckBox5 = makeCheck(this, "CheckBox5", QStringLiteral("表格中显示进价"));
    // FormShow returns to index 0, the criteria tab.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildCriteriaTab(), QStringLiteral("出库灵活查询"));
    PageControl1->addTab(buildAccessoryTab(), QStringLiteral("配件销售情况查询"));
    PageControl1->addTab(buildSimTab(), QStringLiteral("号卡销售情况查询"));

    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(CheckBox5);
    auto *col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addWidget(PageControl1, 1);

    // Made after the three tabs, so m_accessories and m_sims, which its callback uses, already
    // exist.
    m_priceSwitch = new ShowPurchasePrice(CheckBox5, QStringLiteral("显示1"),
                                          [this](bool shown) { applyPurchasePriceSwitch(shown); });
    m_figures = new BackgroundSums(DM1->ADOConnection1, this);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

QWidget *Tchukulinghuochaxun::buildCriteriaTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet1"));
    auto *box = makeGroup(tab, "GroupBox1", QStringLiteral("设置查询条件"));
    // The widgets that create makes are the members named in criteriaInputs(), which the grid
    // below places.
    criteriaInputs().create(box, "CheckBox6", kComboWidth);
    ComboBox4->setToolTip(QStringLiteral("这里可以输入会员卡号或者顾客名称进行查询！"));
    auto label = [](QWidget *parent, const QString &text) { return new QLabel(text, parent); };
    auto *criteria = new QGridLayout(box);
    criteria->addWidget(label(box, QStringLiteral("日期从")), 0, 0);
    criteria->addWidget(DateTimePicker1, 0, 1);
    criteria->addWidget(label(box, QStringLiteral("到")), 0, 2);
    criteria->addWidget(DateTimePicker2, 0, 3);
    criteria->addWidget(CheckBox6, 0, 4);
    criteria->addWidget(label(box, QStringLiteral("出库原因：")), 0, 5);
    criteria->addWidget(ComboBox1, 0, 6);
    criteria->addWidget(label(box, QStringLiteral("经手人：")), 0, 7);
    criteria->addWidget(ComboBox2, 0, 8);
    criteria->addWidget(label(box, QStringLiteral("供应商")), 1, 0);
    criteria->addWidget(ComboBox3, 1, 1, 1, 3);
    criteria->addWidget(CheckBox1, 1, 4);
    criteria->addWidget(label(box, QStringLiteral("顾客名称")), 1, 5);
    criteria->addWidget(ComboBox4, 1, 6, 1, 3);
    criteria->addWidget(CheckBox2, 1, 9);

    auto *figures = makeGroup(tab, "GroupBox2", QString());
    Edit2 = makeFigure(figures, "Edit2", false);
    Edit3 = makeFigure(figures, "Edit3", false);
    Edit4 = makeFigure(figures, "Edit4", false);
    Edit5 = makeFigure(figures, "Edit5", false);
    Edit1 = makeFigure(figures, "Edit1", true);
    Edit8 = makeFigure(figures, "Edit8", true);
    Edit9 = makeFigure(figures, "Edit9", true);
    Edit10 = makeFigure(figures, "Edit10", true);
    // Same order as profitCaptions, so index i pairs a caption with its field; the price switch
    // hides these four.
    m_profitFields = {Edit1, Edit8, Edit9, Edit10};
    auto *grid = new QGridLayout(figures);
    const QStringList salesCaptions = {QStringLiteral("手机销售金额"), QStringLiteral("配件销售金额"),
                                       QStringLiteral("号卡销售金额"), QStringLiteral("合计销售金额")};
    const QStringList profitCaptions = {QStringLiteral("手机销售毛利"), QStringLiteral("配件销售毛利"),
                                        QStringLiteral("号卡销售毛利"), QStringLiteral("合计销售毛利")};
    const QList<QLineEdit *> sales = {Edit2, Edit3, Edit4, Edit5};
    // Each kind takes three grid columns (caption, value and 元), with sales in row 0 and profit in
    // row 1; i = 2, 号卡, uses columns 6, 7 and 8.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(label(figures, salesCaptions[i]), 0, 3 * i);
        grid->addWidget(sales[i], 0, 3 * i + 1);
        grid->addWidget(label(figures, QStringLiteral("元")), 0, 3 * i + 2);
        auto *caption = label(figures, profitCaptions[i]);
        caption->setStyleSheet(QStringLiteral("color: red"));
        grid->addWidget(caption, 1, 3 * i);
        grid->addWidget(m_profitFields[i], 1, 3 * i + 1);
        grid->addWidget(label(figures, QStringLiteral("元")), 1, 3 * i + 2);
    }

    BitBtn1 = makeButton(tab, "BitBtn1", QStringLiteral("查询"));
    BitBtn2 = makeButton(tab, "BitBtn2", QStringLiteral("打印"));
    BitBtn3 = makeButton(tab, "BitBtn3", QStringLiteral("导出EXCEL"));
    BitBtn4 = makeButton(tab, "BitBtn4", QStringLiteral("按型号汇总"));
    BitBtn5 = makeButton(tab, "BitBtn5", QStringLiteral("刷新"));
    BitBtn6 = makeButton(tab, "BitBtn6", QStringLiteral("退出"));
    auto *notice = label(tab, QStringLiteral("错误录入的出库明细请执行“销售退货”或“销售换货”进行补救处理！"));
    notice->setStyleSheet(QStringLiteral("color: red"));

    DBGridEh1 = new DataGrid(tab);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setColumns(saleLineColumns());
    DBGridEh1->setFrozenFirstColumn(true);
    DBGridEh1->setSource(DM1->ADOQuery45);
    DBGridEh1->setFitToWidth(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(notice);
    buttons->addStretch(1);
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(box);
    layout->addWidget(figures);
    layout->addLayout(buttons);
    layout->addWidget(DBGridEh1, 1);

    // The supplier and customer boxes draw their entries from the distinct values in 出库明细.
    FillComboFromQuery(ComboBox3, QStringLiteral("select distinct 供应商 from 出库明细"), QStringLiteral("供应商"));
    FillComboFromQuery(ComboBox4, QStringLiteral("select distinct 顾客名称 from 出库明细"), QStringLiteral("顾客名称"));
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tchukulinghuochaxun::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Tchukulinghuochaxun::BitBtn2Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Tchukulinghuochaxun::BitBtn3Click);
    connectGuarded(BitBtn4, &QPushButton::clicked, this, &Tchukulinghuochaxun::BitBtn4Click);
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &Tchukulinghuochaxun::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::close);
    return tab;
}

QWidget *Tchukulinghuochaxun::buildAccessoryTab()
{
    QWidget *tab = nullptr;
    SalesHistoryList::Setup setup = buildSalesTab(
        {"TabSheet2", "GroupBox3", "GroupBox4", QStringLiteral("从"), QStringLiteral("显示全部其他条件"),
         {DateTimePicker3, "DateTimePicker3"}, {DateTimePicker4, "DateTimePicker4"}, {ComboBox7, "ComboBox7"},
         {ComboBox5, "ComboBox5"}, {CheckBox3, "CheckBox3"}, nullptr, {RzMenuButton1, "RzMenuButton1"},
         {Edit6, "Edit6"}, {{BitBtn7, "BitBtn7"}, {BitBtn8, "BitBtn8"}},
         {QStringLiteral("删除记录"), QStringLiteral("退出")}, {DBGridEh2, "DBGridEh2"}},
        &tab);
    // Only this month's list without the filter comes ordered by day.
    setup.orderByDay = [](Period p, bool filtered) { return p == Period::ThisMonth && !filtered; };
    setup.exportName = QStringLiteral("配件销售情况");
    setup.saveDialog = &SaveDialog2;
    m_accessories = new AccessorySalesList(setup, this);
    // The menu runs the chosen period for this tab's list, after checking this tab's own field
    // box.
    attachPeriodMenu(RzMenuButton1, kPeriodItems, [this](Period p) { runPeriod(m_accessories, ComboBox7, p); });
    connectGuarded(ComboBox7, &QComboBox::activated, this, &Tchukulinghuochaxun::ComboBox7Select);
    connectGuarded(BitBtn7, &QPushButton::clicked, this, &Tchukulinghuochaxun::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &QDialog::close);
    return tab;
}

QWidget *Tchukulinghuochaxun::buildSimTab()
{
    // Passed as extra, so it runs inside buildSalesTab and Edit12 exists only after that call; its
    // textChanged is connected afterwards.
    auto number = [this](QWidget *tab) {
        auto *box = makeGroup(tab, "GroupBox7", QStringLiteral("输入单个号码查询记录"));
        Edit12 = makeEdit(box, "Edit12", Width::atLeast(130));
        (new QHBoxLayout(box))->addWidget(Edit12);
        return box;
    };
    QWidget *tab = nullptr;
    SalesHistoryList::Setup setup = buildSalesTab(
        {"TabSheet3", "GroupBox5", "GroupBox6", QStringLiteral("日期从"), QStringLiteral("查询全部其他条件"),
         {DateTimePicker5, "DateTimePicker5"}, {DateTimePicker6, "DateTimePicker6"}, {ComboBox8, "ComboBox8"},
         {ComboBox6, "ComboBox6"}, {CheckBox4, "CheckBox4"}, number, {RzMenuButton2, "RzMenuButton2"},
         {Edit7, "Edit7"}, {{BitBtn9, "BitBtn9"}, {BitBtn10, "BitBtn10"}, {BitBtn11, "BitBtn11"}},
         {QStringLiteral("删除记录"), QStringLiteral("导出到EXCEL"), QStringLiteral("退出")}, {DBGridEh3, "DBGridEh3"}},
        &tab);
    // The number list is never ordered by day, whatever the period or filter.
    setup.orderByDay = [](Period, bool) { return false; };
    setup.exportName = QStringLiteral("号卡销售情况");
    setup.saveDialog = &SaveDialog3;
    m_sims = new SimSalesList(setup, this);
    attachPeriodMenu(RzMenuButton2, kPeriodItems, [this](Period p) { runPeriod(m_sims, ComboBox8, p); });
    connectGuarded(ComboBox8, &QComboBox::activated, this, &Tchukulinghuochaxun::ComboBox8Select);
    connectGuarded(Edit12, &QLineEdit::textChanged, this, &Tchukulinghuochaxun::Edit12Change);
    connectGuarded(BitBtn9, &QPushButton::clicked, this, &Tchukulinghuochaxun::BitBtn9Click);
    connect(BitBtn10, &QPushButton::clicked, this, [this] { m_sims->exportList(); });
    connect(BitBtn11, &QPushButton::clicked, this, &QDialog::close);
    return tab;
}

// One switch covers all three tabs: tab 1's 进价 column and profit figures, and the cost in both
// lists.
void Tchukulinghuochaxun::applyPurchasePriceSwitch(bool shown)
{
    DBGridEh1->setColumnVisible(kCostField, shown);
    for (QLineEdit *e : m_profitFields)
        e->setVisible(shown);
    m_accessories->showPurchasePrice(shown);
    m_sims->showPurchasePrice(shown);
}

// ---- showing ------------------------------------------------------------------

void Tchukulinghuochaxun::FormShow()
{
    PageControl1->setCurrentIndex(0);
    CheckBox6->setChecked(true);
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(true);
    for (QComboBox *box : {ComboBox3, ComboBox4}) {
        box->clear();
        box->setEditText(QString());
    }
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    Slip::fillList(ComboBox1, QStringLiteral("Select distinct 出库原因 from 出库明细"), QStringLiteral("出库原因"));
    // fillList left its first value selected. The all entry goes in at 0 and is selected instead,
    // so tab 1 starts with no reason or operator filter.
    ComboBox1->insertItem(0, kAllReasons);
    ComboBox1->setCurrentIndex(0);
    Slip::fillList(ComboBox2, QStringLiteral("Select distinct 经手人 from 出库明细"), QStringLiteral("经手人"));
    ComboBox2->insertItem(0, kAllOperators);
    ComboBox2->setCurrentIndex(0);
    clearFigures();
    m_priceSwitch->refreshEnabled(Edit11->text());
    // Guarded here so that a failed tab-1 query still lets tabs 2 and 3 be reset below.
    guard([this] { BitBtn1Click(); });

    // Tabs 2 and 3 start on today's sales without their filter.
    const struct {
        SalesHistoryList *list;
        QCheckBox *all;
        QComboBox *field, *values;
        QDateEdit *from, *to;
    } tabs[] = {{m_accessories, CheckBox3, ComboBox7, ComboBox5, DateTimePicker3, DateTimePicker4},
                {m_sims, CheckBox4, ComboBox8, ComboBox6, DateTimePicker5, DateTimePicker6}};
    {
        // Blocked so that clearing the box does not start Edit12Change's number search; signals
        // resume when quiet leaves the block.
        const QSignalBlocker quiet(Edit12);
        Edit12->clear();
    }
    for (const auto &t : tabs) {
        t.all->setChecked(true);
        t.field->clear();
        // The field box is refilled from the list's kind at each showing and starts on its first
        // column.
        t.field->addItems(salesFilterColumns(t.list->kind()));
        t.field->setCurrentIndex(0);
        // Each step is guarded on its own, so a failed value list still lets the dates, the profit
        // reset and today's run follow.
        guard([&] { refillValues(t.list, t.field, t.values); });
        t.from->setDate(QDate::currentDate());
        t.to->setDate(QDate::currentDate());
        t.list->clearProfit();
        // Today's run has the filter off, since the all box was just ticked.
        guard([&] { runPeriod(t.list, t.field, Period::Today); });
    }
}

// ---- tab 1 ----------------------------------------------------------------------

SalesCriteriaInputs Tchukulinghuochaxun::criteriaInputs()
{
    return {DateTimePicker1, DateTimePicker2, CheckBox6, ComboBox1, ComboBox2, ComboBox3, CheckBox1, ComboBox4, CheckBox2};
}

// ComboBox4's text is matched against either the customer name or the member card number, as its
// tooltip says.
SalesCriteria Tchukulinghuochaxun::criteria() { return criteriaInputs().read(CustomerMatch::NameOrCard); }

void Tchukulinghuochaxun::clearFigures()
{
    // The running sums are cancelled first, and then all eight fields, sales and profit, are
    // emptied.
    m_figures->cancel();
    for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit5, Edit1, Edit8, Edit9, Edit10})
        e->clear();
}

void Tchukulinghuochaxun::showFigures(const SalesFigures &f)
{
    Edit2->setText(formatNumber(f.handsets.sales));
    Edit1->setText(formatNumber(f.handsets.profit()));
    Edit3->setText(formatNumber(f.accessories.sales));
    Edit8->setText(formatNumber(f.accessories.profit()));
    Edit4->setText(formatNumber(f.sims.sales));
    Edit9->setText(formatNumber(f.sims.profit()));
    Edit5->setText(formatNumber(f.totalSales()));
    Edit10->setText(formatNumber(f.totalProfit()));
}

// True while any of the three, tab 1's figures or either list's profit, is still pending.
bool Tchukulinghuochaxun::figuresPending() const
{
    return m_figures->pending() || m_accessories->profitPending() || m_sims->profitPending();
}

void Tchukulinghuochaxun::waitForFigures()
{
    m_figures->wait();
    m_accessories->waitForProfit();
    m_sims->waitForProfit();
}

void Tchukulinghuochaxun::BitBtn1Click()
{
    const SalesCriteria c = criteria();
    const SqlCondition lines = BuildSalesCriteria(c);
    // Only the figures use this day condition, while the list's statement is built from lines
    // alone. Both are captured by value into the background job, which keeps its own copies after
    // this method returns.
    const SqlCondition days =
        c.allDates ? SqlCondition() : PeriodCondition(Period::Range, c.from, c.to, QStringLiteral("日期"));
    Dataset *q = DM1->ADOQuery45;
    // The figures stay empty until the new ones arrive.
    clearFigures();
    q->close();
    // The old statement is cleared before the new one is set, so if setSql throws, BitBtn5Click
    // finds no statement to reopen.
    q->clearSql();
    // A failed statement closes the dataset again, leaving the grid empty, and the error goes on
    // to the caller's guard.
    try {
        q->setSql(QStringLiteral("select * from 出库明细") + whereClause(lines), lines.params);
        q->open();
    } catch (...) {
        q->close();
        throw;
    }
    // Summed beside the window, which paints the list's first rows meanwhile.
    m_figures->start([lines, days](Database &db) { return salesFigures(db, lines, days); },
                     [this](const SalesFigures &f) { showFigures(f); },
                     [this](const std::exception &e) {
                         // No figures beside an empty list.
                         DM1->ADOQuery45->close();
                         clearFigures();
                         Msg::standardError(e);
                     });
}

// Report 1 passes true and is printed when CheckBox5 is ticked; report 2 is printed otherwise.
Report Tchukulinghuochaxun::RMReport1() const { return salesQueryReport(DM1->ADOQuery45, true); }
Report Tchukulinghuochaxun::RMReport2() const { return salesQueryReport(DM1->ADOQuery45, false); }

void Tchukulinghuochaxun::BitBtn2Click()
{
    ReportPreview::show(CheckBox5->isChecked() ? RMReport1() : RMReport2(), this);
}

void Tchukulinghuochaxun::BitBtn3Click() { ExportGrid(DBGridEh1, QStringLiteral("手机出库情况"), SaveDialog1, this); }

void Tchukulinghuochaxun::BitBtn4Click()
{
    // The two dates always, even with "全部日期" ticked, and no other criterion.
    // The "+" keeps the date index out: the lines are summed in model order
    // from the model index, which also holds the day.
    showModelSummary(QStringLiteral("出库明细"),
                     {QStringLiteral("+出库日期 between ? and ?"),
                      {dayText(DateTimePicker1->date()), dayText(DateTimePicker2->date())}},
                     QStringLiteral("出库明细按型号汇总查询结果"));
}

void Tchukulinghuochaxun::BitBtn5Click()
{
    Dataset *q = DM1->ADOQuery45;
    // Before any statement is set there is nothing to refresh.
    if (!q->sql().isEmpty())
        q->reopen();
}

// ---- tabs 2 and 3 ---------------------------------------------------------------

bool Tchukulinghuochaxun::fieldOffered(SalesHistoryList *list, QComboBox *field)
{
    // The field is pasted into the statements: only the tab's own two are taken.
    if (salesFilterColumns(list->kind()).contains(field->currentText()))
        return true;
    // Reached for a name outside the tab's list; the caller stops before any SQL is built.
    Msg::error(kCaption, QStringLiteral("检索字段“%1”不存在，请重新选择！").arg(field->currentText()));
    return false;
}

void Tchukulinghuochaxun::runPeriod(SalesHistoryList *list, QComboBox *field, Period period)
{
    if (!fieldOffered(list, field))
        return;
    // A failed run also clears the tab's profit box before the error goes on.
    try {
        list->runPeriod(period);
    } catch (...) {
        list->clearProfit();
        throw;
    }
}

void Tchukulinghuochaxun::refillValues(SalesHistoryList *list, QComboBox *field, QComboBox *values)
{
    if (!fieldOffered(list, field))
        return;
    const QString column = field->currentText();
    // The column name is pasted in only after fieldOffered has accepted it.
    const QString statement = QStringLiteral("select distinct ") + column + QStringLiteral(" from ") + salesTable(list->kind());
    // Years of sales name tens of thousands of customers: the list is read as
    // it drops down, and only the first value is read now, to be selected.
    FillComboFromQuery(values, statement, column);
    values->setEditText(DM1->ADOConnection1.scalar(statement + QStringLiteral(" limit 1")));
}

// Picking another field refills that tab's value list for the new column.
void Tchukulinghuochaxun::ComboBox7Select() { refillValues(m_accessories, ComboBox7, ComboBox5); }
void Tchukulinghuochaxun::ComboBox8Select() { refillValues(m_sims, ComboBox8, ComboBox6); }

void Tchukulinghuochaxun::Edit12Change()
{
    try {
        // Runs on every change of the text, so each keystroke searches again; a failure clears the
        // profit box.
        m_sims->searchNumber(Edit12->text());
    } catch (...) {
        m_sims->clearProfit();
        throw;
    }
}

// Both delete buttons hand Edit11's text to the list's cancelCurrent.
void Tchukulinghuochaxun::BitBtn7Click() { m_accessories->cancelCurrent(Edit11->text()); }
void Tchukulinghuochaxun::BitBtn9Click() { m_sims->cancelCurrent(Edit11->text()); }
