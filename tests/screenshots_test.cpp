#include "support/shopfixture.h"
#include "app/denglufrm.h"
#include "app/forms.h"
#include "app/mainfrm.h"
#include <QDialog>

// Shows every screen once and saves its picture under build/screenshots.
TEST_F(ShopFixture, EveryScreen)
{
    startProgram();
    Form1->show();
    EXPECT_TRUE(saveScreenshot(Form1, QStringLiteral("TForm1")));
    ASSERT_TRUE(loginAsAdministrator());
    mainForm->resize(1200, 800);
    EXPECT_TRUE(saveScreenshot(mainForm, QStringLiteral("Tmain")));
    for (const QString &name : Forms::names()) {
        auto *dialog = qobject_cast<QDialog *>(form(name));
        if (!dialog)
            continue;
        Modal::exec(dialog);
        EXPECT_TRUE(saveScreenshot(dialog, QStringLiteral("T") + name)) << name.toStdString();
        dialog->hide();
    }
}
