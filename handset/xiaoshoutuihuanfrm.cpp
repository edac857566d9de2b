/*
 * Lists the sale lines of the shared query DM1->ADOQuery40 for the returns and exchanges screen,
 * and opens the return or exchange dialog on the current line. The constructor builds the criteria
 * rows, the IMEI search field and the grid bound to that query. FormShow resets the criteria and
 * runs BitBtn1Click, which rebuilds the query from the sales criteria. Edit4Change instead filters
 * by part of the IMEI. Both paths go through listLines, which replaces the query's SQL. BitBtn5
 * and the context item N1 share one path, and BitBtn5's caption picks the dialog.
 */
#include "handset/xiaoshoutuihuanfrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "handset/xiaoshouhuanhuofrm.h"
#include "handset/xiaoshoutuihuofrm.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/modal.h"
#include "rules/likepattern.h"
#include "rules/salescriteria.h"
#include "screenkit/salescriteriainputs.h"
#include "screenkit/screenroutines.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The return dialog reads the operator from this screen's Edit2 through this pointer.
Txiaoshoutuihuan *xiaoshoutuihuan = nullptr;

namespace {
const Width kButtonWidth = Width::atLeast(80);
const Width kComboWidth = Width::atLeast(110);

// "全部…" first, then the distinct values of a column of the sale lines, read
// on the shared connection; the first entry is shown.
void fillCriterion(QComboBox *box, const QString &all, const QString &column)
{
    // The "all" text is entry 0, so the setCurrentIndex(0) below starts the box on it. The
    // distinct values follow in the order the query returns them.
    QStringList items = {all};
    const QueryResult r =
        DM1->ADOConnection1.query(QStringLiteral("select distinct ") + column + QStringLiteral(" from 出库明细"));
    // A row without columns adds an empty entry, because QStringList::value(0) yields an empty
    // string when out of range.
    for (const QStringList &row : r.rows)
        items << row.value(0);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(0);
}

} // namespace

Txiaoshoutuihuan::Txiaoshoutuihuan(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("xiaoshoutuihuan"));
    setWindowTitle(QStringLiteral("销售退货"));
    resize(1100, 640);

    Edit2 = makeEdit(this, "Edit2");
    Edit2->hide();
    // This constructor creates none of the criteria widgets the rows below place, from
    // DateTimePicker1 to CheckBox2. So this call must come before the layout code.
    criteriaInputs().create(this, "CheckBox3", kComboWidth);
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("查询"), kButtonWidth);
    // BitBtn5Click reads this caption as the mode, so a return is what opens until the caption is
    // changed.
    BitBtn5 = makeButton(this, "BitBtn5", QStringLiteral("销售退货"), Width::atLeast(96));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("刷新"), kButtonWidth);
    BitBtn6 = makeButton(this, "BitBtn6", QStringLiteral("退出"), kButtonWidth);
    Edit4 = makeEdit(this, "Edit4", Width::atLeast(200));

    auto label = [this](const QString &text) { return new QLabel(text, this); };
    auto *criteria = new QHBoxLayout;
    criteria->addWidget(label(QStringLiteral("日期从")));
    criteria->addWidget(DateTimePicker1);
    criteria->addWidget(label(QStringLiteral("到")));
    criteria->addWidget(DateTimePicker2);
    criteria->addWidget(CheckBox3);
    criteria->addSpacing(8);
    criteria->addWidget(label(QStringLiteral("出库原因")));
    criteria->addWidget(ComboBox1);
    criteria->addWidget(label(QStringLiteral("经手人：")));
    criteria->addWidget(ComboBox2);
    criteria->addStretch(1);
    auto *parties = new QHBoxLayout;
    parties->addWidget(label(QStringLiteral("供应商")));
    parties->addWidget(ComboBox3);
    parties->addWidget(CheckBox1);
    parties->addSpacing(8);
    parties->addWidget(label(QStringLiteral("顾客名称")));
    parties->addWidget(ComboBox4);
    parties->addWidget(CheckBox2);
    parties->addSpacing(8);
    parties->addWidget(BitBtn1);
    parties->addStretch(1);
    auto *commands = new QHBoxLayout;
    commands->addWidget(label(QStringLiteral("输入部分串码模糊检索")));
    commands->addWidget(Edit4);
    commands->addStretch(1);
    commands->addWidget(BitBtn5);
    commands->addWidget(BitBtn2);
    commands->addWidget(BitBtn6);

    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("已出库商品列表"));
    DBGridEh1 = new DataGrid(GroupBox1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setSortingEnabled(true);
    DBGridEh1->setColumns(saleLineColumns());
    DBGridEh1->setFrozenFirstColumn(true);
    // The grid shows whatever listLines last opened on this query. The return dialog reads its row
    // from the same query.
    DBGridEh1->setSource(DM1->ADOQuery40);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // N1 only forwards to BitBtn5Click, so its own caption does not choose the dialog.
    N1 = PopupMenu1->addAction(QStringLiteral("销售退货"));
    N1->setObjectName(QStringLiteral("N1"));
    DBGridEh1->setPopupMenu(PopupMenu1);
    auto *listLayout = new QVBoxLayout(GroupBox1);
    listLayout->addWidget(DBGridEh1);

    auto *page = new QVBoxLayout(this);
    page->addLayout(criteria);
    page->addLayout(parties);
    page->addLayout(commands);
    page->addWidget(GroupBox1, 1);

    FillComboFromQuery(ComboBox3, QStringLiteral("select distinct 供应商 from 出库明细"), QStringLiteral("供应商"));
    FillComboFromQuery(ComboBox4, QStringLiteral("select distinct 顾客名称 from 出库明细"), QStringLiteral("顾客名称"));
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Txiaoshoutuihuan::BitBtn1Click);
    connectGuarded(Edit4, &QLineEdit::textChanged, this, &Txiaoshoutuihuan::Edit4Change);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Txiaoshoutuihuan::BitBtn2Click);
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &Txiaoshoutuihuan::BitBtn5Click);
    connectGuarded(N1, &QAction::triggered, this, &Txiaoshoutuihuan::N1Click);
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::close);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Txiaoshoutuihuan::FormShow()
{
    for (QComboBox *b : {ComboBox3, ComboBox4}) {
        b->clear();
        b->setEditText(QString());
    }
    // These are ticked before BitBtn1Click runs at the end, so the first listing is read with
    // every "all" box ticked.
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3})
        c->setChecked(true);
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    // Reasons and operators are re-read on every show, so values written since the last show
    // appear.
    fillCriterion(ComboBox1, kAllReasons, QStringLiteral("出库原因"));
    fillCriterion(ComboBox2, kAllOperators, QStringLiteral("经手人"));
    BitBtn1Click();
    // The list of every line stays; emptying the field must not run its search.
    const QSignalBlocker quiet(Edit4);
    Edit4->clear();
}

// The SQL is swapped while the query is closed, then reopened. An empty condition lists every line
// of kLinesSql; any other condition is appended after " where " with its parameters.
void Txiaoshoutuihuan::listLines(const QString &condition, const QVariantList &params)
{
    Dataset *q = DM1->ADOQuery40;
    q->close();
    q->setSql(condition.isEmpty() ? kLinesSql : kLinesSql + QStringLiteral(" where ") + condition, params);
    q->open();
}

// Bundles the criteria widgets in the order SalesCriteriaInputs takes them. Both the constructor's
// create call and BitBtn1Click go through it.
SalesCriteriaInputs Txiaoshoutuihuan::criteriaInputs()
{
    return {DateTimePicker1, DateTimePicker2, CheckBox3, ComboBox1, ComboBox2, ComboBox3, CheckBox1, ComboBox4, CheckBox2};
}

void Txiaoshoutuihuan::BitBtn1Click()
{
    // A card number typed as the customer finds nothing here.
    const SqlCondition where = BuildSalesCriteria(criteriaInputs().read(CustomerMatch::NameOnly));
    // The condition replaces any IMEI search that was in force, because listLines rebuilds the SQL
    // from scratch.
    listLines(where.sql, where.params);
}

// Runs on every change of the text. It replaces the query with the IMEI match alone, so the date,
// reason, operator, supplier and customer criteria do not apply while searching this way.
void Txiaoshoutuihuan::Edit4Change()
{
    const SqlCondition found = containsCondition(QStringLiteral("串码"), Edit4->text());
    listLines(found.sql, found.params);
}

// Reopens with whichever SQL was set last, the criteria or the IMEI search, so writes made by the
// return or exchange dialog show up.
void Txiaoshoutuihuan::BitBtn2Click() { DM1->ADOQuery40->reopen(); }

void Txiaoshoutuihuan::BitBtn5Click()
{
    // At the end of the query there is no current line, so neither dialog opens.
    if (DM1->ADOQuery40->eof())
        return;
    // A caption that is neither mode opens nothing.
    const QString mode = BitBtn5->text();
    if (mode == QStringLiteral("销售换货"))
        Modal::exec(xiaoshouhuanhuo);
    else if (mode == QStringLiteral("销售退货"))
        Modal::exec(xiaoshoutuihuo);
}

void Txiaoshoutuihuan::N1Click() { BitBtn5Click(); }
