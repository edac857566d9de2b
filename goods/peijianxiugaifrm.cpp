/*
 * A dialog that edits the cost, sale price and quantity of one accessory stock row. The caller
 * puts the name and unit into the read-only Edit1 and Edit2. Each show looks up the first matching
 * 配件管理 row and remembers its rowid. Saving checks the three numbers and updates that row in a
 * transaction, then refreshes the stock list.
 */
#include "goods/peijianxiugaifrm.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "goods/accessorystockpanel.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/goodsstock.h"
#include "screenkit/screenroutines.h"
#include <QLineEdit>

Tpeijianxiugai *peijianxiugai = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");
} // namespace

Tpeijianxiugai::Tpeijianxiugai(QWidget *parent)
    : StockEditDialog(QStringLiteral("peijianxiugai"), QStringLiteral("配件库存信息修改"), parent)
{
    build({{QStringLiteral("配件名称"), Edit1 = makeEdit(this, "Edit1", Width::atLeast(180))},
           {QStringLiteral("单位"), Edit2 = makeEdit(this, "Edit2")},
           {QStringLiteral("进价"), Edit3 = makeEdit(this, "Edit3"), kYuan},
           {QStringLiteral("售价"), Edit4 = makeEdit(this, "Edit4"), kYuan},
           {QStringLiteral("数量"), Edit5 = makeEdit(this, "Edit5")}});
    Edit1->setReadOnly(true);
    Edit2->setReadOnly(true);
    takeNumbers({Edit3, Edit4, Edit5});
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tpeijianxiugai::FormShow()
{
    // Reset on every show, so a lookup that finds nothing cannot keep the rowid of an earlier
    // accessory.
    m_rowid = -1;
    for (QLineEdit *e : {Edit3, Edit4, Edit5})
        e->clear();
    Edit3->setFocus();
    const QueryResult r = DM1->ADOConnection1.query(
        QStringLiteral("select rowid as _rowid_,进价,售价,数量 from 配件管理 where 配件名称=? and 单位=? limit 1"),
        {Edit1->text(), Edit2->text()});
    // With no matching row the three fields stay empty and m_rowid stays -1.
    if (r.isEmpty())
        return;
    m_rowid = r.value(0, QStringLiteral("_rowid_")).toLongLong();
    Edit3->setText(r.value(0, QStringLiteral("进价")));
    Edit4->setText(r.value(0, QStringLiteral("售价")));
    Edit5->setText(r.value(0, QStringLiteral("数量")));
}

void Tpeijianxiugai::BitBtn2Click()
{
    // The checks run in field order and stop at the first empty one.
    if (!filled(Edit3, Edit3->text(), QStringLiteral("进价不能为空！"))
        || !filled(Edit4, Edit4->text(), QStringLiteral("售价不能为空！"))
        || !filled(Edit5, Edit5->text(), QStringLiteral("数量不能为空！")))
        return;
    double cost = 0, price = 0, quantity = 0;
    if (!readTypedNumber(Edit3, &cost) || !readTypedNumber(Edit4, &price) || !readTypedNumber(Edit5, &quantity))
        return;
    // A failed write returns here: the list is not reopened and the dialog stays open with the
    // typed values.
    if (!writeInTransaction([&](Database &db) { updateAccessoryStock(db, m_rowid, Edit1->text(), cost, price, quantity); }))
        return;
    // The list is reopened before the dialog closes, so the stock list shows the new values.
    AccessoryStockPanel::reopenList();
    accept();
    Msg::information(kCaption, QStringLiteral("修改配件库存信息成功！"));
}
