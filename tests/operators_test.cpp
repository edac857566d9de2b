/*
 * Drives the operator screens through ShopFixture the way a user would, with menu commands,
 * typing, Enter presses and button clicks. Each test then checks the messages recorded in order,
 * what the grid, combo and checkboxes show, and what the operator and rights tables hold.
 * OperatorsTest adds helpers that read the operator grid, select an operator on the rights tab,
 * and collect ticked boxes, stored rights and message texts. Some tests set the connection's
 * beforeStatement hook to throw or to change rows at a chosen statement, then clear it right after
 * the click. restartProgram followed by login checks what lasts into a fresh start.
 */
#include "support/shopfixture.h"
#include "admin/caozuorenyuanfrm.h"
#include "admin/xincaozuofrm.h"
#include "admin/xiugaimimafrm.h"
#include "app/mainfrm.h"
#include "rules/permissions.h"
#include "data/dm1frm.h"
#include "data/passwordhash.h"
#include "platform/datagrid.h"
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

// Expected texts are compared whole, so any change of wording on the screens must be copied here.
const QString kAdded = QStringLiteral(
    "新增操作员成功！目前该操作人员没有任何权限！请打开“操作人员管理”的“权限管理”，为该操作人员开放适当的权限！"
    "请该操作人员登陆软件后，点“资料管理”→“修改操作人员密码”来修改自己的登陆密码！");
// This wording comes from leaving the name field. The wording below comes from the save button's
// own check. They differ only at the end, and the tests tell them apart.
const QString kNameTakenOnLeave = QStringLiteral("该操作员已经存在！请重新设定一个新的操作员名称！");
const QString kNameTakenOnSave = QStringLiteral("该操作员已经存在！请重新设定一个新的操作员！");
const QString kNameEmpty = QStringLiteral("操作员不能为空！");
const QString kPasswordEmpty = QStringLiteral("密码不能为空！");

class OperatorsTest : public ShopFixture {
protected:
    // The administrator opens the operators screen from the menu.
    void openOperators()
    {
        ASSERT_TRUE(loginAsAdministrator());
        trigger(QStringLiteral("N2"));
        ASSERT_TRUE(caozuorenyuan->isVisible());
    }

    // Names down the operator grid, as the administrator sees them.
    QStringList listedNames() const
    {
        QStringList names;
        // Column 0 is the name, because the grid is checked to show a single column bound to 操作员.
        const QAbstractItemModel *m = caozuorenyuan->DBGridEh1->view()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            names << m->index(r, 0).data().toString();
        return names;
    }

    // Types a new operator the way the operator does: name, Enter, password, Enter.
    void addByKeyboard(const QString &name, const QString &password)
    {
        // Leaving the name field is noticed only in the active window, as on a desktop.
        ASSERT_TRUE(QTest::qWaitForWindowActive(xincaozuo));
        // Enter in Edit1 leaves the name field, which runs its duplicate check. Enter in Edit2
        // then saves.
        type(xincaozuo->Edit1, name);
        pressEnter(xincaozuo->Edit1);
        type(xincaozuo->Edit2, password);
        pressEnter(xincaozuo->Edit2);
    }

    void showRightsOf(const QString &name)
    {
        // The combo lives on the rights tab, so that tab is shown first.
        caozuorenyuan->PageControl1->setCurrentWidget(caozuorenyuan->TabSheet2);
        caozuorenyuan->ComboBox1->setCurrentIndex(caozuorenyuan->ComboBox1->findText(name));
        // This confirms the combo really moved to this operator before any rights are read.
        ASSERT_EQ(caozuorenyuan->ComboBox1->currentText(), name);
    }

    QStringList tickedRights() const
    {
        QStringList on;
        // The boxes come in CheckBox number order, and each box's text is the stored right name.
        // That is why ticked texts can be compared with storedRights.
        for (QCheckBox *b : caozuorenyuan->rightBoxes())
            if (b->isChecked())
                on << b->text();
        return on;
    }

    QStringList storedRights(const QString &name)
    {
        QStringList out;
        const QueryResult r =
            rows(QStringLiteral("select quanxianming from 权限清单 where bianhao=? order by xuhao"), {name});
        for (int i = 0; i < r.rows.size(); ++i)
            out << r.value(i, QStringLiteral("quanxianming"));
        return out;
    }

    QStringList texts() const
    {
        QStringList out;
        // Every recorded message, questions included, in the order shown.
        for (const Msg::Asked &a : messages.asked)
            out << a.text;
        return out;
    }
};

} // namespace

TEST_F(OperatorsTest, NewOperatorNamesAreTrimmedCheckedAndStoredHashed)
{
    struct Case {
        QString name, password;
        QStringList said;     // the messages, in order
        // Empty means the case must be refused and nothing is added to the grid.
        QString stored;       // the name stored, empty when refused
    };
    // Names are trimmed before they are checked and stored. "  店员乙 " is stored as 店员乙, and " 系统管理员
    // " collides with the administrator. "   " trims to empty, so only kNameEmpty appears and the
    // taken message does not. The quoted name and password check that quotes reach the database
    // intact.
    const QList<Case> cases = {
        {QStringLiteral("店员甲"), QStringLiteral("pw1"), {kAdded}, QStringLiteral("店员甲")},
        {QStringLiteral("  店员乙 "), QStringLiteral("pw2"), {kAdded}, QStringLiteral("店员乙")},
        // Leaving the name field refuses it and empties it, so the save then finds no name.
        {QStringLiteral("店员甲"), QStringLiteral("pw3"), {kNameTakenOnLeave, kNameEmpty}, {}},
        {QStringLiteral(" 系统管理员 "), QStringLiteral("pw4"), {kNameTakenOnLeave, kNameEmpty}, {}},
        {QStringLiteral("   "), QStringLiteral("pw5"), {kNameEmpty}, {}},
        {QStringLiteral("店员丙"), QString(), {kPasswordEmpty}, {}},
        {QStringLiteral("o'neil"), QStringLiteral("p'w"), {kAdded}, QStringLiteral("o'neil")},
    };
    openOperators();
    click(caozuorenyuan->BitBtn3);
    ASSERT_TRUE(xincaozuo->isVisible());
    // The password field must hide what is typed.
    EXPECT_EQ(xincaozuo->Edit2->echoMode(), QLineEdit::Password);
    QStringList expectedList;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Both fields and the recorder are cleared for every case, so text or messages left by a
        // refused case don't carry into the next one.
        xincaozuo->Edit1->clear();
        xincaozuo->Edit2->clear();
        messages.clear();
        addByKeyboard(c.name, c.password);
        EXPECT_EQ(texts(), c.said);
        for (const Msg::Asked &a : messages.asked)
            EXPECT_EQ(a.caption, QStringLiteral("提示"));
        // On success the first message is Information, the form empties itself, and focus goes
        // back to the name for the next entry. On refusal the first message is an Error.
        if (!c.stored.isEmpty()) {
            EXPECT_EQ(messages.asked.value(0).kind, Msg::Kind::Information);
            expectedList << c.stored;
            // Ready for the next entry.
            EXPECT_TRUE(xincaozuo->Edit1->text().isEmpty());
            EXPECT_TRUE(xincaozuo->Edit2->text().isEmpty());
            EXPECT_EQ(xincaozuo->focusWidget(), xincaozuo->Edit1);
        } else {
            EXPECT_EQ(messages.asked.value(0).kind, Msg::Kind::Error);
        }
        // The grid refreshes after each case and lists only accepted names, never the
        // administrator.
        EXPECT_EQ(listedNames(), expectedList);
    }
    // The save's own check, for a name typed without leaving the field.
    messages.clear();
    xincaozuo->Edit1->setFocus();
    // setText does not leave the field, so the leave check never runs. The click on BitBtn4 then
    // reaches the save's own check, which gives kNameTakenOnSave and also empties the name.
    xincaozuo->Edit1->setText(QStringLiteral("店员乙"));
    xincaozuo->Edit2->setText(QStringLiteral("pw"));
    click(xincaozuo->BitBtn4);
    EXPECT_EQ(texts(), QStringList{kNameTakenOnSave});
    EXPECT_TRUE(xincaozuo->Edit1->text().isEmpty());

    const QueryResult stored =
        rows(QStringLiteral("select 操作员, 密码 from 操作员 where 操作员<>'系统管理员' order by rowid"));
    ASSERT_EQ(stored.rows.size(), 3);
    const QStringList passwords = {QStringLiteral("pw1"), QStringLiteral("pw2"), QStringLiteral("p'w")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stored.value(i, QStringLiteral("操作员")), expectedList[i]);
        // The stored value must verify against the typed password yet differ from it, so the
        // password is kept hashed and not as plain text.
        EXPECT_TRUE(verifyPassword(stored.value(i, QStringLiteral("密码")), passwords[i]));
        EXPECT_NE(stored.value(i, QStringLiteral("密码")), passwords[i]);
    }
    // The list shows names only, never the password column.
    ASSERT_EQ(caozuorenyuan->DBGridEh1->columnCount(), 1);
    EXPECT_EQ(caozuorenyuan->DBGridEh1->columnField(0), QStringLiteral("操作员"));

    // The quoted name logs in with its quoted password.
    restartProgram();
    // Logging in through a fresh start shows that the quoted name and hashed password were stored
    // as typed. The password form then shows the logged-in name.
    ASSERT_TRUE(login(QStringLiteral("o'neil"), QStringLiteral("p'w")));
    EXPECT_EQ(xiugaimima->Edit1->text(), QStringLiteral("o'neil"));
}

TEST_F(OperatorsTest, DeletingAnOperatorTakesHisRightsAlong)
{
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"), {QStringLiteral("入库"), QStringLiteral("取机")});
    openOperators();
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("店员")});

    // The next question is answered No, so the delete is declined and the row stays.
    messages.answer(false);
    click(caozuorenyuan->BitBtn4);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Question);
    EXPECT_EQ(messages.asked[0].caption, QStringLiteral("删除提示"));
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("确实删除当前操作人员？该操作不可恢复！"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 操作员 where 操作员='店员'")), QStringLiteral("1"));

    messages.clear();
    // With the refusal cleared, the same click asks again and this time deletes.
    click(caozuorenyuan->BitBtn4);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("确实删除当前操作人员？该操作不可恢复！"),
                                    QStringLiteral("删除当前操作人员成功！")}));
    EXPECT_TRUE(listedNames().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 操作员 where 操作员='店员'")), QStringLiteral("0"));
    // Rights rows keyed by the operator's name go with him, and only the administrator's row
    // remains.
    EXPECT_TRUE(storedRights(QStringLiteral("店员")).isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 操作员")), QStringLiteral("1"));

    // An empty list: nothing is asked, nothing happens.
    messages.clear();
    // With no row selected the button does nothing at all, not even asking.
    click(caozuorenyuan->BitBtn4);
    EXPECT_TRUE(messages.asked.isEmpty());

    // Someone new of the same name starts without rights.
    click(caozuorenyuan->BitBtn3);
    addByKeyboard(QStringLiteral("店员"), QStringLiteral("pw"));
    EXPECT_EQ(messages.lastText(), kAdded);
    showRightsOf(QStringLiteral("店员"));
    // A new operator with the reused name inherits nothing, because the old rights rows were
    // deleted.
    EXPECT_TRUE(tickedRights().isEmpty());
}

TEST_F(OperatorsTest, AFailedDeleteKeepsOperatorAndRights)
{
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"), {QStringLiteral("入库")});
    openOperators();
    // The hook throws just before the rights delete. The check that follows then shows the
    // operator row survived too, so both deletes stand or fall together.
    DM1->ADOConnection1.beforeStatement = [](const QString &sql) {
        if (sql.contains(QStringLiteral("delete from 权限清单")))
            throw DbError(QStringLiteral("磁盘已满"));
    };
    click(caozuorenyuan->BitBtn4);
    // The hook is cleared at once so the checks' own queries run normally.
    DM1->ADOConnection1.beforeStatement = nullptr;
    EXPECT_FALSE(messages.contains(QStringLiteral("删除当前操作人员成功！")));
    // The error shown starts with the exception's text.
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("磁盘已满")));
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("店员")});
    EXPECT_EQ(storedRights(QStringLiteral("店员")), QStringList{QStringLiteral("入库")});
}

TEST_F(OperatorsTest, SelectAllGrantsEveryCommandTheLoginKnowsAndClearAllNone)
{
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"));
    addOperator(QStringLiteral("库管"), QStringLiteral("pw"), {QStringLiteral("入库")});
    openOperators();
    // The boxes carry the stored names, walked in the order of their numbers.
    QStringList boxNames;
    for (QCheckBox *b : caozuorenyuan->rightBoxes())
        boxNames << b->objectName();
    QStringList numbers;
    // Boxes 4 and 5 are absent, which leaves 3 + 33 = 36 boxes. That is the count ticked by 全选
    // below.
    for (int n : {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                  29, 30, 31, 32, 33, 34, 35, 36, 37, 38})
        numbers << QStringLiteral("CheckBox%1").arg(n);
    EXPECT_EQ(boxNames, numbers);
    // The login's names, but "出库明细", which no box grants, and "积分兑换",
    // which the member screen tests.
    QStringList loginNames;
    // Sorting both lists makes this a comparison of sets. The box names must equal the login's
    // rule names, minus 出库明细 and plus 积分兑换.
    for (const PermissionRule &r : permissionRules())
        if (r.name != QStringLiteral("出库明细"))
            loginNames << r.name;
    loginNames << QStringLiteral("积分兑换");
    QStringList names = Tcaozuorenyuan::rightNames();
    names.sort();
    loginNames.sort();
    EXPECT_EQ(names, loginNames);

    // The combo and the list leave the administrator out.
    showRightsOf(QStringLiteral("店员"));
    EXPECT_EQ(caozuorenyuan->ComboBox1->findText(kAdministratorName), -1);
    EXPECT_TRUE(tickedRights().isEmpty());
    // The first press ticks all 36 boxes and turns the caption to 全清.
    click(caozuorenyuan->Button1);
    EXPECT_EQ(caozuorenyuan->Button1->text(), QStringLiteral("全清"));
    EXPECT_EQ(tickedRights().size(), 36);
    // Ticks are not stored until confirmed; another operator's load replaces them.
    showRightsOf(QStringLiteral("库管"));
    EXPECT_EQ(tickedRights(), QStringList{QStringLiteral("入库")});
    showRightsOf(QStringLiteral("店员"));
    // The caption stayed "全清": the first press clears, the second ticks all.
    click(caozuorenyuan->Button1);
    EXPECT_TRUE(tickedRights().isEmpty());
    click(caozuorenyuan->Button1);
    messages.clear();
    click(caozuorenyuan->BitBtn2);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("权限修改成功！")});
    // After all boxes are saved, the stored rows match rightNames in order, and the other
    // operator's rights are untouched.
    EXPECT_EQ(storedRights(QStringLiteral("店员")), Tcaozuorenyuan::rightNames());
    EXPECT_EQ(storedRights(QStringLiteral("库管")), QStringList{QStringLiteral("入库")});

    // At the next start the operator gets every governed command but the
    // hidden "出库明细" ones.
    restartProgram();
    ASSERT_TRUE(login(QStringLiteral("店员"), QStringLiteral("pw")));
    // These three commands are governed but granted by no box, so even full rights leave them
    // disabled.
    const QStringList neverGranted = {QStringLiteral("N21"), QStringLiteral("RzToolButton5"),
                                      QStringLiteral("RzBitBtn12")};
    for (const QString &c : governedCommands())
        EXPECT_EQ(mainForm->isCommandEnabled(c), !neverGranted.contains(c)) << c.toStdString();

    // "全清" then "确认修改" leaves none.
    restartProgram();
    openOperators();
    showRightsOf(QStringLiteral("店员"));
    // After a restart the caption starts at 全选. The first press ticks the already ticked 36 boxes
    // and shows 全清, and the second clears them and shows 全选 again.
    EXPECT_EQ(tickedRights().size(), 36);
    click(caozuorenyuan->Button1);
    click(caozuorenyuan->Button1);
    EXPECT_EQ(caozuorenyuan->Button1->text(), QStringLiteral("全选"));
    EXPECT_TRUE(tickedRights().isEmpty());
    click(caozuorenyuan->BitBtn2);
    EXPECT_TRUE(storedRights(QStringLiteral("店员")).isEmpty());
}

TEST_F(OperatorsTest, RightsAreSavedWholeForAnExistingOperatorOnly)
{
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"), {QStringLiteral("取机")});
    openOperators();
    showRightsOf(QStringLiteral("店员"));

    // A failure midway keeps the rights as they were.
    click(caozuorenyuan->Button1);
    int inserts = 0;
    DM1->ADOConnection1.beforeStatement = [&inserts](const QString &sql) {
        if (sql.startsWith(QStringLiteral("insert into 权限清单")) && ++inserts == 3)
            throw DbError(QStringLiteral("磁盘已满"));
    };
    messages.clear();
    click(caozuorenyuan->BitBtn2);
    DM1->ADOConnection1.beforeStatement = nullptr;
    EXPECT_FALSE(messages.contains(QStringLiteral("权限修改成功！")));
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("磁盘已满")));
    // Only 取机 remains, so the delete and inserts were rolled back as one.
    EXPECT_EQ(storedRights(QStringLiteral("店员")), QStringList{QStringLiteral("取机")});

    // Names that are no operator's are refused, and nothing is written.
    struct Case {
        QString typed;
        QString said;
    };
    const QList<Case> cases = {
        {QString(), kNameEmpty},
        {QStringLiteral("  "), kNameEmpty},
        {QStringLiteral("无此人"), QStringLiteral("该操作员不存在！请选择一个已有的操作员！")},
        {kAdministratorName, QStringLiteral("系统管理员拥有全部权限，无需修改！")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // setEditText types a name without picking a listed item. CheckBox1 is ticked so that a
        // save which slipped through would change the table.
        caozuorenyuan->ComboBox1->setEditText(c.typed);
        caozuorenyuan->CheckBox1->setChecked(true);
        messages.clear();
        click(caozuorenyuan->BitBtn2);
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
        EXPECT_EQ(messages.asked[0].caption, QStringLiteral("提示"));
        EXPECT_EQ(messages.asked[0].text, c.said);
    }
    // The table still holds only the single 取机 row, so no refused save wrote anything.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 权限清单")), QStringLiteral("1"));

    // A typed name with blanks around it is the listed operator.
    caozuorenyuan->ComboBox1->setEditText(QStringLiteral(" 店员 "));
    EXPECT_EQ(tickedRights(), QStringList{QStringLiteral("取机")});
    caozuorenyuan->CheckBox6->setChecked(true);
    click(caozuorenyuan->BitBtn2);
    // 入库 is ticked after 取机 yet stored first. Rights are rewritten whole in box order, not in the
    // order they were ticked.
    EXPECT_EQ(storedRights(QStringLiteral("店员")), (QStringList{QStringLiteral("入库"), QStringLiteral("取机")}));
}

TEST_F(OperatorsTest, PasswordChangeTakesTheNewPasswordAndRefusesTheOld)
{
    addOperator(QStringLiteral("店员"), QStringLiteral("old'pw"));
    addOperator(QStringLiteral("库管"), QStringLiteral("old'pw"));
    ASSERT_TRUE(login(QStringLiteral("店员"), QStringLiteral("old'pw")));
    trigger(QStringLiteral("N37"));
    ASSERT_TRUE(xiugaimima->isVisible());
    // The name shown is the logged-in operator's and cannot be edited.
    EXPECT_EQ(xiugaimima->Edit1->text(), QStringLiteral("店员"));
    EXPECT_FALSE(xiugaimima->Edit1->isEnabled());
    for (QLineEdit *e : {xiugaimima->Edit2, xiugaimima->Edit3, xiugaimima->Edit4})
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    EXPECT_EQ(xiugaimima->focusWidget(), xiugaimima->Edit2);

    struct Case {
        QString old, fresh, again, said;
        // A null focus marks the one successful case. Each failure names the field that should
        // hold focus afterward, and failures use the caption 错误！ while success uses 提示.
        QLineEdit *focus;
    };
    const QList<Case> cases = {
        {QStringLiteral("old"), QStringLiteral("n"), QStringLiteral("n"), QStringLiteral("旧密码不正确！"),
         xiugaimima->Edit2},
        {QStringLiteral("old'pw"), QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("两次密码不一致！"),
         xiugaimima->Edit3},
        {QStringLiteral("old'pw"), QStringLiteral("new'pw"), QStringLiteral("new'pw"), QStringLiteral("修改成功！"),
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        // Each case starts from the form's show handler, as if the form had just been opened.
        xiugaimima->FormShow();
        messages.clear();
        type(xiugaimima->Edit2, c.old);
        pressEnter(xiugaimima->Edit2);
        type(xiugaimima->Edit3, c.fresh);
        pressEnter(xiugaimima->Edit3);
        type(xiugaimima->Edit4, c.again);
        pressEnter(xiugaimima->Edit4);
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].text, c.said);
        EXPECT_EQ(messages.asked[0].caption, c.focus ? QStringLiteral("错误！") : QStringLiteral("提示"));
        if (c.focus) {
            EXPECT_EQ(xiugaimima->focusWidget(), c.focus);
        }
    }

    restartProgram();
    // The old password is refused with the login's own error text.
    EXPECT_FALSE(login(QStringLiteral("店员"), QStringLiteral("old'pw")));
    EXPECT_EQ(messages.lastText(), QStringLiteral("用户名或密码错误，请检查后重新登录！"));
    restartProgram();
    EXPECT_TRUE(login(QStringLiteral("店员"), QStringLiteral("new'pw")));
    // Only his row changed.
    restartProgram();
    // 库管 had the same old password and can still log in with it, so the update changed only 店员's
    // row.
    EXPECT_TRUE(login(QStringLiteral("库管"), QStringLiteral("old'pw")));
    restartProgram();
    EXPECT_TRUE(loginAsAdministrator());
}

TEST_F(OperatorsTest, APasswordChangeThatFindsNoRowReportsFailure)
{
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"));
    ASSERT_TRUE(login(QStringLiteral("店员"), QStringLiteral("pw")));
    trigger(QStringLiteral("N37"));
    Database &db = DM1->ADOConnection1;
    // The row goes away between the check of the old password and the update.
    db.beforeStatement = [&db](const QString &sql) {
        if (sql.startsWith(QStringLiteral("update 操作员 set 密码")))
            db.exec(QStringLiteral("update 操作员 set 操作员='别人' where 操作员='店员'"));
    };
    xiugaimima->Edit2->setText(QStringLiteral("pw"));
    xiugaimima->Edit3->setText(QStringLiteral("new"));
    xiugaimima->Edit4->setText(QStringLiteral("new"));
    click(xiugaimima->BitBtn1);
    db.beforeStatement = nullptr;
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("修改失败！该操作员已不存在！"));
    // Rolled back whole: the row is as it was.
    EXPECT_TRUE(verifyPassword(scalar(QStringLiteral("select 密码 from 操作员 where 操作员='店员'")),
                               QStringLiteral("pw")));
}

TEST_F(OperatorsTest, Screenshots)
{
    addOperator(QStringLiteral("店员甲"), QStringLiteral("pw"), {QStringLiteral("入库"), QStringLiteral("取机")});
    addOperator(QStringLiteral("店员乙"), QStringLiteral("pw"));
    openOperators();
    // Each shot is taken after the steps before it, so it shows the screen in that state.
    EXPECT_TRUE(saveScreenshot(caozuorenyuan, QStringLiteral("Tcaozuorenyuan")));
    showRightsOf(QStringLiteral("店员甲"));
    EXPECT_TRUE(saveScreenshot(caozuorenyuan, QStringLiteral("Tcaozuorenyuan_rights")));
    click(caozuorenyuan->BitBtn3);
    type(xincaozuo->Edit1, QStringLiteral("店员丙"));
    // The password field hides what is typed, so the shot shows no plain password.
    type(xincaozuo->Edit2, QStringLiteral("secret"));
    EXPECT_TRUE(saveScreenshot(xincaozuo, QStringLiteral("Txincaozuo")));
    trigger(QStringLiteral("N37"));
    type(xiugaimima->Edit2, QStringLiteral("old"));
    EXPECT_TRUE(saveScreenshot(xiugaimima, QStringLiteral("Txiugaimima")));
}
