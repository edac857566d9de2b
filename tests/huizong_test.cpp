/*
 * Checks the per-model summary window. showModelSummary takes a table, a condition with its bound
 * values and a caption. It fills DM1->ADOQuery37 with per-model counts and sums, then shows the
 * huizong window modally under that caption. The Summary fixture writes sale lines. The tests
 * check the sums, the grid footers, the purchase-price switch, export on double click, and who may
 * change that switch.
 */
#include "support/shopfixture.h"
#include "data/dm1frm.h"
#include "data/shopsettings.h"
#include "handset/huizongfrm.h"
#include "platform/datagrid.h"
#include <QCheckBox>

namespace {
class Summary : public ShopFixture {
protected:
    // Writes one line to 出库明细; the IMEI is the model joined to the day, so each model gets a
    // different IMEI on each day it is called with.
    void sale(const QString &day, const QString &model, double cost, double price, double floor)
    {
        exec(QStringLiteral("insert into 出库明细(出库日期,串码,机型,进价,售价,底价) values(?,?,?,?,?,?)"),
             {day, model + day, model, cost, price, floor});
    }
};
} // namespace

TEST_F(Summary, ShowsTheCallersSumsByModelModallyUnderItsCaption)
{
    ASSERT_TRUE(loginAsAdministrator());
    sale(QStringLiteral("2026-03-01"), QStringLiteral("青柠X1"), 800, 1000, 900);
    sale(QStringLiteral("2026-03-02"), QStringLiteral("青柠X1"), 810.5, 1100, 900);
    sale(QStringLiteral("2026-03-02"), QStringLiteral("O'Brien 5"), 500, 650, 600);
    // This third-day sale lies outside the range used below, so its 1, 1, 1 must not reach any
    // total.
    sale(QStringLiteral("2026-03-03"), QStringLiteral("青柠X1"), 1, 1, 1);

    showModelSummary(QStringLiteral("出库明细"),
                     {QStringLiteral("出库日期 between ? and ?"), {QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02")}},
                     QStringLiteral("出库明细按型号汇总查询结果"));
    EXPECT_EQ(modal.shown, 1);
    EXPECT_TRUE(huizong->isVisible());
    EXPECT_EQ(huizong->windowTitle(), QStringLiteral("出库明细按型号汇总查询结果"));
    Dataset *q = DM1->ADOQuery37;
    // Two models remain in range: 青柠X1 sold twice and O'Brien 5 once, whose quote must not break
    // the statement.
    ASSERT_EQ(q->recordCount(), 2);
    for (int r = 0; r < 2; ++r) {
        if (q->value(r, QStringLiteral("机型")) == QStringLiteral("青柠X1")) {
            EXPECT_EQ(q->value(r, QStringLiteral("总数量")), QStringLiteral("2"));
            // For the two 青柠X1 sales, 800 + 810.5 = 1610.5 and 1000 + 1100 = 2100.
            EXPECT_EQ(q->value(r, QStringLiteral("总进价")), QStringLiteral("1610.5"));
            EXPECT_EQ(q->value(r, QStringLiteral("总售价")), QStringLiteral("2100"));
        }
    }
    DataGrid *grid = huizong->DBGridEh1;
    grid->refreshFooters();
    EXPECT_EQ(grid->footerText(0, QStringLiteral("机型")), QStringLiteral("合计"));
    // Footers add over all rows: 2 + 1 = 3 handsets, and floor prices 900 + 900 + 600 = 2400.
    EXPECT_EQ(grid->footerText(0, QStringLiteral("总数量")), QStringLiteral("3"));
    EXPECT_EQ(grid->footerText(0, QStringLiteral("总底价")), QStringLiteral("2400"));

    // Only the purchase column follows the viewer's own switch.
    EXPECT_TRUE(huizong->CheckBox5->isEnabled());
    huizong->CheckBox5->setChecked(false);
    EXPECT_FALSE(grid->isColumnVisible(QStringLiteral("总进价")));
    EXPECT_TRUE(grid->isColumnVisible(QStringLiteral("总底价")));
    // Unchecking stores the shared switch 显示10 as false, so the setting outlives this window.
    EXPECT_FALSE(ShopSettings::readSwitch(QStringLiteral("显示10")));

    // A double click exports the summary.
    fileDialogs.answer(QString());
    emit grid->doubleClicked();
    ASSERT_EQ(fileDialogs.asked.size(), 1);
    EXPECT_EQ(fileDialogs.asked[0].proposedName, QStringLiteral("file1"));

    // The table is pasted into the statement: only the handset tables are taken.
    huizong->hide();
    EXPECT_THROW(showModelSummary(QStringLiteral("操作员"), {}, QStringLiteral("x")), AppError);
    // The refused table throws before anything is shown, so the modal count stays at one.
    EXPECT_EQ(modal.shown, 1);
}

TEST_F(Summary, OtherOperatorsCannotChangeTheSwitch)
{
    ShopSettings::writeSwitch(QStringLiteral("显示10"), false);
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"));
    ASSERT_TRUE(login(QStringLiteral("店员"), QStringLiteral("pw")));
    showModelSummary(QStringLiteral("库存资料"), {}, QStringLiteral("库存按型号汇总查询结果"));
    // For anyone but the administrator the box is disabled and only mirrors the stored false, so
    // the purchase column stays hidden.
    EXPECT_EQ(huizong->Edit11->text(), QStringLiteral("店员"));
    EXPECT_FALSE(huizong->CheckBox5->isEnabled());
    EXPECT_FALSE(huizong->CheckBox5->isChecked());
    EXPECT_FALSE(huizong->DBGridEh1->isColumnVisible(QStringLiteral("总进价")));
}
