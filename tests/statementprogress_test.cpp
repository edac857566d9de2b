#include <gtest/gtest.h>
#include "support/shopfixture.h"
#include "data/database.h"
#include "data/pagereads.h"
#include "data/statementprogress.h"
#include "platform/progresswindow.h"
#include "platform/wholefile.h"
#include "platform/workprogress.h"
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

namespace {
// A small history: sale lines over a year, a date index and the prices.
class StatementProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("t.db"));
        writeDatabaseFile(path, "create table 出库明细(出库日期 text collate nocase, 机型 text collate nocase, 售价 real);"
                                "create index idx_日期 on 出库明细(出库日期);");
        db.open(path);
        Transaction t(db);
        const QDate first(2023, 1, 1);
        for (int i = 0; i < kRows; ++i)
            db.exec(QStringLiteral("insert into 出库明细 values(?, ?, ?)"),
                    {first.addDays(i % 365).toString(Qt::ISODate), QStringLiteral("星辰X%1 长长的型号说明").arg(i % 50), i});
        t.commit();
        db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    static constexpr int kRows = 20000;
    QTemporaryDir dir;
    QString path;
    Database db;
};
} // namespace

// The bar fills as the engine steps through the statement: the steps counted
// come close to those expected, so it neither stands at the end of its part
// while the statement goes on nor jumps there when it ends.
TEST_F(StatementProgressTest, ALongStatementFillsItsPartWhileItRuns)
{
    const struct {
        const char *name;
        QString sql;
        QVariantList params;
        QString rows;
    } cases[] = {
        {"history deleted before a day", QStringLiteral("delete from 出库明细 where 出库日期<?"), {QStringLiteral("2023-09-01")},
         QStringLiteral("select count(*) from 出库明细 where 出库日期<'2023-09-01'")},
        {"an index built over the table", QStringLiteral("CREATE INDEX idx_机型_售价 ON 出库明细(机型, 售价)"), {},
         QStringLiteral("select count(*) from 出库明细")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Transaction t(db);
        const double rows = db.scalar(c.rows).toDouble();
        ASSERT_GT(rows, 10000);
        const double expected = expectedSteps(db, c.sql, c.params, rows);
        WorkProgress progress;
        double counted = 0;
        {
            const WorkProgress::Part part(&progress, 0, 0.5);
            const StatementProgress counting(db.handle(), &progress, expected, 100);
            db.exec(c.sql, c.params);
            counted = counting.steps();
            EXPECT_GE(progress.permille(), 400);
            EXPECT_LE(progress.permille(), 500);
        }
        // Hundreds of reports, and the count close to what was expected.
        EXPECT_GE(counted / 100, 500);
        EXPECT_GT(counted / expected, 0.85);
        EXPECT_LT(counted / expected, 1.15);
    }
}

// Emptying a table is a single step of the engine; the pages it reads fill the bar.
TEST_F(StatementProgressTest, EmptyingATableFillsTheBarByThePagesItReads)
{
    Database fresh;
    fresh.open(path);
    fresh.query(QStringLiteral("PRAGMA cache_size=10"));
    Transaction t(fresh);
    const long long used = fresh.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()
                         - fresh.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    ASSERT_GT(used, 100);
    WorkProgress progress;
    {
        const PagesReadProgress reading(fresh.handle(), &progress, used);
        fresh.exec(QStringLiteral("delete from 出库明细"));
        EXPECT_GE(progress.permille(), 900);
    }
}

// After a long transaction its log is copied into the file with the bar, and
// emptied.
TEST_F(StatementProgressTest, TheLogOfALongTransactionIsCopiedIntoTheFileWithTheBar)
{
    db.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    {
        Transaction t(db);
        db.exec(QStringLiteral("update 出库明细 set 售价=售价+1"));
        t.commit();
    }
    ASSERT_GT(logPages(db), 100);
    WorkProgress progress;
    copyLogIntoFile(db, &progress);
    EXPECT_GE(progress.permille(), 900);
    EXPECT_EQ(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    EXPECT_EQ(progress.busyText(), QString());
}

// A step without a length shows a moving bar and its own text, then the
// percentage again.
TEST(ProgressWindowTest, AStepWithoutALengthShowsABusyBarWithItsText)
{
    ProgressWindow::Watch windows;
    QDialog *shown = nullptr;
    windows.onShown = [&](QDialog *w) { shown = w; };
    // Waits, from the work, until the window shows what is asked of it.
    const auto waitForWindow = [&](const std::function<bool(QProgressBar *, QLabel *)> &showing) {
        bool seen = false;
        QElapsedTimer waited;
        waited.start();
        while (!seen && waited.elapsed() < 10000) {
            ProgressWindow::onWindowThread([&] {
                const QList<QLabel *> labels = shown->findChildren<QLabel *>();
                seen = showing(shown->findChild<QProgressBar *>(), labels.last());
            });
            QThread::msleep(10);
        }
        return seen;
    };
    bool busyShown = false, percentShownAgain = false;
    ProgressWindow::run(QStringLiteral("正在备份数据…"), false, [&](WorkProgress &p) {
        p.setPartDone(0.4);
        {
            const WorkProgress::Busy busy(&p, kWritingOut);
            busyShown = waitForWindow([](QProgressBar *bar, QLabel *step) {
                return bar->maximum() == 0 && step->text() == kWritingOut;
            });
        }
        percentShownAgain = waitForWindow([](QProgressBar *bar, QLabel *step) {
            return bar->maximum() == 1000 && bar->value() == 400 && step->text().isEmpty();
        });
    });
    EXPECT_TRUE(busyShown);
    EXPECT_TRUE(percentShownAgain);
}
