/*
 * Checks the window that lists 退换记录 rows, reached through the global tuihuanjilu once an
 * administrator is logged in. SetUp seeds twelve rows, three dates for each of four 类别 values. The
 * helpers read back what the window shows: the rows of DM1->ADOQuery41, the grid's visible columns
 * and the search columns offered in ComboBox1. One test opens each kind by its menu command and
 * checks caption, layout and defaults. The other narrows one kind by dates and by a chosen column,
 * and checks the footers, the refusal of unknown columns and the export.
 */
#include "support/shopfixture.h"
#include "app/mainfrm.h"
#include "data/dm1frm.h"
#include "handset/tuihuanjilufrm.h"
#include "platform/datagrid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The eight 新 columns, all expected hidden in the N64 and N66 layouts; the customer columns below
// are hidden in N64 and N65.
const QStringList kNewColumns
    = {QStringLiteral("新串码"),   QStringLiteral("新机型"), QStringLiteral("新配件"), QStringLiteral("新颜色"),
       QStringLiteral("新供应商"), QStringLiteral("新进价"), QStringLiteral("新底价"), QStringLiteral("新售价")};
const QStringList kCustomerColumns
    = {QStringLiteral("会员卡号"), QStringLiteral("顾客名称"), QStringLiteral("联系电话")};

class ReturnHistory : public ShopFixture {
protected:
    Ttuihuanjilu *h = nullptr;

    void SetUp() override
    {
        ShopFixture::SetUp();
        // Two rows of each kind on two days, and one of each the day after.
        int n = 0;
        // n counts 1 to 12 kind by kind, so rows 1-3 are 采购退货, 4-6 采购换货, 7-9 销售退货 and 10-12 销售换货,
        // each kind on 2024-05-01, 2024-05-31 and 2024-06-01 in that order.
        for (const char *kind : {"采购退货", "采购换货", "销售退货", "销售换货"}) {
            for (const char *day : {"2024-05-01", "2024-05-31", "2024-06-01"}) {
                ++n;
                // For row n the 售价 is 1000+n and the 进价 100*n; 串码 is 35693803564 followed by n in
                // four digits, and 新串码 is 8611111111 followed by n in five. For n=5 that gives
                // 356938035640005 and 861111111100005.
                exec(QStringLiteral("insert into 退换记录(售价,会员卡号,顾客名称,联系电话,备注,串码,机型,配件,颜色,供应商,进价,"
                                    "底价,当前库,日期,时间,经手人,类别,新串码,新机型,新配件,新颜色,新供应商,新进价,新底价,"
                                    "新售价) values(?,'VIP001','王五','139','质量问题',?,'星辰X1','全套','黑','甲商家',?,"
                                    "900,'主库',?,'10:00:00','张三',?,?,'星辰X2','全套','白','乙商家',700,800,1500)"),
                     {1000 + n, QStringLiteral("35693803564%1").arg(n, 4, 10, QLatin1Char('0')), 100 * n,
                      QString::fromUtf8(day), QString::fromUtf8(kind),
                      QStringLiteral("8611111111%1").arg(n, 5, 10, QLatin1Char('0'))});
            }
        }
        // The window is read only after login; a failed ASSERT here ends SetUp, so no test body
        // runs on a null h.
        ASSERT_TRUE(loginAsAdministrator());
        h = tuihuanjilu;
        ASSERT_NE(h, nullptr);
    }

    // Reads the field from every record of DM1->ADOQuery41, the dataset BitBtn2 refills, in its
    // current order.
    QStringList listed(const QString &field = QStringLiteral("串码"))
    {
        QStringList out;
        Dataset *q = DM1->ADOQuery41;
        for (int r = 0; r < q->recordCount(); ++r)
            out << q->value(r, field);
        return out;
    }
    // Field names in grid order, hidden ones skipped, so comparisons check order as well as
    // membership.
    QStringList visibleColumns()
    {
        QStringList out;
        for (int c = 0; c < h->DBGridEh1->columnCount(); ++c)
            if (h->DBGridEh1->isColumnVisible(h->DBGridEh1->columnField(c)))
                out << h->DBGridEh1->columnField(c);
        return out;
    }
    QStringList offered()
    {
        QStringList out;
        for (int i = 0; i < h->ComboBox1->count(); ++i)
            out << h->ComboBox1->itemText(i);
        return out;
    }
    // Clears CheckBox2 so the typed column and text apply, and sets the combo's edit text instead
    // of picking an item, so names outside the list can be tried.
    void search(const QString &column, const QString &text)
    {
        h->CheckBox2->setChecked(false);
        h->ComboBox1->setEditText(column);
        h->Edit1->setText(text);
        click(h->BitBtn2);
    }
};

QStringList without(QStringList all, const QStringList &hidden)
{
    for (const QString &c : hidden)
        all.removeAll(c);
    return all;
}

} // namespace

TEST_F(ReturnHistory, EachKindOpensUnfilteredInItsOwnLayout)
{
    // 编号 is in ListedColumns, yet no kind shows it, so it is dropped from every case's baseline.
    const QStringList shown = without(Ttuihuanjilu::ListedColumns(), {QStringLiteral("编号")});
    struct Case {
        const char *command;
        QString caption, kind;
        QStringList hidden;
        QStringList offered;
        bool stretched;
    };
    auto names = [](std::initializer_list<const char *> l) {
        QStringList out;
        for (const char *n : l)
            out << QString::fromUtf8(n);
        return out;
    };
    // N64 comes first because it is the only stretched layout; the cases after it check that each
    // column gets back the width it had before any showing.
    const Case cases[] = {
        {"N64", QStringLiteral("采购退货历史记录"), QStringLiteral("采购退货"),
         QStringList{QStringLiteral("售价")} + kNewColumns + kCustomerColumns,
         names({"串码", "机型", "配件", "颜色", "供应商", "备注"}), true},
        {"N67",
         QStringLiteral("销售换货历史记录"),
         QStringLiteral("销售换货"),
         {},
         names({"串码", "机型", "配件", "颜色", "供应商", "新串码", "新机型", "新配件", "新颜色", "会员卡号",
                "顾客名称", "联系电话", "新供应商", "备注"}),
         false},
        {"N65", QStringLiteral("采购换货历史记录"), QStringLiteral("采购换货"),
         QStringList{QStringLiteral("售价")} + kCustomerColumns,
         names({"串码", "机型", "配件", "颜色", "供应商", "新串码", "新机型", "新配件", "新颜色", "新供应商", "备注"}),
         false},
        {"N66", QStringLiteral("销售退货历史记录"), QStringLiteral("销售退货"), kNewColumns,
         names({"串码", "机型", "配件", "颜色", "供应商", "会员卡号", "顾客名称", "联系电话", "备注"}), false},
    };
    QTableView *v = h->DBGridEh1->view();
    QList<int> ownWidths;
    for (int col = 0; col < h->DBGridEh1->columnCount(); ++col)
        ownWidths << v->columnWidth(col);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        trigger(QString::fromLatin1(c.command));
        ASSERT_TRUE(h->isVisible());
        EXPECT_EQ(h->windowTitle(), c.caption);
        EXPECT_EQ(h->Edit2->text(), c.kind);
        EXPECT_EQ(visibleColumns(), without(shown, c.hidden));
        EXPECT_EQ(offered(), c.offered);
        EXPECT_EQ(h->ComboBox1->currentText(), QStringLiteral("机型"));
        EXPECT_TRUE(h->CheckBox1->isChecked());
        EXPECT_TRUE(h->CheckBox2->isChecked());
        EXPECT_EQ(h->DateTimePicker1->date(), QDate::currentDate());
        EXPECT_EQ(h->DateTimePicker2->date(), QDate::currentDate());
        EXPECT_EQ(h->DBGridEh1->fitToWidth(), c.stretched);
        // All three dates of the kind are listed although both pickers show today, so a freshly
        // opened window applies no date or column filter.
        EXPECT_EQ(listed(QStringLiteral("类别")), (QStringList{c.kind, c.kind, c.kind}));
        // After the stretched purchase returns every column has its own width again.
        if (!c.stretched) {
            // Column 0 is skipped; only visible columns are compared against their captured width.
            for (int col = 1; col < h->DBGridEh1->columnCount(); ++col)
                if (h->DBGridEh1->isColumnVisible(h->DBGridEh1->columnField(col))) {
                    EXPECT_EQ(v->columnWidth(col), ownWidths[col]) << col;
                }
        }
        if (c.stretched) {
            h->resize(1100, 400);
            EXPECT_TRUE(saveScreenshot(h, QStringLiteral("Ttuihuanjilu-purchasereturns")));
        }
        // Filters typed before are gone at the next showing.
        h->CheckBox1->setChecked(false);
        h->Edit1->setText(QStringLiteral("x"));
        h->hide();
    }
}

TEST_F(ReturnHistory, FiltersStayWithinTheKind)
{
    // N65 opens the 采购换货 kind, whose seeded rows are n = 4, 5 and 6.
    trigger(QStringLiteral("N65"));
    ASSERT_TRUE(h->isVisible());
    const QString kind = QStringLiteral("采购换货");
    // Rows 4..6 are this kind's.
    auto imei = [](int n) { return QStringLiteral("35693803564%1").arg(n, 4, 10, QLatin1Char('0')); };

    // A date range alone, both days included; a from-day after the to-day finds nothing.
    h->CheckBox1->setChecked(false);
    // With CheckBox1 cleared the pickers apply: 5/1 to 5/31 keeps rows 4 and 5 and drops row 6 of
    // 6/1, so both end days are inclusive.
    h->DateTimePicker1->setDate(QDate(2024, 5, 1));
    h->DateTimePicker2->setDate(QDate(2024, 5, 31));
    click(h->BitBtn2);
    EXPECT_EQ(listed(), (QStringList{imei(4), imei(5)}));
    // Footers: the 串码 count is 2, 进价 sums 400+500=900, 新进价 700*2=1400 and 新售价 1500*2=3000, with
    // labels under 当前库 and 新供应商.
    h->DBGridEh1->refreshFooters();
    EXPECT_EQ(h->DBGridEh1->footerText(0, QStringLiteral("当前库")), QStringLiteral("合计数量"));
    EXPECT_EQ(h->DBGridEh1->footerText(0, QStringLiteral("串码")), QStringLiteral("2"));
    EXPECT_EQ(h->DBGridEh1->footerText(0, QStringLiteral("进价")), QStringLiteral("900"));
    EXPECT_EQ(h->DBGridEh1->footerText(0, QStringLiteral("新供应商")), QStringLiteral("合计"));
    EXPECT_EQ(h->DBGridEh1->footerText(0, QStringLiteral("新进价")), QStringLiteral("1400"));
    EXPECT_EQ(h->DBGridEh1->footerText(0, QStringLiteral("新售价")), QStringLiteral("3000"));
    h->DateTimePicker1->setDate(QDate(2024, 6, 1));
    click(h->BitBtn2);
    EXPECT_TRUE(listed().isEmpty());

    // A column filter, with and without the dates; matched literally.
    h->CheckBox1->setChecked(true);
    // Checking CheckBox1 drops the dates again; only row 5's 新串码 861111111100005 contains
    // 111100005, so the text may match anywhere in the value.
    search(QStringLiteral("新串码"), QStringLiteral("111100005"));
    EXPECT_EQ(listed(), QStringList{imei(5)});
    // Spaces around the column name are trimmed, and 8611 is in all three 新串码 values of the kind.
    search(QStringLiteral(" 新串码 "), QStringLiteral("8611"));
    EXPECT_EQ(listed().size(), 3);
    // No 备注 holds a percent sign and no 经手人 a quote, so empty results show % is no wildcard and a
    // quote is taken as a character.
    search(QStringLiteral("备注"), QStringLiteral("%"));
    EXPECT_TRUE(listed().isEmpty());
    search(QStringLiteral("经手人"), QStringLiteral("张'"));
    EXPECT_TRUE(listed().isEmpty());
    h->CheckBox1->setChecked(false);
    // 5/31 to 6/1 with 串码 containing 3569 gives rows 5 and 6 only, though rows of the other kinds
    // on those days would match too.
    h->DateTimePicker1->setDate(QDate(2024, 5, 31));
    h->DateTimePicker2->setDate(QDate(2024, 6, 1));
    search(QStringLiteral("串码"), QStringLiteral("3569"));
    EXPECT_EQ(listed(), (QStringList{imei(5), imei(6)}));
    EXPECT_EQ(listed(QStringLiteral("类别")), (QStringList{kind, kind}));
    EXPECT_TRUE(messages.asked.isEmpty());

    // A column that is not one of the list's is refused and nothing runs.
    for (const QString &bad : {QStringLiteral("串码) or (1=1"), QStringLiteral("编号"), QStringLiteral("类别")}) {
        messages.clear();
        search(bad, QStringLiteral("1"));
        ASSERT_EQ(messages.asked.size(), 1) << bad.toStdString();
        EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
        EXPECT_EQ(messages.asked[0].text, QStringLiteral("检索字段“%1”不存在，请重新选择！").arg(bad));
        // A refused search leaves DM1->ADOQuery41 closed rather than showing the previous rows.
        EXPECT_FALSE(DM1->ADOQuery41->isActive());
    }

    // "EXCEL" writes the rows listed.
    h->CheckBox1->setChecked(true);
    h->CheckBox2->setChecked(true);
    click(h->BitBtn2);
    // The answer is queued before BitBtn6 asks; the writer adds .xls to the chosen name.
    fileDialogs.answer(file(QStringLiteral("history")));
    messages.clear();
    click(h->BitBtn6);
    ASSERT_EQ(fileDialogs.asked.size(), 1);
    EXPECT_EQ(fileDialogs.asked[0].proposedName, QStringLiteral("退换货历史记录"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("导出数据成功！"));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("history.xls"))));
    click(h->BitBtn3);
    EXPECT_FALSE(h->isVisible());
}
