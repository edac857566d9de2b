/*
 * Two dialogs hand repaired handsets back. Tquji lists jobs with no pickup date from
 * DM1->ADOQuery15, filters them by one whitelisted column and deletes a job for an administrator.
 * On a double click it fills the global qujidengji from the current row and runs it modally.
 * Tqujidengji takes the cause, date and note, writes the pickup in one transaction and reopens the
 * shared query. Both read the operator from a hidden line edit they never fill themselves, and
 * qujidengji must be set before the list is double-clicked.
 */
#include "services/qujifrm.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/daytext.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "rules/likepattern.h"
#include "rules/permissions.h"
#include "rules/repairs.h"
#include "screenkit/screenroutines.h"
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

Tquji *quji = nullptr;
Tqujidengji *qujidengji = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");
const QString kAdministratorOnly = QStringLiteral("对不起，只有系统管理员有删除的权限！");
} // namespace

// One list serves as the combo's choices and as the whitelist BitBtn4Click checks, so the two
// cannot disagree.
const QStringList &Tquji::SearchColumns()
{
    static const QStringList c = {QStringLiteral("机型"), QStringLiteral("顾客姓名"), QStringLiteral("联系电话")};
    return c;
}

Tquji::Tquji(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("quji"));
    setWindowTitle(QStringLiteral("取机登记"));
    resize(1000, 560);

    QGroupBox *search = makeGroup(this, "GroupBox1", QStringLiteral("快速模糊查找"));
    ComboBox1 = makeCombo(search, "ComboBox1", Width::atLeast(100));
    Edit1 = makeEdit(search, "Edit1", Width::atLeast(160));
    BitBtn4 = makeButton(search, "BitBtn4", QStringLiteral("查找"));
    BitBtn5 = makeButton(search, "BitBtn5", QStringLiteral("显示全部"));
    auto *searchRow = new QHBoxLayout(search);
    searchRow->addWidget(ComboBox1);
    searchRow->addWidget(new QLabel(QStringLiteral("包含"), search));
    searchRow->addWidget(Edit1, 1);
    searchRow->addWidget(BitBtn4);
    searchRow->addWidget(BitBtn5);
    BitBtn9 = makeButton(this, "BitBtn9", QStringLiteral("删除记录"));
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("退出"));
    Edit11 = makeEdit(this, "Edit11");
    Edit11->hide();

    QGroupBox *list = makeGroup(this, "GroupBox2", QStringLiteral("请双击需要取走的手机！"));
    DBGridEh1 = new DataGrid(list);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRowSelect(true);
    QList<GridColumn> columns;
    for (const char *f : {"编号", "送修日期", "串码", "机型", "颜色", "供应商", "配件", "顾客姓名", "联系电话", "故障现象",
                          "送修经手人"})
        columns << GridColumn(QString::fromUtf8(f));
    DBGridEh1->setColumns(columns);
    DBGridEh1->setSource(DM1->ADOQuery15);
    DBGridEh1->setAutoFitColumns(true);
    (new QVBoxLayout(list))->addWidget(DBGridEh1);

    auto *top = new QHBoxLayout;
    top->addWidget(search, 1);
    top->addWidget(BitBtn9);
    top->addWidget(BitBtn3);
    auto *col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addWidget(list, 1);

    FocusNextOnEnter::chain({Edit1}, BitBtn4);
    connectGuarded(BitBtn4, &QPushButton::clicked, this, &Tquji::BitBtn4Click);
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &Tquji::BitBtn5Click);
    connectGuarded(BitBtn9, &QPushButton::clicked, this, &Tquji::BitBtn9Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    connectGuarded(DBGridEh1, &DataGrid::doubleClicked, this, &Tquji::DBGridEh1DblClick);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

bool Tquji::event(QEvent *e)
{
    // The list is reopened whenever the window comes back into view: shown,
    // restored, or uncovered when a dialog over it closes. Never from a paint
    // handler, which a reopen would only trigger again.
    const QEvent::Type t = e->type();
    // The reload is queued with a zero-delay timer, so it runs after this event is handled and
    // only while the window is visible; minimizing is a state change that does not reload.
    if ((t == QEvent::Show || t == QEvent::WindowActivate
         || (t == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized)))
        && isVisible())
        QTimer::singleShot(0, this, [this] { guard([this] { FormPaint(); }); });
    return QDialog::event(e);
}

void Tquji::FormShow()
{
    // Each showing empties the search text, refills the column choices with the first one selected
    // and loads the full waiting list.
    Edit1->clear();
    ComboBox1->clear();
    ComboBox1->addItems(SearchColumns());
    ComboBox1->setCurrentIndex(0);
    BitBtn5Click();
}

void Tquji::FormPaint() { BitBtn5Click(); }

void Tquji::BitBtn5Click()
{
    Dataset *q = DM1->ADOQuery15;
    // The shared query is closed before its statement is replaced, and the grid shows it again
    // once it reopens.
    q->close();
    q->setSql(kWaitingList);
    q->open();
}

void Tquji::BitBtn4Click()
{
    Dataset *q = DM1->ADOQuery15;
    // The column is pasted into the statement, so only a listed one is taken.
    const QString column = ComboBox1->currentText().trimmed();
    // Text typed into the combo that is not one of SearchColumns leaves the list closed and only
    // shows the error.
    if (!SearchColumns().contains(column)) {
        q->close();
        Msg::error(kCaption, QStringLiteral("检索字段“%1”不存在，请重新选择！").arg(column));
        return;
    }
    q->close();
    // containsCondition gives the SQL piece and its parameters for the typed text. The piece is
    // bracketed so its terms cannot merge with the 取机日期 test, and the order stays oldest intake
    // first.
    const SqlCondition found = containsCondition(column, Edit1->text());
    q->setSql(QStringLiteral("select * from 返修记录 where (") + found.sql
                  + QStringLiteral(") and (取机日期 is null) order by 送修日期"),
              found.params);
    q->open();
}

void Tquji::BitBtn9Click()
{
    Dataset *q = DM1->ADOQuery15;
    // The operator name in the hidden Edit11 decides, and a non-administrator is refused before
    // anything is asked.
    if (!IsAdministrator(Edit11->text())) {
        Msg::error(kCaption, kAdministratorOnly);
        return;
    }
    // eof here means the list has no current job, so nothing happens.
    if (q->eof())
        return;
    // The job chosen now, whatever the list shows once the question is answered.
    const QString number = q->fieldAsString(QStringLiteral("编号"));
    if (!Msg::question(kCaption, QStringLiteral("确实删除手机送修历史记录？该操作不可恢复！")))
        return;
    try {
        deleteRepairJob(DM1->ADOConnection1, number);
    } catch (const std::exception &e) {
        // On failure the error is shown and the list still reloads, so the grid reflects what the
        // database now holds.
        Msg::plain(e);
        BitBtn5Click();
        return;
    }
    Msg::information(kCaption, QStringLiteral("手机送修历史删除成功！"));
    BitBtn5Click();
}

void Tquji::DBGridEh1DblClick()
{
    Dataset *q = DM1->ADOQuery15;
    // A current row is needed, and qujidengji is used without a null check.
    if (q->eof())
        return;
    Tqujidengji *d = qujidengji;
    const auto f = [&](const char *name) { return q->fieldAsString(QString::fromUtf8(name)); };
    // Fields are copied by column name from the current row. The cause box is emptied and the
    // pickup date set to today, so nothing is left over from the previous job.
    d->Edit10->setText(f("编号"));
    d->Edit7->setText(f("送修日期"));
    d->Edit1->setText(f("串码"));
    d->Edit2->setText(f("机型"));
    d->Edit3->setText(f("颜色"));
    d->Edit4->setText(f("顾客姓名"));
    d->Edit6->setText(f("联系电话"));
    d->Edit9->setText(f("故障现象"));
    d->Edit8->setText(f("备注"));
    d->Edit12->setText(f("供应商"));
    d->Edit13->setText(f("配件"));
    d->Edit11->clear();
    d->DateTimePicker1->setDate(QDate::currentDate());
    Modal::exec(d);
    // Uncovered again: the whole waiting list.
    BitBtn5Click();
}

Tqujidengji::Tqujidengji(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qujidengji"));
    setWindowTitle(QStringLiteral("取机登记"));

    QGroupBox *basic = makeGroup(this, "GroupBox1", QStringLiteral("基本信息"));
    const Width width = Width::atLeast(170);
    auto edit = [&](const char *name) { return makeEdit(basic, name, width); };
    Edit10 = edit("Edit10");
    Edit7 = edit("Edit7");
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    Edit12 = edit("Edit12");
    Edit13 = edit("Edit13");
    Edit9 = edit("Edit9");
    Edit4 = edit("Edit4");
    Edit6 = edit("Edit6");
    // Of the basic fields only the customer's name and phone stay editable; both are written back
    // with the pickup.
    for (QLineEdit *e : {Edit10, Edit7, Edit1, Edit2, Edit3, Edit12, Edit13, Edit9})
        e->setReadOnly(true);
    auto *grid = new QGridLayout(basic);
    const QList<QPair<QString, QLineEdit *>> cells = {
        {QStringLiteral("编号"), Edit10},   {QStringLiteral("送修日期"), Edit7}, {QStringLiteral("串码"), Edit1},
        {QStringLiteral("机型"), Edit2},    {QStringLiteral("颜色"), Edit3},     {QStringLiteral("供应商"), Edit12},
        {QStringLiteral("配件"), Edit13},   {QStringLiteral("故障现象"), Edit9}, {QStringLiteral("顾客姓名"), Edit4},
        {QStringLiteral("联系电话"), Edit6}};
    // Cells go two to a row: entry i is on row i/2, with its label in column (i%2)*2 and its input
    // just right of it, so i = 5 (供应商) lands on row 2, columns 2 and 3.
    for (int i = 0; i < cells.size(); ++i) {
        grid->addWidget(new QLabel(cells[i].first, basic), i / 2, (i % 2) * 2);
        grid->addWidget(cells[i].second, i / 2, (i % 2) * 2 + 1);
    }

    Edit11 = makeEdit(this, "Edit11", Width::atLeast(300));
    DateTimePicker1 = makeDateEdit(this, "DateTimePicker1");
    Edit8 = makeEdit(this, "Edit8", Width::atLeast(300));
    auto *below = new QFormLayout;
    below->addRow(QStringLiteral("故障原因"), Edit11);
    below->addRow(QStringLiteral("取机日期"), DateTimePicker1);
    below->addRow(QStringLiteral("备注"), Edit8);
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("退出"));
    Edit5 = makeEdit(this, "Edit5");
    Edit5->hide();
    auto *col = new QVBoxLayout(this);
    col->addWidget(basic);
    col->addLayout(below);
    col->addLayout(makeButtonRow({BitBtn1, BitBtn3}));

    // Enter runs from the cause through the date and note to 保存, and FormShow starts the focus at
    // the cause.
    FocusNextOnEnter::chain({Edit11, DateTimePicker1, Edit8}, BitBtn1, false);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tqujidengji::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tqujidengji::FormShow() { Edit11->setFocus(); }

void Tqujidengji::BitBtn1Click()
{
    // Nothing is written unless the operator confirms the check question.
    if (!Msg::question(kCaption, QStringLiteral("请您认真核对，检查无误了吗？")))
        return;
    RepairPickup p;
    p.number = Edit10->text();
    p.day = dayText(DateTimePicker1->date());
    p.cause = Edit11->text();
    p.operatorName = Edit5->text();
    p.note = Edit8->text();
    p.customer = Edit4->text();
    p.phone = Edit6->text();
    try {
        Database &db = DM1->ADOConnection1;
        // commit is reached only when writeRepairPickup returns; if it throws, the error is shown
        // and the dialog stays open for another try.
        Transaction transaction(db);
        writeRepairPickup(db, p);
        transaction.commit();
    } catch (const std::exception &e) {
        Msg::plain(e);
        return;
    }
    Msg::information(kCaption, QStringLiteral("取机登记成功！"));
    // The shared list query is reopened so the closed job drops out, then accept ends the modal
    // run started by DBGridEh1DblClick.
    DM1->ADOQuery15->reopen();
    accept();
}
