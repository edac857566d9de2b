#include "support/returnsfixture.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include <QDialog>

void ReturnsFixture::activate(QWidget *window)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

QStringList ReturnsFixture::imeisOf(Dataset *list)
{
    QStringList out;
    for (int r = 0; r < list->recordCount(); ++r)
        out << list->value(r, QStringLiteral("串码"));
    return out;
}

void ReturnsFixture::openDialogOn(Dataset *list, QAbstractButton *action, const QString &imei, QDialog *dialog)
{
    const int at = imeisOf(list).indexOf(imei);
    ASSERT_GE(at, 0) << imei.toStdString();
    list->moveTo(at);
    click(action);
    ASSERT_TRUE(dialog->isVisible());
    activate(dialog);
}

void ReturnsFixture::expectSuccessAfterCommit(const QString &text)
{
    messages.onAsk = [text](const Msg::Asked &a) {
        if (a.text == text) {
            EXPECT_FALSE(DM1->ADOConnection1.inTransaction());
        }
    };
}

void ReturnsFixture::expectOneSuccess(const QString &text)
{
    messages.onAsk = nullptr;
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Information);
    EXPECT_EQ(messages.asked[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.asked[0].text, text);
}
