/*
 * Builds the daily income and expense report dialog: a date-range row with query, show-all, export
 * and exit buttons sits above a grid bound to DM1->ADOQuery8. Both query buttons go through
 * openBook. It closes that shared dataset, sets its SQL over 日常支出记录 with an optional where clause
 * and its parameters, sorts by 提款人 then 日期, and reopens it. On show, FormShow resets both pickers
 * to today and lists the whole book. The grid footer sums the signed amount column, so income and
 * expense net out.
 */
#include "services/zhichubaobiaofrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "rules/periods.h"
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tzhichubaobiao *zhichubaobiao = nullptr;

Tzhichubaobiao::Tzhichubaobiao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("zhichubaobiao"));
    setWindowTitle(QStringLiteral("日常收支报表"));
    resize(900, 560);

    QGroupBox *dates = makeGroup(this, "GroupBox1", QStringLiteral("查询条件"));
    DateTimePicker1 = makeDateEdit(dates, "DateTimePicker1");
    DateTimePicker2 = makeDateEdit(dates, "DateTimePicker2");
    BitBtn1 = makeButton(dates, "BitBtn1", QStringLiteral("查询"));
    BitBtn3 = makeButton(dates, "BitBtn3", QStringLiteral("显示全部"));
    BitBtn4 = makeButton(dates, "BitBtn4", QStringLiteral("EXCEL"));
    BitBtn2 = makeButton(dates, "BitBtn2", QStringLiteral("退出"));
    QHBoxLayout *row = makeDateRangeRow(dates, QStringLiteral("日期从"), DateTimePicker1, DateTimePicker2);
    row->addStretch(1);
    for (QPushButton *b : {BitBtn1, BitBtn3, BitBtn4, BitBtn2})
        row->addWidget(b);

    auto *note = new QLabel(QStringLiteral("注意：正数代表收入，负数代表支出！"), this);
    note->setStyleSheet(QStringLiteral("color: red"));

    QGroupBox *book = makeGroup(this, "GroupBox2", QStringLiteral("日常收支报表"));
    DBGridEh2 = new DataGrid(book);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setRowSelect(true);
    DBGridEh2->setToolTip(QStringLiteral("单击列头可实现排序"));
    // The column is built apart so that sorting can be turned off before it joins the list; the
    // other columns keep the header-click sort the tooltip offers.
    GridColumn note6(QStringLiteral("支出说明"), QStringLiteral("支出/收入说明"));
    note6.sortable = false;
    // The 时间 footer only carries the label beside the summed 支出金额 footer; with one income of 100
    // and one expense of -100, the test reads that sum as "0".
    DBGridEh2->setColumns({
        GridColumn(QStringLiteral("日期"), QStringLiteral("日期")),
        GridColumn(QStringLiteral("时间"), QStringLiteral("时间"), GridFooter::fixed(QStringLiteral("总金额"))),
        GridColumn(QStringLiteral("支出金额"), QStringLiteral("收入/支出金额"), GridFooter::sum()),
        GridColumn(QStringLiteral("提款人"), QStringLiteral("提款人/交款人")),
        GridColumn(QStringLiteral("经手人"), QStringLiteral("经手人")),
        note6,
    });
    // The grid shows whatever ADOQuery8 holds, so each reopen in openBook refreshes it without
    // touching the grid itself.
    DBGridEh2->setSource(DM1->ADOQuery8);
    DBGridEh2->setFitToWidth(true);
    auto *bookLayout = new QVBoxLayout(book);
    bookLayout->addWidget(DBGridEh2);

    auto *col = new QVBoxLayout(this);
    col->addWidget(dates);
    col->addWidget(note);
    col->addWidget(book, 1);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tzhichubaobiao::BitBtn1Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Tzhichubaobiao::BitBtn3Click);
    connectGuarded(BitBtn4, &QPushButton::clicked, this, &Tzhichubaobiao::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tzhichubaobiao::FormShow()
{
    // Each show puts today into both pickers but then lists the whole book, not today's rows; the
    // pickers only take effect once 查询 is pressed.
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    DM1->ADOQuery8->close();
    BitBtn3Click();
}

void Tzhichubaobiao::openBook(const QString &condition, const QVariantList &params)
{
    Dataset *q = DM1->ADOQuery8;
    q->close();
    // The condition is either empty or starts with a space, as in " where ...", and its values
    // travel as parameters rather than in the text; show-all gives "select * from 日常支出记录 order by
    // 提款人,日期".
    q->setSql(QStringLiteral("select * from 日常支出记录") + condition + QStringLiteral(" order by 提款人,日期"), params);
    q->open();
}

void Tzhichubaobiao::BitBtn3Click() { openBook(QString(), {}); }

void Tzhichubaobiao::BitBtn1Click()
{
    // Both picker dates bound the range; the test shows that tomorrow alone yields no rows, while
    // today to tomorrow yields today's rows.
    const SqlCondition days = PeriodCondition(Period::Range, DateTimePicker1->date(), DateTimePicker2->date());
    openBook(QStringLiteral(" where ") + days.sql, days.params);
}

void Tzhichubaobiao::BitBtn4Click()
{
    // Exports the rows as the grid shows them, under the report title, through this dialog's own
    // SaveDialog1.
    ExportGrid(DBGridEh2, QStringLiteral("日常收入支出报表"), SaveDialog1, this);
}
