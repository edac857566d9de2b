/*
 * Shows the operators' cash report for one period. Each of four menu items builds a condition: the
 * journal rows open at once in DM1->ADOQuery10 (DBGridEh2), while the per-operator and overall
 * sums are worked out by a BackgroundSums job on DM1's connection and then fill ADOQuery9
 * (DBGridEh1) and ADOQuery11, which only the print reads. Each new period and each showing cancels
 * the running job before closing the queries, and printing waits for the job.
 */
#include "services/baobiaofrm.h"
#include "data/backgroundsums.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/daytext.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/reportpreview.h"
#include "reports/cashreport.h"
#include "rules/cashtotals.h"
#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

Tbaobiao *baobiao = nullptr;

Tbaobiao::Tbaobiao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("baobiao"));
    setWindowTitle(QStringLiteral("操作人员收款报表"));
    resize(920, 620);

    QGroupBox *dates = makeGroup(this, "GroupBox1", QStringLiteral("日期条件"));
    DateTimePicker1 = makeDateEdit(dates, "DateTimePicker1");
    DateTimePicker2 = makeDateEdit(dates, "DateTimePicker2");
    auto *dateRow = new QHBoxLayout(dates);
    dateRow->addWidget(new QLabel(QStringLiteral("日期从"), dates));
    dateRow->addWidget(DateTimePicker1);
    dateRow->addWidget(new QLabel(QStringLiteral("到"), dates));
    dateRow->addWidget(DateTimePicker2);

    PopupMenu1 = new QMenu(this);
    auto item = [this](const char *name, const QString &text) {
        QAction *a = PopupMenu1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    N11 = item("N11", QStringLiteral("当天收款统计"));
    N21 = item("N21", QStringLiteral("本月收款统计"));
    N2 = item("N2", QStringLiteral("本年收款统计"));
    N1 = item("N1", QStringLiteral("区间收款统计"));
    RzMenuButton1 = new QToolButton(this);
    RzMenuButton1->setObjectName(QStringLiteral("RzMenuButton1"));
    RzMenuButton1->setText(QStringLiteral("统计方式"));
    RzMenuButton1->setMenu(PopupMenu1);
    RzMenuButton1->setPopupMode(QToolButton::InstantPopup);
    RzMenuButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("打印"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));
    // Edit11 and Edit12 stay hidden; they only carry the period's texts from openPeriod to
    // RMReport1.
    Edit11 = makeEdit(this, "Edit11");
    Edit12 = makeEdit(this, "Edit12");
    Edit11->hide();
    Edit12->hide();

    QGroupBox *summary = makeGroup(this, "GroupBox2", QStringLiteral("操作员收款汇总报表"));
    DBGridEh1 = new DataGrid(summary);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRowSelect(true);
    // Each column takes the field first and the title second: 经手人 is shown as 操作员 and 总金额 as 金额,
    // with the caption 总金额 in the footer beside the summed amount.
    DBGridEh1->setColumns({
        GridColumn(QStringLiteral("经手人"), QStringLiteral("操作员"), GridFooter::fixed(QStringLiteral("总金额"))),
        GridColumn(QStringLiteral("总金额"), QStringLiteral("金额"), GridFooter::sum()),
    });
    DBGridEh1->setSource(DM1->ADOQuery9);
    DBGridEh1->setFitToWidth(true);
    (new QVBoxLayout(summary))->addWidget(DBGridEh1);

    QGroupBox *detail = makeGroup(this, "GroupBox3", QStringLiteral("收款明细"));
    DBGridEh2 = new DataGrid(detail);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setRowSelect(true);
    // The footers give the row count under 类别 and the summed 金额, each with a fixed caption in the
    // column before it.
    DBGridEh2->setColumns({
        GridColumn(QStringLiteral("经手人"), QStringLiteral("经手人"), GridFooter::fixed(QStringLiteral("合计笔数"))),
        GridColumn(QStringLiteral("类别"), QStringLiteral("类别"), GridFooter::count()),
        GridColumn(QStringLiteral("日期"), QStringLiteral("日期")),
        GridColumn(QStringLiteral("时间"), QStringLiteral("时间"), GridFooter::fixed(QStringLiteral("合计金额"))),
        GridColumn(QStringLiteral("金额"), QStringLiteral("金额"), GridFooter::sum()),
    });
    DBGridEh2->setSource(DM1->ADOQuery10);
    DBGridEh2->setFitToWidth(true);
    (new QVBoxLayout(detail))->addWidget(DBGridEh2);

    auto *top = new QHBoxLayout;
    top->addWidget(dates);
    top->addWidget(RzMenuButton1);
    top->addStretch(1);
    top->addWidget(BitBtn3);
    top->addWidget(BitBtn2);
    auto *grids = new QHBoxLayout;
    grids->addWidget(summary, 2);
    grids->addWidget(detail, 3);
    auto *col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addLayout(grids, 1);

    m_sums = new BackgroundSums(DM1->ADOConnection1, this);

    connectGuarded(N11, &QAction::triggered, this, &Tbaobiao::N11Click);
    connectGuarded(N21, &QAction::triggered, this, &Tbaobiao::N21Click);
    connectGuarded(N2, &QAction::triggered, this, &Tbaobiao::N2Click);
    connectGuarded(N1, &QAction::triggered, this, &Tbaobiao::N1Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Tbaobiao::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tbaobiao::FormShow()
{
    // Both grids stay empty until a period is chosen.
    m_sums->cancel();
    // ADOQuery11 is closed too although no grid shows it, so nothing of an earlier period stays
    // for the print.
    DM1->ADOQuery9->close();
    DM1->ADOQuery10->close();
    DM1->ADOQuery11->close();
    Edit11->clear();
    Edit12->clear();
    // Both pickers start on today, so a range chosen without touching them covers one day.
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
}

namespace {
// Closes and clears the dataset before setting the new statement with its parameters and opening
// it, so each call replaces what the dataset held.
void openList(Dataset *q, const SqlCondition &statement)
{
    q->close();
    q->clearSql();
    q->setSql(statement.sql, statement.params);
    q->open();
}
} // namespace

void Tbaobiao::openPeriod(const SqlCondition &period, const QString &from, const QString &to)
{
    // The sums stay empty until they arrive from beside the window; the rows come at once.
    m_sums->cancel();
    // The sum queries stay closed until this period's job reports back; the row query is rebuilt
    // at once below.
    DM1->ADOQuery9->close();
    DM1->ADOQuery11->close();
    // The period's SQL is appended after "where", so it must be a bare condition; rows come
    // ordered by 类别, then 日期.
    openList(DM1->ADOQuery10,
             {QStringLiteral("select * from 收支记录 where ") + period.sql + QStringLiteral(" order by 类别,日期"),
              period.params});
    Edit11->setText(from);
    Edit12->setText(to);
    // The work lambda copies period because the reference argument need not outlive openPeriod
    // while the job runs beside the window; it passes the job's Database to cashTotals.
    m_sums->start([period](Database &db) { return cashTotals(db, period); },
                  [](const CashTotals &totals) {
                      // On success the totals become two statements: rows per operator for
                      // ADOQuery9 and one total row for ADOQuery11.
                      openList(DM1->ADOQuery9, cashByOperatorRows(totals));
                      openList(DM1->ADOQuery11, cashTotalRow(totals));
                  },
                  [](const std::exception &e) {
                      // On failure both sum queries are left closed while ADOQuery10 keeps its
                      // rows, and the error is shown.
                      DM1->ADOQuery9->close();
                      DM1->ADOQuery11->close();
                      Msg::standardError(e);
                  });
}

bool Tbaobiao::sumsPending() const { return m_sums->pending(); }
void Tbaobiao::waitForSums() { m_sums->wait(); }

void Tbaobiao::N11Click()
{
    // The fixed periods pass the same text twice, here 当天 and 当天, as the print's from and to.
    openPeriod(PeriodCondition(Period::Today), QStringLiteral("当天"), QStringLiteral("当天"));
}

void Tbaobiao::N21Click()
{
    openPeriod(PeriodCondition(Period::ThisMonth), QStringLiteral("本月"), QStringLiteral("本月"));
}

void Tbaobiao::N2Click()
{
    openPeriod(PeriodCondition(Period::ThisYear), QStringLiteral("本年"), QStringLiteral("本年"));
}

void Tbaobiao::N1Click()
{
    // Only this period reads the pickers; their dates go into the condition and, through dayText,
    // into the print texts.
    const QDate from = DateTimePicker1->date(), to = DateTimePicker2->date();
    openPeriod(PeriodCondition(Period::Range, from, to), dayText(from), dayText(to));
}

Report Tbaobiao::RMReport1() const
{
    // The report takes the per-operator rows, the total row and the detail rows in that order,
    // with the two period texts.
    return cashReport(DM1->ADOQuery9, DM1->ADOQuery11, DM1->ADOQuery10, Edit11->text(), Edit12->text());
}

void Tbaobiao::BitBtn3Click()
{
    // Waiting first means ADOQuery9 and 11 hold this period's totals, or stay closed after a
    // failure, when the report reads them.
    waitForSums();
    ReportPreview::show(RMReport1(), this);
}
