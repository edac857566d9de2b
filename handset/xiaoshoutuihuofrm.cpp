#include "handset/xiaoshoutuihuofrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "handset/returnfields.h"
#include "handset/xiaoshoutuihuanfrm.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/handsetslips.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Txiaoshoutuihuo *xiaoshoutuihuo = nullptr;

Txiaoshoutuihuo::Txiaoshoutuihuo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("xiaoshoutuihuo"));
    setWindowTitle(QStringLiteral("销售退货操作"));

    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("销售退货手机信息"));
    Edit1 = ReturnFields::makeShown(GroupBox1, "Edit1");
    Edit2 = ReturnFields::makeShown(GroupBox1, "Edit2");
    Edit3 = ReturnFields::makeShown(GroupBox1, "Edit3");
    Edit4 = ReturnFields::makeShown(GroupBox1, "Edit4");
    Edit5 = ReturnFields::makeShown(GroupBox1, "Edit5");
    Edit9 = ReturnFields::makeShown(GroupBox1, "Edit9");
    Edit6 = ReturnFields::makeShown(GroupBox1, "Edit6");
    Edit8 = ReturnFields::makeShown(GroupBox1, "Edit8");
    Edit7 = ReturnFields::makeShown(GroupBox1, "Edit7");
    Edit20 = ReturnFields::makeShown(GroupBox1, "Edit20");
    Edit21 = ReturnFields::makeShown(GroupBox1, "Edit21");
    Edit22 = ReturnFields::makeShown(GroupBox1, "Edit22");
    GroupBox1->setLayout(ReturnFields::labelled({{QStringLiteral("串码"), Edit1},
                                                 {QStringLiteral("机型"), Edit2},
                                                 {QStringLiteral("配件"), Edit3},
                                                 {QStringLiteral("颜色"), Edit4},
                                                 {QStringLiteral("供应商"), Edit5},
                                                 {QStringLiteral("当前库"), Edit9},
                                                 {QStringLiteral("进价"), Edit6},
                                                 {QStringLiteral("底价"), Edit8},
                                                 {QStringLiteral("售价"), Edit7},
                                                 {QStringLiteral("会员卡号"), Edit20},
                                                 {QStringLiteral("会员姓名"), Edit21},
                                                 {QStringLiteral("联系电话"), Edit22}},
                                                2));
    Edit18 = makeEdit(this, "Edit18");
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("确定退货"), Width::atLeast(90));
    BitBtn4 = makeButton(this, "BitBtn4", QStringLiteral("退出"), Width::atLeast(90));

    auto *page = new QVBoxLayout(this);
    page->addWidget(GroupBox1);
    page->addLayout(ReturnFields::labelled({{QStringLiteral("备注"), Edit18}}, 1));
    page->addLayout(makeButtonRow({BitBtn1, BitBtn4}));

    ReturnFields::enterThenPress(Edit18, BitBtn1);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Txiaoshoutuihuo::BitBtn1Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Txiaoshoutuihuo::FormShow()
{
    Dataset *list = DM1->ADOQuery40;
    m_line = {list->eof() ? -1 : list->fieldAsString(QStringLiteral("编号")).toLongLong(),
              list->fieldAsString(QStringLiteral("串码"))};
    ReturnFields::fill(list, {{Edit1, "串码"},
                              {Edit2, "机型"},
                              {Edit3, "配件"},
                              {Edit4, "颜色"},
                              {Edit5, "供应商"},
                              {Edit6, "进价"},
                              {Edit8, "底价"},
                              {Edit9, "当前库"},
                              {Edit7, "售价"},
                              {Edit20, "会员卡号"},
                              {Edit21, "顾客名称"},
                              {Edit22, "联系电话"}});
    Edit18->clear();
    Edit18->setFocus();
}

void Txiaoshoutuihuo::BitBtn1Click()
{
    const double ratio = pointsRatio(DM1->ADOConnection1);
    if (!(ratio > 0)) {
        Msg::error(QStringLiteral("提示"), BadPointsRatioMessage);
        return;
    }
    ReturnFields::ListRerun list(DM1->ADOQuery40);
    try {
        Database &db = DM1->ADOConnection1;
        Transaction t(db);
        writeSalesReturn(db, {m_line, Edit18->text().trimmed(), xiaoshoutuihuan->Edit2->text(), ratio});
        t.commit();
    } catch (const std::exception &e) {
        Msg::plain(errorText(e));
        list.restore();
        return;
    }
    Msg::information(QStringLiteral("提示"), QStringLiteral("销售退货成功！"));
    list.rerun();
    accept();
}
