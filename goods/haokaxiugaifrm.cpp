/*
 * Edits one stocked SIM card, keyed by the number placed in Edit1 before the dialog is shown.
 * Showing it captures that number, clears the fields, loads the card's stored values and refills
 * the carrier list with the distinct stored carriers. Saving trims the card number and requires
 * card, carrier and the three amounts. It then parses the amounts and runs updateSimStock in a
 * transaction. On success it reopens the SIM stock list, closes the dialog and reports the change.
 */
#include "goods/haokaxiugaifrm.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "goods/simstockpanel.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/refillcombobox.h"
#include "rules/goodsstock.h"
#include "screenkit/screenroutines.h"
#include <QComboBox>
#include <QSignalBlocker>
#include <QLineEdit>

Thaokaxiugai *haokaxiugai = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");
} // namespace

Thaokaxiugai::Thaokaxiugai(QWidget *parent)
    : StockEditDialog(QStringLiteral("haokaxiugai"), QStringLiteral("号卡库存信息修改"), parent)
{
    build({{QStringLiteral("号码"), Edit1 = makeEdit(this, "Edit1", Width::atLeast(180))},
           {QStringLiteral("卡号"), Edit2 = makeEdit(this, "Edit2")},
           {QStringLiteral("运营商"), ComboBox1 = makeCombo(this, "ComboBox1")},
           {QStringLiteral("进价"), Edit3 = makeEdit(this, "Edit3"), kYuan},
           {QStringLiteral("售价"), Edit4 = makeEdit(this, "Edit4"), kYuan},
           {QStringLiteral("佣金"), Edit5 = makeEdit(this, "Edit5"), kYuan},
           {QStringLiteral("备注"), Edit6 = makeEdit(this, "Edit6")}});
    // The number is the key of the record and cannot be edited here.
    Edit1->setReadOnly(true);
    takeNumbers({Edit3, Edit4, Edit5});
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Thaokaxiugai::FormShow()
{
    // The number is kept exactly as handed over, untrimmed, because it selects the row both when
    // loading and when updating.
    m_number = Edit1->text();
    for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit5, Edit6})
        e->clear();
    ComboBox1->clear();
    // Cleared first, so a number with no stored card leaves every field blank.
    ComboBox1->setEditText(QString());
    Edit2->setFocus();
    Database &db = DM1->ADOConnection1;
    const QueryResult r = db.query(QStringLiteral("select * from 号卡管理 where 号码=? limit 1"), {m_number});
    if (!r.isEmpty()) {
        Edit2->setText(r.value(0, QStringLiteral("卡号")));
        Edit3->setText(r.value(0, QStringLiteral("进价")));
        Edit4->setText(r.value(0, QStringLiteral("售价")));
        Edit5->setText(r.value(0, QStringLiteral("佣金")));
        Edit6->setText(r.value(0, QStringLiteral("备注")));
    }
    QStringList carriers;
    for (const QStringList &row : db.query(QStringLiteral("select distinct 运营商 from 号卡管理")).rows)
        carriers << row.value(0);
    {
        // Blocked so that clearing and refilling the list emits no change signals.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItems(carriers);
    }
    // Set after the refill, because adding items to an empty box selects the first one; a missing
    // card leaves the carrier blank.
    ComboBox1->setEditText(r.isEmpty() ? QString() : r.value(0, QStringLiteral("运营商")));
}

void Thaokaxiugai::BitBtn2Click()
{
    // Trimmed in the box itself, so the value checked is the value stored.
    Edit2->setText(Edit2->text().trimmed());
    // The checks run in order, and the first empty field stops the save with its own message.
    if (!filled(Edit2, Edit2->text(), QStringLiteral("卡号不能为空！"))
        || !filled(ComboBox1, ComboBox1->currentText(), QStringLiteral("请选择运营商！"))
        || !filled(Edit3, Edit3->text(), QStringLiteral("进价不能为空！"))
        || !filled(Edit4, Edit4->text(), QStringLiteral("售价不能为空！"))
        || !filled(Edit5, Edit5->text(), QStringLiteral("佣金不能为空！")))
        return;
    SimCardEdit edit;
    edit.number = m_number;
    edit.card = Edit2->text();
    edit.carrier = ComboBox1->currentText();
    edit.note = Edit6->text();
    if (!readTypedNumber(Edit3, &edit.cost) || !readTypedNumber(Edit4, &edit.price)
        || !readTypedNumber(Edit5, &edit.commission))
        return;
    // If the transaction fails, the dialog stays open with the typed values.
    if (!writeInTransaction([&](Database &db) { updateSimStock(db, edit); }))
        return;
    // The list is reopened before the dialog closes, so it already shows the corrected card.
    SimStockPanel::reopenList();
    accept();
    Msg::information(kCaption, QStringLiteral("修改号卡库存信息成功！该号码的入库记录也相应修改！"));
}
