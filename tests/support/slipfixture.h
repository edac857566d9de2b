#pragma once
#include <functional>
#include "support/shopfixture.h"

class LineItemSheet;
class QComboBox;

// What the tests of the slip screens share: a shop whose printed slips carry
// its name and closing line, the slip read back, and saves made to fail on the
// way.
class SlipFixture : public ShopFixture {
protected:
    static inline const QString kShopName = QStringLiteral("星河通讯");
    static inline const QString kClosing = QStringLiteral("地址：幸福路8号 电话：0571-88886666");

    // Writes the shop's name and closing line into the settings.
    void SetUp() override;

    // Logs in as the administrator and docks a slip by its menu command, with
    // the main window active: focus moves only inside the active window.
    void openSlip(const QString &command);
    // Picks an entry of a list as the operator does.
    void pick(QComboBox *box, const QString &text);
    // Presses save and checks that it was refused with exactly one error.
    void saveRefused(QAbstractButton *save, const QString &message);

    QString count(const QString &table);
    // The IMEIs in column 1 of the slip's data rows, in row order.
    static QStringList imeisOn(const LineItemSheet *slip, int firstDataRow);

    // A save made to fail, and the text that must be shown for it.
    struct SaveFailure {
        const char *name;
        bool print;                    // the answer to "print the slip?"
        std::function<void()> inject;
        QString message;
    };
    // The nth statement containing the text fails with the message.
    static SaveFailure failingStatement(const char *name, const QString &containing, int nth, const QString &message);
    // The preview of the printed slip fails, inside the save.
    SaveFailure failingPreview();
    // The commit fails, after the slip was emptied.
    static SaveFailure failingCommit();
    // Presses save with the failure in place, lifts it again, and checks that
    // its text was shown as a plain message and no transaction is left open.
    void saveFailing(const SaveFailure &failure, QAbstractButton *save);
};
