#include "support/shopfixture.h"
#include "app/mainfrm.h"
#include <QFile>

// Ending at once (after a restore or saving the shop texts) closes every window
// without the exit question and without the backup on exit. It is its own
// program because ending cannot be undone within one run.
class EndingAtOnce : public ShopFixture {};

TEST_F(EndingAtOnce, ClosesEverythingWithoutQuestionOrBackup)
{
    ASSERT_TRUE(loginAsAdministrator());
    shell.endForReal = true;
    Shell::terminate();
    EXPECT_TRUE(Shell::terminating());
    EXPECT_FALSE(mainForm->isVisible());
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("backup"))));
}
