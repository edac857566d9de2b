#include "handset/caigouhuanhuofrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "handset/caituihuanfrm.h"
#include "handset/returnfields.h"
#include "handset/slipcommon.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "screenkit/screenroutines.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tcaigouhuanhuo *caigouhuanhuo = nullptr;

namespace {
const QString Caption = QStringLiteral("提示");
using ReturnFields::filled;
} // namespace

Tcaigouhuanhuo::Tcaigouhuanhuo(QWidget *parent) : QDialog(parent), m_shown(this)
{
    setObjectName(QStringLiteral("caigouhuanhuo"));
    setWindowTitle(QStringLiteral("采购换货操作"));

    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("旧手机信息"));
    Edit1 = m_shown.add("Edit1", "串码");
    Edit2 = m_shown.add("Edit2", "机型");
    Edit3 = m_shown.add("Edit3", "配件");
    Edit4 = m_shown.add("Edit4", "颜色");
    Edit5 = m_shown.add("Edit5", "供应商");
    Edit6 = m_shown.add("Edit6", "进价");
    Edit8 = m_shown.add("Edit8", "底价");
    Edit9 = m_shown.add("Edit9", "当前库");
    Edit7 = m_shown.addHidden("Edit7", "售价");
    GroupBox1->setLayout(m_shown.layout(1));

    GroupBox2 = makeGroup(this, "GroupBox2", QStringLiteral("新手机信息"));
    Edit10 = makeEdit(GroupBox2, "Edit10", Width::atLeast(150));
    Edit11 = makeEdit(GroupBox2, "Edit11", Width::atLeast(150));
    Edit12 = makeEdit(GroupBox2, "Edit12", Width::atLeast(150));
    Edit13 = makeEdit(GroupBox2, "Edit13", Width::atLeast(150));
    Edit14 = makeEdit(GroupBox2, "Edit14", Width::atLeast(150));
    Edit15 = makeEdit(GroupBox2, "Edit15", Width::atLeast(150));
    Edit17 = makeEdit(GroupBox2, "Edit17", Width::atLeast(150));
    Edit16 = makeEdit(GroupBox2, "Edit16");
    Edit16->hide();
    GroupBox2->setLayout(ReturnFields::labelled({{QStringLiteral("新串码"), Edit10},
                                                 {QStringLiteral("新机型"), Edit11},
                                                 {QStringLiteral("新配件"), Edit12},
                                                 {QStringLiteral("新颜色"), Edit13},
                                                 {QStringLiteral("新供应商"), Edit14},
                                                 {QStringLiteral("新进价"), Edit15},
                                                 {QStringLiteral("新底价"), Edit17}},
                                                1));

    Edit18 = makeEdit(this, "Edit18");
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"), Width::atLeast(90));
    BitBtn4 = makeButton(this, "BitBtn4", QStringLiteral("退出"), Width::atLeast(90));

    auto *groups = new QHBoxLayout;
    groups->addWidget(GroupBox1);
    groups->addWidget(GroupBox2);
    auto *page = new QVBoxLayout(this);
    page->addLayout(groups);
    page->addLayout(ReturnFields::labelled({{QStringLiteral("备注"), Edit18}}, 1));
    page->addLayout(makeButtonRow({BitBtn1, BitBtn4}));

    FocusNextOnEnter::chain({Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit17, Edit18}, BitBtn1, false);
    for (QLineEdit *price : {Edit15, Edit16, Edit17})
        new NumericKeyFilter(price, true);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tcaigouhuanhuo::BitBtn1Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tcaigouhuanhuo::FormShow()
{
    Dataset *list = DM1->ADOQuery39;
    m_handset = {list->eof() ? -1 : list->fieldAsString(QStringLiteral("_rowid_")).toLongLong(),
                 list->fieldAsString(QStringLiteral("串码"))};
    m_shown.fill(list);
    // The new handset starts as a copy of the old one; only its IMEI must be typed.
    Edit11->setText(Edit2->text());
    Edit12->setText(Edit3->text());
    Edit13->setText(Edit4->text());
    Edit14->setText(Edit5->text());
    Edit15->setText(Edit6->text());
    Edit16->setText(Edit7->text());
    Edit17->setText(Edit8->text());
    Edit10->clear();
    Edit18->clear();
    Edit10->setFocus();
}

bool Tcaigouhuanhuo::readReplacement(ReplacementHandset *n)
{
    Edit10->setText(Edit10->text().trimmed());
    if (!filled(Edit10, QStringLiteral("新串码不能为空！"))
        || !filled(Edit15, QStringLiteral("新进价不能为空，如果不管理进价请写“0”！"))
        || !filled(Edit17, QStringLiteral("新底价不能为空，如果不管理底价请写“0”！")))
        return false;
    if (!readTypedNumber(Edit15->text().trimmed(), Edit15, &n->cost)
        || !readTypedNumber(Edit17->text().trimmed(), Edit17, &n->floor))
        return false;
    // Also refuses the old handset's own IMEI, whose row is still in stock.
    if (Slip::inStock(Edit10->text())) {
        Msg::error(Caption, QStringLiteral("库存中已经有了该串码，请仔细核对！"));
        Edit10->setFocus();
        return false;
    }
    n->imei = Edit10->text();
    n->model = Edit11->text().trimmed();
    n->kit = Edit12->text().trimmed();
    n->colour = Edit13->text().trimmed();
    n->supplier = Edit14->text().trimmed();
    return true;
}

void Tcaigouhuanhuo::BitBtn1Click()
{
    PurchaseExchange x{m_handset, {}, Edit18->text().trimmed(), caituihuan->Edit3->text()};
    if (!readReplacement(&x.replacement))
        return;
    ReturnFields::saveAndClose(this, DM1->ADOQuery39, [&x](Database &db) { writePurchaseExchange(db, x); },
                               QStringLiteral("采购换货成功！"));
}
