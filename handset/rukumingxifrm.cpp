/*
 * The stock-in line query screen lays out a date box, three filter boxes, command buttons and a
 * grid bound to DM1->ADOQuery44, and every 查询 button reruns that one shared query. list() joins
 * the date range from dateRange() with a single filter, rewrites the query's SQL and reopens it,
 * so a new filter replaces the last one rather than narrowing it. FormShow resets the dates, ticks
 * 查询全部日期, refills the three lists and lists every line. Printing picks the report with or without
 * purchase prices from CheckBox5, and the model summary takes the date range alone.
 */
#include "handset/rukumingxifrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "rules/conditions.h"
#include "handset/huizongfrm.h"
#include "handset/slipcommon.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/reportpreview.h"
#include "reports/historyreports.h"
#include "rules/likepattern.h"
#include "screenkit/screenroutines.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Trukumingxi *rukumingxi = nullptr;

namespace {
// The base select: list() appends whatever WHERE clause its combined condition yields, so with no
// date range and no filter it lists every stock-in line.
const QString kListSql = QStringLiteral("select * from 入库明细");
// The grid column and the price switch both go by this name, so the column it hides is the one
// summed in the footer.
const QString kCostField = QStringLiteral("进价");
const Width kComboWidth = Width::atLeast(120);

} // namespace

Trukumingxi::Trukumingxi(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rukumingxi"));
    setWindowTitle(QStringLiteral("入库明细查询"));

    // The hidden operator carrier: FormShow hands its text to the price switch after each show.
    Edit1 = makeEdit(this, "Edit1");
    Edit1->hide();
    auto *outer = makeGroup(this, "GroupBox1", QStringLiteral("入库明细查询"));

    DateTimePicker1 = makeDateEdit(outer, "DateTimePicker1");
    DateTimePicker2 = makeDateEdit(outer, "DateTimePicker2");
    CheckBox1 = new QCheckBox(QStringLiteral("查询全部日期"), outer);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ComboBox1 = makeCombo(outer, "ComboBox1", kComboWidth);
    BitBtn3 = makeButton(outer, "BitBtn3", QStringLiteral("查询"));
    ComboBox2 = makeCombo(outer, "ComboBox2", kComboWidth);
    BitBtn7 = makeButton(outer, "BitBtn7", QStringLiteral("查询"));
    ComboBox3 = makeCombo(outer, "ComboBox3", kComboWidth);
    BitBtn8 = makeButton(outer, "BitBtn8", QStringLiteral("查询"));
    BitBtn1 = makeButton(outer, "BitBtn1", QStringLiteral("查询"));
    BitBtn4 = makeButton(outer, "BitBtn4", QStringLiteral("打印"));
    BitBtn2 = makeButton(outer, "BitBtn2", QStringLiteral("刷新"));
    BitBtn9 = makeButton(outer, "BitBtn9", QStringLiteral("按型号汇总"));
    BitBtn5 = makeButton(outer, "BitBtn5", QStringLiteral("EXCEL"));
    BitBtn6 = makeButton(outer, "BitBtn6", QStringLiteral("退出"));
    CheckBox5 = new QCheckBox(QStringLiteral("表格中显示进价"), outer);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));

    DBGridEh1 = new DataGrid(outer);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRowSelect(true);
    // Each fixed footer label sits under the column just before the value it names: 合计数量 under
    // 入库日期 beside the 串码 count, 合计进价 under 机型 beside the 进价 sum, 合计底价 under 颜色 beside the 底价 sum.
    DBGridEh1->setColumns({
        GridColumn(QStringLiteral("编号")),
        GridColumn(QStringLiteral("入库日期"), QString(), GridFooter::fixed(QStringLiteral("合计数量"))),
        GridColumn(QStringLiteral("当前库")),
        GridColumn(QStringLiteral("串码"), QString(), GridFooter::count()),
        GridColumn(QStringLiteral("机型"), QStringLiteral("型号"), GridFooter::fixed(QStringLiteral("合计进价"))),
        GridColumn(kCostField, QString(), GridFooter::sum()),
        GridColumn(QStringLiteral("配件"), QString(), GridFooter::fixed(QStringLiteral("合计售价"))),
        GridColumn(QStringLiteral("颜色"), QString(), GridFooter::fixed(QStringLiteral("合计底价"))),
        GridColumn(QStringLiteral("底价"), QString(), GridFooter::sum()),
        GridColumn(QStringLiteral("供应商")),
        GridColumn(QStringLiteral("入库原因")),
        GridColumn(QStringLiteral("经手人")),
    });
    // The grid shows whatever ADOQuery44 holds, so the refresh, print and export paths all work on
    // the last listing.
    DBGridEh1->setSource(DM1->ADOQuery44);
    DBGridEh1->setFitToWidth(true);

    auto label = [outer](const QString &text) { return new QLabel(text, outer); };
    auto *dates = makeInputBox(outer, QStringLiteral("设置日期条件"),
                               {label(QStringLiteral("从")), DateTimePicker1, label(QStringLiteral("到")), DateTimePicker2,
                                CheckBox1, BitBtn1});
    auto *filters = new QHBoxLayout;
    filters->addWidget(makeInputBox(outer, QStringLiteral("按供应商查询"), {ComboBox1, BitBtn3}));
    filters->addWidget(makeInputBox(outer, QStringLiteral("按品牌查询"), {ComboBox2, BitBtn7}));
    filters->addWidget(makeInputBox(outer, QStringLiteral("按当前库房查询"), {ComboBox3, BitBtn8}));
    filters->addStretch(1);
    auto *commands = new QHBoxLayout;
    auto *notice = label(QStringLiteral("错误录入的入库明细请执行“采购退货”或“采购换货”进行补救处理！"));
    notice->setStyleSheet(QStringLiteral("color: red"));
    commands->addWidget(notice);
    commands->addStretch(1);
    commands->addWidget(CheckBox5);
    for (QPushButton *b : {BitBtn4, BitBtn2, BitBtn9, BitBtn5, BitBtn6})
        commands->addWidget(b);
    auto *first = new QHBoxLayout;
    first->addWidget(dates);
    first->addStretch(1);
    auto *inner = new QVBoxLayout(outer);
    inner->addLayout(first);
    inner->addLayout(filters);
    inner->addLayout(commands);
    inner->addWidget(DBGridEh1, 1);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(outer);

    // Ties CheckBox5, stored under the key 显示102, to the visibility of the 进价 column through the
    // callback.
    m_priceSwitch = new ShowPurchasePrice(CheckBox5, QStringLiteral("显示102"),
                                          [this](bool shown) { DBGridEh1->setColumnVisible(kCostField, shown); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Trukumingxi::BitBtn1Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Trukumingxi::BitBtn3Click);
    connectGuarded(BitBtn7, &QPushButton::clicked, this, &Trukumingxi::BitBtn7Click);
    connectGuarded(BitBtn8, &QPushButton::clicked, this, &Trukumingxi::BitBtn8Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Trukumingxi::BitBtn2Click);
    connectGuarded(BitBtn4, &QPushButton::clicked, this, &Trukumingxi::BitBtn4Click);
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &Trukumingxi::BitBtn5Click);
    connectGuarded(BitBtn9, &QPushButton::clicked, this, &Trukumingxi::BitBtn9Click);
    // Closing releases the tab (the main window watches for it).
    connect(BitBtn6, &QPushButton::clicked, this, &QWidget::close);
    // FormShow is run through FormShowRoutine, which resets the screen's state each time it is
    // called.
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Trukumingxi::FormShow()
{
    // Both dates become today, but with all-dates ticked the listing that follows ignores them
    // until the box is cleared.
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    CheckBox1->setChecked(true);
    Slip::fillList(ComboBox1, QStringLiteral("select * from 商家"), QStringLiteral("供应商家"));
    Slip::fillList(ComboBox2, QStringLiteral("select distinct 机型 from 机型"), QStringLiteral("机型"));
    Slip::fillList(ComboBox3, QStringLiteral("select distinct 库房名称 from 库房名称"), QStringLiteral("库房名称"));
    // Lists with no filter; the operator's text only reaches the price switch after the lists are
    // filled and listed.
    BitBtn1Click();
    m_priceSwitch->refreshEnabled(Edit1->text());
}

SqlCondition Trukumingxi::dateRange() const
{
    // An empty condition leaves allOf with only the filter, so ticking the box drops the dates
    // from every query and from the model summary.
    if (CheckBox1->isChecked())
        return {};
    return PeriodCondition(Period::Range, DateTimePicker1->date(), DateTimePicker2->date(), QStringLiteral("入库日期"));
}

void Trukumingxi::list(const SqlCondition &filter)
{
    // For example, with the box cleared and 查询 by warehouse, the SQL carries both the 入库日期 range
    // and 当前库 = ? with its bound parameter.
    const SqlCondition c = allOf({dateRange(), filter});
    Dataset *q = DM1->ADOQuery44;
    // The query is closed and its old SQL cleared before the new text and parameters are set, then
    // reopened to fetch the new rows.
    q->close();
    q->clearSql();
    q->setSql(kListSql + whereClause(c), c.params);
    q->open();
}

void Trukumingxi::BitBtn1Click() { list({}); }

// The supplier text is bound as a parameter and matched exactly, not as a pattern.
void Trukumingxi::BitBtn3Click() { list({QStringLiteral("供应商=?"), {ComboBox1->currentText()}}); }

void Trukumingxi::BitBtn7Click()
{
    // The brand is the start of 机型, typed % and _ included.
    list(prefixCondition(QStringLiteral("机型"), ComboBox2->currentText()));
}

void Trukumingxi::BitBtn8Click() { list({QStringLiteral("当前库 = ?"), {ComboBox3->currentText()}}); }

// Refresh reruns the current SQL and parameters unchanged; before any listing the SQL is empty and
// nothing happens.
void Trukumingxi::BitBtn2Click()
{
    Dataset *q = DM1->ADOQuery44;
    if (!q->sql().isEmpty())
        q->reopen();
}

// The flag chooses the report with purchase prices (true) or without them (false), both over the
// same listing.
Report Trukumingxi::RMReport1() const { return stockInHistoryReport(DM1->ADOQuery44, true); }
Report Trukumingxi::RMReport2() const { return stockInHistoryReport(DM1->ADOQuery44, false); }

// A ticked CheckBox5 prints the priced report, matching what the grid shows.
void Trukumingxi::BitBtn4Click() { ReportPreview::show(CheckBox5->isChecked() ? RMReport1() : RMReport2(), this); }

// Exports the grid as shown, so a hidden 进价 column follows the checkbox state.
void Trukumingxi::BitBtn5Click() { ExportGrid(DBGridEh1, QStringLiteral("手机入库明细"), SaveDialog1, this); }

void Trukumingxi::BitBtn9Click()
{
    // The range alone: the filter boxes play no part.
    showModelSummary(QStringLiteral("入库明细"), dateRange(), QStringLiteral("入库明细按型号汇总查询结果"));
}
