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

Txiaoshoutuihuo::Txiaoshoutuihuo(QWidget *parent) : QDialog(parent), m_shown(this)
{
    setObjectName(QStringLiteral("xiaoshoutuihuo"));
    setWindowTitle(QStringLiteral("销售退货操作"));

    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("销售退货手机信息"));
    Edit1 = m_shown.add("Edit1", "串码");
    Edit2 = m_shown.add("Edit2", "机型");
    Edit3 = m_shown.add("Edit3", "配件");
    Edit4 = m_shown.add("Edit4", "颜色");
    Edit5 = m_shown.add("Edit5", "供应商");
    Edit9 = m_shown.add("Edit9", "当前库");
    Edit6 = m_shown.add("Edit6", "进价");
    Edit8 = m_shown.add("Edit8", "底价");
    Edit7 = m_shown.add("Edit7", "售价");
    Edit20 = m_shown.add("Edit20", "会员卡号");
    Edit21 = m_shown.add("Edit21", "顾客名称", QStringLiteral("会员姓名"));
    Edit22 = m_shown.add("Edit22", "联系电话");
    GroupBox1->setLayout(m_shown.layout(2));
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
    m_shown.fill(list);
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
    const SalesReturn r{m_line, Edit18->text().trimmed(), xiaoshoutuihuan->Edit2->text(), ratio};
    ReturnFields::saveAndClose(this, DM1->ADOQuery40, [&r](Database &db) { writeSalesReturn(db, r); },
                               QStringLiteral("销售退货成功！"));
}
