/*
 * Runs the purchase exchange for the handset current in Tcaituihuan's list over DM1->ADOQuery39.
 * FormShow captures that row's key and IMEI and pre-fills the new handset from the old one.
 * BitBtn1Click reads the new handset and refuses an IMEI already in stock. It then passes the old
 * key, the replacement, Edit18 and the operator to writePurchaseExchange through
 * ReturnFields::saveAndClose.
 */
#include "handset/caigouhuanhuofrm.h"
#include "data/dm1frm.h"
#include "handset/caituihuanfrm.h"
#include "handset/slipcommon.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tcaigouhuanhuo *caigouhuanhuo = nullptr;

Tcaigouhuanhuo::Tcaigouhuanhuo(QWidget *parent)
    : ExchangeDialog(parent, "caigouhuanhuo", QStringLiteral("采购换货操作"), QStringLiteral("旧手机信息"))
{
    addShownFields({1, 2, 3, 4, 5, 6, 8, 9, -7}, 1);
    addNewHandset(false);

    auto *groups = new QHBoxLayout;
    groups->addWidget(GroupBox1);
    groups->addWidget(GroupBox2);
    finishPage(QStringLiteral("保存"))->insertLayout(0, groups);
    chainNewHandset();
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tcaigouhuanhuo::BitBtn1Click);
}

void Tcaigouhuanhuo::FormShow()
{
    const Row row = showRow(DM1->ADOQuery39, QStringLiteral("_rowid_"));
    // The key is taken at show, so the stock row being swapped is fixed while the dialog is open.
    m_handset = {row.key, row.imei};
    // The new handset starts as a copy of the old one; only its IMEI must be typed.
    Edit11->setText(Edit2->text());
    Edit12->setText(Edit3->text());
    Edit13->setText(Edit4->text());
    Edit14->setText(Edit5->text());
    Edit15->setText(Edit6->text());
    Edit16->setText(Edit7->text());
    Edit17->setText(Edit8->text());
    // Edit10, the new IMEI, is left empty and given the focus, since it is the field that must be
    // typed.
    Edit10->clear();
    Edit10->setFocus();
}

bool Tcaigouhuanhuo::readReplacement(ReplacementHandset *n)
{
    if (!readNewHandset(n, nullptr))
        return false;
    // Also refuses the old handset's own IMEI, whose row is still in stock.
    if (Slip::inStock(n->imei)) {
        Msg::error(QStringLiteral("提示"), QStringLiteral("库存中已经有了该串码，请仔细核对！"));
        Edit10->setFocus();
        return false;
    }
    return true;
}

void Tcaigouhuanhuo::BitBtn1Click()
{
    // The operator is read from caituihuan's hidden Edit3, so that screen must already be created.
    // The replacement starts empty and is filled by readReplacement.
    PurchaseExchange x{m_handset, {}, Edit18->text().trimmed(), caituihuan->Edit3->text()};
    if (!readReplacement(&x.replacement))
        return;
    ReturnFields::saveAndClose(this, DM1->ADOQuery39, [&x](Database &db) { writePurchaseExchange(db, x); },
                               QStringLiteral("采购换货成功！"));
}
