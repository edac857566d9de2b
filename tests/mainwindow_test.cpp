/*
 * Exercises the main window after login through the same fixture. It covers docking a slip form
 * into a tab page, blocking commands that an operator lacks, the exit question, launchers for
 * files in the program folder, and the about box. Commands are fired by name with trigger or by
 * clicking their toolbar and panel buttons. The tests then check the tab widget, the Panel and
 * docked arrays, shell.opened, shell.terminated and modal.shown.
 */
#include "support/shopfixture.h"
#include "app/forms.h"
#include "app/mainfrm.h"
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

TEST_F(ShopFixture, DockingTwiceDocksOnceAndSelectsTheTab)
{
    ASSERT_TRUE(loginAsAdministrator());
    QWidget *slip = form(QStringLiteral("rukudan"));
    ASSERT_NE(slip, nullptr);
    QTabWidget *tabs = mainForm->RzPageControl1;
    // After login the tab widget starts on index 6, so the later move to 1 shows that docking
    // selected the slip's tab.
    EXPECT_EQ(tabs->currentIndex(), 6);

    trigger(QStringLiteral("N14"));
    EXPECT_EQ(slip->parentWidget(), mainForm->Panel[1]);
    EXPECT_TRUE(slip->isVisible());
    EXPECT_TRUE(mainForm->docked[1]);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("入库单"));
    EXPECT_EQ(tabs->currentIndex(), 1);

    // Moving away first proves that the toolbar button reselects tab 1 for an already docked slip,
    // and Panel[1] must still hold a single rukudan child.
    tabs->setCurrentIndex(6);
    click(mainForm->RzToolButton1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(mainForm->Panel[1]->findChildren<QWidget *>(QStringLiteral("rukudan")).size(), 1);

    // Closing the slip releases its tab; docking again gives the caption back.
    slip->close();
    EXPECT_FALSE(mainForm->docked[1]);
    EXPECT_TRUE(tabs->tabText(1).isEmpty());
    // RzBitBtn8 is a third route to the same slip, besides N14 and RzToolButton1.
    click(mainForm->RzBitBtn8);
    EXPECT_TRUE(mainForm->docked[1]);
    EXPECT_TRUE(slip->isVisible());
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("入库单"));
}

TEST_F(ShopFixture, DisabledItemsDoNothingFromTheirButtons)
{
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"));
    ASSERT_TRUE(login(QStringLiteral("店员"), QStringLiteral("pw")));
    EXPECT_FALSE(mainForm->RzToolButton1->isEnabled());
    // Both the button and the N14 command are fired for an operator with no rights; the slip must
    // stay undocked either way.
    mainForm->RzBitBtn8->click();
    trigger(QStringLiteral("N14"));
    EXPECT_FALSE(mainForm->docked[1]);
    // The query tool button stays enabled and does nothing.
    EXPECT_TRUE(mainForm->RzToolButton8->isEnabled());
    mainForm->RzToolButton8->click();
    EXPECT_EQ(modal.shown, 0);
}

TEST_F(ShopFixture, ExitQuestionCancelKeepsRunningOkEnds)
{
    ASSERT_TRUE(loginAsAdministrator());
    // Cancel is set as the answer to the exit question, so close must leave the window shown with
    // no termination.
    messages.answer(false);
    mainForm->close();
    EXPECT_TRUE(mainForm->isVisible());
    EXPECT_EQ(shell.terminated, 0);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Question);
    EXPECT_EQ(messages.asked[0].caption, QStringLiteral("退出系统"));
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("确定要退出系统吗？"));

    click(mainForm->RzToolButton7);
    EXPECT_FALSE(mainForm->isVisible());
    EXPECT_EQ(shell.terminated, 1);
}

TEST_F(ShopFixture, LaunchersOpenFilesOfTheProgramFolderOnlyWhenPresent)
{
    ASSERT_TRUE(loginAsAdministrator());
    // Fired before the files exist, these launchers must open nothing.
    trigger(QStringLiteral("N7"));
    trigger(QStringLiteral("N25"));
    EXPECT_TRUE(shell.opened.isEmpty());
    // Empty files are enough here; the launchers only need the files to be present in the program
    // folder.
    for (const char *name : {"calc.exe", "notepad.exe", "help.chm"}) {
        QFile f(file(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    trigger(QStringLiteral("N7"));
    trigger(QStringLiteral("N19"));
    click(mainForm->RzBitBtn14);
    // Expected paths follow firing order: N7, then N19, then RzBitBtn14.
    EXPECT_EQ(shell.opened, (QStringList{file(QStringLiteral("calc.exe")), file(QStringLiteral("notepad.exe")),
                                         file(QStringLiteral("help.chm"))}));
}

TEST_F(ShopFixture, AboutBoxOpensFromItsButton)
{
    ASSERT_TRUE(loginAsAdministrator());
    click(mainForm->RzBitBtn15);
    QWidget *about = form(QStringLiteral("guanyu"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("关于本系统"));
    click(about->findChild<QPushButton *>(QStringLiteral("BitBtn1")));
    EXPECT_FALSE(about->isVisible());
}
