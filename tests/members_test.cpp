/*
 * Tests the member-card screen and its add, modify, delete, history and export paths, plus
 * birthday derivation from an ID number. The Members fixture logs in as administrator or as a
 * clerk holding only the member-records right, opens the screen through N56, seeds rows straight
 * into 会员卡信息, and reads back what the grid lists and what SQL finds stored. Dialogs are made the
 * active window and buttons take focus before clicking, because several checks run when an input
 * loses focus and would not fire otherwise. Failures are injected through the connection's
 * beforeStatement hook and removed right after the action under test.
 */
#include "support/shopfixture.h"
#include "app/mainfrm.h"
#include "screenkit/screenroutines.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "services/birthdaykind.h"
#include "services/huiyuanlishifrm.h"
#include "services/xinhuiyuanfrm.h"
#include "services/xinzenghuiyuanfrm.h"
#include "services/xiugaihuiyuanfrm.h"
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

const QString kCaption = QStringLiteral("提示");
const QString kAdministratorOnly = QStringLiteral("对不起，只有系统管理员有修改或删除的权限！");
// Operator name for the non-administrator login.
const QString kClerk = QStringLiteral("店员");

class Members : public ShopFixture {
protected:
    // Logs in and opens the member screen from its menu item.
    void openMembers(bool administrator = true)
    {
        // A fatal assertion in this void helper returns from the helper only; the calling test
        // carries on.
        if (administrator) {
            ASSERT_TRUE(loginAsAdministrator());
        } else {
            // The clerk is given one right only, so the screen opens but modify and delete are
            // refused.
            addOperator(kClerk, QStringLiteral("pw"), {QStringLiteral("会员档案信息管理")});
            ASSERT_TRUE(login(kClerk, QStringLiteral("pw")));
        }
        trigger(QStringLiteral("N56"));
        ASSERT_TRUE(xinhuiyuan->isVisible());
    }

    // Every seeded member gets birthday 1985-03-05, 会员生日 3-5, kind 无 and start date 2024-01-02;
    // the five arguments bind in placeholder order, empty id and address by default.
    void addMember(const QString &card, const QString &name, const QString &id = {}, double points = 0,
                   const QString &address = {})
    {
        exec(QStringLiteral("insert into 会员卡信息(积分,生日类型,会员生日,会员卡号,卡类别,会员姓名,性别,身份证号,生日,地址,"
                            "固定电话,手机,起用日期) values(?,'无','3-5',?,'会员卡',?,'男',?,'1985-03-05',?,'',"
                            "'13800000000','2024-01-02')"),
             {points, card, name, id, address});
    }

    // Opens a dialog from the member screen and makes it the active window, so
    // that leaving an input is noticed as on a desktop.
    void openDialog(QPushButton *button, QDialog *dialog)
    {
        click(button);
        ASSERT_TRUE(dialog->isVisible());
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }

    // A button clicked with the mouse takes the focus first, so the input
    // left behind notices it is left.
    void press(QPushButton *button)
    {
        // click() on its own leaves focus where it was, so the focus-out check of the input would
        // be skipped.
        button->setFocus(Qt::MouseFocusReason);
        button->click();
    }

    QStringList listed(const QString &field)
    {
        QStringList out;
        // Columns are located by field name through columnOf, so reordering the grid does not
        // break the reads.
        DataGrid *grid = xinhuiyuan->DBGridEh1;
        const QAbstractItemModel *m = grid->view()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, grid->columnOf(field)).data().toString();
        return out;
    }

    void selectMember(const QString &card)
    {
        const int at = listed(QStringLiteral("会员卡号")).indexOf(card);
        ASSERT_GE(at, 0) << card.toStdString();
        // Moves the screen's query to the grid row found, assuming grid row n is query row n.
        DM1->ADOQuery34->moveTo(at);
    }

    QString stored(const QString &card, const QString &column)
    {
        // The column name is spliced into the text because SQL cannot bind identifiers; the card
        // is bound.
        return scalar(QStringLiteral("select ") + column + QStringLiteral(" from 会员卡信息 where 会员卡号=?"), {card});
    }

    int memberCount() { return scalar(QStringLiteral("select count(*) from 会员卡信息")).toInt(); }

    void search(const QString &column, const QString &text)
    {
        // The field is chosen first; typing into Edit7 then runs the search as each character
        // arrives.
        xinhuiyuan->ComboBox3->setEditText(column);
        type(xinhuiyuan->Edit7, text);
    }
};

} // namespace

TEST(MemberBirthday, FromTheIdNumber)
{
    struct Case {
        const char *id;
        int year;
        IdBirthday::Status status;
        QDate date;
    };
    // 18 characters hold the date at positions 7 to 14 and may end in X; 15 characters hold yymmdd
    // at 7 to 12. With 2026 as the reference year, 76 gives 1976, 75 gives 2075 and 00 gives 2000,
    // where 29 February is valid.
    const Case cases[] = {
        {"110101198503051234", 2026, IdBirthday::Valid, {1985, 3, 5}},
        {"11010119850305123X", 2026, IdBirthday::Valid, {1985, 3, 5}},
        {"110101850305123", 2026, IdBirthday::Valid, {1985, 3, 5}},
        {"110101760305123", 2026, IdBirthday::Valid, {1976, 3, 5}},
        {"110101750305123", 2026, IdBirthday::Valid, {2075, 3, 5}},
        {"110101000229123", 2026, IdBirthday::Valid, {2000, 2, 29}},
        {"11010119850305123", 2026, IdBirthday::NotAnId, {}},
        {"", 2026, IdBirthday::NotAnId, {}},
        {"110101198513051234", 2026, IdBirthday::Invalid, {}},
        {"110101198504311234", 2026, IdBirthday::Invalid, {}},
        {"1101011985O3051234", 2026, IdBirthday::Invalid, {}},
        {"110101 98503051234", 2026, IdBirthday::Invalid, {}},
    };
    for (const Case &c : cases) {
        const IdBirthday b = birthdayFromIdNumber(QString::fromLatin1(c.id), c.year);
        EXPECT_EQ(b.status, c.status) << c.id;
        EXPECT_EQ(b.date, c.date) << c.id;
    }
    // text keeps the date as read even when invalid; the refusal message in the leaving test
    // quotes it.
    EXPECT_EQ(birthdayFromIdNumber(QStringLiteral("110101198513051234"), 2026).text, QStringLiteral("1985-13-05"));
}

TEST_F(Members, AddingChecksTheCardOnLeavingAndOnSaveAndReportsSuccessAfterTheCommit)
{
    addMember(QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("110"));
    openMembers();
    Txinzenghuiyuan *d = xinzenghuiyuan;
    openDialog(xinhuiyuan->BitBtn1, d);
    // The dialog opens with focus on the card box and sex 男.
    EXPECT_EQ(d->focusWidget(), d->Edit1);
    EXPECT_EQ(d->ComboBox2->currentText(), QStringLiteral("男"));

    // Leaving the card box with a card in use.
    type(d->Edit1, QStringLiteral("A001"));
    // Enter leaves the card box, which runs the existing-card check there and then.
    pressEnter(d->Edit1);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
    EXPECT_EQ(messages.asked[0].caption, kCaption);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("此卡号已经存在！"));
    EXPECT_TRUE(d->Edit1->text().isEmpty());
    EXPECT_EQ(d->focusWidget(), d->Edit1);

    // A trailing blank passes the leaving check; the save trims and checks again.
    messages.clear();
    // The trailing blank makes A001 differ on leaving; the save trims it to A001 and refuses it.
    setText(d->Edit1, QStringLiteral("A001 "));
    press(d->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("此卡号已经存在！"));
    EXPECT_TRUE(d->Edit1->text().isEmpty());
    EXPECT_EQ(memberCount(), 1);

    // An empty card box.
    messages.clear();
    press(d->BitBtn1);
    ASSERT_EQ(messages.asked.size(), 1);
    // The empty-card refusal has its own caption, 系统提示, unlike the other messages.
    EXPECT_EQ(messages.asked[0].caption, QStringLiteral("系统提示"));
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("卡号不能为空!"));

    // A name with a quote, an empty points box; the success shows once the row is stored.
    messages.clear();
    d->ComboBox2->setCurrentIndex(1);
    d->ComboBox4->setEditText(QStringLiteral("河西路'8号"));
    setText(d->Edit1, QStringLiteral(" B002 "));
    setText(d->Edit2, QStringLiteral("O'Neil"));
    setText(d->Edit6, QStringLiteral("13900000000"));
    QString seenAtSuccess;
    // Reads the table at the moment the success message shows; finding the name proves the row was
    // already committed.
    messages.onAsk = [&](const Msg::Asked &a) {
        if (a.text == QStringLiteral("新增会员成功！"))
            seenAtSuccess = stored(QStringLiteral("B002"), QStringLiteral("会员姓名"));
    };
    press(d->BitBtn1);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Information);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("新增会员成功！"));
    EXPECT_EQ(seenAtSuccess, QStringLiteral("O'Neil"));

    const QueryResult row = rows(QStringLiteral("select * from 会员卡信息 where 会员卡号='B002'"));
    ASSERT_EQ(row.rows.size(), 1);
    const QDate now = QDate::currentDate();
    // An empty points box stores 0; with no ID the birthday is today, stored as M-D without
    // padding, e.g. 7 July gives 7-7.
    EXPECT_EQ(row.value(0, QStringLiteral("积分")), QStringLiteral("0"));
    EXPECT_EQ(row.value(0, QStringLiteral("生日类型")), QStringLiteral("无"));
    EXPECT_EQ(row.value(0, QStringLiteral("生日")), today());
    EXPECT_EQ(row.value(0, QStringLiteral("会员生日")), QStringLiteral("%1-%2").arg(now.month()).arg(now.day()));
    EXPECT_EQ(row.value(0, QStringLiteral("卡类别")), QStringLiteral("会员卡"));
    // Index 1 of the sex combo is stored as 女.
    EXPECT_EQ(row.value(0, QStringLiteral("性别")), QStringLiteral("女"));
    EXPECT_EQ(row.value(0, QStringLiteral("地址")), QStringLiteral("河西路'8号"));
    EXPECT_EQ(row.value(0, QStringLiteral("手机")), QStringLiteral("13900000000"));
    EXPECT_EQ(row.value(0, QStringLiteral("起用日期")), today());

    // Ready for the next member: sex and address kept, the rest emptied, the list reopened.
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->Edit1->text().isEmpty());
    EXPECT_TRUE(d->Edit2->text().isEmpty());
    EXPECT_TRUE(d->Edit6->text().isEmpty());
    EXPECT_TRUE(d->Edit7->text().isEmpty());
    EXPECT_EQ(d->ComboBox2->currentText(), QStringLiteral("女"));
    EXPECT_EQ(d->ComboBox4->currentText(), QStringLiteral("河西路'8号"));
    EXPECT_EQ(d->focusWidget(), d->Edit1);
    EXPECT_EQ(listed(QStringLiteral("会员卡号")), QStringList({QStringLiteral("A001"), QStringLiteral("B002")}));
    // The first footer line under 会员姓名 counts the listed members.
    EXPECT_EQ(xinhuiyuan->DBGridEh1->footerText(0, QStringLiteral("会员姓名")), QStringLiteral("2"));
}

TEST_F(Members, AddingRefusesPointsThatAreNotANumberAndKeepsInputWhenTheSaveFails)
{
    openMembers();
    Txinzenghuiyuan *d = xinzenghuiyuan;
    openDialog(xinhuiyuan->BitBtn1, d);
    // The points box takes digits, the point and the minus sign only.
    type(d->Edit7, QStringLiteral("-1a2.5"));
    EXPECT_EQ(d->Edit7->text(), QStringLiteral("-12.5"));

    setText(d->Edit1, QStringLiteral("C003"));
    // A lone minus passes the input filter but is refused as not a number on save, with focus
    // returned to the points box.
    setText(d->Edit7, QStringLiteral("-"));
    press(d->BitBtn1);
    EXPECT_EQ(messages.lastText(), kNotANumberText);
    EXPECT_EQ(d->focusWidget(), d->Edit7);
    EXPECT_EQ(memberCount(), 0);

    // A failure inside the save stores nothing and keeps what was typed.
    messages.clear();
    setText(d->Edit7, QStringLiteral("-12.5"));
    // Any insert throws; the hook is removed straight after the press.
    DM1->ADOConnection1.beforeStatement = [](const QString &sql) {
        if (sql.startsWith(QStringLiteral("insert")))
            throw DbError(QStringLiteral("磁盘已满"));
    };
    press(d->BitBtn1);
    DM1->ADOConnection1.beforeStatement = nullptr;
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Plain);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("磁盘已满"));
    EXPECT_EQ(memberCount(), 0);
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("C003"));

    // With the hook gone, the same input saves and points are stored as -12.5.
    press(d->BitBtn1);
    EXPECT_EQ(stored(QStringLiteral("C003"), QStringLiteral("积分")), QStringLiteral("-12.5"));
}

TEST_F(Members, ARepeatedIdNumberIsSavedOnlyAfterOk)
{
    const QString id = QStringLiteral("110101198503051234");
    addMember(QStringLiteral("A001"), QStringLiteral("张三"), id);
    openMembers();
    Txinzenghuiyuan *d = xinzenghuiyuan;
    openDialog(xinhuiyuan->BitBtn1, d);
    setText(d->Edit1, QStringLiteral("B002"));
    setText(d->Edit3, id);
    // The first press is declined: focus returns to the ID box and nothing is saved.
    messages.answer(false);
    press(d->BitBtn1);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Question);
    EXPECT_EQ(messages.asked[0].text,
              QStringLiteral("该身份证号码已经存在，继续用此身份证号码请点“确定”！否则请点“取消”后重新输入身份证号码！"));
    EXPECT_EQ(d->focusWidget(), d->Edit3);
    EXPECT_EQ(memberCount(), 1);

    // The second press is expected to save, leaving two members with the same ID.
    press(d->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("新增会员成功！"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 会员卡信息 where 身份证号=?"), {id}), QStringLiteral("2"));
}

TEST_F(Members, LeavingTheIdNumberDerivesTheBirthday)
{
    openMembers();
    Txinzenghuiyuan *d = xinzenghuiyuan;
    openDialog(xinhuiyuan->BitBtn1, d);
    const QDate now = QDate::currentDate();
    struct Case {
        const char *id;
        QDate birthday;         // invalid: unchanged
        bool refused;
    };
    const Case cases[] = {
        {"110101198503051234", {1985, 3, 5}, false},
        {"110101850305123", {1985, 3, 5}, false},
        {"11010119850305123", {}, false},
        {"110101198513051234", {}, true},
    };
    for (const Case &c : cases) {
        // FormShow resets the dialog so each case starts from today's date and kind 无.
        SCOPED_TRACE(c.id);
        d->FormShow();
        messages.clear();
        setText(d->Edit3, QString::fromLatin1(c.id));
        // The operator clicks into the landline box.
        d->Edit5->setFocus(Qt::MouseFocusReason);
        if (c.birthday.isValid()) {
            // A derived date sets the picker, selects 公历 and enables the picker.
            EXPECT_EQ(d->DateTimePicker1->date(), c.birthday);
            EXPECT_EQ(d->RadioGroup1->kind(), BirthdayKind::Solar);
            EXPECT_TRUE(d->DateTimePicker1->isEnabled());
        } else {
            EXPECT_EQ(d->DateTimePicker1->date(), now);
            EXPECT_EQ(d->RadioGroup1->kind(), BirthdayKind::None);
            EXPECT_FALSE(d->DateTimePicker1->isEnabled());
        }
        if (c.refused) {
            ASSERT_EQ(messages.asked.size(), 1);
            EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
            EXPECT_EQ(messages.asked[0].text, QStringLiteral("“1985-13-05”不是有效的日期."));
            // A refused date leaves focus where the click put it; the other cases move focus on to
            // ComboBox4.
            EXPECT_EQ(d->focusWidget(), d->Edit5);
        } else {
            EXPECT_TRUE(messages.asked.isEmpty());
            EXPECT_EQ(d->focusWidget(), d->ComboBox4);
        }
    }

    // The derived birthday is stored in both forms.
    d->FormShow();
    setText(d->Edit1, QStringLiteral("D004"));
    setText(d->Edit3, QStringLiteral("110101198503051234"));
    d->Edit5->setFocus(Qt::MouseFocusReason);
    press(d->BitBtn1);
    // 1985-03-05 is stored in full and as 3-5, with kind 公历.
    EXPECT_EQ(stored(QStringLiteral("D004"), QStringLiteral("生日")), QStringLiteral("1985-03-05"));
    EXPECT_EQ(stored(QStringLiteral("D004"), QStringLiteral("会员生日")), QStringLiteral("3-5"));
    EXPECT_EQ(stored(QStringLiteral("D004"), QStringLiteral("生日类型")), QStringLiteral("公历"));
}

TEST_F(Members, EnterWalksTheAddDialogAndTheKindSetsTheBirthdayPicker)
{
    openMembers();
    Txinzenghuiyuan *d = xinzenghuiyuan;
    openDialog(xinhuiyuan->BitBtn1, d);
    // The order Enter walks through the inputs, starting from the card box.
    const QList<QWidget *> chain = {d->Edit1, d->Edit2, d->ComboBox2, d->Edit3, d->ComboBox4,
                                    d->Edit5, d->Edit6, d->DateTimePicker2, d->Edit7};
    for (int i = 0; i + 1 < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), chain[i + 1]) << i;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Enter on the last input lands on the 不管理 radio button.
    EXPECT_EQ(QApplication::focusWidget(), d->RadioGroup1->button(BirthdayKind::None));

    // Picking a kind: 公历 enables and focuses the birthday, 不管理 disables it and focuses 保存.
    d->RadioGroup1->button(BirthdayKind::Lunar)->click();
    EXPECT_TRUE(d->DateTimePicker1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), d->DateTimePicker1);
    // Enter on the birthday picker moves focus to 保存 without pressing it.
    QTest::keyClick(d->DateTimePicker1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->BitBtn1);
    EXPECT_TRUE(messages.asked.isEmpty()); // focused, not pressed
    d->RadioGroup1->button(BirthdayKind::None)->click();
    EXPECT_FALSE(d->DateTimePicker1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), d->BitBtn1);
}

TEST_F(Members, ModifyingChecksTheCardAndIdAgainstOtherMembersOnly)
{
    addMember(QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("111"));
    addMember(QStringLiteral("B002"), QStringLiteral("李四"), QStringLiteral("222"), 50);
    openMembers();
    selectMember(QStringLiteral("B002"));
    Txiugaihuiyuan *d = xiugaihuiyuan;
    openDialog(xinhuiyuan->BitBtn2, d);
    // The dialog loads the selected member: points 50, birthday 1985-03-05, start 2024-01-02, kind
    // 无 with the picker disabled.
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("B002"));
    EXPECT_EQ(d->Edit7->text(), QStringLiteral("50"));
    EXPECT_EQ(d->DateTimePicker1->date(), QDate(1985, 3, 5));
    EXPECT_EQ(d->DateTimePicker2->date(), QDate(2024, 1, 2));
    EXPECT_EQ(d->RadioGroup1->kind(), BirthdayKind::None);
    EXPECT_FALSE(d->DateTimePicker1->isEnabled());

    // Another member's card, on leaving and on save.
    setText(d->Edit1, QStringLiteral("A001"));
    // Leaving the card box with A001, another member's card, is refused and clears the box.
    d->Edit2->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(messages.lastText(), QStringLiteral("该会员卡号已经存在！"));
    EXPECT_TRUE(d->Edit1->text().isEmpty());
    EXPECT_EQ(d->focusWidget(), d->Edit1);
    messages.clear();
    d->Edit2->setFocus(Qt::MouseFocusReason);
    // The save check matches a001 against A001, so letter case makes no difference there.
    d->Edit1->setText(QStringLiteral("a001"));
    press(d->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("该会员卡号已经存在！"));
    EXPECT_EQ(stored(QStringLiteral("B002"), QStringLiteral("会员姓名")), QStringLiteral("李四"));

    // Empty and non-numeric points.
    messages.clear();
    d->Edit1->setText(QStringLiteral("B002"));
    // Blanks only count as empty points; 1.2.3 below is refused as not a number.
    d->Edit7->setText(QStringLiteral("  "));
    press(d->BitBtn1);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].caption, kCaption);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("积分不能为空！"));
    EXPECT_EQ(d->focusWidget(), d->Edit7);
    d->Edit7->setText(QStringLiteral("1.2.3"));
    press(d->BitBtn1);
    EXPECT_EQ(messages.lastText(), kNotANumberText);

    // Another member's ID asks; Cancel saves nothing.
    messages.clear();
    d->Edit7->setText(QStringLiteral("75.5"));
    // 111 belongs to A001, so the save asks; declining keeps focus on the ID box and the stored
    // points at 50.
    d->Edit3->setText(QStringLiteral("111"));
    messages.answer(false);
    press(d->BitBtn1);
    EXPECT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Question);
    EXPECT_EQ(d->focusWidget(), d->Edit3);
    EXPECT_EQ(stored(QStringLiteral("B002"), QStringLiteral("积分")), QStringLiteral("50"));

    // Own card and ID unchanged: no question; the member's row only is changed.
    messages.clear();
    // 222 is this member's own ID, so no question is asked.
    d->Edit3->setText(QStringLiteral("222"));
    d->Edit2->setText(QStringLiteral("李'四"));
    d->RadioGroup1->button(BirthdayKind::Lunar)->click();
    d->DateTimePicker1->setDate(QDate(1990, 12, 31));
    press(d->BitBtn1);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Information);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("修改会员信息成功！"));
    EXPECT_FALSE(d->isVisible());
    const QueryResult r = rows(QStringLiteral("select * from 会员卡信息 where 会员卡号='B002'"));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value(0, QStringLiteral("会员姓名")), QStringLiteral("李'四"));
    EXPECT_EQ(r.value(0, QStringLiteral("积分")), QStringLiteral("75.5"));
    EXPECT_EQ(r.value(0, QStringLiteral("生日类型")), QStringLiteral("农历"));
    EXPECT_EQ(r.value(0, QStringLiteral("生日")), QStringLiteral("1990-12-31"));
    // The lunar kind stores the picked date in both forms: 1990-12-31 and 12-31.
    EXPECT_EQ(r.value(0, QStringLiteral("会员生日")), QStringLiteral("12-31"));
    EXPECT_EQ(stored(QStringLiteral("A001"), QStringLiteral("会员姓名")), QStringLiteral("张三"));
    // The points total is 75.5 plus A001's 0, so 75.5.
    EXPECT_EQ(xinhuiyuan->DBGridEh1->footerText(0, QStringLiteral("积分")), QStringLiteral("75.5"));
}

TEST_F(Members, ModifyingANewCardNumberChangesTheOneRowAndAStoredBadDayStillLoads)
{
    addMember(QStringLiteral("A001"), QStringLiteral("张三"));
    // A start date that is no date at all, to check loading goes past it.
    exec(QStringLiteral("update 会员卡信息 set 起用日期='去年', 生日类型='公历'"));
    openMembers();
    Txiugaihuiyuan *d = xiugaihuiyuan;
    openDialog(xinhuiyuan->BitBtn2, d);
    ASSERT_EQ(messages.asked.size(), 1);
    // The bad day is reported on opening and its picker falls back to today.
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("“去年”不是有效的日期."));
    EXPECT_EQ(d->DateTimePicker2->date(), QDate::currentDate());
    // What follows the bad day is still this member's.
    EXPECT_EQ(d->DateTimePicker1->date(), QDate(1985, 3, 5));
    EXPECT_EQ(d->RadioGroup1->kind(), BirthdayKind::Solar);
    EXPECT_TRUE(d->DateTimePicker1->isEnabled());

    d->Edit1->setText(QStringLiteral("A009"));
    press(d->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("修改会员信息成功！"));
    // Changing the card number rewrites the one row rather than adding one.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(会员卡号) from 会员卡信息")), QStringLiteral("A009"));
    // The start date saved is the one now shown, today.
    EXPECT_EQ(stored(QStringLiteral("A009"), QStringLiteral("起用日期")), today());
}

TEST_F(Members, SearchBindsTheTextAndTakesOnlyListedColumns)
{
    addMember(QStringLiteral("A001"), QStringLiteral("O'Neil"), QStringLiteral("110"), 10, QStringLiteral("东街"));
    addMember(QStringLiteral("B002"), QStringLiteral("王五"), QStringLiteral("220"), 5, QStringLiteral("西街"));
    openMembers();
    EXPECT_EQ(xinhuiyuan->ComboBox3->currentText(), QStringLiteral("会员卡号"));
    // Points total 10 + 5 = 15; the card and mobile columns carry the footer labels.
    EXPECT_EQ(xinhuiyuan->DBGridEh1->footerText(0, QStringLiteral("积分")), QStringLiteral("15"));
    EXPECT_EQ(xinhuiyuan->DBGridEh1->footerText(0, QStringLiteral("会员卡号")), QStringLiteral("合计数量"));
    EXPECT_EQ(xinhuiyuan->DBGridEh1->footerText(0, QStringLiteral("手机")), QStringLiteral("合计积分"));

    // A quote in the search text matches instead of breaking the query, and no message appears.
    search(QStringLiteral("会员姓名"), QStringLiteral("O'N"));
    EXPECT_EQ(listed(QStringLiteral("会员卡号")), QStringList({QStringLiteral("A001")}));
    EXPECT_TRUE(messages.asked.isEmpty());
    // % and _ are matched as typed, not as wildcards.
    for (const QString &typed : {QStringLiteral("%"), QStringLiteral("_")}) {
        xinhuiyuan->Edit7->clear();
        search(QStringLiteral("会员姓名"), typed);
        EXPECT_TRUE(listed(QStringLiteral("会员卡号")).isEmpty()) << typed.toStdString();
    }
    // A column of the list that the combo does not offer is taken as well.
    xinhuiyuan->Edit7->clear();
    // 身份证号 is a list column the combo does not offer; 22 matches 220 only, and the count footer
    // shows 1.
    search(QStringLiteral("身份证号"), QStringLiteral("22"));
    EXPECT_EQ(listed(QStringLiteral("会员卡号")), QStringList({QStringLiteral("B002")}));
    EXPECT_EQ(xinhuiyuan->DBGridEh1->footerText(0, QStringLiteral("会员姓名")), QStringLiteral("1"));

    // A pasted text of any length is looked for as written, letters in either case.
    addMember(QStringLiteral("D004"), QStringLiteral("VIP") + QString(20000, QChar(0x4F1A)) + QStringLiteral("员"));
    xinhuiyuan->Edit7->clear();
    xinhuiyuan->ComboBox3->setEditText(QStringLiteral("会员姓名"));
    setText(xinhuiyuan->Edit7, QStringLiteral("vip") + QString(20000, QChar(0x4F1A)));
    EXPECT_EQ(listed(QStringLiteral("会员卡号")), QStringList({QStringLiteral("D004")}));
    EXPECT_TRUE(messages.asked.isEmpty()) << messages.lastText().toStdString();

    // Anything else is refused and never reaches the statement.
    messages.clear();
    // A field that is no list column is refused, the list empties, and the field text never
    // reaches the query's SQL.
    search(QStringLiteral("1=1 or 会员卡号"), QStringLiteral("x"));
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("检索字段“1=1 or 会员卡号”不存在，请重新选择！"));
    EXPECT_TRUE(listed(QStringLiteral("会员卡号")).isEmpty());
    EXPECT_FALSE(DM1->ADOQuery34->sql().contains(QStringLiteral("1=1")));

    // A save in a dialog keeps the search applied.
    messages.clear();
    // Searching the address for 东 must still hold after the save, so the new 东门 member joins A001
    // of 东街.
    xinhuiyuan->ComboBox3->setEditText(QStringLiteral("地址"));
    xinhuiyuan->Edit7->setText(QStringLiteral("东"));
    openDialog(xinhuiyuan->BitBtn1, xinzenghuiyuan);
    setText(xinzenghuiyuan->Edit1, QStringLiteral("C003"));
    xinzenghuiyuan->ComboBox4->setEditText(QStringLiteral("东门"));
    press(xinzenghuiyuan->BitBtn1);
    EXPECT_EQ(listed(QStringLiteral("会员卡号")), QStringList({QStringLiteral("A001"), QStringLiteral("C003")}));
}

TEST_F(Members, OnlyTheAdministratorModifiesOrDeletes)
{
    addMember(QStringLiteral("A001"), QStringLiteral("张三"));
    openMembers(false);
    click(xinhuiyuan->BitBtn2);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
    EXPECT_EQ(messages.asked[0].caption, kCaption);
    EXPECT_EQ(messages.asked[0].text, kAdministratorOnly);
    // A double-click on the grid is refused the same way and does not open the modify dialog.
    emit xinhuiyuan->DBGridEh1->doubleClicked();
    EXPECT_EQ(messages.asked.size(), 2);
    EXPECT_FALSE(xiugaihuiyuan->isVisible());

    messages.clear();
    click(xinhuiyuan->BitBtn3);
    ASSERT_EQ(messages.asked.size(), 1);
    // The delete refusal uses the plain kind, while the modify refusal is an error.
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Plain);
    EXPECT_EQ(messages.asked[0].text, kAdministratorOnly);
    EXPECT_EQ(memberCount(), 1);

    // On an empty list "修改会员" does nothing for anyone.
    exec(QStringLiteral("delete from 会员卡信息"));
    // FormShow reloads the now empty list.
    xinhuiyuan->FormShow();
    messages.clear();
    click(xinhuiyuan->BitBtn2);
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(Members, TheAdministratorDeletesTheCurrentMemberAfterOk)
{
    addMember(QStringLiteral("A001"), QStringLiteral("张三"), {}, 10);
    addMember(QStringLiteral("B002"), QStringLiteral("李四"), {}, 20);
    // A ledger row for B002 that the delete must leave in place.
    exec(QStringLiteral("insert into 流水记录(会员卡号, 增减积分) values('B002', 20)"));
    openMembers();
    selectMember(QStringLiteral("B002"));
    messages.answer(false);
    click(xinhuiyuan->BitBtn3);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Question);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("确实删除该会员？该操作不可恢复！请谨慎操作！"));
    EXPECT_EQ(memberCount(), 2);

    messages.clear();
    click(xinhuiyuan->BitBtn3);
    // Confirmed: the question, then the success message.
    ASSERT_EQ(messages.asked.size(), 2);
    EXPECT_EQ(messages.asked[1].kind, Msg::Kind::Information);
    EXPECT_EQ(messages.asked[1].text, QStringLiteral("会员删除成功！"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(会员卡号) from 会员卡信息")), QStringLiteral("A001"));
    EXPECT_EQ(listed(QStringLiteral("会员卡号")), QStringList({QStringLiteral("A001")}));
    EXPECT_EQ(xinhuiyuan->DBGridEh1->footerText(0, QStringLiteral("积分")), QStringLiteral("10"));
    // Only the member row goes; the ledger row for B002 remains.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 流水记录")), QStringLiteral("1"));

    // An empty list: nothing is asked.
    click(xinhuiyuan->BitBtn3);
    messages.clear();
    click(xinhuiyuan->BitBtn3);
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_EQ(memberCount(), 0);
}

TEST_F(Members, ExportProposesTheMemberFileName)
{
    addMember(QStringLiteral("A001"), QStringLiteral("张三"));
    openMembers();
    const QString path = file(QStringLiteral("members"));
    fileDialogs.answer(path, 2);
    click(xinhuiyuan->BitBtn6);
    ASSERT_EQ(fileDialogs.asked.size(), 1);
    EXPECT_EQ(fileDialogs.asked[0].proposedName, QStringLiteral("会员档案"));
    // The export writes to the chosen path with .csv appended.
    QFile csv(path + QStringLiteral(".csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("A001"))) << text.toStdString();
    // The internal row id column stays out of the file.
    EXPECT_FALSE(text.contains(QStringLiteral("_rowid_")));
    EXPECT_EQ(messages.lastText(), QStringLiteral("导出数据成功！"));
}

TEST_F(Members, PurchaseListShowsWhatTheSaleSlipLeftInItsQuery)
{
    ASSERT_TRUE(loginAsAdministrator());
    for (const auto &[imei, price] : {std::pair{"860000000000001", 1999.5}, std::pair{"860000000000002", 1000.0}})
        exec(QStringLiteral("insert into 出库明细(会员卡号, 出库日期, 串码, 机型, 售价, 当前库) "
                            "values('A001', '2024-05-01', ?, '青橙Q9', ?, '主库')"),
             {QString::fromLatin1(imei), price});
    // A row for another card, which the parameter keeps out of the history.
    exec(QStringLiteral("insert into 出库明细(会员卡号, 串码, 售价) values('B002', '860000000000003', 5)"));
    // The history dialog shows whatever ADOQuery36 holds, so it is loaded here as the sale slip
    // would leave it.
    DM1->ADOQuery36->setSql(QStringLiteral("select * from 出库明细 where 会员卡号=?"), {QStringLiteral("A001")});
    DM1->ADOQuery36->open();
    Modal::exec(huiyuanlishi);
    DataGrid *grid = huiyuanlishi->DBGridEh3;
    EXPECT_EQ(huiyuanlishi->windowTitle(), QStringLiteral("会员历史消费记录"));
    EXPECT_EQ(grid->view()->model()->rowCount(), 2);
    EXPECT_EQ(grid->columnTitle(grid->columnOf(QStringLiteral("机型"))), QStringLiteral("型号"));
    EXPECT_EQ(grid->footerText(0, QStringLiteral("编号")), QStringLiteral("合计次数"));
    // Footers: the count 2 under 当前库 and the total 1999.5 + 1000 = 2999.5 under 售价.
    EXPECT_EQ(grid->footerText(0, QStringLiteral("当前库")), QStringLiteral("2"));
    EXPECT_EQ(grid->footerText(0, QStringLiteral("配件")), QStringLiteral("合计售价"));
    EXPECT_EQ(grid->footerText(0, QStringLiteral("售价")), QStringLiteral("2999.5"));
    EXPECT_TRUE(grid->frozenFirstColumn());
}

TEST_F(Members, Screenshots)
{
    addMember(QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("110101198503051234"), 120.5,
              QStringLiteral("东街1号"));
    addMember(QStringLiteral("B002"), QStringLiteral("李四"), QStringLiteral("110101199001011234"), 30);
    openMembers();
    EXPECT_TRUE(saveScreenshot(xinhuiyuan, QStringLiteral("Txinhuiyuan")));
    openDialog(xinhuiyuan->BitBtn1, xinzenghuiyuan);
    EXPECT_TRUE(saveScreenshot(xinzenghuiyuan, QStringLiteral("Txinzenghuiyuan")));
    xinzenghuiyuan->hide();
    openDialog(xinhuiyuan->BitBtn2, xiugaihuiyuan);
    EXPECT_TRUE(saveScreenshot(xiugaihuiyuan, QStringLiteral("Txiugaihuiyuan")));
    xiugaihuiyuan->hide();
    // One outgoing row with every shown column filled, so the history image is complete.
    exec(QStringLiteral("insert into 出库明细(会员卡号, 出库日期, 串码, 机型, 配件, 售价, 颜色, 出库原因, 当前库, 顾客名称, "
                        "联系电话, 经手人) values('A001', '2024-05-01', '860000000000001', '青橙Q9', '全套', 1999.5, "
                        "'黑', '零售', '主库', '张三', '13800000000', '系统管理员')"));
    DM1->ADOQuery36->setSql(QStringLiteral("select * from 出库明细 where 会员卡号='A001'"));
    DM1->ADOQuery36->open();
    Modal::exec(huiyuanlishi);
    EXPECT_TRUE(saveScreenshot(huiyuanlishi, QStringLiteral("Thuiyuanlishi")));
}
