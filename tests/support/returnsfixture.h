#pragma once
#include "support/slipfixture.h"

class Dataset;
class QDialog;

// What the tests of the returns and exchanges screens share.
class ReturnsFixture : public SlipFixture {
protected:
    // Makes a window the active one, so that the focus moves as on a desktop.
    void activate(QWidget *window);
    // The IMEIs of an entry list, in its order.
    static QStringList imeisOf(Dataset *list);
    // Makes the handset current in the list, presses the action button and
    // waits for the dialog.
    void openDialogOn(Dataset *list, QAbstractButton *action, const QString &imei, QDialog *dialog);
    // Checks, when the success box comes, that the save is committed.
    void expectSuccessAfterCommit(const QString &text);
    // The success box was the only one asked.
    void expectOneSuccess(const QString &text);
};
