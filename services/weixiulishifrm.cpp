/*
 * Shows the repair history in two grids: every job from DM1->ADOQuery16 and the picked-up ones
 * from DM1->ADOQuery17. openLists filters both together by IMEI and supplier. Deletion is allowed
 * only to an administrator, comes from the 删除记录 menu button or either grid's popup, and reloads
 * both lists whether or not it succeeds. Export writes a grid out through ExportGrid. FormShow
 * resets the filters to all suppliers and no IMEI, then loads everything.
 */
#include "services/weixiulishifrm.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/permissions.h"
#include "rules/repairs.h"
#include "screenkit/screenroutines.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

Tweixiulishi *weixiulishi = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");

// Builds a row-selecting grid with one column per field name, bound to source and auto-fitting its
// columns.
DataGrid *makeJobGrid(QWidget *parent, const char *name, Dataset *source, const QList<const char *> &fields)
{
    auto *grid = new DataGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setRowSelect(true);
    QList<GridColumn> columns;
    for (const char *f : fields)
        columns << GridColumn(QString::fromUtf8(f));
    grid->setColumns(columns);
    grid->setSource(source);
    grid->setAutoFitColumns(true);
    return grid;
}

QToolButton *menuButton(QWidget *parent, const char *name, const QString &text, QMenu *menu)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setMenu(menu);
    // InstantPopup opens the menu on the click itself, so the button has no action of its own.
    b->setPopupMode(QToolButton::InstantPopup);
    return b;
}

QAction *item(QMenu *menu, const char *name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}
} // namespace

Tweixiulishi::Tweixiulishi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("weixiulishi"));
    setWindowTitle(QStringLiteral("手机维修历史记录"));
    resize(1100, 680);

    QGroupBox *imei = makeGroup(this, "GroupBox1", QStringLiteral("查询条件"));
    Edit1 = makeEdit(imei, "Edit1", Width::atLeast(180));
    auto *imeiRow = new QHBoxLayout(imei);
    imeiRow->addWidget(new QLabel(QStringLiteral("串码"), imei));
    imeiRow->addWidget(Edit1);
    QGroupBox *supplier = makeGroup(this, "GroupBox2", QStringLiteral("供应商条件"));
    ComboBox3 = makeCombo(supplier, "ComboBox3", Width::atLeast(150));
    CheckBox1 = new QCheckBox(QStringLiteral("显示全部供应商"), supplier);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *supplierRow = new QHBoxLayout(supplier);
    supplierRow->addWidget(ComboBox3);
    supplierRow->addWidget(CheckBox1);

    BitBtn4 = makeButton(this, "BitBtn4", QStringLiteral("查询"));
    BitBtn5 = makeButton(this, "BitBtn5", QStringLiteral("显示全部"));
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("退出"));
    auto *deleteMenu = new QMenu(this);
    N3 = item(deleteMenu, "N3", QStringLiteral("删除送修记录"));
    N4 = item(deleteMenu, "N4", QStringLiteral("删除取机记录"));
    RzMenuButton2 = menuButton(this, "RzMenuButton2", QStringLiteral("删除记录"), deleteMenu);
    auto *exportMenu = new QMenu(this);
    N1 = item(exportMenu, "N1", QStringLiteral("导出送修历史记录"));
    N2 = item(exportMenu, "N2", QStringLiteral("导出取机历史记录"));
    RzMenuButton1 = menuButton(this, "RzMenuButton1", QStringLiteral("导出到EXCEL"), exportMenu);
    Edit11 = makeEdit(this, "Edit11");
    Edit11->hide();

    QGroupBox *all = makeGroup(this, "GroupBox3", QStringLiteral("手机送修历史记录"));
    DBGridEh1 = makeJobGrid(all, "DBGridEh1", DM1->ADOQuery16,
                            {"送修日期", "送修经手人", "串码", "机型", "颜色", "供应商", "配件", "故障现象", "顾客姓名",
                             "联系电话", "备注"});
    auto *popup1 = new QMenu(this);
    N5 = item(popup1, "N5", QStringLiteral("删除送修记录"));
    DBGridEh1->setPopupMenu(popup1);
    (new QVBoxLayout(all))->addWidget(DBGridEh1);
    QGroupBox *picked = makeGroup(this, "GroupBox4", QStringLiteral("取机历史记录"));
    DBGridEh2 = makeJobGrid(picked, "DBGridEh2", DM1->ADOQuery17,
                            {"取机日期", "取机经手人", "串码", "机型", "颜色", "供应商", "配件", "故障现象", "故障原因",
                             "顾客姓名", "联系电话", "备注"});
    auto *popup2 = new QMenu(this);
    N6 = item(popup2, "N6", QStringLiteral("删除取机记录"));
    DBGridEh2->setPopupMenu(popup2);
    (new QVBoxLayout(picked))->addWidget(DBGridEh2);

    auto *top = new QHBoxLayout;
    top->addWidget(imei);
    top->addWidget(supplier);
    top->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{BitBtn4, BitBtn5, RzMenuButton2, RzMenuButton1, BitBtn3})
        top->addWidget(w);
    auto *col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addWidget(all, 1);
    col->addWidget(picked, 1);

    FillComboFromQuery(ComboBox3, QStringLiteral("select distinct 供应商 from 返修记录"), QStringLiteral("供应商"));
    FocusNextOnEnter::chain({Edit1}, BitBtn4);
    connectGuarded(BitBtn4, &QPushButton::clicked, this, &Tweixiulishi::BitBtn4Click);
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &Tweixiulishi::BitBtn5Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    // The menu button and each grid's popup share slots: N3 and N5 delete from the full list, N4
    // and N6 from the pickup list.
    connectGuarded(N3, &QAction::triggered, this, &Tweixiulishi::N3Click);
    connectGuarded(N5, &QAction::triggered, this, &Tweixiulishi::N3Click);
    connectGuarded(N4, &QAction::triggered, this, &Tweixiulishi::N4Click);
    connectGuarded(N6, &QAction::triggered, this, &Tweixiulishi::N4Click);
    connectGuarded(N1, &QAction::triggered, this, &Tweixiulishi::N1Click);
    connectGuarded(N2, &QAction::triggered, this, &Tweixiulishi::N2Click);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tweixiulishi::FormShow()
{
    ComboBox3->clear();
    ComboBox3->setEditText(QString());
    // Checked means no supplier filter, so the first load covers every supplier.
    CheckBox1->setChecked(true);
    Edit1->clear();
    Edit1->setFocus();
    BitBtn5Click();
}

void Tweixiulishi::openLists(const QString &imeiCondition, const QVariantList &imei)
{
    // The pickup list always keeps 标志='Y'. An IMEI condition goes in front of it so its ? matches
    // the first parameter, and the supplier test is appended last, in the same order as its
    // parameter.
    QStringList all, picked = {QStringLiteral("标志='Y'")};
    QVariantList allParams = imei, pickedParams = imei;
    if (!imeiCondition.isEmpty()) {
        all << imeiCondition;
        picked.prepend(imeiCondition);
    }
    // With the box unchecked and an IMEI searched, the pickup list runs "select * from 返修记录 where
    // 串码=? and 标志='Y' and 供应商=? order by 送修日期" with the IMEI, then the supplier.
    if (!CheckBox1->isChecked()) {
        all << QStringLiteral("供应商=?");
        picked << QStringLiteral("供应商=?");
        allParams << ComboBox3->currentText();
        pickedParams << ComboBox3->currentText();
    }
    const auto open = [](Dataset *q, const QStringList &conditions, const QVariantList &params) {
        q->close();
        QString sql = QStringLiteral("select * from 返修记录");
        // With no conditions, as from 显示全部 with all suppliers, the full list has no where clause
        // at all.
        if (!conditions.isEmpty())
            sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
        q->setSql(sql + QStringLiteral(" order by 送修日期"), params);
        q->open();
    };
    open(DM1->ADOQuery16, all, allParams);
    open(DM1->ADOQuery17, picked, pickedParams);
}

void Tweixiulishi::BitBtn5Click() { openLists(QString(), {}); }

// The IMEI is compared exactly as typed in Edit1.
void Tweixiulishi::BitBtn4Click() { openLists(QStringLiteral("串码=?"), {Edit1->text()}); }

void Tweixiulishi::deleteJob(Dataset *q, const QString &question, const QString &done)
{
    // Permission comes from the operator name in the hidden Edit11, and eof on the chosen list
    // means there is no row to delete.
    if (!IsAdministrator(Edit11->text())) {
        Msg::error(kCaption, QStringLiteral("对不起，只有系统管理员有删除的权限！"));
        return;
    }
    if (q->eof())
        return;
    // The job chosen now, whatever the lists show once the question is answered.
    const QString number = q->fieldAsString(QStringLiteral("编号"));
    if (!Msg::question(kCaption, question))
        return;
    // A failure is held rather than shown at once, so both lists reload before any message box
    // appears.
    std::optional<AppError> failure;
    try {
        deleteRepairJob(DM1->ADOConnection1, number);
    } catch (const std::exception &e) {
        failure = AppError(errorText(e), errorDetails(e));
    }
    // The job leaves both lists.
    DM1->ADOQuery16->reopen();
    DM1->ADOQuery17->reopen();
    if (failure)
        Msg::plain(*failure);
    else
        Msg::information(kCaption, done);
}

void Tweixiulishi::N3Click()
{
    deleteJob(DM1->ADOQuery16, QStringLiteral("确实删除手机送修历史记录？该操作不可恢复！"),
              QStringLiteral("手机送修历史删除成功！"));
}

void Tweixiulishi::N4Click()
{
    deleteJob(DM1->ADOQuery17, QStringLiteral("确实删除手机取机历史记录？该操作不可恢复！"),
              QStringLiteral("手机取机历史删除成功！"));
}

// Exports the full history grid under that title; N2Click does the same for the pickup grid.
void Tweixiulishi::N1Click() { ExportGrid(DBGridEh1, QStringLiteral("手机送修历史记录"), SaveDialog1, this); }

void Tweixiulishi::N2Click() { ExportGrid(DBGridEh2, QStringLiteral("手机取机历史记录"), SaveDialog1, this); }
