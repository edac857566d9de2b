/*
 * Drives the login form and the command rights it sets up, through the ShopFixture harness that
 * starts, restarts and stops the program and records each message box in messages.asked. Each test
 * seeds operators or rights, then calls startProgram or login. It then checks which governed
 * commands mainForm enables, what the login form shows and what was asked. Rights are read once
 * per start, so any test that changes an operator or his rights restarts the program before
 * checking again. The last tests look at the database directly: the stored administrator password,
 * and a file that is not a database.
 */
#include "support/shopfixture.h"
#include "app/denglufrm.h"
#include "app/mainfrm.h"
#include "rules/permissions.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {
// Returns the governed commands that mainForm currently enables, in governedCommands order, so
// tests can compare it with an ordered expected list.
QStringList enabledGoverned()
{
    QStringList on;
    for (const QString &c : governedCommands())
        if (mainForm->isCommandEnabled(c))
            on << c;
    return on;
}
} // namespace

TEST_F(ShopFixture, AdministratorLogsInByEnterAndGetsEveryCommand)
{
    startProgram();
    Form1->show();
    // With no input, the form preselects the administrator and prefills his initial password,
    // which Label5 also shows, so pressing Enter in the password field logs in at once.
    EXPECT_EQ(Form1->DBLookupComboBox1->currentText(), kAdministratorName);
    EXPECT_EQ(Form1->Edit1->text(), initialAdminPassword());
    EXPECT_EQ(Form1->Label5->text(), QStringLiteral("系统管理员初始密码:") + initialAdminPassword());
    pressEnter(Form1->Edit1);
    ASSERT_TRUE(mainForm->isVisible());
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(mainForm->RzStatusPane1->text(), QStringLiteral("当前用户为:系统管理员"));
    EXPECT_EQ(mainForm->Edit1->text(), kAdministratorName);
    // The governed list is pinned at 52 entries, so adding or removing a governed command must
    // update this count; the administrator must then have every one of them enabled.
    EXPECT_EQ(governedCommands().size(), 52);
    EXPECT_EQ(enabledGoverned(), governedCommands());
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(ShopFixture, RightsEnableExactlyTheirCommands)
{
    // Each case pairs the rights given to one operator with exactly the governed commands those
    // rights must enable; an empty rights list must enable none.
    struct Case {
        QStringList rights;
        QStringList enabled;
    };
    const QList<Case> cases = {
        {{}, {}},
        {{QStringLiteral("配件入库及销售情况查询")}, {QStringLiteral("N36"), QStringLiteral("N47")}},
        {{QStringLiteral("出库(销售)")}, {QStringLiteral("N15"), QStringLiteral("RzToolButton2"), QStringLiteral("RzBitBtn9")}},
        {{QStringLiteral("操作人员设置"), QStringLiteral("数据备份与恢复")},
         {QStringLiteral("N2"), QStringLiteral("RzBitBtn1"), QStringLiteral("N9"), QStringLiteral("N68")}},
    };
    // Operators are numbered in case order, so iteration i below logs in as the operator built
    // from cases[i].
    int n = 0;
    for (const Case &c : cases)
        addOperator(QStringLiteral("店员%1").arg(n++), QStringLiteral("pw"), c.rights);
    startProgram();
    // The login form is shown once per run, so each operator gets his own run.
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            restartProgram();
        ASSERT_TRUE(login(QStringLiteral("店员%1").arg(i), QStringLiteral("pw")));
        // Filters governedCommands instead of using cases[i].enabled directly, so the expected
        // list has the same order that enabledGoverned returns.
        QStringList expected;
        for (const QString &g : governedCommands())
            if (cases[i].enabled.contains(g))
                expected << g;
        EXPECT_EQ(enabledGoverned(), expected);
        // Ungoverned commands stay enabled; the query tool button is never disabled itself.
        for (const char *name : {"N37", "N49", "N55", "N10", "N31", "N12", "N7", "N19", "N25", "N26"})
            EXPECT_TRUE(mainForm->isCommandEnabled(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(mainForm->isCommandEnabled(QStringLiteral("RzToolButton8")));
    }
}

TEST_F(ShopFixture, RightsGrantedWhileRunningWaitForTheNextStart)
{
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"));
    ASSERT_TRUE(login(QStringLiteral("店员"), QStringLiteral("pw")));
    // The right is written while the clerk is logged in; N14 stays disabled until a restart and a
    // new login read the rights again.
    exec(QStringLiteral("insert into 权限清单([bianhao],[quanxianming]) values('店员','入库')"));
    EXPECT_FALSE(mainForm->isCommandEnabled(QStringLiteral("N14")));
    restartProgram();
    ASSERT_TRUE(login(QStringLiteral("店员"), QStringLiteral("pw")));
    EXPECT_TRUE(mainForm->isCommandEnabled(QStringLiteral("N14")));
}

TEST_F(ShopFixture, WrongPasswordKeepsFieldsAndFocusesPassword)
{
    startProgram();
    Form1->show();
    Form1->Edit1->setText(QStringLiteral("wrong"));
    // Focus is put on the name box first, so the check below shows that the failed login moved
    // focus to the password field.
    Form1->DBLookupComboBox1->setFocus();
    click(Form1->BitBtn1);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
    EXPECT_EQ(messages.asked[0].caption, QStringLiteral("错误"));
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("用户名或密码错误，请检查后重新登录！"));
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("wrong"));
    EXPECT_EQ(Form1->DBLookupComboBox1->currentText(), kAdministratorName);
    EXPECT_EQ(Form1->focusWidget(), Form1->Edit1);
    EXPECT_FALSE(mainForm->isVisible());
    // And again, without limit.
    click(Form1->BitBtn1);
    EXPECT_EQ(messages.asked.size(), 2);
}

TEST_F(ShopFixture, QuotesAndCommentsInNameOrPasswordOnlyDecideTheOutcome)
{
    // The name and password hold quote and comment characters; the cases check that only the exact
    // stored pair logs in and any other pair fails.
    const QString odd = QStringLiteral("o'brien--");
    const QString oddPassword = QStringLiteral("x' or '1'='1");
    addOperator(odd, oddPassword);
    struct Case {
        QString name, password;
        bool ok;
    };
    const QList<Case> cases = {
        {kAdministratorName, QStringLiteral("' or ''='"), false},
        {kAdministratorName, QStringLiteral("1' --"), false},
        {odd, QStringLiteral("x"), false},
        {odd, oddPassword, true},
    };
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Each case gets a fresh start and a cleared message log, because the login form is shown
        // once per run; a failed login must ask exactly one message.
        startProgram();
        messages.clear();
        EXPECT_EQ(login(cases[i].name, cases[i].password), cases[i].ok);
        EXPECT_EQ(messages.asked.size(), cases[i].ok ? 0 : 1);
        if (cases[i].ok) {
            EXPECT_EQ(mainForm->Edit1->text(), odd);
        }
        stopProgram();
    }
    // The operator table must hold exactly 2 rows afterwards, so no login attempt added or deleted
    // operators.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 操作员")), QStringLiteral("2"));
}

TEST_F(ShopFixture, PasswordsAreStoredHashed)
{
    const QString stored = scalar(QStringLiteral("select 密码 from 操作员 where 操作员='系统管理员'"));
    EXPECT_NE(stored, initialAdminPassword());
    // Only the argon2 prefix is checked, not the whole stored value.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2")));
}

TEST_F(ShopFixture, AFileThatIsNotAShopDatabaseGivesAClearError)
{
    // Overwrites shouji.db with plain text before startProgram, so the program meets a file that
    // exists but is not its database; the first message must say so.
    QFile f(file(QStringLiteral("shouji.db")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("this is not a database\n");
    f.close();
    startProgram();
    ASSERT_FALSE(messages.asked.isEmpty());
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("不是本系统的数据库文件")));
}
