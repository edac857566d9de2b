/*
 * Shows the stock-in lines and the sale lines whose IMEI contains the typed text, in two grids
 * bound to DM1->ADOQuery46 and DM1->ADOQuery47. Each change of the text reruns both queries
 * through openByImei, which closes the dataset, replaces its SQL and opens it again. Showing the
 * dialog empties the text and runs both queries once, so the grids then list every line.
 */
#include "handset/lishiziliaofrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "rules/likepattern.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

Tlishiziliao *lishiziliao = nullptr;

namespace {
// Builds a grid that selects whole rows, with one column per field in the order given. Only the
// field 机型 passes 型号 as GridColumn's second argument; every other field passes an empty string.
DataGrid *makeList(QWidget *parent, const char *name, const QStringList &fields, Dataset *source)
{
    auto *grid = new DataGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setRowSelect(true);
    QList<GridColumn> columns;
    for (const QString &f : fields)
        columns << GridColumn(f, f == QStringLiteral("机型") ? QStringLiteral("型号") : QString());
    grid->setColumns(columns);
    grid->setSource(source);
    grid->setFitToWidth(true);
    return grid;
}

// The lines of a table whose IMEI contains the text as typed. The IMEIs are
// searched in their index, much smaller than the table, and only the lines
// found are read.
void openByImei(Dataset *q, const QString &table, const QString &text)
{
    q->close();
    q->clearSql();
    // The alias i is the table the condition is matched against, so the typed text is compared
    // with i.串码 while the selected columns come from t.
    const SqlCondition found = containsCondition(QStringLiteral("i.串码"), text);
    // The table is joined to itself on rowid, so each matching row of i yields that same row's
    // columns through t. Only the table name is placed into the SQL text; the typed text goes in
    // through the condition's parameters.
    q->setSql(QStringLiteral("select t.* from %1 as i cross join %1 as t on t.rowid = i.rowid where ").arg(table)
                  + found.sql,
              found.params);
    q->open();
}
} // namespace

Tlishiziliao::Tlishiziliao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("lishiziliao"));
    setWindowTitle(QStringLiteral("手机历史资料查询"));
    resize(1000, 640);

    Edit1 = makeEdit(this, "Edit1", Width::atLeast(220));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));
    auto *search = makeInputBox(this, QStringLiteral("输入部分串码查询历史资料"),
                                {new QLabel(QStringLiteral("串码"), this), Edit1});

    auto *stockIn = makeGroup(this, "GroupBox2", QStringLiteral("入库记录"));
    DBGridEh1 = makeList(stockIn, "DBGridEh1",
                         {QStringLiteral("入库日期"), QStringLiteral("串码"), QStringLiteral("机型"), QStringLiteral("进价"),
                          QStringLiteral("底价"), QStringLiteral("配件"), QStringLiteral("颜色"), QStringLiteral("供应商"),
                          QStringLiteral("入库原因"), QStringLiteral("经手人")},
                         DM1->ADOQuery46);
    (new QVBoxLayout(stockIn))->addWidget(DBGridEh1);
    auto *sales = makeGroup(this, "GroupBox3", QStringLiteral("出库记录"));
    DBGridEh2 = makeList(sales, "DBGridEh2",
                         {QStringLiteral("出库日期"), QStringLiteral("串码"), QStringLiteral("机型"), QStringLiteral("进价"),
                          QStringLiteral("售价"), QStringLiteral("底价"), QStringLiteral("配件"), QStringLiteral("颜色"),
                          QStringLiteral("供应商"), QStringLiteral("出库原因"), QStringLiteral("经手人"),
                          QStringLiteral("顾客名称"), QStringLiteral("联系电话")},
                         DM1->ADOQuery47);
    (new QVBoxLayout(sales))->addWidget(DBGridEh2);

    auto *top = new QHBoxLayout;
    top->addWidget(search);
    top->addStretch(1);
    top->addWidget(BitBtn2);
    auto *col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addWidget(stockIn, 1);
    col->addWidget(sales, 1);

    // Runs on every keystroke, so each typed or deleted character reruns both queries.
    connectGuarded(Edit1, &QLineEdit::textChanged, this, &Tlishiziliao::Edit1Change);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tlishiziliao::FormShow()
{
    {
        // The blocker keeps the clearing from firing Edit1Change through textChanged, so the call
        // below opens each list only once per showing.
        const QSignalBlocker quiet(Edit1);
        Edit1->clear();
    }
    // The emptied text lists every line of both tables.
    Edit1Change();
}

void Tlishiziliao::Edit1Change()
{
    // Both grids take the same text, so the stock-in and sale lists answer the same search.
    openByImei(DM1->ADOQuery46, QStringLiteral("入库明细"), Edit1->text());
    openByImei(DM1->ADOQuery47, QStringLiteral("出库明细"), Edit1->text());
}
