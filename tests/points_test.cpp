/*
 * Tests the member points features by driving the real screens and then checking the messages
 * shown and the rows in the database. These features are the points ratio, redemption through the
 * duihuan dialog, the redemption right and the journal history in xiangxijilu. The Points fixture
 * starts the program before each test. openMembers logs in and opens the member screen. addMember
 * and points write and read 会员卡信息 directly. listed reads back the values a grid column shows.
 */
#include "support/shopfixture.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "rules/handsetslips.h"
#include "rules/permissions.h"
#include "services/duihuanfrm.h"
#include "services/xiangxijilufrm.h"
#include "services/xinhuiyuanfrm.h"
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Operator name for the non-administrator path of openMembers, and also the bianhao of the right
// inserted in the permission test.
const QString kClerk = QStringLiteral("店员");

class Points : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        // Each test begins with the program running and nobody logged in.
        startProgram();
    }
    // The administrator logs in as is. Any other name is first created as an operator with
    // password "pw", the member-management right and any extra rights, and then logged in. Both
    // paths end on N56, which must show xinhuiyuan.
    void openMembers(const QString &name = kAdministratorName, const QStringList &rights = {})
    {
        if (name == kAdministratorName) {
            ASSERT_TRUE(loginAsAdministrator());
        } else {
            addOperator(name, QStringLiteral("pw"), QStringList{QStringLiteral("会员档案信息管理")} + rights);
            ASSERT_TRUE(login(name, QStringLiteral("pw")));
        }
        trigger(QStringLiteral("N56"));
        ASSERT_TRUE(xinhuiyuan->isVisible());
    }
    // The phone is fixed, and the redemption test expects that same number in the journal row.
    void addMember(const QString &card, const QString &name, double points)
    {
        exec(QStringLiteral("insert into 会员卡信息(积分,会员卡号,会员姓名,手机) values(?,?,?,'13900000000')"),
             {points, card, name});
    }
    // Returns the text form of the stored points, so tests compare strings such as "300" or "0".
    QString points(const QString &card)
    {
        return scalar(QStringLiteral("select 积分 from 会员卡信息 where 会员卡号=?"), {card});
    }
    // Walks every model row in display order and reads the column that the grid maps field to, as
    // display text.
    QStringList listed(DataGrid *grid, const QString &field)
    {
        QStringList out;
        const QAbstractItemModel *m = grid->view()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, grid->columnOf(field)).data().toString();
        return out;
    }
};

TEST_F(Points, RatioIsReadStrictlyAndMustBeAboveZero)
{
    openMembers();
    // The ratio field shows 1 when the screen opens.
    EXPECT_EQ(xinhuiyuan->Edit2->text(), QStringLiteral("1"));
    struct Case {
        const char *typed;
        const char *message; // empty: stored
        const char *stored;
    };
    // Blank, zero, malformed and negative inputs are each refused and leave the stored ratio at 1;
    // only "0.5" is written.
    const Case cases[] = {
        {"", "积分比例不能为空!", "1"},
        {"  ", "积分比例不能为空!", "1"},
        {"0", "积分比例不能等于0!", "1"},
        {"00", "积分比例不能等于0!", "1"},
        {".0", "积分比例不能等于0!", "1"},
        {".", "请输入正确的数字！", "1"},
        {"1.2.3", "请输入正确的数字！", "1"},
        {"-2", "积分比例必须大于0!", "1"},
        {"0.5", "积分比例设置成功！", "0.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared so that lastText reflects this click alone.
        messages.clear();
        xinhuiyuan->Edit2->setText(QString::fromUtf8(c.typed));
        click(xinhuiyuan->BitBtn7);
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(scalar(QStringLiteral("select 积分比例 from 积分比例")), QString::fromUtf8(c.stored));
    }
    // Every row of the table takes the ratio; a sale then earns two points per unit.
    exec(QStringLiteral("insert into 积分比例(积分比例) values(3)"));
    xinhuiyuan->Edit2->setText(QStringLiteral("0.5"));
    click(xinhuiyuan->BitBtn7);
    // Both rows now hold 0.5, which shows the update has no row filter.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(积分比例) from 积分比例")), QStringLiteral("0.5,0.5"));
    // Keeps only the first row, so pointsRatio reads the single 0.5 value for the sale below.
    exec(QStringLiteral("delete from 积分比例 where rowid>1"));
    addMember(QStringLiteral("M1"), QStringLiteral("甲"), 0);
    exec(QStringLiteral("insert into 库存资料(串码,机型) values('S1','星辰X1')"));
    SaleSlip sale;
    sale.card = QStringLiteral("M1");
    sale.pointsRatio = pointsRatio(DM1->ADOConnection1);
    SaleLine line;
    line.imei = QStringLiteral("S1");
    line.price = 150;
    sale.lines << line;
    writeSale(DM1->ADOConnection1, sale);
    // With a ratio of 0.5, a price of 150 earns 150 / 0.5 = 300 points.
    EXPECT_EQ(points(QStringLiteral("M1")), QStringLiteral("300"));
}

TEST_F(Points, RedemptionTakesAtMostTheStoredPointsAndJournalsThem)
{
    // The quote in the name exercises both the name search and the journal insert.
    addMember(QStringLiteral("M1"), QStringLiteral("O'Neil"), 50);
    openMembers();
    xinhuiyuan->ComboBox3->setEditText(QStringLiteral("会员姓名"));
    // Searches by name for the prefix "O'". BitBtn5 then opens duihuan on the found member, with
    // the card in Edit1, the 50 stored points in Edit4 and the focus in Edit5.
    type(xinhuiyuan->Edit7, QStringLiteral("O'"));
    click(xinhuiyuan->BitBtn5);
    ASSERT_TRUE(duihuan->isVisible());
    EXPECT_EQ(duihuan->Edit1->text(), QStringLiteral("M1"));
    EXPECT_EQ(duihuan->Edit4->text(), QStringLiteral("50"));
    EXPECT_EQ(duihuan->focusWidget(), duihuan->Edit5);

    // Refusals write nothing.
    struct Case {
        const char *points;
        const char *message;
    };
    // The cases are empty input, 0.01 above the stored 50, and a malformed number. Each keeps the
    // points at 50 and the dialog open.
    for (const Case &c : {Case{"", "本次兑换积分不能为空！"}, Case{"50.01", "本次兑换积分大于现有积分，不能保存！"},
                          Case{"1.2.3", "请输入正确的数字！"}}) {
        SCOPED_TRACE(c.points);
        duihuan->Edit5->setText(QString::fromUtf8(c.points));
        click(duihuan->BitBtn1);
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(points(QStringLiteral("M1")), QStringLiteral("50"));
        EXPECT_TRUE(duihuan->isVisible());
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 流水记录")), QStringLiteral("0"));

    // Exactly the points: 0 left, one journal row, the list keeps its search.
    duihuan->Edit5->setText(QStringLiteral("50"));
    // Enter in the points field only moves on to the note; it does not save.
    pressEnter(duihuan->Edit5);
    EXPECT_EQ(duihuan->focusWidget(), duihuan->Memo1);
    // The quote, the SQL comment marker, % and _ must all be stored verbatim.
    duihuan->Memo1->setPlainText(QStringLiteral("换'钢化膜 -- 50%_"));
    click(duihuan->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("积分兑换成功！"));
    EXPECT_FALSE(duihuan->isVisible());
    EXPECT_EQ(points(QStringLiteral("M1")), QStringLiteral("0"));
    // The row must carry the amount as a negative number, the redemption reason, today's date and
    // the logged-in operator.
    const QueryResult j = rows(QStringLiteral("select 备注,会员卡号,会员姓名,电话,增减积分,增减原因,日期,经手人 from 流水记录"));
    ASSERT_EQ(j.rows.size(), 1);
    EXPECT_EQ(j.rows[0],
              (QStringList{QStringLiteral("换'钢化膜 -- 50%_"), QStringLiteral("M1"), QStringLiteral("O'Neil"),
                           QStringLiteral("13900000000"), QStringLiteral("-50"), QStringLiteral("积分兑换"), today(),
                           kAdministratorName}));
    // After saving, the member list is requery'd with the same search text, now showing 0 points.
    EXPECT_EQ(listed(xinhuiyuan->DBGridEh1, QStringLiteral("积分")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(xinhuiyuan->Edit7->text(), QStringLiteral("O'"));

    // The member deleted while the dialog is open: nothing is written.
    exec(QStringLiteral("update 会员卡信息 set 积分=5"));
    click(xinhuiyuan->BitBtn5);
    // The member is removed while the dialog is open, so the save must find the card missing and
    // write no second journal row.
    exec(QStringLiteral("delete from 会员卡信息"));
    duihuan->Edit5->setText(QStringLiteral("1"));
    click(duihuan->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("会员卡号“M1”已不存在！"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 流水记录")), QStringLiteral("1"));
    duihuan->hide();
}

TEST_F(Points, RedemptionCommandsFollowTheRight)
{
    openMembers(kClerk);
    // With only the member-management right, both redemption commands are disabled.
    EXPECT_FALSE(xinhuiyuan->BitBtn5->isEnabled());
    EXPECT_FALSE(xinhuiyuan->N1->isEnabled());
    xinhuiyuan->hide();
    stopProgram();
    startProgram();
    // The right is added for the clerk's id after the restart, before logging in again.
    exec(QStringLiteral("insert into 权限清单(bianhao,quanxianming) values(?, '积分兑换')"), {kClerk});
    ASSERT_TRUE(login(kClerk, QStringLiteral("pw")));
    trigger(QStringLiteral("N56"));
    EXPECT_TRUE(xinhuiyuan->BitBtn5->isEnabled());
    EXPECT_TRUE(xinhuiyuan->N1->isEnabled());
    // On an empty list the dialog refuses to save.
    xinhuiyuan->N1->trigger();
    click(duihuan->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("会员卡号不能为空！"));
    duihuan->hide();
}

TEST_F(Points, HistoryHasFourStatementShapes)
{
    const QString yesterday = dayText(QDate::currentDate().addDays(-1));
    const auto journal = [&](const QString &card, const QString &name, double pts, const QString &reason,
                             const QString &day) {
        exec(QStringLiteral("insert into 流水记录(会员卡号,会员姓名,增减积分,增减原因,日期) values(?,?,?,?,?)"),
             {card, name, pts, reason, day});
    };
    // The % in this name lets a later case prove that % is matched literally.
    journal(QStringLiteral("M1"), QStringLiteral("张%三"), 10, QStringLiteral("购物消费"), today());
    journal(QStringLiteral("M2"), QStringLiteral("李四"), -4, QStringLiteral("积分兑换"), today());
    journal(QStringLiteral("M1"), QStringLiteral("张三"), 6, QStringLiteral("购物消费"), yesterday);
    ASSERT_TRUE(loginAsAdministrator());
    trigger(QStringLiteral("N58"));
    ASSERT_TRUE(xiangxijilu->isVisible());
    Txiangxijilu *h = xiangxijilu;
    EXPECT_EQ(h->ComboBox1->currentText(), QStringLiteral("会员姓名"));
    EXPECT_EQ(listed(h->DBGridEh1, QStringLiteral("会员卡号")).size(), 3);
    // Footer sum of all three rows: 10 - 4 + 6 = 12.
    EXPECT_EQ(h->DBGridEh1->footerText(0, QStringLiteral("增减积分")), QStringLiteral("12"));

    struct Case {
        // allDates drives CheckBox1 and allOther drives CheckBox2; together they select which
        // statement shape runs.
        bool allDates, allOther;
        QString column, text;
        QDate from, to;
        int rows;
        QString sum;
    };
    const QDate now = QDate::currentDate();
    // The cases run in order. First, all dates with a literal % in the name gives only the
    // 10-point row. Second, the reason containing the search text gives -4. Third, today only
    // gives 10 - 4 = 6 over two rows. Fourth, yesterday for M1 gives 6. Fifth, a from-date after
    // the to-date gives nothing, with a sum of 0.
    const Case cases[] = {
        {true, false, QStringLiteral("会员姓名"), QStringLiteral("%"), now, now, 1, QStringLiteral("10")},
        {true, false, QStringLiteral("增减原因"), QStringLiteral("兑换"), now, now, 1, QStringLiteral("-4")},
        {false, true, {}, {}, now, now, 2, QStringLiteral("6")},
        {false, false, QStringLiteral("会员卡号"), QStringLiteral("M1"), now.addDays(-1), now.addDays(-1), 1,
         QStringLiteral("6")},
        {false, true, {}, {}, now, now.addDays(-1), 0, QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column.toStdString() + c.text.toStdString());
        h->CheckBox1->setChecked(c.allDates);
        h->CheckBox2->setChecked(c.allOther);
        // An empty column falls back to the name column, so the combo never holds blank text.
        h->ComboBox1->setEditText(c.column.isEmpty() ? QStringLiteral("会员姓名") : c.column);
        h->Edit1->setText(c.text);
        h->DateTimePicker1->setDate(c.from);
        h->DateTimePicker2->setDate(c.to);
        click(h->BitBtn2);
        EXPECT_EQ(listed(h->DBGridEh1, QStringLiteral("会员卡号")).size(), c.rows);
        EXPECT_EQ(h->DBGridEh1->footerText(0, QStringLiteral("增减积分")), c.sum);
    }
    // A typed column that is not offered never reaches the statement.
    messages.clear();
    h->CheckBox2->setChecked(false);
    // Text that looks like a condition; the search must refuse it and empty the grid rather than
    // run it.
    h->ComboBox1->setEditText(QStringLiteral("1=1 or 备注"));
    click(h->BitBtn2);
    EXPECT_EQ(messages.lastText(), QStringLiteral("检索字段“1=1 or 备注”不存在，请重新选择！"));
    EXPECT_TRUE(listed(h->DBGridEh1, QStringLiteral("会员卡号")).isEmpty());
    h->hide();
}

} // namespace
