/*
 * Adds what the slip tests need to the shop fixture: shop texts in the settings, a slip opened
 * from the menu, list choices made as a user makes them, and saves checked for refusal or for an
 * injected failure. A SaveFailure pairs an inject step with the answer to the print question and
 * the message expected. The inject step hooks either DM1's connection or the report preview.
 * saveFailing runs the step, presses save and removes both hooks before it checks the outcome.
 */
#include "support/slipfixture.h"
#include "app/mainfrm.h"
#include "data/dm1frm.h"
#include "data/shopsettings.h"
#include "platform/lineitemsheet.h"
#include <QComboBox>
#include <memory>

void SlipFixture::SetUp()
{
    // The base set-up runs first, so the test's folder and environment exist before the settings
    // are written.
    ShopFixture::SetUp();
    IniFile ini = ShopSettings::open();
    ini.writeString(ShopSettings::kSection, ShopSettings::kShopName, kShopName);
    ini.writeString(ShopSettings::kSection, ShopSettings::kAddressLine, kClosing);
}

void SlipFixture::openSlip(const QString &command)
{
    ASSERT_TRUE(loginAsAdministrator());
    trigger(command);
    mainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainForm));
}

void SlipFixture::pick(QComboBox *box, const QString &text)
{
    const int at = box->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    box->setCurrentIndex(at);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted here for the handlers that wait on it.
    emit box->activated(at);
}

void SlipFixture::saveRefused(QAbstractButton *save, const QString &message)
{
    // Clearing first means only the messages raised by this click are counted.
    messages.clear();
    click(save);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
    EXPECT_EQ(messages.asked[0].text, message);
}

QString SlipFixture::count(const QString &table)
{
    // The table name is joined into the text because a name cannot be a bound parameter.
    return scalar(QStringLiteral("select count(*) from ") + table);
}

QStringList SlipFixture::imeisOn(const LineItemSheet *slip, int firstDataRow)
{
    QStringList out;
    for (int r = firstDataRow; r < slip->rowCount(); ++r)
        if (!slip->cell(1, r).isEmpty())
            out << slip->cell(1, r);
    return out;
}

SlipFixture::SaveFailure SlipFixture::failingStatement(const char *name, const QString &containing, int nth,
                                                      const QString &message)
{
    return {name, false, [containing, nth, message] {
                // A fresh counter is made on each inject, so counting restarts for every save.
                // With nth 2, the first matching statement runs and the second throws.
                auto seen = std::make_shared<int>(0);
                DM1->ADOConnection1.beforeStatement = [=](const QString &sql) {
                    if (sql.contains(containing) && ++*seen == nth)
                        throw DbError(message);
                };
            },
            message};
}

SlipFixture::SaveFailure SlipFixture::failingPreview()
{
    return {"preview fails", true,
            [this] { previews.onShow = [](const Report &) { throw AppError(QStringLiteral("打印机出错")); }; },
            QStringLiteral("打印机出错")};
}

SlipFixture::SaveFailure SlipFixture::failingCommit()
{
    return {"commit fails after the slip was emptied", false,
            [] {
                DM1->ADOConnection1.beforeStatement = [](const QString &sql) {
                    // Only the exact COMMIT statement matches, so every earlier statement of the
                    // save runs.
                    if (sql == QStringLiteral("COMMIT"))
                        throw DbError(QStringLiteral("数据库已锁定"));
                };
            },
            QStringLiteral("数据库已锁定")};
}

void SlipFixture::saveFailing(const SaveFailure &failure, QAbstractButton *save)
{
    failure.inject();
    messages.clear();
    // The answer is queued before the click, so the print question gets the failure's answer.
    messages.answer(failure.print);
    click(save);
    // The hooks are lifted right after the click, so the checks and the later steps run without
    // them.
    DM1->ADOConnection1.beforeStatement = nullptr;
    previews.onShow = nullptr;
    ASSERT_FALSE(messages.asked.isEmpty());
    EXPECT_EQ(messages.asked.last().kind, Msg::Kind::Plain);
    EXPECT_EQ(messages.asked.last().text, failure.message);
    EXPECT_FALSE(DM1->ADOConnection1.inTransaction());
}
