/*
 * Shows the stock-in history of one kind of line, as described by the Kind a subclass hands in:
 * its table, the dataset bound to the grid, the messages and the undo write. Showing sets both
 * dates to today and runs the today item. Each period item rebuilds the statement on the Kind's
 * dataset. Deleting checks the operator in the hidden Edit1, takes the current line's rowid, runs
 * the Kind's undo in one transaction, and then drops only that row from the open dataset.
 */
#include "goods/stockinhistoryform.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/conditions.h"
#include "rules/permissions.h"
#include "screenkit/periodmenu.h"
#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kCaption = QStringLiteral("提示");
}

StockInHistoryForm::StockInHistoryForm(const Kind &kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    resize(960, 600);
    Edit1 = makeEdit(this, "Edit1");
    Edit1->hide();

    GroupBox1 = makeGroup(this, "GroupBox1", QString());
    DateTimePicker1 = makeDateEdit(GroupBox1, "DateTimePicker1");
    DateTimePicker2 = makeDateEdit(GroupBox1, "DateTimePicker2");
    m_conditions = new QHBoxLayout(GroupBox1);
    m_conditions->addWidget(new QLabel(QStringLiteral("日期从"), GroupBox1));
    m_conditions->addWidget(DateTimePicker1);
    m_conditions->addWidget(new QLabel(QStringLiteral("到"), GroupBox1));
    m_conditions->addWidget(DateTimePicker2);

    RzMenuButton1 = makeButton(this, "RzMenuButton1", QStringLiteral("查询方式"));
    // The five actions are taken by index, so the text list and the N1..N5 assignments must keep
    // the same count and order.
    const QList<QAction *> items = attachPeriodMenu(
        RzMenuButton1,
        {QStringLiteral("当天入库情况"), QStringLiteral("本月入库情况"), QStringLiteral("本年入库情况"),
         QStringLiteral("区间内入库情况"), QStringLiteral("显示全部")},
        [this](Period p) { runPeriod(p); });
    N1 = items[0];
    N2 = items[1];
    N3 = items[2];
    N4 = items[3];
    N5 = items[4];
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("删除入库记录"));
    BitBtn5 = makeButton(this, "BitBtn5", QStringLiteral("导出到EXCEL"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("退出"));

    GroupBox2 = makeGroup(this, "GroupBox2", QString());
    DBGridEh1 = new DataGrid(GroupBox2);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // The grid shows whatever the Kind's dataset holds, so runPeriod only has to reset that
    // dataset.
    DBGridEh1->setSource(m_kind.list);
    DBGridEh1->setSortingEnabled(true);
    DBGridEh1->setFitToWidth(true);
    DBGridEh1->setToolTip(QStringLiteral("双击表格可导出到EXCEL"));
    auto *listLayout = new QVBoxLayout(GroupBox2);
    listLayout->addWidget(DBGridEh1);

    auto *top = new QHBoxLayout;
    top->addWidget(GroupBox1);
    top->addWidget(RzMenuButton1, 0, Qt::AlignBottom);
    top->addStretch(1);
    for (QPushButton *b : {BitBtn2, BitBtn5, BitBtn1})
        top->addWidget(b, 0, Qt::AlignBottom);
    auto *col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addWidget(GroupBox2, 1);

    connectGuarded(BitBtn2, &QPushButton::clicked, this, &StockInHistoryForm::BitBtn2Click);
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &StockInHistoryForm::BitBtn5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void StockInHistoryForm::FormShow()
{
    // Both dates start at today so that the range item has a default, but only the today item is
    // run here.
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    runPeriod(Period::Today);
}

void StockInHistoryForm::runPeriod(Period period)
{
    Dataset *q = m_kind.list;
    q->close();
    // The subclass's filterCondition joins the date condition for the first four items; for 显示全部
    // an empty condition takes its place.
    const SqlCondition where =
        allOf({PeriodCondition(period, DateTimePicker1->date(), DateTimePicker2->date()),
               period == Period::All ? SqlCondition() : filterCondition()});
    // The rowid is selected as _rowid_ so that the delete can name the exact line, and ordering by
    // 日期 keeps the lines by day.
    q->setSql(QStringLiteral("select rowid as _rowid_, * from ") + m_kind.table + whereClause(where)
                  + QStringLiteral(" order by 日期"),
              where.params);
    q->open();
}

void StockInHistoryForm::BitBtn2Click()
{
    // The right to delete is judged from the operator carried in the hidden Edit1, before anything
    // else is read.
    if (!IsAdministrator(Edit1->text())) {
        Msg::error(kCaption, QStringLiteral("对不起，只有系统管理员有删除的权限！"));
        return;
    }
    Dataset *q = m_kind.list;
    // With no open list or no current row there is nothing to undo, and no question is asked.
    if (!q->isActive() || q->eof())
        return;
    // The rowid is read before the question, while the current row is still the one the user
    // picked.
    const qint64 line = q->fieldAsString(QStringLiteral("_rowid_")).toLongLong();
    if (!Msg::question(kCaption, m_kind.question))
        return;
    // undo reports whether it changed the stock, and that choice picks between the done and
    // stockUnchanged messages.
    bool stockChanged = false;
    try {
        Database &db = DM1->ADOConnection1;
        // If the undo throws, the commit is skipped, the error is shown and the row stays in the
        // list.
        Transaction transaction(db);
        stockChanged = m_kind.undo(db, line);
        transaction.commit();
    } catch (const std::exception &e) {
        Msg::plain(e);
        return;
    }
    // The row is dropped by its rowid, and this happens only after a successful commit.
    q->dropRow(line);
    Msg::information(kCaption, stockChanged ? m_kind.done : m_kind.stockUnchanged);
}

// Export writes the grid through this form's SaveDialog1 under the Kind's exportName.
void StockInHistoryForm::BitBtn5Click() { ExportGrid(DBGridEh1, m_kind.exportName, SaveDialog1, this); }
