#include "handset/caigoutuihuofrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "handset/caituihuanfrm.h"
#include "handset/returnfields.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tcaigoutuihuo *caigoutuihuo = nullptr;

Tcaigoutuihuo::Tcaigoutuihuo(QWidget *parent) : QDialog(parent), m_shown(this)
{
    setObjectName(QStringLiteral("caigoutuihuo"));
    setWindowTitle(QStringLiteral("采购退货操作"));

    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("采购退货手机信息"));
    Edit1 = m_shown.add("Edit1", "串码");
    Edit2 = m_shown.add("Edit2", "机型");
    Edit3 = m_shown.add("Edit3", "配件");
    Edit4 = m_shown.add("Edit4", "颜色");
    Edit5 = m_shown.add("Edit5", "供应商");
    Edit6 = m_shown.add("Edit6", "进价");
    Edit8 = m_shown.add("Edit8", "底价");
    Edit9 = m_shown.add("Edit9", "当前库");
    GroupBox1->setLayout(m_shown.layout(2));
    Edit18 = makeEdit(this, "Edit18");
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("确定退货"), Width::atLeast(90));
    BitBtn4 = makeButton(this, "BitBtn4", QStringLiteral("退出"), Width::atLeast(90));

    auto *page = new QVBoxLayout(this);
    page->addWidget(GroupBox1);
    page->addLayout(ReturnFields::labelled({{QStringLiteral("备注"), Edit18}}, 1));
    page->addLayout(makeButtonRow({BitBtn1, BitBtn4}));

    ReturnFields::enterThenPress(Edit18, BitBtn1);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tcaigoutuihuo::BitBtn1Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tcaigoutuihuo::FormShow()
{
    Dataset *list = DM1->ADOQuery39;
    m_handset = {list->eof() ? -1 : list->fieldAsString(QStringLiteral("_rowid_")).toLongLong(),
                 list->fieldAsString(QStringLiteral("串码"))};
    m_shown.fill(list);
    Edit18->clear();
    Edit18->setFocus();
}

void Tcaigoutuihuo::BitBtn1Click()
{
    const PurchaseReturn r{m_handset, Edit18->text().trimmed(), caituihuan->Edit3->text()};
    ReturnFields::saveAndClose(this, DM1->ADOQuery39, [&r](Database &db) { writePurchaseReturn(db, r); },
                               QStringLiteral("采购退货成功！"));
}
