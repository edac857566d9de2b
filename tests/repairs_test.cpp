/*
 * Drives the repair-job forms end to end against the shop database that ShopFixture provides:
 * intake through songxiu, pickup and deletion through quji and qujidengji, and the history view
 * through weixiulishi. Each test seeds 返修记录 directly with job(), logs in with loginAs(), opens a
 * form by triggering its menu action, then works the widgets and checks both the screen and the
 * stored rows. Scripted answers in messages stand in for the user at each question, and onAsk runs
 * code while a question is up. DM1->ADOConnection1.beforeStatement injects database failures.
 * SetUp starts the program once per test, so a second login needs stopProgram and startProgram.
 */
#include "support/shopfixture.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "rules/permissions.h"
#include "rules/repairs.h"
#include "services/qujifrm.h"
#include "services/songxiufrm.h"
#include "services/weixiulishifrm.h"
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Operator name for the non-administrator login; loginAs gives it the three repair grants but no
// administrator rights, which the delete refusals rely on.
const QString kClerk = QStringLiteral("店员");

class Repairs : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        // The program is started after the base setup, so each test begins with a freshly started
        // program waiting for a login.
        startProgram();
    }
    // The administrator logs in with the fixture's own account; any other name is first added with
    // password pw and the three repair-form grants. An ASSERT_TRUE failing here returns only from
    // this helper, and the test goes on after it.
    void loginAs(const QString &name)
    {
        if (name == kAdministratorName) {
            ASSERT_TRUE(loginAsAdministrator());
        } else {
            addOperator(name, QStringLiteral("pw"),
                        {QStringLiteral("手机送修登记"), QStringLiteral("取机"), QStringLiteral("手机维修记录")});
            ASSERT_TRUE(login(name, QStringLiteral("pw")));
        }
    }
    // Reads the named field from every row of the grid's model, in display order. columnOf maps
    // the field name to a column, so the result follows what the grid shows.
    QStringList listed(DataGrid *grid, const QString &field)
    {
        QStringList out;
        const QAbstractItemModel *m = grid->view()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, grid->columnOf(field)).data().toString();
        return out;
    }
    // A job as the intake leaves it, or picked up on the given day.
    void job(const QString &number, const QString &imei, const QString &day, const QString &supplier,
             const QString &pickedUp = {})
    {
        // An empty pickedUp stores flag N with a null 取机日期, which is what openJobs counts; a date
        // stores flag Y with that date. The model is always 星辰X1.
        exec(QStringLiteral("insert into 返修记录(编号,串码,送修日期,供应商,机型,标志,取机日期) values(?,?,?,?,'星辰X1',?,?)"),
             {number, imei, day, supplier, pickedUp.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"),
              pickedUp.isEmpty() ? QVariant() : QVariant(pickedUp)});
    }
    // Open jobs are those with a null pickup date; the count comes back as text, so tests compare
    // it with strings such as "1".
    QString openJobs() { return scalar(QStringLiteral("select count(*) from 返修记录 where 取机日期 is null")); }
    // The IMEI is set without pressing Enter, and the answer to the print question is queued
    // before the click so it is ready when the save asks. print=false cancels printing.
    void intake(const QString &imei, bool print = false)
    {
        songxiu->Edit1->setText(imei);
        messages.answer(print);
        click(songxiu->BitBtn1);
    }
};

TEST_F(Repairs, IntakeLooksUpTheSaleStoresTheJobAndPrintsItsTicket)
{
    exec(QStringLiteral("insert into 出库明细(串码,机型,颜色,供应商,配件,顾客名称,联系电话) "
                        "values('S1','星辰X1','黑','甲商家','全套','王''五','13900000000')"));
    loginAs(kAdministratorName);
    trigger(QStringLiteral("N52"));
    Tsongxiu *s = songxiu;
    ASSERT_TRUE(s->isVisible());

    // A scanned IMEI with blanks around it finds its sale.
    type(s->Edit1, QStringLiteral("  S1 "));
    // Enter trims the scanned text to S1 and looks up the sale, filling model, supplier and
    // customer, then moves focus to the customer field.
    pressEnter(s->Edit1);
    EXPECT_EQ(s->Edit1->text(), QStringLiteral("S1"));
    EXPECT_EQ(s->ComboBox1->currentText(), QStringLiteral("星辰X1"));
    EXPECT_EQ(s->ComboBox4->currentText(), QStringLiteral("甲商家"));
    EXPECT_EQ(s->Edit2->text(), QStringLiteral("王'五"));
    EXPECT_EQ(s->focusWidget(), s->Edit2);
    // The fault text holds %, _ and --; it is expected back unchanged in the stored row below.
    s->ComboBox3->setEditText(QStringLiteral("不开机 -- 50%_"));

    // Committed before the question; Cancel prints nothing and keeps the job.
    QString storedAtQuestion;
    // onAsk runs while the print question is shown, so it samples the open-job count at that
    // moment; a count of 1 shows the job was committed before printing was offered.
    messages.onAsk = [&](const Msg::Asked &) { storedAtQuestion = openJobs(); };
    messages.answer(false);
    click(s->BitBtn1);
    messages.onAsk = nullptr;
    EXPECT_EQ(storedAtQuestion, QStringLiteral("1"));
    EXPECT_TRUE(previews.shown.isEmpty());
    const QueryResult stored = rows(QStringLiteral("select 编号,标志,送修日期,串码,故障现象,送修经手人,顾客姓名 from 返修记录"));
    ASSERT_EQ(stored.rows.size(), 1);
    // The first job number is ten digits, zero-padded: 0000000001. The date is today and the
    // intake handler is the logged-in administrator.
    EXPECT_EQ(stored.rows[0],
              (QStringList{QStringLiteral("0000000001"), QStringLiteral("N"), today(), QStringLiteral("S1"),
                           QStringLiteral("不开机 -- 50%_"), kAdministratorName, QStringLiteral("王'五")}));
    // After a save the form clears and focus goes back to the IMEI field, ready for the next
    // handset.
    EXPECT_TRUE(s->Edit1->text().isEmpty());
    EXPECT_TRUE(s->Edit2->text().isEmpty());
    EXPECT_EQ(s->focusWidget(), s->Edit1);

    // The open job refuses the handset on Enter and on save.
    type(s->Edit1, QStringLiteral("S1"));
    pressEnter(s->Edit1);
    EXPECT_EQ(messages.lastText(), kRepairInProgress);
    // Edit2 is filled first so the check below shows a refused save leaves typed fields as they
    // were.
    s->Edit2->setText(QStringLiteral("typed"));
    intake(QStringLiteral("S1"));
    EXPECT_EQ(messages.lastText(), kRepairInProgress);
    EXPECT_EQ(s->Edit2->text(), QStringLiteral("typed"));
    EXPECT_EQ(openJobs(), QStringLiteral("1"));

    // An unknown IMEI leaves the details to be typed; OK prints the ticket.
    s->Edit2->clear();
    // U9 is in no sale, so model, supplier and customer stay empty and focus moves to the model
    // box for typing.
    type(s->Edit1, QStringLiteral("U9"));
    pressEnter(s->Edit1);
    EXPECT_EQ(s->focusWidget(), s->ComboBox1);
    EXPECT_TRUE(s->ComboBox1->currentText().isEmpty());
    s->ComboBox1->setEditText(QStringLiteral("海蓝N8"));
    intake(QStringLiteral("U9"), true);
    // The second job gets 0000000002, one above the first, and shows it in Edit6; OK on the print
    // question opens exactly one preview.
    EXPECT_EQ(s->Edit6->text(), QStringLiteral("0000000002"));
    ASSERT_EQ(previews.shown.size(), 1);
    const QStringList lines = previews.lastText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("维修单")) << previews.lastText().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("录单日期：") + today()
                               + QStringLiteral("  单据编号：0000000002  经手人：") + kAdministratorName))
        << previews.lastText().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("串码：U9  机型：海蓝N8"))) << previews.lastText().toStdString();

    // A failing insert stores nothing and keeps what was typed.
    DM1->ADOConnection1.beforeStatement = [](const QString &sql) {
        if (sql.contains(QStringLiteral("insert into 返修记录")))
            throw DbError(QStringLiteral("磁盘已满"));
    };
    s->Edit2->setText(QStringLiteral("kept"));
    intake(QStringLiteral("F1"));
    DM1->ADOConnection1.beforeStatement = nullptr;
    EXPECT_EQ(messages.lastText(), QStringLiteral("磁盘已满"));
    EXPECT_EQ(s->Edit2->text(), QStringLiteral("kept"));
    // Still two rows: S1 and U9. The failed F1 job was not stored.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 返修记录")), QStringLiteral("2"));
    s->hide();
}

TEST_F(Repairs, PickupClosesTheChosenOpenJobOnly)
{
    // B is inserted before A, and C is already picked up; the list below must still show A then B
    // and leave C out.
    job(QStringLiteral("0000000002"), QStringLiteral("B"), QStringLiteral("2026-03-02"), QStringLiteral("乙"));
    job(QStringLiteral("0000000001"), QStringLiteral("A"), QStringLiteral("2026-03-01"), QStringLiteral("甲"));
    job(QStringLiteral("0000000003"), QStringLiteral("C"), QStringLiteral("2026-01-01"), QStringLiteral("甲"),
        QStringLiteral("2026-01-05"));
    loginAs(kAdministratorName);
    trigger(QStringLiteral("N53"));
    Tquji *q = quji;
    ASSERT_TRUE(q->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(q->DBGridEh1, QStringLiteral("串码")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // A lone % in the search box must list nothing. A field name that is not a real column is
    // refused by name.
    q->ComboBox1->setEditText(QStringLiteral("机型"));
    q->Edit1->setText(QStringLiteral("%"));
    click(q->BitBtn4);
    EXPECT_TRUE(listed(q->DBGridEh1, QStringLiteral("串码")).isEmpty());
    q->ComboBox1->setEditText(QStringLiteral("1=1 or 机型"));
    click(q->BitBtn4);
    EXPECT_EQ(messages.lastText(), QStringLiteral("检索字段“1=1 or 机型”不存在，请重新选择！"));
    // BitBtn5 brings back the full open list (A, B) before a row is chosen.
    click(q->BitBtn5);

    // Cancel on the check question stores nothing; OK closes the job.
    DM1->ADOQuery15->moveTo(1);
    q->DBGridEh1DblClick();
    ASSERT_TRUE(qujidengji->isVisible());
    EXPECT_EQ(qujidengji->Edit10->text(), QStringLiteral("0000000002"));
    qujidengji->Edit11->setText(QStringLiteral("主板'坏"));
    // The first answer cancels the check question and both jobs stay open; the second answer
    // confirms and closes B.
    messages.answer(false);
    click(qujidengji->BitBtn1);
    EXPECT_EQ(openJobs(), QStringLiteral("2"));
    messages.answer(true);
    click(qujidengji->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("取机登记成功！"));
    const QueryResult b = rows(QStringLiteral("select 标志,取机日期,故障原因,取机经手人 from 返修记录 where 编号='0000000002'"));
    EXPECT_EQ(b.rows.value(0),
              (QStringList{QStringLiteral("Y"), today(), QStringLiteral("主板'坏"), kAdministratorName}));
    // Events are processed so the list refreshes; only A is still open.
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(q->DBGridEh1, QStringLiteral("串码")), QStringList{QStringLiteral("A")});

    // A job picked up or deleted meanwhile: nothing stored, and said so.
    q->DBGridEh1DblClick();
    exec(QStringLiteral("delete from 返修记录 where 编号='0000000001'"));
    messages.answer(true);
    click(qujidengji->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("维修单“0000000001”已取机或已删除！"));
    EXPECT_TRUE(qujidengji->isVisible());
    qujidengji->hide();
    q->hide();
}

TEST_F(Repairs, DeletesAreTheAdministratorsAndHitTheChosenJob)
{
    job(QStringLiteral("0000000001"), QStringLiteral("A"), QStringLiteral("2026-03-01"), QStringLiteral("甲"));
    job(QStringLiteral("0000000002"), QStringLiteral("B"), QStringLiteral("2026-03-02"), QStringLiteral("乙"));
    loginAs(kAdministratorName);
    trigger(QStringLiteral("N53"));
    QCoreApplication::processEvents();
    // The list is reopened while the question is up: the job chosen is deleted.
    DM1->ADOQuery15->moveTo(0);
    messages.onAsk = [&](const Msg::Asked &) {
        DM1->ADOQuery15->reopen();
        DM1->ADOQuery15->moveTo(1);
    };
    messages.answer(true);
    click(quji->BitBtn9);
    messages.onAsk = nullptr;
    EXPECT_EQ(messages.lastText(), QStringLiteral("手机送修历史删除成功！"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(串码) from 返修记录")), QStringLiteral("B"));
    quji->hide();

    // A clerk is refused on all three.
    stopProgram();
    startProgram();
    loginAs(kClerk);
    trigger(QStringLiteral("N53"));
    QCoreApplication::processEvents();
    click(quji->BitBtn9);
    EXPECT_EQ(messages.lastText(), QStringLiteral("对不起，只有系统管理员有删除的权限！"));
    quji->hide();
    trigger(QStringLiteral("N54"));
    // Each of the two history actions must give the refusal on its own, so the messages are
    // cleared before each trigger.
    for (QAction *a : {weixiulishi->N3, weixiulishi->N4}) {
        messages.clear();
        a->trigger();
        EXPECT_EQ(messages.lastText(), QStringLiteral("对不起，只有系统管理员有删除的权限！"));
    }
    // The one row left after the administrator's delete survives all three refused attempts.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 返修记录")), QStringLiteral("1"));
    weixiulishi->hide();
}

TEST_F(Repairs, HistoryConditionsAndDeletesFromEitherGrid)
{
    job(QStringLiteral("0000000001"), QStringLiteral("A"), QStringLiteral("2026-03-01"), QStringLiteral("甲"),
        QStringLiteral("2026-03-05"));
    job(QStringLiteral("0000000002"), QStringLiteral("A"), QStringLiteral("2026-02-01"), QStringLiteral("乙"));
    // A third job with no IMEI and no supplier, already picked up, gives three rows in the full
    // grid and two in the picked-up grid.
    job(QStringLiteral("0000000003"), QString(), QStringLiteral("2026-01-01"), QString(), QStringLiteral("2026-01-03"));
    loginAs(kAdministratorName);
    trigger(QStringLiteral("N54"));
    Tweixiulishi *w = weixiulishi;
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(listed(w->DBGridEh1, QStringLiteral("送修日期")).size(), 3);
    EXPECT_EQ(listed(w->DBGridEh2, QStringLiteral("取机日期")).first(), QStringLiteral("2026-01-03"));

    struct Case {
        bool query, allSuppliers;
        QString imei, supplier;
        int all, picked;
    };
    // Each case sets IMEI, the all-suppliers box and supplier, clicks the query or the second
    // button, and gives the row counts expected in the full and picked-up grids. For example, IMEI
    // A with supplier 乙 matches only job 2, which is still open: 1 and 0. The quoted or-string
    // must match nothing.
    const Case cases[] = {
        {true, true, QStringLiteral("A"), {}, 2, 1},      {true, false, QStringLiteral("A"), QStringLiteral("乙"), 1, 0},
        {true, true, QString(), {}, 1, 1},                {false, false, {}, QStringLiteral("甲"), 1, 1},
        {false, false, {}, QString(), 1, 1},              {true, true, QStringLiteral("A' or '1'='1"), {}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.imei.toStdString() + "/" + c.supplier.toStdString());
        w->Edit1->setText(c.imei);
        w->CheckBox1->setChecked(c.allSuppliers);
        w->ComboBox3->setEditText(c.supplier);
        click(c.query ? w->BitBtn4 : w->BitBtn5);
        EXPECT_EQ(listed(w->DBGridEh1, QStringLiteral("串码")).size(), c.all);
        EXPECT_EQ(listed(w->DBGridEh2, QStringLiteral("串码")).size(), c.picked);
    }

    // Deleting from the picked-up grid removes the job from both.
    w->CheckBox1->setChecked(true);
    click(w->BitBtn5);
    DM1->ADOQuery17->moveTo(0);
    messages.answer(true);
    w->N6->trigger();
    EXPECT_EQ(messages.lastText(), QStringLiteral("手机取机历史删除成功！"));
    EXPECT_EQ(listed(w->DBGridEh1, QStringLiteral("送修日期")).size(), 2);
    EXPECT_EQ(listed(w->DBGridEh2, QStringLiteral("取机日期")), QStringList{QStringLiteral("2026-03-05")});

    // On an empty list a delete does nothing and says nothing.
    exec(QStringLiteral("delete from 返修记录"));
    click(w->BitBtn5);
    messages.clear();
    w->N3->trigger();
    EXPECT_TRUE(messages.asked.isEmpty());
    w->hide();
}

} // namespace
