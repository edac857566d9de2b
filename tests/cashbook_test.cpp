/*
 * Tests the cash book on a started program logged in as administrator. The entry screen chichu
 * writes each income or expense, with its sign, into both 日常支出记录 and 收支记录. The report
 * zhichubaobiao lists and sums those rows. The operator report baobiao totals 收支记录 per operator
 * for the day, the month, the year or a chosen range, and prints a summary and a detail section.
 * The fixture reads a grid column through the view's model, and inserts journal rows directly with
 * a fixed time of 10:00:00 so that printed lines can be matched exactly.
 */
#include "support/shopfixture.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "rules/permissions.h"
#include "services/baobiaofrm.h"
#include "services/chichufrm.h"
#include "services/zhichubaobiaofrm.h"
#include <QAbstractItemModel>
#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

class CashBook : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        startProgram();
        // A fatal failure here makes gtest skip the test body, so no test runs without the
        // administrator logged in.
        ASSERT_TRUE(loginAsAdministrator());
    }
    int rowCount(DataGrid *grid) { return grid->view()->model()->rowCount(); }
    // Returns the display text of one field for each model row, in the order the grid currently
    // shows them.
    QStringList column(DataGrid *grid, const QString &field)
    {
        QStringList out;
        const QAbstractItemModel *m = grid->view()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, grid->columnOf(field)).data().toString();
        return out;
    }
    // Writes straight into 收支记录 and leaves 日常支出记录 untouched, so only the operator report reads
    // these rows.
    void cash(double amount, const QString &day, const QString &category, const QString &operatorName)
    {
        exec(QStringLiteral("insert into 收支记录(金额,日期,时间,类别,经手人) values(?,?,'10:00:00',?,?)"),
             {amount, day, category, operatorName});
    }
};

TEST_F(CashBook, IncomeAndExpenseGoIntoBothTablesWithTheirSign)
{
    // The first kind shown is income, labelled 收入金额, and the handler field starts with the
    // logged-in operator.
    trigger(QStringLiteral("N44"));
    ASSERT_TRUE(chichu->isVisible());
    Tchichu *c = chichu;
    EXPECT_EQ(c->Label1->text(), QStringLiteral("收入金额"));
    EXPECT_EQ(c->Edit3->text(), kAdministratorName);

    // Refusals write nothing.
    click(c->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("请填写金额！"));
    c->Edit1->setText(QStringLiteral("100"));
    click(c->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("请填写提款人/交款人！"));
    // The quote in the name and the "--", "%" and "_" in the memo check that text is stored as
    // typed.
    c->Edit2->setText(QStringLiteral("王'五"));
    c->Edit1->setText(QStringLiteral("1.2.3"));
    click(c->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("请输入正确的数字！"));
    // The three refusals come in this order: no amount, then no person, then a malformed number;
    // none of them writes a row.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 日常支出记录")), QStringLiteral("0"));

    // Income, then (the kind kept) an expense entered through the Enter chain.
    c->Edit1->setText(QStringLiteral("100"));
    c->Memo1->setPlainText(QStringLiteral("货款 -- 50%_"));
    click(c->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("日常收入/支出保存成功！"));
    EXPECT_TRUE(c->Edit1->text().isEmpty());
    // Button 1 switches to expense. Typing "1-00" keeps only "100", yet the row is stored as -100,
    // so the sign comes from the kind and not from the text.
    c->kinds->button(1)->click();
    EXPECT_EQ(c->Label2->text(), QStringLiteral("提款人"));
    type(c->Edit1, QStringLiteral("1-00"));
    EXPECT_EQ(c->Edit1->text(), QStringLiteral("100"));
    // Enter walks amount, person, handler and memo; Enter in the memo saves, and the kind stays on
    // expense afterwards.
    pressEnter(c->Edit1);
    type(c->Edit2, QStringLiteral("李四"));
    pressEnter(c->Edit2);
    pressEnter(c->Edit3);
    EXPECT_EQ(c->focusWidget(), c->Memo1);
    pressEnter(c->Memo1);
    EXPECT_EQ(c->kind(), 1);
    const QueryResult book = rows(QStringLiteral("select 支出金额,提款人,经手人,支出说明,日期,时间 from 日常支出记录 order by rowid"));
    const QueryResult journal = rows(QStringLiteral("select 金额,类别,经手人,日期,时间 from 收支记录 order by rowid"));
    ASSERT_EQ(book.rows.size(), 2);
    ASSERT_EQ(journal.rows.size(), 2);
    EXPECT_EQ(book.rows[0].mid(0, 5),
              (QStringList{QStringLiteral("100"), QStringLiteral("王'五"), kAdministratorName,
                           QStringLiteral("货款 -- 50%_"), today()}));
    EXPECT_EQ(book.rows[1][0], QStringLiteral("-100"));
    // Each book row has a journal twin in rowid order, with the same amount, date and time and the
    // category 日常收支.
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(journal.rows[r][0], book.rows[r][0]);
        EXPECT_EQ(journal.rows[r][1], QStringLiteral("日常收支"));
        EXPECT_EQ(journal.rows[r][3], book.rows[r][4]);
        EXPECT_EQ(journal.rows[r][4], book.rows[r][5]);
    }
    c->hide();

    // The report lists them by person, then day, with their sum.
    trigger(QStringLiteral("N45"));
    ASSERT_TRUE(zhichubaobiao->isVisible());
    // The rows come sorted by 提款人, so 李四 precedes 王'五 here; the footer nets +100 and -100 to "0".
    EXPECT_EQ(column(zhichubaobiao->DBGridEh2, QStringLiteral("提款人")),
              (QStringList{QStringLiteral("李四"), QStringLiteral("王'五")}));
    EXPECT_EQ(zhichubaobiao->DBGridEh2->footerText(0, QStringLiteral("支出金额")), QStringLiteral("0"));
    zhichubaobiao->DateTimePicker1->setDate(QDate::currentDate().addDays(1));
    zhichubaobiao->DateTimePicker2->setDate(QDate::currentDate().addDays(1));
    click(zhichubaobiao->BitBtn1);
    EXPECT_EQ(rowCount(zhichubaobiao->DBGridEh2), 0);
    zhichubaobiao->DateTimePicker1->setDate(QDate::currentDate());
    click(zhichubaobiao->BitBtn1);
    EXPECT_EQ(rowCount(zhichubaobiao->DBGridEh2), 2);
    zhichubaobiao->hide();
}

TEST_F(CashBook, OperatorReportTotalsEachPeriod)
{
    const QDate now = QDate::currentDate();
    const QDate yesterday = now.addDays(-1);
    // The day before the first of this month, so it always falls in the previous month, and in the
    // previous year when today is in January.
    const QDate lastMonth = QDate(now.year(), now.month(), 1).addDays(-1);
    const QDate lastYear = QDate(now.year() - 1, 6, 1);
    // Today's rows total 1000 - 100 + 50 = 950: 甲 has 900 and 乙 has 50. The other rows fall on
    // yesterday, the previous month and the previous year.
    cash(1000, today(), QStringLiteral("手机销售"), QStringLiteral("甲"));
    cash(-100, today(), QStringLiteral("日常收支"), QStringLiteral("甲"));
    cash(50, today(), QStringLiteral("配件销售"), QStringLiteral("乙"));
    cash(200, dayText(yesterday), QStringLiteral("手机销售"), QStringLiteral("乙"));
    cash(300, dayText(lastMonth), QStringLiteral("手机销售"), QStringLiteral("甲"));
    cash(400, dayText(lastYear), QStringLiteral("手机销售"), QStringLiteral("丙"));

    trigger(QStringLiteral("N46"));
    ASSERT_TRUE(baobiao->isVisible());
    Tbaobiao *b = baobiao;
    // Both grids start empty until a period is chosen, and printing then gives a total of 0.
    EXPECT_EQ(rowCount(b->DBGridEh1), 0);
    EXPECT_EQ(rowCount(b->DBGridEh2), 0);
    // Printing before a period is chosen shows an empty report.
    click(b->BitBtn3);
    ASSERT_EQ(previews.shown.size(), 1);
    EXPECT_TRUE(previews.lastText().contains(QStringLiteral("合计金额：0"))) << previews.lastText().toStdString();

    // Which periods hold yesterday and last month depends on today's date.
    const auto within = [&](QDate d, QDate from, QDate to) { return d >= from && d <= to; };
    const QDate monthStart(now.year(), now.month(), 1), yearStart(now.year(), 1, 1);
    // Yesterday's 200 counts toward the month only when today is not the first. For the year, last
    // month's 300 counts only when today is not in January.
    const double month = 950 + (within(yesterday, monthStart, now) ? 200 : 0);
    const double year = 950 + (within(yesterday, yearStart, now) ? 200 : 0) + (within(lastMonth, yearStart, now) ? 300 : 0);
    struct Case {
        QAction *item;
        double total;
        QString from;
    };
    const Case cases[] = {{b->N11, 950, QStringLiteral("当天")},
                          {b->N21, month, QStringLiteral("本月")},
                          {b->N2, year, QStringLiteral("本年")}};
    // Each period item must give the same total in the summary footer and the detail footer, and
    // must write the period's name into Edit11.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        c.item->trigger();
        b->waitForSums();
        EXPECT_EQ(b->DBGridEh1->footerText(0, QStringLiteral("总金额")), QString::number(c.total));
        EXPECT_EQ(b->DBGridEh2->footerText(0, QStringLiteral("金额")), QString::number(c.total));
        EXPECT_EQ(b->Edit11->text(), c.from);
    }
    b->N11->trigger();
    b->waitForSums();
    // The expense lowers its operator's total.
    EXPECT_EQ(column(b->DBGridEh1, QStringLiteral("总金额")), (QStringList{QStringLiteral("50"), QStringLiteral("900")}));
    EXPECT_EQ(column(b->DBGridEh2, QStringLiteral("类别")).first(), QStringLiteral("手机销售"));

    // N1 uses the two pickers as the range; with both set to the day last year, only 丙's row
    // remains and Edit11 shows that date.
    b->DateTimePicker1->setDate(lastYear);
    b->DateTimePicker2->setDate(lastYear);
    b->N1->trigger();
    b->waitForSums();
    EXPECT_EQ(column(b->DBGridEh1, QStringLiteral("经手人")), QStringList{QStringLiteral("丙")});
    EXPECT_EQ(b->Edit11->text(), dayText(lastYear));

    click(b->BitBtn3);
    const QString text = previews.lastText();
    // Each expected entry must match a whole line of the preview text, with fields separated by
    // two spaces.
    for (const QString &expected :
         {QStringLiteral("操作人员收款报表"), QStringLiteral("汇总报表"),
          QStringLiteral("开始日期：") + dayText(lastYear) + QStringLiteral("  结束日期：") + dayText(lastYear),
          QStringLiteral("序号  操作人员  金额"), QStringLiteral("1  丙  400"), QStringLiteral("合计金额：400"),
          QStringLiteral("明细报表"), QStringLiteral("序号  金额  操作人员  类别  日期  时间"),
          QStringLiteral("1  400  丙  手机销售  ") + dayText(lastYear) + QStringLiteral("  10:00:00")})
        EXPECT_TRUE(text.split(QLatin1Char('\n')).contains(expected)) << expected.toStdString() << "\n"
                                                                        << text.toStdString();
    b->hide();
}

} // namespace
