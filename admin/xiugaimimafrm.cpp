/*
 * Changes the password of the operator whose name is in the disabled first field, which this
 * dialog never sets. The old password must verify against a stored hash for a row with that name,
 * and the new one must be typed the same way twice. The update is narrowed by both rowid and name,
 * and it is committed only when exactly one row changed. Showing the dialog clears the three
 * password fields and leaves the name field as it is.
 */
#include "admin/xiugaimimafrm.h"
#include "rules/readonlyrun.h"
#include "screenkit/screenroutines.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "data/passwordhash.h"
#include "platform/formwidgets.h"
#include "platform/formshow.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

Txiugaimima *xiugaimima = nullptr;

namespace {
const QString kWrong = QStringLiteral("错误！");
}

Txiugaimima::Txiugaimima(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("xiugaimima"));
    setWindowTitle(QStringLiteral("修改操作人员密码"));

    QGroupBox *group = makeGroup(this, "GroupBox1", QStringLiteral("密码修改"));
    const Width width = Width::atLeast(200);
    makeFormRows(group, {{QStringLiteral("操作员"), Edit1 = makeEdit(group, "Edit1", width)},
                         {QStringLiteral("旧密码"), Edit2 = makePasswordEdit(group, "Edit2", width)},
                         {QStringLiteral("新密码"), Edit3 = makePasswordEdit(group, "Edit3", width)},
                         {QStringLiteral("确认新密码"), Edit4 = makePasswordEdit(group, "Edit4", width)}});
    // Disabled so the name cannot be edited here. It is also left out of the Enter chain.
    Edit1->setEnabled(false);

    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("确认"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));
    placeAboveButtons(this, group, {BitBtn1, BitBtn2});

    FocusNextOnEnter::chain({Edit2, Edit3, Edit4}, BitBtn1);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Txiugaimima::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Txiugaimima::FormShow()
{
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    Edit2->setFocus();
}

void Txiugaimima::BitBtn1Click()
{
    Database &db = DM1->ADOConnection1;
    requireWritableDatabase(db);
    const QueryResult rows = db.query(QStringLiteral("select rowid as id, 密码 from 操作员 where 操作员=?"),
                                      {Edit1->text()});
    // The logged-in operator's row is the one his old password opens.
    QString id;
    // Several rows may share the name. The loop stops at the first one whose stored hash accepts
    // the old password.
    for (int r = 0; r < rows.rows.size() && id.isEmpty(); ++r)
        if (verifyPassword(rows.value(r, QStringLiteral("密码")), Edit2->text()))
            id = rows.value(r, QStringLiteral("id"));
    // An empty id covers both cases: no row with the name, and no row whose hash matches.
    if (id.isEmpty()) {
        Msg::error(kWrong, QStringLiteral("旧密码不正确！"));
        Edit2->setFocus();
        return;
    }
    // The two new fields are compared exactly. Two empty fields are equal, so they pass this
    // check.
    if (Edit3->text() != Edit4->text()) {
        Msg::error(kWrong, QStringLiteral("两次密码不一致！"));
        Edit3->setFocus();
        return;
    }
    const QString hash = hashPassword(Edit4->text());
    int changed = 0;
    {
        Transaction t(db);
        // Matching on both rowid and name means a row deleted or renamed since the select changes
        // nothing.
        changed = db.exec(QStringLiteral("update 操作员 set 密码=? where rowid=? and 操作员=?"),
                          {hash, id.toLongLong(), Edit1->text()});
        // Any count other than 1 leaves the transaction uncommitted.
        if (changed == 1)
            t.commit();
    }
    // A count of 0 is reported as the operator no longer existing.
    if (changed != 1) {
        Msg::error(kWrong, QStringLiteral("修改失败！该操作员已不存在！"));
        return;
    }
    Msg::information(QStringLiteral("提示"), QStringLiteral("修改成功！"));
}
