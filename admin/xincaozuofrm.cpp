/*
 * Adds an operator with a name and a hashed password, and stays open for the next one. The name is
 * checked twice: when the name field loses focus to another control of the dialog, through the
 * event filter and Edit1Exit, and again when saving. nameTaken treats the administrator's name as
 * taken, as well as any name already in the 操作员 table. After a save the fields are cleared, and
 * the operator list in DM1->ADOQuery4 is reopened if it has ever been opened.
 */
#include "admin/xincaozuofrm.h"
#include "rules/permissions.h"
#include "rules/readonlyrun.h"
#include "screenkit/screenroutines.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "data/passwordhash.h"
#include "platform/formwidgets.h"
#include "platform/formshow.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

Txincaozuo *xincaozuo = nullptr;

namespace {
const QString kPrompt = QStringLiteral("提示");
}

Txincaozuo::Txincaozuo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("xincaozuo"));
    setWindowTitle(QStringLiteral("新增操作人员"));

    QGroupBox *group = makeGroup(this, "GroupBox1", QStringLiteral("操作人员详细信息"));
    makeFormRows(group, {{QStringLiteral("操作员"), Edit1 = makeEdit(group, "Edit1", Width::atLeast(200))},
                         {QStringLiteral("密码"), Edit2 = makePasswordEdit(group, "Edit2")}});

    BitBtn4 = makeButton(this, "BitBtn4", QStringLiteral("保存"));
    BitBtn5 = makeButton(this, "BitBtn5", QStringLiteral("退出"));
    placeAboveButtons(this, group, {BitBtn4, BitBtn5});

    FocusNextOnEnter::chain({Edit1, Edit2}, BitBtn4);
    // The filter watches Edit1 so that Edit1Exit can run when the name field is left.
    Edit1->installEventFilter(this);
    connectGuarded(BitBtn4, &QPushButton::clicked, this, &Txincaozuo::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

bool Txincaozuo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        // Leaving the field for another control of the dialog, not the dialog
        // losing the focus to a message box or another window.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // isVisible keeps a focus-out during hiding or closing from running the check.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            guard([this] { Edit1Exit(); });
    }
    // The filter never consumes the event, so Edit1 still gets its focus-out.
    return QDialog::eventFilter(watched, event);
}

void Txincaozuo::FormShow()
{
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
}

bool Txincaozuo::nameTaken(const QString &name)
{
    // The administrator's name is refused without querying the table.
    if (IsAdministrator(name))
        return true;
    // scalar gives an empty string when no row matches, so a non-empty result means the name
    // exists.
    return !DM1->ADOConnection1.scalar(QStringLiteral("select 操作员 from 操作员 where 操作员=? limit 1"), {name})
                .isEmpty();
}

void Txincaozuo::Edit1Exit()
{
    const QString name = Edit1->text().trimmed();
    // A blank name leaves quietly here; the save reports it instead.
    if (name.isEmpty() || !nameTaken(name))
        return;
    Msg::error(kPrompt, QStringLiteral("该操作员已经存在！请重新设定一个新的操作员名称！"));
    Edit1->clear();
    Edit1->setFocus();
}

void Txincaozuo::BitBtn4Click()
{
    requireWritableDatabase(DM1->ADOConnection1);
    // The trimmed name is what gets checked and stored: typing " li " saves "li".
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        Msg::error(kPrompt, QStringLiteral("操作员不能为空！"));
        Edit1->setFocus();
        return;
    }
    // Checked again at save whatever the exit check found, so a taken name can never be inserted
    // from this path.
    if (nameTaken(name)) {
        Msg::error(kPrompt, QStringLiteral("该操作员已经存在！请重新设定一个新的操作员！"));
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    // The password is not trimmed, so a password of spaces is accepted and hashed as typed.
    if (Edit2->text().isEmpty()) {
        Msg::error(kPrompt, QStringLiteral("密码不能为空！"));
        Edit2->setFocus();
        return;
    }
    Database &db = DM1->ADOConnection1;
    try {
        // Hashing happens inside the try, so a hashing failure is reported the same way as a
        // failed insert.
        const QString hash = hashPassword(Edit2->text());
        Transaction t(db);
        db.exec(QStringLiteral("insert into 操作员([操作员],[密码]) values (?,?)"), {name, hash});
        t.commit();
    } catch (const std::exception &e) {
        Msg::plain(e);
        return;
    }
    Msg::information(kPrompt, QStringLiteral("新增操作员成功！目前该操作人员没有任何权限！请打开“操作人员管理”的“权限管理”，"
                                            "为该操作人员开放适当的权限！请该操作人员登陆软件后，点“资料管理”→“修改操作人员密码”"
                                            "来修改自己的登陆密码！"));
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
    // The operator list behind shows the new name.
    Dataset *list = DM1->ADOQuery4;
    // The reopen happens only if the list query has a statement, so a list that has never been
    // opened stays untouched.
    if (!list->sql().isEmpty())
        list->reopen();
}
