/*
 * Helpers for the returns screens, acting through the screen, list, button and popup item stored
 * by setEntryScreen, which must come before open, listed or the dialog openers. Dialogs are made
 * active before focus is checked. The success checks hook the message box to see that the save's
 * transaction is already closed.
 */
#include "support/returnsfixture.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

void ReturnsFixture::setEntryScreen(QDialog *screen, Dataset *list, QAbstractButton *action, QAction *popupItem)
{
    m_screen = screen;
    m_list = list;
    m_action = action;
    m_popupItem = popupItem;
}

void ReturnsFixture::signIn(const QString &clerk, const QStringList &rights)
{
    addOperator(clerk, QStringLiteral("pw"), rights);
    ASSERT_TRUE(login(clerk, QStringLiteral("pw")));
}

void ReturnsFixture::saveFailingKeepsDialog(const SaveFailure &failure, QDialog *dialog)
{
    // The note and save button are found by object name, so each dialog passed here must carry
    // Edit18 and BitBtn1.
    auto *note = dialog->findChild<QLineEdit *>(QStringLiteral("Edit18"));
    note->setText(QStringLiteral("退回"));
    ASSERT_NO_FATAL_FAILURE(saveFailing(failure, dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1"))));
    EXPECT_EQ(messages.asked.size(), 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("退回"));
}

void ReturnsFixture::activate(QWidget *window)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void ReturnsFixture::open(const QString &command)
{
    trigger(command);
    ASSERT_TRUE(m_screen->isVisible());
    activate(m_screen);
}

QStringList ReturnsFixture::listed() const
{
    QStringList out;
    // Reads the 串码 field of each row up to recordCount, in list order.
    for (int r = 0; r < m_list->recordCount(); ++r)
        out << m_list->value(r, QStringLiteral("串码"));
    return out;
}

void ReturnsFixture::openDialog(const QString &imei, QDialog *dialog, const std::function<void()> &press)
{
    const int at = listed().indexOf(imei);
    // indexOf gives -1 for an IMEI not listed. The fatal assertion then returns from this helper
    // only, which is why callers wrap helpers in ASSERT_NO_FATAL_FAILURE.
    ASSERT_GE(at, 0) << imei.toStdString();
    m_list->moveTo(at);
    press();
    ASSERT_TRUE(dialog->isVisible());
    activate(dialog);
}

void ReturnsFixture::openDialogOn(const QString &imei, QDialog *dialog)
{
    openDialog(imei, dialog, [this] { click(m_action); });
}

void ReturnsFixture::openFromPopup(const QString &imei, QDialog *dialog)
{
    openDialog(imei, dialog, [this] { m_popupItem->trigger(); });
}

void ReturnsFixture::expectSuccessAfterCommit(const QString &text)
{
    // The hook runs whenever a box is asked; only the box with this text checks that the
    // connection's transaction is closed.
    messages.onAsk = [text](const Msg::Asked &a) {
        if (a.text == text) {
            EXPECT_FALSE(DM1->ADOConnection1.inTransaction());
        }
    };
}

void ReturnsFixture::expectOneSuccess(const QString &text)
{
    // The hook is dropped first so it does not fire on boxes of later steps.
    messages.onAsk = nullptr;
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Information);
    EXPECT_EQ(messages.asked[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.asked[0].text, text);
}

void ReturnsFixture::expectShown(const QList<QPair<QLineEdit *, QString>> &shown)
{
    for (const auto &[field, text] : shown) {
        EXPECT_EQ(field->text(), text) << field->objectName().toStdString();
        EXPECT_TRUE(field->isReadOnly());
    }
}

void ReturnsFixture::noteThenSaveByEnter(QLineEdit *note, QPushButton *save, const QString &text,
                                         const QString &success)
{
    EXPECT_EQ(QApplication::focusWidget(), note);
    type(note, text);
    QTest::keyClick(note, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), save);
    // Enter in the note only moves focus; no box may appear before the save.
    EXPECT_TRUE(messages.asked.isEmpty());
    expectSuccessAfterCommit(success);
    QTest::keyClick(save, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(expectOneSuccess(success));
}
