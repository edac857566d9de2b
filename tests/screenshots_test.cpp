/*
 * Drives the started program through its login window, its main window, the stock-in details list,
 * one progress window and every registered form that is a dialog, saving a picture of each with
 * the fixture's saveScreenshot. Rows are inserted first so that list screens show data. A Watch on
 * progress windows captures the window that appears while the N9 action runs.
 */
#include "support/shopfixture.h"
#include "app/denglufrm.h"
#include "app/forms.h"
#include "app/mainfrm.h"
#include "data/backgroundsums.h"
#include "handset/huizongfrm.h"
#include "handset/rukumingxifrm.h"
#include "platform/progresswindow.h"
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
    // Lists that callers fill show a few rows.
    exec(QStringLiteral("insert into 库存资料(串码,机型,进价,底价) values('861234','青柠X1',800,900),"
                        "('861235','青柠X1',810,900),('861236','远山M3',500,600)"));
    showModelSummary(QStringLiteral("库存资料"), {}, QStringLiteral("库存按型号汇总查询结果"));
    exec(QStringLiteral("insert into 入库明细(入库日期,串码,机型,进价,底价,供应商,经手人) values"
                        "('2026-03-01','861234','青柠X1',800,900,'星河通讯','系统管理员')"));
    exec(QStringLiteral("insert into 出库明细(出库日期,串码,机型,进价,售价,底价,出库原因,经手人) values"
                        "('2026-03-02','861200','远山M3',500,650,600,'零售','系统管理员')"));
    trigger(QStringLiteral("N20"));
    EXPECT_TRUE(saveScreenshot(rukumingxi, QStringLiteral("Trukumingxi")));
    {
        ProgressWindow::Watch windows;
        // The watch must exist before the trigger, because the window is shown and closed inside
        // it; leaving the block ends the watch.
        windows.onShown = [&](QDialog *window) { EXPECT_TRUE(saveScreenshot(window, QStringLiteral("progressWindow"))); };
        fileDialogs.answer(file(QStringLiteral("picture")));
        trigger(QStringLiteral("N9"));
        // Exactly one progress window is expected during the N9 action.
        EXPECT_EQ(windows.shown.size(), 1);
    }
    // Forms that are not a QDialog are skipped, and each dialog is hidden after its picture, so
    // the next one opens on its own.
    for (const QString &name : Forms::names()) {
        auto *dialog = qobject_cast<QDialog *>(form(name));
        if (!dialog)
            continue;
        Modal::exec(dialog);
        // Sums that arrive from beside the window are in the picture.
        for (BackgroundSums *sums : dialog->findChildren<BackgroundSums *>())
            sums->wait();
        EXPECT_TRUE(saveScreenshot(dialog, QStringLiteral("T") + name)) << name.toStdString();
        dialog->hide();
    }
}
