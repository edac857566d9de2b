#include "handset/xiaoshouhuanhuofrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "handset/returnfields.h"
#include "handset/slipcommon.h"
#include "handset/xiaoshoutuihuanfrm.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/handsetslips.h"
#include "rules/likepattern.h"
#include "screenkit/screenroutines.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Txiaoshouhuanhuo *xiaoshouhuanhuo = nullptr;

namespace {
const QString Caption = QStringLiteral("提示");
using ReturnFields::filled;
} // namespace

Txiaoshouhuanhuo::Txiaoshouhuanhuo(QWidget *parent) : QDialog(parent), m_shown(this)
{
    setObjectName(QStringLiteral("xiaoshouhuanhuo"));
    setWindowTitle(QStringLiteral("销售换货操作"));

    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("旧手机信息"));
    Edit1 = m_shown.add("Edit1", "串码");
    Edit2 = m_shown.add("Edit2", "机型");
    Edit3 = m_shown.add("Edit3", "配件");
    Edit4 = m_shown.add("Edit4", "颜色");
    Edit5 = m_shown.add("Edit5", "供应商");
    Edit6 = m_shown.add("Edit6", "进价");
    Edit8 = m_shown.add("Edit8", "底价");
    Edit7 = m_shown.add("Edit7", "售价");
    Edit9 = m_shown.add("Edit9", "当前库");
    Edit20 = m_shown.add("Edit20", "会员卡号");
    Edit21 = m_shown.add("Edit21", "顾客名称", QStringLiteral("会员姓名"));
    Edit22 = m_shown.add("Edit22", "联系电话");
    GroupBox1->setLayout(m_shown.layout(1));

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

    GroupBox2 = makeGroup(this, "GroupBox2", QStringLiteral("新手机信息"));
    Edit10 = makeEdit(GroupBox2, "Edit10", Width::atLeast(150));
    Edit11 = makeEdit(GroupBox2, "Edit11", Width::atLeast(150));
    Edit12 = makeEdit(GroupBox2, "Edit12", Width::atLeast(150));
    Edit13 = makeEdit(GroupBox2, "Edit13", Width::atLeast(150));
    Edit14 = makeEdit(GroupBox2, "Edit14", Width::atLeast(150));
    Edit15 = makeEdit(GroupBox2, "Edit15", Width::atLeast(150));
    Edit17 = makeEdit(GroupBox2, "Edit17", Width::atLeast(150));
    Edit16 = makeEdit(GroupBox2, "Edit16", Width::atLeast(150));
    GroupBox2->setLayout(ReturnFields::labelled({{QStringLiteral("新串码"), Edit10},
                                                 {QStringLiteral("新机型"), Edit11},
                                                 {QStringLiteral("新配件"), Edit12},
                                                 {QStringLiteral("新颜色"), Edit13},
                                                 {QStringLiteral("新供应商"), Edit14},
                                                 {QStringLiteral("新进价"), Edit15},
                                                 {QStringLiteral("新底价"), Edit17},
                                                 {QStringLiteral("新售价"), Edit16}},
                                                1));

    Edit18 = makeEdit(this, "Edit18");
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"), Width::atLeast(90));
    BitBtn4 = makeButton(this, "BitBtn4", QStringLiteral("退出"), Width::atLeast(90));

    auto *right = new QVBoxLayout;
    right->addWidget(GroupBox3);
    right->addWidget(GroupBox4);
    right->addWidget(GroupBox2);
    right->addStretch(1);
    auto *groups = new QHBoxLayout;
    groups->addWidget(GroupBox1);
    groups->addLayout(right);
    auto *page = new QVBoxLayout(this);
    page->addLayout(groups);
    page->addLayout(ReturnFields::labelled({{QStringLiteral("备注"), Edit18}}, 1));
    page->addLayout(makeButtonRow({BitBtn1, BitBtn4}));

    FocusNextOnEnter::chain({Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit17, Edit16, Edit18}, BitBtn1, false);
    for (QLineEdit *price : {Edit15, Edit16, Edit17})
        new NumericKeyFilter(price, true);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Txiaoshouhuanhuo::BitBtn2Click);
    connectGuarded(DBGridEh1, &DataGrid::doubleClicked, this, &Txiaoshouhuanhuo::DBGridEh1DblClick);
    connect(DBGridEh1, &DataGrid::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            guard([this] { DBGridEh1DblClick(); });
    });
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &Txiaoshouhuanhuo::BitBtn5Click);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Txiaoshouhuanhuo::BitBtn1Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Txiaoshouhuanhuo::FormShow()
{
    Dataset *list = DM1->ADOQuery40;
    m_line = {list->eof() ? -1 : list->fieldAsString(QStringLiteral("编号")).toLongLong(),
              list->fieldAsString(QStringLiteral("串码"))};
    m_shown.fill(list);
    BitBtn5Click();
    for (QLineEdit *e : {Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19})
        e->clear();
    Edit19->setFocus();
}

void Txiaoshouhuanhuo::BitBtn2Click()
{
    Dataset *q = DM1->ADOQuery12;
    q->close();
    q->setSql(QStringLiteral("select * from 库存资料 where 串码 like ?") + kLikeEscape, {containsPattern(Edit19->text())});
    q->open();
    GroupBox4->show();
    DBGridEh1->view()->setFocus();
}

void Txiaoshouhuanhuo::DBGridEh1DblClick()
{
    Dataset *q = DM1->ADOQuery12;
    if (!q->isActive() || q->eof()) {
        BitBtn5Click();
        return;
    }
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
    Edit10->setText(Edit10->text().trimmed());
    if (!filled(Edit10, QStringLiteral("新串码不能为空！"))
        || !filled(Edit15, QStringLiteral("新进价不能为空，如果不管理进价请写“0”！"))
        || !filled(Edit16, QStringLiteral("新售价不能为空，如果不管理售价请写“0”！"))
        || !filled(Edit17, QStringLiteral("新底价不能为空，如果不管理底价请写“0”！")))
        return false;
    if (!readTypedNumber(Edit15->text().trimmed(), Edit15, &n->cost)
        || !readTypedNumber(Edit16->text().trimmed(), Edit16, &n->price)
        || !readTypedNumber(Edit17->text().trimmed(), Edit17, &n->floor))
        return false;
    if (!Slip::inStock(Edit10->text())) {
        Msg::error(Caption, QStringLiteral("库存中无此串码，请仔细核对！"));
        Edit19->setFocus();
        return false;
    }
    n->imei = Edit10->text();
    n->model = Edit11->text().trimmed();
    n->kit = Edit12->text().trimmed();
    n->colour = Edit13->text().trimmed();
    n->supplier = Edit14->text().trimmed();
    return true;
}

void Txiaoshouhuanhuo::BitBtn1Click()
{
    SalesExchange x{m_line, {}, Edit18->text().trimmed(), xiaoshoutuihuan->Edit2->text(), 0};
    if (!readReplacement(&x.replacement))
        return;
    x.pointsRatio = pointsRatio(DM1->ADOConnection1);
    if (!(x.pointsRatio > 0)) {
        Msg::error(Caption, BadPointsRatioMessage);
        return;
    }
    ReturnFields::saveAndClose(this, DM1->ADOQuery40, [&x](Database &db) { writeSalesExchange(db, x); },
                               QStringLiteral("销售换货成功！"));
}
