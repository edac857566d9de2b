/*
 * Adds members through MemberDialog. The constructor supplies an address combo filled from the
 * distinct addresses already stored. Leaving the card box checks for a taken card, and leaving the
 * ID box fills the birthday from the ID number. BitBtn1Click validates, rechecks the card, asks
 * about a repeated ID, and inserts one row in a transaction. It then clears the per-member boxes
 * and reopens the member list so the new row appears.
 */
#include "services/xinzenghuiyuanfrm.h"
#include "screenkit/screenroutines.h"
#include "data/database.h"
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

Txinzenghuiyuan *xinzenghuiyuan = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");
}

Txinzenghuiyuan::Txinzenghuiyuan(QWidget *parent)
    : MemberDialog(QStringLiteral("xinzenghuiyuan"), QStringLiteral("新增会员"), parent)
{
    ComboBox4 = makeCombo(this, "ComboBox4");
    FillComboFromQuery(ComboBox4, QStringLiteral("select distinct 地址 from 会员卡信息"), QStringLiteral("地址"));
    build(ComboBox4);
    onLeaving(Edit1, [this] { Edit1Exit(); });
    onLeaving(Edit3, [this] { Edit3Exit(); });
}

void Txinzenghuiyuan::FormShow()
{
    ComboBox2->clear();
    ComboBox2->addItems({QStringLiteral("男"), QStringLiteral("女")});
    ComboBox2->setCurrentIndex(0);
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    ComboBox4->clear();
    ComboBox4->setEditText(QString());
    Edit5->clear();
    Edit6->clear();
    Edit7->clear();
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    showKind(BirthdayKind::None);
    Edit1->setFocus();
}

// A null QString as the card to skip means no existing card is exempt, since the member is new.
void Txinzenghuiyuan::Edit1Exit() { refuseTakenCard(QString(), QStringLiteral("此卡号已经存在！")); }

// An invalid ID date throws before the focus moves. A valid one sets the birthday and switches to
// the solar kind. Any other status leaves the birthday and kind as they were.
void Txinzenghuiyuan::Edit3Exit()
{
    const IdBirthday b = birthdayFromIdNumber(Edit3->text(), QDate::currentDate().year());
    if (b.status == IdBirthday::Invalid)
        throw AppError(notADateMessage(b.text));
    if (b.status == IdBirthday::Valid) {
        DateTimePicker1->setDate(b.date);
        showKind(BirthdayKind::Solar);
    }
    ComboBox4->setFocus();
}

void Txinzenghuiyuan::BitBtn1Click()
{
    Edit1->setText(Edit1->text().trimmed());
    Edit7->setText(Edit7->text().trimmed());
    if (Edit1->text().isEmpty()) {
        Msg::error(QStringLiteral("系统提示"), QStringLiteral("卡号不能为空!"));
        Edit1->setFocus();
        return;
    }
    // A blank points box becomes "0", so a new member starts at zero points.
    if (Edit7->text().isEmpty())
        Edit7->setText(QStringLiteral("0"));
    double points = 0;
    if (!readPoints(&points))
        return;
    // The card is rechecked at save time because the exit check runs only when the focus leaves
    // the card box.
    if (refuseTakenCard(QString(), QStringLiteral("此卡号已经存在！")))
        return;
    const bool repeatedId = !DM1->ADOConnection1
                                 .scalar(QStringLiteral("select 1 from 会员卡信息 where 身份证号=? limit 1"), {Edit3->text()})
                                 .isEmpty();
    if (repeatedId && !confirmRepeatedId())
        return;

    const QDate birthday = DateTimePicker1->date();
    // The birthday picker feeds two columns: 会员生日 gets the month and day, and 生日 gets the full
    // day.
    const bool written = writeInTransaction([&](Database &db) {
        db.exec(QStringLiteral("insert into 会员卡信息([积分],[生日类型],[会员生日],[会员卡号],[卡类别],[会员姓名],[性别],"
                               "[身份证号],[生日],[地址],[固定电话],[手机],[起用日期]) "
                               "values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {points, birthdayType(RadioGroup1->kind()), monthDayText(birthday), Edit1->text(),
                 QStringLiteral("会员卡"), Edit2->text(), sexText(), Edit3->text(), dayText(birthday),
                 ComboBox4->currentText(), Edit5->text(), Edit6->text(), dayText(DateTimePicker2->date())});
    });
    if (!written)
        return;
    Msg::information(kCaption, QStringLiteral("新增会员成功！"));
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit5->clear();
    Edit6->clear();
    Edit7->clear();
    Edit1->setFocus();
    // Clearing leaves the sex, address, dates and birthday kind as they are for the next entry.
    reopenMemberList();
}
