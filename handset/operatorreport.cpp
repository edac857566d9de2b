/*
 * Builds the dialog both operator reports share: a criteria box, three buttons, and a grid bound
 * to the list dataset the caller passes in. resetCriteria fills the operator combo and sets the
 * dates. Until it has run the combo is empty, so a search would filter on an empty operator name.
 * BitBtn1Click turns the criteria, plus a subclass's extraCondition, into a where clause and
 * reruns the list's SQL against Names::table. BitBtn4Click exports what the grid shows.
 */
#include "handset/operatorreport.h"
#include "data/dataset.h"
#include "handset/slipcommon.h"
#include "rules/conditions.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "rules/salescriteria.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

OperatorReportDialog::OperatorReportDialog(const Names &names, Dataset *list, const QList<GridColumn> &columns,
                                           QWidget *parent)
    : QDialog(parent), m_names(names), m_list(list)
{
    setObjectName(QString::fromLatin1(names.instance));
    setWindowTitle(names.caption);
    resize(1000, 600);

    auto *box = makeGroup(this, "GroupBox1", QStringLiteral("报表条件"));
    m_operator = makeCombo(box, names.operatorBox, Width::atLeast(120));
    DateTimePicker1 = makeDateEdit(box, "DateTimePicker1");
    DateTimePicker2 = makeDateEdit(box, "DateTimePicker2");
    m_allDates = new QCheckBox(QStringLiteral("查询全部日期"), box);
    m_allDates->setObjectName(QString::fromLatin1(names.allDatesBox));
    // Kept as a member so subclasses can add criteria through criteriaLayout. The stretch in
    // column 7 keeps the seven widgets of row 0 packed to the left.
    m_criteria = new QGridLayout(box);
    m_criteria->addWidget(new QLabel(QStringLiteral("操作员："), box), 0, 0);
    m_criteria->addWidget(m_operator, 0, 1);
    m_criteria->addWidget(new QLabel(QStringLiteral("日期从："), box), 0, 2);
    m_criteria->addWidget(DateTimePicker1, 0, 3);
    m_criteria->addWidget(new QLabel(QStringLiteral("到："), box), 0, 4);
    m_criteria->addWidget(DateTimePicker2, 0, 5);
    m_criteria->addWidget(m_allDates, 0, 6);
    m_criteria->setColumnStretch(7, 1);

    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("查询"));
    BitBtn4 = makeButton(this, "BitBtn4", QStringLiteral("EXCEL"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setColumns(columns);
    DBGridEh1->setSource(list);
    DBGridEh1->setFitToWidth(true);

    auto *top = new QHBoxLayout;
    top->addWidget(box, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn4, BitBtn2})
        buttons->addWidget(b);
    top->addLayout(buttons);
    auto *col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addWidget(DBGridEh1, 1);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &OperatorReportDialog::BitBtn1Click);
    connectGuarded(BitBtn4, &QPushButton::clicked, this, &OperatorReportDialog::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

void OperatorReportDialog::resetCriteria()
{
    m_allDates->setChecked(true);
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    // The table is one of the two handset tables the reports are made with.
    Slip::fillList(m_operator, QStringLiteral("Select distinct 经手人 from ") + m_names.table, QStringLiteral("经手人"));
    // Inserted after the fill, so 所有人员 comes first and is selected whatever operators the table
    // holds. BitBtn1Click compares the combo's text with it to drop the operator filter.
    m_operator->insertItem(0, kAllOperators);
    m_operator->setCurrentIndex(0);
}

void OperatorReportDialog::BitBtn1Click()
{
    SqlCondition range;
    // With 查询全部日期 unchecked, the rows are limited to the pickers' range on the report's
    // dateColumn. With it checked, range stays empty.
    if (!m_allDates->isChecked())
        range = PeriodCondition(Period::Range, DateTimePicker1->date(), DateTimePicker2->date(), m_names.dateColumn);
    SqlCondition who;
    // The operator goes in as a parameter. For example, choosing operator X adds 经手人=? with X as
    // its value.
    if (m_operator->currentText() != kAllOperators)
        who = {QStringLiteral("经手人=?"), {m_operator->currentText()}};
    // The date range, the operator and the subclass's criteria are ANDed in that order, into one
    // condition and one parameter list.
    const SqlCondition c = allOf({range, who, extraCondition()});
    m_list->close();
    m_list->clearSql();
    // Only the table name is concatenated into the SQL. Every typed value travels in c.params.
    m_list->setSql(QStringLiteral("select * from ") + m_names.table + whereClause(c), c.params);
    m_list->open();
}

void OperatorReportDialog::BitBtn4Click() { ExportGrid(DBGridEh1, m_names.exportName, SaveDialog1, this); }
