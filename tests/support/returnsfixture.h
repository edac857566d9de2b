#pragma once
#include "support/slipfixture.h"
#include <functional>

class Dataset;
class QAction;
class QDialog;
class QLineEdit;
class QPushButton;

// What the tests of the returns and exchanges screens share.
class ReturnsFixture : public SlipFixture {
protected:
    // The entry screen under test: its list, its action button and the list's
    // popup item, which open the dialog of the mode.
    void setEntryScreen(QDialog *screen, Dataset *list, QAbstractButton *action, QAction *popupItem);
    // A clerk holding the rights, signed in.
    void signIn(const QString &clerk, const QStringList &rights);
    // Makes a window the active one, so that the focus moves as on a desktop.
    void activate(QWidget *window);
    // Opens the entry screen from the main window's menu item, made active.
    void open(const QString &command);
    // The IMEIs of the entry list, in its order.
    QStringList listed() const;
    // Makes the handset current in the list, presses the action button (or
    // the popup item) and waits for the dialog, made active.
    void openDialogOn(const QString &imei, QDialog *dialog);
    void openFromPopup(const QString &imei, QDialog *dialog);
    // Checks, when the success box comes, that the save is committed.
    void expectSuccessAfterCommit(const QString &text);
    // The success box was the only one asked.
    void expectOneSuccess(const QString &text);
    // The read-only fields of a dialog show these texts.
    static void expectShown(const QList<QPair<QLineEdit *, QString>> &shown);
    // With a note typed, a save that fails as armed says one message and
    // leaves the dialog open with the note kept.
    void saveFailingKeepsDialog(const SaveFailure &failure, QDialog *dialog);
    // From the focused note: types the text, Enter moves to the save button
    // and Enter there saves; the success box comes after the commit.
    void noteThenSaveByEnter(QLineEdit *note, QPushButton *save, const QString &text, const QString &success);

private:
    void openDialog(const QString &imei, QDialog *dialog, const std::function<void()> &press);
    QDialog *m_screen = nullptr;
    Dataset *m_list = nullptr;
    QAbstractButton *m_action = nullptr;
    QAction *m_popupItem = nullptr;
};

// The fixture of one entry screen: the shop's rows written, then the screen
// opened for a clerk.
template <class Screen> class EntryScreenFixture : public ReturnsFixture {
protected:
    Screen *s = nullptr;

    void SetUp() override
    {
        SlipFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(fillShop());
        ASSERT_NO_FATAL_FAILURE(openScreen());
    }
    virtual void fillShop() = 0;
    // Signs in and calls useEntryScreen.
    virtual void openScreen() = 0;

    // Makes the screen, with its list, its action button "BitBtn5" and popup
    // item "N1", the one under test.
    void useEntryScreen(Screen *screen, Dataset *list)
    {
        ASSERT_NE(screen, nullptr);
        s = screen;
        setEntryScreen(s, list, s->BitBtn5, s->N1);
    }
};
