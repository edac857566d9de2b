/*
 * Lists the points journal table 流水记录 in a sortable grid fed by DM1->ADOQuery38, filtered by an
 * optional text condition on one column and an optional date range. Each showing resets the
 * controls to today with both "query all" boxes checked, then runs BitBtn2Click, so the grid opens
 * on the whole journal. BitBtn2Click rebuilds the statement each time: each unchecked box adds one
 * parenthesized condition with its bound parameters, joined with "and". The grid footers count the
 * rows and sum the changed points, and EXCEL hands the grid to ExportGrid.
 */
#include "services/xiangxijilufrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/daytext.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/likepattern.h"
#include "rules/periods.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Txiangxijilu *xiangxijilu = nullptr;

// The list is built once, on the first call. It is both what the combo offers and the set of names
// BitBtn2Click accepts, so a column added here becomes offered and searchable together.
const QStringList &Txiangxijilu::SearchColumns()
{
    static const QStringList c = {QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("增减原因"),
                                  QStringLiteral("备注")};
    return c;
}

Txiangxijilu::Txiangxijilu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("xiangxijilu"));
    setWindowTitle(QStringLiteral("会员积分增减历史记录"));
    resize(980, 600);

    QGroupBox *dates = makeGroup(this, "GroupBox1", QStringLiteral("日期条件"));
    DateTimePicker1 = makeDateEdit(dates, "DateTimePicker1");
    DateTimePicker2 = makeDateEdit(dates, "DateTimePicker2");
    makeDateRangeRow(dates, QStringLiteral("日期从"), DateTimePicker1, DateTimePicker2);

    QGroupBox *other = makeGroup(this, "GroupBox2", QStringLiteral("其他条件"));
    ComboBox1 = makeCombo(other, "ComboBox1", Width::atLeast(100));
    Edit1 = makeEdit(other, "Edit1", Width::atLeast(140));
    auto *otherRow = new QHBoxLayout(other);
    otherRow->addWidget(ComboBox1);
    otherRow->addWidget(new QLabel(QStringLiteral("包含"), other));
    otherRow->addWidget(Edit1, 1);

    CheckBox1 = new QCheckBox(QStringLiteral("查询全部日期"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("查询全部其他条件"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto *checks = new QVBoxLayout;
    checks->addWidget(CheckBox1);
    checks->addWidget(CheckBox2);

    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("开始查询"));
    BitBtn6 = makeButton(this, "BitBtn6", QStringLiteral("EXCEL"));
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("退出"));

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setSortingEnabled(true);
    DBGridEh1->setToolTip(QStringLiteral("单击列头可实现排序"));
    // Fixed labels sit in the column to the left of the value they name: "合计次数" beside the row
    // count under 会员姓名, and "合计积分" beside the sum under 增减积分.
    DBGridEh1->setColumns({
        GridColumn(QStringLiteral("会员卡号"), QString(), GridFooter::fixed(QStringLiteral("合计次数"))),
        GridColumn(QStringLiteral("会员姓名"), QString(), GridFooter::count()),
        GridColumn(QStringLiteral("电话"), QString(), GridFooter::fixed(QStringLiteral("合计积分"))),
        GridColumn(QStringLiteral("增减积分"), QString(), GridFooter::sum()),
        GridColumn(QStringLiteral("增减原因")),
        GridColumn(QStringLiteral("备注")),
        GridColumn(QStringLiteral("日期")),
        GridColumn(QStringLiteral("时间")),
        GridColumn(QStringLiteral("经手人")),
    });
    DBGridEh1->setSource(DM1->ADOQuery38);
    DBGridEh1->setFitToWidth(true);

    auto *top = new QHBoxLayout;
    top->addWidget(dates);
    top->addWidget(other, 1);
    top->addLayout(checks);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn6);
    buttons->addWidget(BitBtn3);
    top->addLayout(buttons);
    auto *col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addWidget(DBGridEh1, 1);

    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Txiangxijilu::BitBtn2Click);
    connectGuarded(BitBtn6, &QPushButton::clicked, this, &Txiangxijilu::BitBtn6Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Txiangxijilu::FormShow()
{
    // The combo is refilled on every showing, and 会员姓名 is preselected. Both boxes start checked,
    // so the text and the dates are ignored until one is unchecked.
    ComboBox1->clear();
    ComboBox1->addItems(SearchColumns());
    ComboBox1->setCurrentText(QStringLiteral("会员姓名"));
    Edit1->clear();
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(true);
    DM1->ADOQuery38->close();
    BitBtn2Click();
}

void Txiangxijilu::BitBtn2Click()
{
    Dataset *q = DM1->ADOQuery38;
    // The dataset is closed before any check, so if a column is refused the grid stays empty
    // instead of showing the rows of the last query.
    q->close();
    QStringList conditions;
    QVariantList params;
    if (!CheckBox2->isChecked()) {
        // The column is pasted into the statement, so only a listed one is taken.
        const QString column = ComboBox1->currentText().trimmed();
        // The trimmed text must match a listed entry exactly. Text typed into the combo that names
        // no listed column gets a message, and no query runs.
        if (!SearchColumns().contains(column)) {
            Msg::error(QStringLiteral("提示"), QStringLiteral("检索字段“%1”不存在，请重新选择！").arg(column));
            return;
        }
        const SqlCondition found = containsCondition(column, Edit1->text());
        conditions << QStringLiteral("(") + found.sql + QStringLiteral(")");
        params += found.params;
    }
    if (!CheckBox1->isChecked()) {
        // The range takes the two picker dates as they stand. Nothing here reorders them when the
        // start is later than the end.
        const SqlCondition days =
            PeriodCondition(Period::Range, DateTimePicker1->date(), DateTimePicker2->date());
        conditions << QStringLiteral("(") + days.sql + QStringLiteral(")");
        params += days.params;
    }
    // With both boxes checked, the conditions list is empty, no where clause is added, and the
    // whole table is read.
    QString sql = QStringLiteral("select * from 流水记录");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    // The parameters are appended in the same order as their conditions. With both boxes
    // unchecked, the text parameters come first and the date parameters second, which matches the
    // order of the two "?" groups in the joined statement.
    q->setSql(sql, params);
    q->open();
}

void Txiangxijilu::BitBtn6Click()
{
    // The same SaveDialog1 member is passed on every export, under the window's title.
    ExportGrid(DBGridEh1, QStringLiteral("会员积分增减历史记录"), SaveDialog1, this);
}
