/*
 * Lists the 退换记录 rows of one kind, taken from the hidden Edit2, in a grid over DM1->ADOQuery41
 * with count and sum footers. The window title must be set before the dialog is shown. FormShow
 * first shows every listed column but 编号, then applies the layout whose caption equals the title:
 * it hides that layout's columns, offers its column names in ComboBox1 and sets the fit. It then
 * runs the query. BitBtn2Click rebuilds the statement each time from the two "全部" boxes, a date
 * range and one column-contains filter, always ending with the kind, and BitBtn6Click exports
 * whatever the grid holds.
 */
#include "handset/tuihuanjilufrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/daytext.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/likepattern.h"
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

// Nothing in this file assigns it, so it stays null until set elsewhere.
Ttuihuanjilu *tuihuanjilu = nullptr;

namespace {

// What a caption shows: the columns hidden besides 编号, the column names offered.
struct Layout {
    QString caption;
    QStringList hidden;
    QStringList offered;
    // Applied only after the layout's columns are hidden, because FormShow turns fitting off
    // beforehand.
    bool fitToWidth;
};

QStringList strings(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out << QString::fromUtf8(n);
    return out;
}

const QList<Layout> &layouts()
{
    // Built once, on the first call. A title matching none of the four captions leaves every
    // listed column but 编号 shown, leaves fitting off and keeps ComboBox1's items as they were.
    static const QList<Layout> l = {
        {QStringLiteral("采购退货历史记录"),
         strings({"售价", "新串码", "新机型", "新配件", "新颜色", "新供应商", "新进价", "新底价", "新售价", "会员卡号",
                  "顾客名称", "联系电话"}),
         strings({"串码", "机型", "配件", "颜色", "供应商", "备注"}), true},
        {QStringLiteral("采购换货历史记录"), strings({"售价", "会员卡号", "顾客名称", "联系电话"}),
         strings({"串码", "机型", "配件", "颜色", "供应商", "新串码", "新机型", "新配件", "新颜色", "新供应商", "备注"}),
         false},
        {QStringLiteral("销售退货历史记录"),
         strings({"新串码", "新机型", "新配件", "新颜色", "新供应商", "新进价", "新底价", "新售价"}),
         strings({"串码", "机型", "配件", "颜色", "供应商", "会员卡号", "顾客名称", "联系电话", "备注"}), false},
        {QStringLiteral("销售换货历史记录"), {},
         strings({"串码", "机型", "配件", "颜色", "供应商", "新串码", "新机型", "新配件", "新颜色", "会员卡号", "顾客名称",
                  "联系电话", "新供应商", "备注"}),
         false},
    };
    return l;
}

} // namespace

const QStringList &Ttuihuanjilu::ListedColumns()
{
    // Same names, in the same order, as the grid's columns set in the constructor.
    static const QStringList c =
        strings({"编号", "当前库", "串码", "机型", "进价", "配件", "售价", "颜色", "底价", "供应商", "新串码", "新机型",
                 "新配件", "新颜色", "新供应商", "新进价", "新底价", "新售价", "会员卡号", "顾客名称", "联系电话",
                 "经手人", "备注", "日期", "时间"});
    return c;
}

Ttuihuanjilu::Ttuihuanjilu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("tuihuanjilu"));
    setWindowTitle(QStringLiteral("退换记录"));
    resize(1100, 620);

    Edit2 = makeEdit(this, "Edit2");
    Edit2->hide();
    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("日期条件"));
    DateTimePicker1 = makeDateEdit(GroupBox1, "DateTimePicker1");
    DateTimePicker2 = makeDateEdit(GroupBox1, "DateTimePicker2");
    CheckBox1 = makeCheck(GroupBox1, "CheckBox1", QStringLiteral("查询全部日期"));
    auto *dates = new QHBoxLayout(GroupBox1);
    dates->addWidget(new QLabel(QStringLiteral("日期从"), GroupBox1));
    dates->addWidget(DateTimePicker1);
    dates->addWidget(new QLabel(QStringLiteral("到"), GroupBox1));
    dates->addWidget(DateTimePicker2);
    dates->addWidget(CheckBox1);

    GroupBox2 = makeGroup(this, "GroupBox2", QStringLiteral("其他条件"));
    ComboBox1 = makeCombo(GroupBox2, "ComboBox1", Width::atLeast(100));
    Edit1 = makeEdit(GroupBox2, "Edit1", Width::atLeast(140));
    CheckBox2 = makeCheck(GroupBox2, "CheckBox2", QStringLiteral("查询全部其他条件"));
    auto *other = new QHBoxLayout(GroupBox2);
    other->addWidget(ComboBox1);
    other->addWidget(new QLabel(QStringLiteral("包含"), GroupBox2));
    other->addWidget(Edit1, 1);
    other->addWidget(CheckBox2);

    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("开始查询"), Width::atLeast(90));
    BitBtn6 = makeButton(this, "BitBtn6", QStringLiteral("EXCEL"), Width::atLeast(90));
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("退出"), Width::atLeast(90));

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setSortingEnabled(true);
    // Only 机型 passes a title of its own, 型号; every other column passes an empty one.
    auto column = [](const char *field, const GridFooter &footer = GridFooter::none(), const char *title = "") {
        return GridColumn(QString::fromUtf8(field), QString::fromUtf8(title), footer);
    };
    // Each sum column is preceded by a column whose footer is fixed text, such as 合计进价 under 机型
    // beside the 进价 sum. 串码 counts the rows, beside 合计数量.
    const GridFooter sum = GridFooter::sum();
    DBGridEh1->setColumns({
        column("编号"),
        column("当前库", GridFooter::fixed(QStringLiteral("合计数量"))),
        column("串码", GridFooter::count()),
        column("机型", GridFooter::fixed(QStringLiteral("合计进价")), "型号"),
        column("进价", sum),
        column("配件", GridFooter::fixed(QStringLiteral("合计售价"))),
        column("售价", sum),
        column("颜色", GridFooter::fixed(QStringLiteral("合计底价"))),
        column("底价", sum),
        column("供应商"),
        column("新串码"),
        column("新机型"),
        column("新配件"),
        column("新颜色"),
        column("新供应商", GridFooter::fixed(QStringLiteral("合计"))),
        column("新进价", sum),
        column("新底价", sum),
        column("新售价", sum),
        column("会员卡号"),
        column("顾客名称"),
        column("联系电话"),
        column("经手人"),
        column("备注"),
        column("日期"),
        column("时间"),
    });
    DBGridEh1->setFrozenFirstColumn(true);
    DBGridEh1->setSource(DM1->ADOQuery41);

    auto *filters = new QHBoxLayout;
    filters->addWidget(GroupBox1);
    filters->addWidget(GroupBox2, 1);
    filters->addWidget(BitBtn2, 0, Qt::AlignBottom);
    filters->addWidget(BitBtn6, 0, Qt::AlignBottom);
    filters->addWidget(BitBtn3, 0, Qt::AlignBottom);
    auto *page = new QVBoxLayout(this);
    page->addLayout(filters);
    page->addWidget(DBGridEh1, 1);

    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Ttuihuanjilu::BitBtn2Click);
    connectGuarded(BitBtn6, &QPushButton::clicked, this, &Ttuihuanjilu::BitBtn6Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Ttuihuanjilu::FormShow()
{
    // Off first: columns shown again while stretching would be squeezed.
    DBGridEh1->setFitToWidth(false);
    for (const QString &field : ListedColumns())
        DBGridEh1->setColumnVisible(field, field != QStringLiteral("编号"));
    Edit1->clear();
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    // Both boxes are ticked, so the query run at show filters on the kind alone.
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(true);
    for (const Layout &l : layouts()) {
        if (l.caption != windowTitle())
            continue;
        ComboBox1->clear();
        ComboBox1->addItems(l.offered);
        // Index 1 selects 机型, the second name in each offered list.
        ComboBox1->setCurrentIndex(1);
        for (const QString &field : l.hidden)
            DBGridEh1->setColumnVisible(field, false);
        DBGridEh1->setFitToWidth(l.fitToWidth);
    }
    DM1->ADOQuery41->close();
    BitBtn2Click();
}

void Ttuihuanjilu::BitBtn2Click()
{
    Dataset *q = DM1->ADOQuery41;
    q->close();
    QStringList conditions;
    QVariantList params;
    if (!CheckBox2->isChecked()) {
        // The column is pasted into the statement, so only a listed one is taken.
        const QString column = ComboBox1->currentText().trimmed();
        // The dataset is already closed here, so a refused name such as 单价 leaves the list empty
        // after the message. A name typed as "串码 " is trimmed and taken.
        if (column == QStringLiteral("编号") || !ListedColumns().contains(column)) {
            Msg::error(QStringLiteral("提示"), QStringLiteral("检索字段“%1”不存在，请重新选择！").arg(column));
            return;
        }
        const SqlCondition found = containsCondition(column, Edit1->text());
        // Each condition is wrapped in parentheses so its own SQL stays grouped when the parts are
        // joined with and.
        conditions << QStringLiteral("(") + found.sql + QStringLiteral(")");
        params += found.params;
    }
    if (!CheckBox1->isChecked()) {
        // between includes both days; a from-date later than the to-date matches no rows.
        conditions << QStringLiteral("(日期 between ? and ?)");
        params << dayText(DateTimePicker1->date()) << dayText(DateTimePicker2->date());
    }
    // The kind is always the last condition, so the where clause is never empty. With both boxes
    // ticked the statement is select * from 退换记录 where (类别=?), with Edit2's text as its one
    // parameter.
    conditions << QStringLiteral("(类别=?)");
    params << Edit2->text();
    q->setSql(QStringLiteral("select * from 退换记录 where ") + conditions.join(QStringLiteral(" and ")), params);
    q->open();
}

void Ttuihuanjilu::BitBtn6Click() { ExportGrid(DBGridEh1, QStringLiteral("退换货历史记录"), SaveDialog1, this); }
