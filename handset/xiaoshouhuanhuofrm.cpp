/*
 * Records a sales exchange. The sale line current in DM1->ADOQuery40 is shown, and its key and
 * IMEI are kept at show; the operator then picks the new handset from stock. Typing part of an
 * IMEI and pressing 检索 fills DM1->ADOQuery12 and shows the pick list, and a double-click or Enter
 * copies the picked row into the new-handset fields and closes the list. Saving reads and checks
 * the new handset, requires it to be in stock and a points ratio above zero, then hands the write
 * to ReturnFields::saveAndClose. The save reads xiaoshoutuihuan's Edit2, so that dialog must exist
 * before saving.
 */
#include "handset/xiaoshouhuanhuofrm.h"
#include "data/dm1frm.h"
#include "handset/returnfields.h"
#include "handset/slipcommon.h"
#include "handset/xiaoshoutuihuanfrm.h"
#include "platform/datagrid.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/handsetslips.h"
#include "rules/likepattern.h"
#include "screenkit/screenroutines.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Txiaoshouhuanhuo *xiaoshouhuanhuo = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");
} // namespace

Txiaoshouhuanhuo::Txiaoshouhuanhuo(QWidget *parent)
    : ExchangeDialog(parent, "xiaoshouhuanhuo", QStringLiteral("销售换货操作"), QStringLiteral("旧手机信息"))
{
    addShownFields({1, 2, 3, 4, 5, 6, 8, 7, 9, 20, 21, 22}, 1);

    GroupBox3 = makeGroup(this, "GroupBox3", QString());
    Edit19 = makeEdit(GroupBox3, "Edit19", Width::atLeast(150));
    BitBtn2 = makeButton(GroupBox3, "BitBtn2", QStringLiteral("检索"), Width::atLeast(70));
    auto *search = new QHBoxLayout(GroupBox3);
    search->addWidget(new QLabel(QStringLiteral("输入部分串码检索库存手机信息"), GroupBox3));
    search->addWidget(Edit19, 1);
    search->addWidget(BitBtn2);

    GroupBox4 = makeGroup(this, "GroupBox4", QStringLiteral("请双击选中的串码"));
    DBGridEh1 = new DataGrid(GroupBox4);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setColumns({GridColumn(QStringLiteral("串码")), GridColumn(QStringLiteral("机型"))});
    DBGridEh1->setSource(DM1->ADOQuery12);
    DBGridEh1->setAutoFitColumns(true);
    DBGridEh1->setMinimumHeight(160);
    BitBtn5 = makeButton(GroupBox4, "BitBtn5", QStringLiteral("×"), Width::exactly(28));
    auto *pick = new QHBoxLayout(GroupBox4);
    pick->addWidget(DBGridEh1, 1);
    pick->addWidget(BitBtn5, 0, Qt::AlignTop);
    GroupBox4->hide();

    addNewHandset(true);

    auto *right = new QVBoxLayout;
    right->addWidget(GroupBox3);
    right->addWidget(GroupBox4);
    right->addWidget(GroupBox2);
    right->addStretch(1);
    auto *groups = new QHBoxLayout;
    groups->addWidget(GroupBox1);
    groups->addLayout(right);
    // The two group columns are inserted at index 0, above whatever finishPage put in its layout.
    finishPage(QStringLiteral("保存"))->insertLayout(0, groups);
    chainNewHandset();
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Txiaoshouhuanhuo::BitBtn2Click);
    connectGuarded(DBGridEh1, &DataGrid::doubleClicked, this, &Txiaoshouhuanhuo::DBGridEh1DblClick);
    // Enter or Return in the list picks the row just as a double-click does, under the same guard.
    connect(DBGridEh1, &DataGrid::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            guard([this] { DBGridEh1DblClick(); });
    });
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &Txiaoshouhuanhuo::BitBtn5Click);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Txiaoshouhuanhuo::BitBtn1Click);
}

void Txiaoshouhuanhuo::FormShow()
{
    const Row row = showRow(DM1->ADOQuery40, QStringLiteral("编号"));
    m_line = {row.key, row.imei};
    // Also hides and closes any pick list left from an earlier showing.
    BitBtn5Click();
    for (QLineEdit *e : {Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit19})
        e->clear();
    Edit19->setFocus();
}

void Txiaoshouhuanhuo::BitBtn2Click()
{
    Dataset *q = DM1->ADOQuery12;
    q->close();
    const SqlCondition found = containsCondition(QStringLiteral("串码"), Edit19->text());
    q->setSql(QStringLiteral("select * from 库存资料 where ") + found.sql, found.params);
    q->open();
    GroupBox4->show();
    DBGridEh1->view()->setFocus();
}

void Txiaoshouhuanhuo::DBGridEh1DblClick()
{
    Dataset *q = DM1->ADOQuery12;
    // With the list closed or past its last row there is nothing to pick, so the list is only
    // hidden.
    if (!q->isActive() || q->eof()) {
        BitBtn5Click();
        return;
    }
    // All values are read here, before BitBtn5Click closes ADOQuery12.
    const QList<QPair<QLineEdit *, const char *>> picked = {
        {Edit10, "串码"}, {Edit11, "机型"}, {Edit12, "配件"}, {Edit13, "颜色"},
        {Edit14, "供应商"}, {Edit15, "进价"}, {Edit17, "底价"}};
    for (const auto &[field, column] : picked)
        field->setText(q->fieldAsString(QString::fromUtf8(column)));
    BitBtn5Click();
    // The sale price is the operator's to type.
    Edit16->setFocus();
}

void Txiaoshouhuanhuo::BitBtn5Click()
{
    GroupBox4->hide();
    // Nothing more of a long match is needed once the list is gone.
    DM1->ADOQuery12->close();
}

bool Txiaoshouhuanhuo::readReplacement(SalesReplacement *n)
{
    if (!readNewHandset(n, &n->price))
        return false;
    // Checked only after the typed fields pass; the focus goes back to the search box so the IMEI
    // can be looked up again.
    if (!Slip::inStock(n->imei)) {
        Msg::error(kCaption, QStringLiteral("库存中无此串码，请仔细核对！"));
        Edit19->setFocus();
        return false;
    }
    return true;
}

void Txiaoshouhuanhuo::BitBtn1Click()
{
    // pointsRatio starts at 0 and is read from the database only once the replacement has passed
    // its checks.
    SalesExchange x{m_line, {}, Edit18->text().trimmed(), xiaoshoutuihuan->Edit2->text(), 0};
    if (!readReplacement(&x.replacement))
        return;
    x.pointsRatio = pointsRatio(DM1->ADOConnection1);
    // The negation refuses 0, negative ratios and any other value that does not compare greater
    // than zero.
    if (!(x.pointsRatio > 0)) {
        Msg::error(kCaption, kBadPointsRatioMessage);
        return;
    }
    ReturnFields::saveAndClose(this, DM1->ADOQuery40, [&x](Database &db) { writeSalesExchange(db, x); },
                               QStringLiteral("销售换货成功！"));
}
