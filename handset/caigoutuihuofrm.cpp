/*
 * Sends back to its supplier the handset current in Tcaituihuan's list. FormShow captures the
 * handset's key and IMEI from DM1->ADOQuery39. BitBtn1Click writes a PurchaseReturn with the text
 * of Edit18 and the operator in caituihuan->Edit3 through ReturnFields::saveAndClose.
 */
#include "handset/caigoutuihuofrm.h"
#include "data/dm1frm.h"
#include "handset/caituihuanfrm.h"
#include "platform/guard.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tcaigoutuihuo *caigoutuihuo = nullptr;

Tcaigoutuihuo::Tcaigoutuihuo(QWidget *parent)
    : ReturnDialog(parent, "caigoutuihuo", QStringLiteral("采购退货操作"), QStringLiteral("采购退货手机信息"))
{
    addShownFields({1, 2, 3, 4, 5, 6, 8, 9}, 2);
    finishPage(QStringLiteral("确定退货"))->insertWidget(0, GroupBox1);
    // Enter in Edit18 goes straight to 确定退货.
    ReturnFields::enterThenPress(Edit18, BitBtn1);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tcaigoutuihuo::BitBtn1Click);
}

void Tcaigoutuihuo::FormShow()
{
    const Row row = showRow(DM1->ADOQuery39, QStringLiteral("_rowid_"));
    m_handset = {row.key, row.imei};
    Edit18->setFocus();
}

void Tcaigoutuihuo::BitBtn1Click()
{
    const PurchaseReturn r{m_handset, Edit18->text().trimmed(), caituihuan->Edit3->text()};
    ReturnFields::saveAndClose(this, DM1->ADOQuery39, [&r](Database &db) { writePurchaseReturn(db, r); },
                               QStringLiteral("采购退货成功！"));
}
