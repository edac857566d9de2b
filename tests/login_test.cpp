#include "support/shopfixture.h"
#include "app/denglufrm.h"
#include "app/mainfrm.h"
#include "app/permissions.h"
#include <QComboBox>
#include <QLabel>

TEST_F(ShopFixture, AdministratorLogsInByEnterAndGetsEveryCommand)
{
    startProgram();
    Form1->show();
    EXPECT_EQ(Form1->DBLookupComboBox1->currentText(), AdministratorName);
    EXPECT_EQ(Form1->Edit1->text(), initialAdminPassword());
    pressEnter(Form1->Edit1);
    ASSERT_TRUE(mainForm->isVisible());
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(mainForm->RzStatusPane1->text(), QStringLiteral("当前用户为:系统管理员"));
    EXPECT_EQ(mainForm->Edit1->text(), AdministratorName);
    const QStringList governed = governedCommands();
    EXPECT_EQ(governed.size(), 52);
    for (const QString &c : governed)
        EXPECT_TRUE(mainForm->isCommandEnabled(c)) << c.toStdString();
}
