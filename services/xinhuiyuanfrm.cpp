/*
 * Manages members: the grid shows the ListedColumns of 会员卡信息 through DM1->ADOQuery34, and each
 * edit of the search box reruns the list statement with a contains-condition on the chosen column.
 * The current row of that same dataset is the member that modify and delete act on.
 * reopenMemberList, called by the add and modify dialogs, reopens the list with whatever statement
 * it last held. The ratio box reads the spending-per-point value from 积分比例 on showing and saves it
 * through setPointsRatio. The hidden Edit1 carries the operator name, which decides who may
 * redeem, modify and delete.
 */
#include "services/xinhuiyuanfrm.h"
#include "rules/likepattern.h"
#include "rules/pointsbook.h"
#include "rules/readonlyrun.h"
#include "screenkit/screenroutines.h"
#include "services/duihuanfrm.h"
#include "rules/permissions.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/formwidgets.h"
#include "platform/formshow.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "services/xinzenghuiyuanfrm.h"
#include "services/xiugaihuiyuanfrm.h"
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

Txinhuiyuan *xinhuiyuan = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");
const QString kAdministratorOnly = QStringLiteral("对不起，只有系统管理员有修改或删除的权限！");

// The commands share a width.
const Width kButtonWidth = Width::atLeast(96);
} // namespace

// Gives the grid its column order and acts as the whitelist in Edit7Change. Any listed column
// passes that check, not only the five that SearchColumns offers.
const QStringList &Txinhuiyuan::ListedColumns()
{
    static const QStringList c = {
        QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("性别"),     QStringLiteral("身份证号"),
        QStringLiteral("生日类型"), QStringLiteral("生日"),     QStringLiteral("地址"),     QStringLiteral("固定电话"),
        QStringLiteral("手机"),     QStringLiteral("积分"),     QStringLiteral("起用日期")};
    return c;
}

// Each entry here is also in ListedColumns, so every offered choice passes the search check. Index
// 0, 会员卡号, is the default that FormShow selects.
const QStringList &Txinhuiyuan::SearchColumns()
{
    static const QStringList c = {QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("地址"),
                                  QStringLiteral("固定电话"), QStringLiteral("手机")};
    return c;
}

Txinhuiyuan::Txinhuiyuan(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("xinhuiyuan"));
    setWindowTitle(QStringLiteral("会员信息管理"));
    resize(1000, 620);

    // Nothing in this form sets Edit1. FormShow and the modify and delete commands only read its
    // text as the operator name.
    Edit1 = makeEdit(this, "Edit1");
    Edit1->hide();

    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("快速检索"));
    ComboBox3 = makeCombo(GroupBox1, "ComboBox3", Width::atLeast(110));
    Edit7 = makeEdit(GroupBox1, "Edit7", Width::atLeast(160));
    auto *search = new QHBoxLayout(GroupBox1);
    search->addWidget(ComboBox3);
    search->addWidget(new QLabel(QStringLiteral("包含"), GroupBox1));
    search->addWidget(Edit7, 1);

    GroupBox2 = makeGroup(this, "GroupBox2", QStringLiteral("操作导航"));
    BitBtn1 = makeButton(GroupBox2, "BitBtn1", QStringLiteral("新增会员"), kButtonWidth);
    BitBtn2 = makeButton(GroupBox2, "BitBtn2", QStringLiteral("修改会员"), kButtonWidth);
    BitBtn3 = makeButton(GroupBox2, "BitBtn3", QStringLiteral("删除会员"), kButtonWidth);
    BitBtn6 = makeButton(GroupBox2, "BitBtn6", QStringLiteral("导出到EXCEL"), kButtonWidth);
    BitBtn4 = makeButton(GroupBox2, "BitBtn4", QStringLiteral("退出"), kButtonWidth);
    BitBtn5 = makeButton(GroupBox2, "BitBtn5", QStringLiteral("积分兑换"), kButtonWidth);
    auto *commands = new QGridLayout(GroupBox2);
    commands->addWidget(BitBtn1, 0, 0);
    commands->addWidget(BitBtn2, 0, 1);
    commands->addWidget(BitBtn3, 0, 2);
    commands->addWidget(BitBtn6, 1, 0);
    commands->addWidget(BitBtn5, 1, 1);
    commands->addWidget(BitBtn4, 1, 2);

    // Reads as a sentence: spend so much, earn one point.
    GroupBox3 = makeGroup(this, "GroupBox3", QStringLiteral("积分比例设置"));
    Edit2 = makeEdit(GroupBox3, "Edit2", Width::exactly(70));
    new NumericKeyFilter(Edit2, false);
    // The point count "1" is fixed text. Only the money amount in Edit2 is read and saved.
    Label5 = makeLabel(GroupBox3, "Label5", QStringLiteral("1"));
    QFont big = Label5->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    Label5->setFont(big);
    Label5->setStyleSheet(QStringLiteral("color: red"));
    BitBtn7 = makeButton(GroupBox3, "BitBtn7", QStringLiteral("确定"));
    auto *ratio = new QHBoxLayout(GroupBox3);
    ratio->addWidget(new QLabel(QStringLiteral("消费"), GroupBox3));
    ratio->addWidget(Edit2);
    ratio->addWidget(new QLabel(QStringLiteral("元积"), GroupBox3));
    ratio->addWidget(Label5);
    ratio->addWidget(new QLabel(QStringLiteral("分"), GroupBox3));
    ratio->addWidget(BitBtn7);

    GroupBox4 = makeGroup(this, "GroupBox4", QStringLiteral("会员列表"));
    DBGridEh1 = new DataGrid(GroupBox4);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setSortingEnabled(true);
    DBGridEh1->setToolTip(QStringLiteral("单击列头可实现排序"));
    QList<GridColumn> columns;
    // Only four columns get footers: "合计数量" under 会员卡号 labels the count under 会员姓名, and "合计积分"
    // under 手机 labels the sum under 积分. Every other column keeps a default GridFooter.
    for (const QString &field : ListedColumns()) {
        GridFooter footer;
        if (field == QStringLiteral("会员卡号"))
            footer = GridFooter::fixed(QStringLiteral("合计数量"));
        else if (field == QStringLiteral("会员姓名"))
            footer = GridFooter::count();
        else if (field == QStringLiteral("手机"))
            footer = GridFooter::fixed(QStringLiteral("合计积分"));
        else if (field == QStringLiteral("积分"))
            footer = GridFooter::sum();
        columns << GridColumn(field, QString(), footer);
    }
    DBGridEh1->setColumns(columns);
    DBGridEh1->setSource(DM1->ADOQuery34);
    DBGridEh1->setFitToWidth(true);
    // The popup's N1 repeats the 积分兑换 button, and FormShow enables or disables both together.
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("积分兑换"));
    N1->setObjectName(QStringLiteral("N1"));
    DBGridEh1->setPopupMenu(PopupMenu1);
    auto *listLayout = new QVBoxLayout(GroupBox4);
    listLayout->addWidget(DBGridEh1);

    auto *top = new QHBoxLayout;
    top->addWidget(GroupBox1, 1);
    top->addWidget(GroupBox2);
    top->addWidget(GroupBox3);
    auto *col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addWidget(GroupBox4, 1);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Txinhuiyuan::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Txinhuiyuan::BitBtn2Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Txinhuiyuan::BitBtn3Click);
    connectGuarded(BitBtn6, &QPushButton::clicked, this, &Txinhuiyuan::BitBtn6Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::close);
    // textChanged fires on every keystroke, so each character typed reruns the member query.
    connectGuarded(Edit7, &QLineEdit::textChanged, this, &Txinhuiyuan::Edit7Change);
    connectGuarded(DBGridEh1, &DataGrid::doubleClicked, this, &Txinhuiyuan::DBGridEh1DblClick);
    connectGuarded(BitBtn7, &QPushButton::clicked, this, &Txinhuiyuan::BitBtn7Click);
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &Txinhuiyuan::BitBtn5Click);
    connectGuarded(N1, &QAction::triggered, this, &Txinhuiyuan::N1Click);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Txinhuiyuan::FormShow()
{
    ComboBox3->clear();
    ComboBox3->addItems(SearchColumns());
    ComboBox3->setCurrentIndex(0);
    {
        // The whole list is opened below; a search of the emptied box would be undone at once.
        const QSignalBlocker quiet(Edit7);
        Edit7->clear();
    }
    // Reopening with the bare statement drops any earlier search, which matches the search box
    // just cleared.
    Dataset *q = DM1->ADOQuery34;
    q->close();
    q->setSql(kMemberListSql);
    q->open();

    // ADOall is used as a scratch dataset and is closed again after the read. Only the first row's
    // 积分比例 is shown, and an empty table leaves Edit2 blank.
    Dataset *ratio = DM1->ADOall;
    ratio->close();
    ratio->setSql(QStringLiteral("select * from 积分比例"));
    ratio->open();
    Edit2->setText(ratio->eof() ? QString() : ratio->fieldAsString(QStringLiteral("积分比例")));
    ratio->close();

    // A grant of the right takes effect at the next showing.
    const QString operatorName = Edit1->text().trimmed();
    // Redeeming is decided once per showing. Modify and delete are checked instead on each click,
    // and only against IsAdministrator.
    const bool redeem = HasPermission(operatorName, QStringLiteral("积分兑换")) || IsAdministrator(operatorName);
    BitBtn5->setEnabled(redeem);
    N1->setEnabled(redeem);
}

void Txinhuiyuan::BitBtn7Click()
{
    // The writable check is the first step, before trimming or any message.
    requireWritableDatabase(DM1->ADOConnection1);
    const QString caption = QStringLiteral("系统提示");
    // The trimmed text is written back, so the box shows exactly what was checked and saved.
    Edit2->setText(Edit2->text().trimmed());
    if (Edit2->text().isEmpty()) {
        Msg::error(caption, QStringLiteral("积分比例不能为空!"));
        Edit2->setFocus();
        return;
    }
    double ratio = 0;
    // If readTypedNumber fails, this returns with no message of its own.
    if (!readTypedNumber(Edit2, &ratio))
        return;
    // The negated test also catches NaN. Worked cases: "0" gives 不能等于0, "-5" gives 必须大于0, and NaN,
    // which is not equal to 0, also gives 必须大于0.
    if (!(ratio > 0)) {
        // A pasted minus can reach the box past its key filter.
        Msg::error(caption, ratio == 0 ? QStringLiteral("积分比例不能等于0!") : QStringLiteral("积分比例必须大于0!"));
        Edit2->setFocus();
        return;
    }
    setPointsRatio(DM1->ADOConnection1, ratio);
    Msg::information(kCaption, QStringLiteral("积分比例设置成功！"));
}

void Txinhuiyuan::BitBtn5Click() { Modal::exec(duihuan); }

void Txinhuiyuan::N1Click() { BitBtn5Click(); }

// The dataset is closed first, so a refused column leaves the list empty until a later valid edit
// or the next showing.
void Txinhuiyuan::Edit7Change()
{
    Dataset *q = DM1->ADOQuery34;
    q->close();
    // The column is pasted into the statement, so only a listed one is taken.
    const QString column = ComboBox3->currentText().trimmed();
    if (!ListedColumns().contains(column)) {
        Msg::error(kCaption, QStringLiteral("检索字段“%1”不存在，请重新选择！").arg(column));
        return;
    }
    const SqlCondition found = containsCondition(column, Edit7->text());
    // The search text reaches the statement only as bound parameters. Only the whitelisted column
    // name is pasted into it, and a single condition needs no parentheses.
    q->setSql(kMemberListSql + QStringLiteral(" where ") + found.sql, found.params);
    q->open();
}

void Txinhuiyuan::BitBtn1Click() { Modal::exec(xinzenghuiyuan); }

void Txinhuiyuan::BitBtn2Click()
{
    // With no current member this returns silently, before the permission check. The modify dialog
    // loads whatever row is current in ADOQuery34.
    if (DM1->ADOQuery34->eof())
        return;
    if (!IsAdministrator(Edit1->text())) {
        Msg::error(kCaption, kAdministratorOnly);
        return;
    }
    Modal::exec(xiugaihuiyuan);
}

void Txinhuiyuan::BitBtn3Click()
{
    // The order here is the reverse of BitBtn2Click: the permission check comes before the
    // empty-list check, so a non-administrator is refused even when the list is empty.
    if (!IsAdministrator(Edit1->text())) {
        Msg::plain(kAdministratorOnly);
        return;
    }
    Dataset *q = DM1->ADOQuery34;
    if (q->eof())
        return;
    if (!Msg::question(kCaption, QStringLiteral("确实删除该会员？该操作不可恢复！请谨慎操作！")))
        return;
    // The current row is deleted after confirmation, and no reopen follows here.
    q->deleteCurrent();
    Msg::information(kCaption, QStringLiteral("会员删除成功！"));
}

void Txinhuiyuan::BitBtn6Click() { ExportGrid(DBGridEh1, QStringLiteral("会员档案"), SaveDialog1, this); }

// A double click on a row goes through the same empty-list and administrator checks as the modify
// button.
void Txinhuiyuan::DBGridEh1DblClick() { BitBtn2Click(); }

void reopenMemberList()
{
    Dataset *q = DM1->ADOQuery34;
    // An empty statement means the list has never been opened, for example when the add dialog
    // saves before this form has been shown. In that case nothing is reopened.
    if (q->sql().isEmpty())
        return;
    q->reopen();
}
