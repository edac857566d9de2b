#include "admin/xiugaimimafrm.h"
#include "app/screenroutines.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "data/passwordhash.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

Txiugaimima *xiugaimima = nullptr;

namespace {
const QString Wrong = QStringLiteral("错误！");
}

Txiugaimima::Txiugaimima(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("xiugaimima"));
    setWindowTitle(QStringLiteral("修改操作人员密码"));

    auto *group = new QGroupBox(QStringLiteral("密码修改"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto edit = [group](const char *name, bool masked) {
        auto *e = new QLineEdit(group);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(200);
        if (masked) {
            e->setEchoMode(QLineEdit::Password);
            e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        }
        return e;
    };
    Edit1 = edit("Edit1", false);
    Edit1->setEnabled(false);
    Edit2 = edit("Edit2", true);
    Edit3 = edit("Edit3", true);
    Edit4 = edit("Edit4", true);
    auto *fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("操作员"), Edit1);
    fields->addRow(QStringLiteral("旧密码"), Edit2);
    fields->addRow(QStringLiteral("新密码"), Edit3);
    fields->addRow(QStringLiteral("确认新密码"), Edit4);

    BitBtn1 = new QPushButton(QStringLiteral("确认"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("退出"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *col = new QVBoxLayout(this);
    col->addWidget(group);
    col->addLayout(buttons);

    FocusNextOnEnter::chain({Edit2, Edit3, Edit4}, BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Txiugaimima::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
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
    const QueryResult rows = db.query(QStringLiteral("select rowid as id, 密码 from 操作员 where 操作员=?"),
                                      {Edit1->text()});
    // The logged-in operator's row is the one his old password opens.
    QString id;
    for (int r = 0; r < rows.rows.size() && id.isEmpty(); ++r)
        if (verifyPassword(rows.value(r, QStringLiteral("密码")), Edit2->text()))
            id = rows.value(r, QStringLiteral("id"));
    if (id.isEmpty()) {
        Msg::error(Wrong, QStringLiteral("旧密码不正确！"));
        Edit2->setFocus();
        return;
    }
    if (Edit3->text() != Edit4->text()) {
        Msg::error(Wrong, QStringLiteral("两次密码不一致！"));
        Edit3->setFocus();
        return;
    }
    const QString hash = hashPassword(Edit4->text());
    int changed = 0;
    {
        Transaction t(db);
        changed = db.exec(QStringLiteral("update 操作员 set 密码=? where rowid=? and 操作员=?"),
                          {hash, id.toLongLong(), Edit1->text()});
        if (changed == 1)
            t.commit();
    }
    if (changed != 1) {
        Msg::error(Wrong, QStringLiteral("修改失败！该操作员已不存在！"));
        return;
    }
    Msg::information(QStringLiteral("提示"), QStringLiteral("修改成功！"));
}
