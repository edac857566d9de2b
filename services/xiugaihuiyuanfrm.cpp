/*
 * Edits the member at the current row of DM1->ADOQuery34. FormShow copies its fields into the
 * MemberDialog inputs and remembers its rowid, card and ID number. The remembered card and ID
 * exempt the member's own values from the duplicate checks. The update addresses the row by rowid,
 * so the card number itself can change. A save that changes no row is reported as a member that no
 * longer exists. A successful save reopens the member list and closes the dialog.
 */
#include "services/xiugaihuiyuanfrm.h"
#include "data/database.h"
#include "screenkit/screenroutines.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "services/xinhuiyuanfrm.h"
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>

Txiugaihuiyuan *xiugaihuiyuan = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");

// A stored day into a picker; one that does not convert is reported and the
// picker shows today, so the rest of the member still loads.
void showStoredDay(QDateEdit *picker, const QString &stored)
{
    // The day starts as today and is overwritten only when readDay succeeds. An empty stored value
    // shows today with no message, while text that is present but unreadable shows today and a
    // message.
    QDate day = QDate::currentDate();
    const bool bad = !stored.isEmpty() && !readDay(stored, &day);
    picker->setDate(bad ? QDate::currentDate() : day);
    if (bad)
        Msg::standardError(notADateMessage(stored));
}
} // namespace

Txiugaihuiyuan::Txiugaihuiyuan(QWidget *parent)
    : MemberDialog(QStringLiteral("xiugaihuiyuan"), QStringLiteral("修改会员信息"), parent)
{
    Edit4 = makeEdit(this, "Edit4");
    build(Edit4);
    onLeaving(Edit1, [this] { Edit1Exit(); });
}

void Txiugaihuiyuan::FormShow()
{
    // Nothing of an earlier member may be saved over this one.
    m_rowid = -1;
    m_loadedCard.clear();
    m_loadedId.clear();
    Dataset *q = DM1->ADOQuery34;
    ComboBox2->clear();
    ComboBox2->addItems({QStringLiteral("男"), QStringLiteral("女")});
    if (q->eof()) {
        // Only reached when shown without a member: every input starts empty.
        for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7})
            e->clear();
        ComboBox2->setEditText(QString());
        Edit1->setFocus();
        return;
    }
    // Each field is read by name from the current row, with its text converted to a string.
    auto field = [q](const char *name) { return q->fieldAsString(QString::fromUtf8(name)); };
    m_rowid = field("_rowid_").toLongLong();
    m_loadedCard = field("会员卡号");
    Edit1->setText(m_loadedCard);
    Edit2->setText(field("会员姓名"));
    ComboBox2->setEditText(field("性别"));
    Edit7->setText(field("积分"));
    m_loadedId = field("身份证号");
    Edit3->setText(m_loadedId);
    Edit5->setText(field("固定电话"));
    Edit4->setText(field("地址"));
    Edit6->setText(field("手机"));
    showStoredDay(DateTimePicker2, field("起用日期"));
    showStoredDay(DateTimePicker1, field("生日"));
    // The stored 生日类型 text chooses the birthday kind, and the picker above holds the stored 生日
    // day.
    showKind(birthdayKindOf(field("生日类型")));
    Edit1->setFocus();
}

// The member's own loaded card is exempt, so leaving the box with the card unchanged is not
// reported as taken.
void Txiugaihuiyuan::Edit1Exit() { refuseTakenCard(m_loadedCard, QStringLiteral("该会员卡号已经存在！")); }

void Txiugaihuiyuan::BitBtn1Click()
{
    Edit1->setText(Edit1->text().trimmed());
    Edit7->setText(Edit7->text().trimmed());
    if (Edit1->text().isEmpty()) {
        Msg::error(kCaption, QStringLiteral("会员卡号不能为空！"));
        Edit1->setFocus();
        return;
    }
    if (Edit7->text().isEmpty()) {
        Msg::error(kCaption, QStringLiteral("积分不能为空！"));
        Edit7->setFocus();
        return;
    }
    double points = 0;
    if (!readPoints(&points))
        return;
    if (refuseTakenCard(m_loadedCard, QStringLiteral("该会员卡号已经存在！")))
        return;
    // The second parameter excludes the loaded ID number. Example: if the ID is unchanged, every
    // row the check would find has 身份证号 equal to m_loadedId and is excluded, so no confirmation is
    // asked.
    const bool repeatedId =
        !DM1->ADOConnection1
             .scalar(QStringLiteral("select 1 from 会员卡信息 where 身份证号=? and 身份证号<>? limit 1"),
                     {Edit3->text(), m_loadedId})
             .isEmpty();
    if (repeatedId && !confirmRepeatedId())
        return;

    const QDate birthday = DateTimePicker1->date();
    const bool written = writeInTransaction([&](Database &db) {
        // The update rewrites every column of the row from the inputs, including both the full
        // birthday and its month-day form.
        const int changed = db.exec(
            QStringLiteral("update 会员卡信息 set 积分=?,生日类型=?,会员卡号=?,会员姓名=?,性别=?,身份证号=?,生日=?,"
                           "会员生日=?,地址=?,固定电话=?,手机=?,起用日期=? where rowid=?"),
            {points, birthdayType(RadioGroup1->kind()), Edit1->text(), Edit2->text(), sexText(), Edit3->text(),
             dayText(birthday), monthDayText(birthday), Edit4->text(), Edit5->text(), Edit6->text(),
             dayText(DateTimePicker2->date()), m_rowid});
        // Throwing inside the callback keeps the code after it from running, so neither the
        // success message nor the reopen happens.
        if (changed != 1)
            throw AppError(QStringLiteral("会员“%1”已不存在！").arg(m_loadedCard));
    });
    if (!written)
        return;
    Msg::information(kCaption, QStringLiteral("修改会员信息成功！"));
    // The list is reopened before accept, so it already shows the saved values, under any active
    // search, when the dialog closes.
    reopenMemberList();
    accept();
}
