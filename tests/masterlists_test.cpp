/*
 * Drives every pick list reached from the main window through its add and delete flows, one
 * ListCase per list, with most tests looping over all seven cases. SetUp logs in as administrator
 * and routes each modal dialog shown into `shown`, which openDialog reads after pressing the add
 * button. Widgets are found by object name: the screen through form(), the grid inside the tab
 * sheet numbered tab+1, the inputs as Edit1, Edit2 and so on. Each check compares three views of a
 * list: the messages asked, the table rows read by SQL, and the grid model's texts.
 */
#include "support/shopfixture.h"
#include "admin/kumingfrm.h"
#include "admin/xiangmufrm.h"
#include "admin/xinjianfrm.h"
#include "app/mainfrm.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include <QAbstractItemModel>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

// One pick list as the operator reaches it.
struct ListCase {
    const char *action;      // main-window command that opens its screen
    // Object name handed to form() to find the screen, and under which the add and delete buttons
    // are looked up.
    const char *screen;
    int tab;                 // tab of the screen, -1 for none
    // Object name of the DataGrid, searched inside the tab's sheet when tab >= 0 and across the
    // whole screen otherwise.
    const char *grid;
    const char *addButton;
    const char *deleteButton;
    // Object name the dialog shown by the add button must carry for openDialog to accept it.
    const char *dialog;
    const char *saveButton;
    // Looked up under the dialog, not the screen.
    const char *closeButton;
    // Table that stored() reads and the deletion test inserts into; also the case's trace label,
    // unique across the seven cases.
    QString table;
    // Columns stored() selects, in this order; the count also decides how many inputs enter()
    // fills and which input the empty check presses Enter on.
    QStringList columns;
    QStringList typed;       // an entry with a quote and blanks at its ends
    // Exact message texts expected for an empty entry, a repeated entry and a successful save.
    QString emptyText, existsText, savedText;
    // Caption and text of the confirmation asked before a delete.
    QString deleteCaption, deleteQuestion;
};

// Built once as a function-local static; tests index it directly (2 for the two-column list, 6 for
// the warehouse list without tabs), so the order of the entries matters.
const QList<ListCase> &lists()
{
    static const QList<ListCase> cases = {
        {"N18", "xiangmu", 0, "DBGrid1", "BitBtn1", "BitBtn2", "xinyanse", "BitBtn1", "BitBtn3",
         QStringLiteral("颜色"), {QStringLiteral("颜色")}, {QStringLiteral(" 玫瑰'红 ")},
         QStringLiteral("颜色不能为空！"), QStringLiteral("此颜色已经存在！"), QStringLiteral("新增颜色成功！"),
         QStringLiteral("删除询问"), QStringLiteral("确实要删除选中的颜色？该操作不可恢复！")},
        {"N18", "xiangmu", 1, "DBGrid2", "BitBtn4", "BitBtn3", "xinjgongying", "BitBtn1", "BitBtn3",
         QStringLiteral("商家"), {QStringLiteral("供应商家")}, {QStringLiteral("O'Neil 通讯 ")},
         QStringLiteral("供应商不能为空！"), QStringLiteral("此供应商已经存在！"), QStringLiteral("新增供应商成功！"),
         QStringLiteral("删除询问"), QStringLiteral("确实要删除选中的供应商？该操作不可恢复！")},
        {"N18", "xiangmu", 2, "DBGrid3", "BitBtn6", "BitBtn5", "xinjpinpai", "BitBtn1", "BitBtn3",
         QStringLiteral("机型"), {QStringLiteral("机型"), QStringLiteral("型号")},
         {QStringLiteral("星'河"), QStringLiteral(" K95'8G ")}, QStringLiteral("品牌或型号不能为空！"),
         QStringLiteral("此品牌型号已经存在！"), QStringLiteral("新增品牌型号成功！"), QStringLiteral("删除询问"),
         QStringLiteral("确实要删除选中的品牌型号？该操作不可恢复！")},
        {"N18", "xiangmu", 3, "DBGrid4", "BitBtn7", "BitBtn8", "xinruyuan", "BitBtn1", "BitBtn3",
         QStringLiteral("入库原因"), {QStringLiteral("入库原因")}, {QStringLiteral("'调货' ")},
         QStringLiteral("入库原因不能为空！"), QStringLiteral("此入库原因已经存在！"),
         QStringLiteral("新增入库原因成功！"), QStringLiteral("删除询问"),
         QStringLiteral("确实要删除选中的入库原因？该操作不可恢复！")},
        {"N18", "xiangmu", 4, "DBGrid5", "BitBtn9", "BitBtn10", "xinchuyuan", "BitBtn1", "BitBtn3",
         QStringLiteral("出库原因"), {QStringLiteral("出库原因")}, {QStringLiteral(" 借'出")},
         QStringLiteral("出库原因不能为空！"), QStringLiteral("此出库原因已经存在！"),
         QStringLiteral("新增出库原因成功！"), QStringLiteral("删除询问"),
         QStringLiteral("确实要删除选中的出库原因？该操作不可恢复！")},
        {"N18", "xiangmu", 5, "DBGrid6", "BitBtn11", "BitBtn12", "xinpeijian", "BitBtn1", "BitBtn3",
         QStringLiteral("配件类型"), {QStringLiteral("配件类型")}, {QStringLiteral("全套'带票 ")},
         QStringLiteral("配件类型不能为空！"), QStringLiteral("此配件类型已经存在！"),
         QStringLiteral("新增配件类型成功！"), QStringLiteral("删除询问"),
         QStringLiteral("确实要删除选中的配件？该操作不可恢复！")},
        {"N55", "kuming", -1, "DBGrid1", "BitBtn4", "BitBtn3", "xinkufang", "BitBtn4", "BitBtn5",
         QStringLiteral("库房名称"), {QStringLiteral("库房名称")}, {QStringLiteral(" 东'库 ")},
         QStringLiteral("库房名称不能为空！"), QStringLiteral("该库房名称已经存在！请重新设定一个新的库房名称！"),
         QStringLiteral("新增库房名称成功！"), QStringLiteral("删除提示"),
         QStringLiteral("确实删除当前库房？该操作不可恢复！")},
    };
    return cases;
}

QString label(const ListCase &c) { return c.table; }

} // namespace

class MasterLists : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        // Every dialog the modal hook shows is kept; `shown` is a QPointer, so it reads null once
        // that dialog is deleted.
        modal.onShow = [this](QDialog *d) { shown = d; };
        // A fatal failure here stops the test before its body runs.
        ASSERT_TRUE(loginAsAdministrator());
    }

    // Opens the list's screen from the main window, on the list's tab.
    QDialog *openScreen(const ListCase &c)
    {
        trigger(QString::fromLatin1(c.action));
        auto *screen = qobject_cast<QDialog *>(form(QString::fromLatin1(c.screen)));
        // Not fatal, so the caller may get null back and must check it itself.
        EXPECT_TRUE(screen && screen->isVisible());
        if (screen && c.tab >= 0)
            screen->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(c.tab);
        return screen;
    }
    DataGrid *grid(const ListCase &c)
    {
        // Tab index 0 maps to TabSheet1, so tab 3 looks inside TabSheet4.
        const QString tab = c.tab >= 0 ? QStringLiteral("TabSheet%1").arg(c.tab + 1) : QString();
        QWidget *screen = form(QString::fromLatin1(c.screen));
        QWidget *in = tab.isEmpty() ? screen : screen->findChild<QWidget *>(tab);
        return in->findChild<DataGrid *>(QString::fromLatin1(c.grid));
    }
    QStringList gridColumn(const ListCase &c, int column = 0)
    {
        QStringList texts;
        // Reads the view's model row by row, so the result is what the grid shows after any
        // reload.
        QAbstractItemModel *m = grid(c)->view()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            texts << m->index(r, column).data().toString();
        return texts;
    }
    QPushButton *button(QWidget *w, const char *name)
    {
        auto *b = w->findChild<QPushButton *>(QString::fromLatin1(name));
        // The button name is streamed into the failure so a missing button is identified.
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // The list's new-entry dialog, opened by its add button.
    QDialog *openDialog(const ListCase &c)
    {
        // Cleared first so a dialog from an earlier open cannot satisfy the check below.
        shown = nullptr;
        click(button(form(QString::fromLatin1(c.screen)), c.addButton));
        EXPECT_TRUE(shown && shown->objectName() == QLatin1String(c.dialog) && shown->isVisible());
        return shown;
    }
    // Inputs are numbered from 1, matching the position of the value in typed.
    QLineEdit *edit(QDialog *d, int n) { return d->findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(n)); }
    // Types each value into its input and presses Enter, as the operator does.
    void enter(QDialog *d, const QStringList &values)
    {
        // All values are typed before the first Enter, so when Enter reaches the last input, which
        // the empty-case test shows starts the save, every value is already in place.
        for (int i = 0; i < values.size(); ++i) {
            QLineEdit *e = edit(d, i + 1);
            e->clear();
            type(e, values[i]);
        }
        for (int i = 0; i < values.size(); ++i)
            pressEnter(edit(d, i + 1));
    }
    QVector<QStringList> stored(const ListCase &c)
    {
        // For the two-column case the select list is 机型,型号, so each row compares directly with a
        // typed list.
        return rows(QStringLiteral("select %1 from %2").arg(c.columns.join(QLatin1Char(',')), c.table)).rows;
    }
    void expectAsked(Msg::Kind kind, const QString &caption, const QString &text)
    {
        // Exactly one message must have been asked; the list is cleared after, so each check
        // starts from nothing.
        ASSERT_EQ(messages.asked.size(), 1) << text.toStdString();
        EXPECT_EQ(int(messages.asked[0].kind), int(kind));
        EXPECT_EQ(messages.asked[0].caption, caption);
        EXPECT_EQ(messages.asked[0].text, text);
        messages.clear();
    }

    QPointer<QDialog> shown;
};

TEST_F(MasterLists, AddRefusesEmptyAndExistingEntriesAndStoresTheTextAsTyped)
{
    for (const ListCase &c : lists()) {
        SCOPED_TRACE(label(c).toStdString());
        QDialog *screen = openScreen(c);
        QDialog *d = openDialog(c);
        ASSERT_TRUE(d);
        // The dialog opens with focus in its first input.
        EXPECT_EQ(d->focusWidget(), edit(d, 1));

        // Empty: nothing typed; for the brand dialog a brand without a model too.
        pressEnter(edit(d, int(c.columns.size())));
        expectAsked(Msg::Kind::Error, QStringLiteral("提示"), c.emptyText);
        EXPECT_EQ(d->focusWidget(), edit(d, 1));
        // Only the two-column list: Enter in Edit1 moves on to Edit2, and a brand with no model is
        // refused like an empty entry.
        if (c.columns.size() > 1) {
            type(edit(d, 1), QStringLiteral("星辰"));
            pressEnter(edit(d, 1));
            EXPECT_EQ(d->focusWidget(), edit(d, 2));
            pressEnter(edit(d, 2));
            expectAsked(Msg::Kind::Error, QStringLiteral("提示"), c.emptyText);
        }
        EXPECT_TRUE(stored(c).isEmpty());

        // A quote and blanks at the ends are kept.
        enter(d, c.typed);
        expectAsked(Msg::Kind::Information, QStringLiteral("提示"), c.savedText);
        // The stored row equals the typed values exactly, quote and end blanks included.
        EXPECT_EQ(stored(c), QVector<QStringList>{c.typed});
        EXPECT_EQ(gridColumn(c), QStringList{c.typed[0]});
        EXPECT_TRUE(edit(d, 1)->text().isEmpty());
        EXPECT_EQ(d->focusWidget(), edit(d, 1));

        // The same values again are refused as existing; the table keeps one row and the input is
        // cleared.
        enter(d, c.typed);
        expectAsked(Msg::Kind::Error, QStringLiteral("提示"), c.existsText);
        EXPECT_EQ(stored(c).size(), 1);
        EXPECT_TRUE(edit(d, 1)->text().isEmpty());

        // Blanks only are an entry: the test looks at the text as typed.
        const QStringList blanks(c.columns.size(), QStringLiteral("  "));
        enter(d, blanks);
        expectAsked(Msg::Kind::Information, QStringLiteral("提示"), c.savedText);
        // Rows come back in insertion order here, the typed entry first.
        EXPECT_EQ(stored(c), (QVector<QStringList>{c.typed, blanks}));

        click(button(d, c.closeButton));
        EXPECT_FALSE(d->isVisible());
        // Closed so the next case's trigger opens its screen afresh.
        screen->close();
    }
}

TEST_F(MasterLists, SameModelUnderAnotherBrandIsAcceptedButNotTheSamePair)
{
    // Index 2 is the two-column list, where a repeat is judged on the pair.
    const ListCase &c = lists()[2];
    openScreen(c);
    QDialog *d = openDialog(c);
    ASSERT_TRUE(d);
    enter(d, {QStringLiteral("星辰"), QStringLiteral("K95")});
    enter(d, {QStringLiteral("华彩"), QStringLiteral("K95")});
    enter(d, {QStringLiteral("星辰"), QStringLiteral("K97")});
    // Three distinct pairs give three success messages and no existing-entry message.
    EXPECT_EQ(messages.asked.size(), 3);
    EXPECT_FALSE(messages.contains(c.existsText));
    messages.clear();
    enter(d, {QStringLiteral("华彩"), QStringLiteral("K95")});
    expectAsked(Msg::Kind::Error, QStringLiteral("提示"), c.existsText);
    EXPECT_EQ(stored(c).size(), 3);
    EXPECT_EQ(gridColumn(c, 0), (QStringList{QStringLiteral("星辰"), QStringLiteral("华彩"), QStringLiteral("星辰")}));
    EXPECT_EQ(gridColumn(c, 1), (QStringList{QStringLiteral("K95"), QStringLiteral("K95"), QStringLiteral("K97")}));
}

TEST_F(MasterLists, DeletingAnEntryLeavesRowsHoldingItsText)
{
    // Rows in other tables that hold the same texts as the entries about to be deleted; the final
    // snapshot proves deletes never reach them.
    exec(QStringLiteral("insert into 库存资料(当前库,串码,机型,配件,颜色,供应商,入库原因) "
                        "values('主库','860000000000001','星辰','全套','红','华强','进货')"));
    exec(QStringLiteral("insert into 出库明细(串码,机型,颜色,出库原因) values('860000000000002','星辰','红','借出')"));
    const auto snapshot = [this] {
        return rows(QStringLiteral("select * from 库存资料")).rows + rows(QStringLiteral("select * from 出库明细")).rows;
    };
    const auto before = snapshot();
    // One entry per case, in the same order as lists(), each matching a text in the rows above.
    const QStringList held[] = {{QStringLiteral("红")},      {QStringLiteral("华强")},   {QStringLiteral("星辰"), QStringLiteral("K95")},
                                {QStringLiteral("进货")},    {QStringLiteral("借出")},   {QStringLiteral("全套")},
                                {QStringLiteral("主库")}};
    int at = 0;
    for (const ListCase &c : lists()) {
        SCOPED_TRACE(label(c).toStdString());
        const QStringList entry = held[at++];
        // A row of 其他 is inserted first so the entry to delete sits at grid row 1.
        const QStringList other(c.columns.size(), QStringLiteral("其他"));
        QStringList marks(c.columns.size(), QStringLiteral("?"));
        // Placeholders follow the column count, e.g. values(?,?) for the two-column list.
        for (const QStringList &values : {other, entry})
            exec(QStringLiteral("insert into %1 values(%2)").arg(c.table, marks.join(QLatin1Char(','))),
                 QVariantList(values.begin(), values.end()));

        QDialog *screen = openScreen(c);
        grid(c)->view()->selectRow(1);
        // The first press is declined: one question asked, both rows kept.
        messages.answer(false);
        click(button(screen, c.deleteButton));
        expectAsked(Msg::Kind::Question, c.deleteCaption, c.deleteQuestion);
        EXPECT_EQ(stored(c).size(), 2);

        // The second press is expected to delete; only the warehouse list, which has no tab,
        // follows with a success message.
        click(button(screen, c.deleteButton));
        ASSERT_FALSE(messages.asked.isEmpty());
        EXPECT_EQ(messages.asked[0].text, c.deleteQuestion);
        if (c.tab < 0) {
            ASSERT_EQ(messages.asked.size(), 2);
            EXPECT_EQ(int(messages.asked[1].kind), int(Msg::Kind::Information));
            EXPECT_EQ(messages.asked[1].text, QStringLiteral("删除当前库房成功！"));
        } else {
            EXPECT_EQ(messages.asked.size(), 1);
        }
        messages.clear();
        EXPECT_EQ(stored(c), QVector<QStringList>{other});
        EXPECT_EQ(gridColumn(c), QStringList{other[0]});
        screen->close();
    }
    // The stock and outgoing rows are unchanged after all seven deletes.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MasterLists, DeleteOnAnEmptyListDoesNothing)
{
    for (const ListCase &c : lists()) {
        SCOPED_TRACE(label(c).toStdString());
        QDialog *screen = openScreen(c);
        click(button(screen, c.deleteButton));
        // With no rows, the delete button asks no question and shows no message.
        EXPECT_TRUE(messages.asked.isEmpty());
        messages.clear();
        screen->close();
    }
}

TEST_F(MasterLists, FailedInsertStoresNothingAndReportsNoSuccess)
{
    const ListCase &c = lists()[0];
    openScreen(c);
    QDialog *d = openDialog(c);
    ASSERT_TRUE(d);
    // Any insert throws a DbError; the hook is removed right after the save so later reads run
    // normally.
    DM1->ADOConnection1.beforeStatement = [](const QString &sql) {
        if (sql.startsWith(QLatin1String("insert")))
            throw DbError(QStringLiteral("磁盘已满"));
    };
    enter(d, {QStringLiteral("红")});
    DM1->ADOConnection1.beforeStatement = nullptr;
    // The error text is shown as a plain message with an empty caption.
    expectAsked(Msg::Kind::Plain, QString(), QStringLiteral("磁盘已满"));
    EXPECT_TRUE(stored(c).isEmpty());
    // Typed input is kept and no transaction is left open.
    EXPECT_EQ(edit(d, 1)->text(), QStringLiteral("红"));
    EXPECT_FALSE(DM1->ADOConnection1.inTransaction());
}

TEST_F(MasterLists, WarehouseDialogRefusesAnExistingNameOnLeavingAndIsFreedWhenClosed)
{
    exec(QStringLiteral("insert into 库房名称 values('主库')"));
    const ListCase &c = lists()[6];
    QDialog *screen = openScreen(c);
    QPointer<QDialog> d = openDialog(c);
    ASSERT_TRUE(d);
    // The dialog opened is not the global xinkufang instance but a new one.
    EXPECT_NE(d.data(), static_cast<QDialog *>(xinkufang));
    // Must be the active window so that Tab's focus-out reaches the name check.
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));

    type(edit(d, 1), QStringLiteral("新库"));
    QTest::keyClick(edit(d, 1), Qt::Key_Tab);
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_EQ(edit(d, 1)->text(), QStringLiteral("新库"));

    edit(d, 1)->setFocus();
    edit(d, 1)->clear();
    type(edit(d, 1), QStringLiteral("主库"));
    QTest::keyClick(edit(d, 1), Qt::Key_Tab);
    // An existing name is refused on leaving the box, which is cleared and keeps focus.
    expectAsked(Msg::Kind::Error, QStringLiteral("提示"), c.existsText);
    EXPECT_TRUE(edit(d, 1)->text().isEmpty());
    EXPECT_TRUE(edit(d, 1)->hasFocus());

    click(button(d, c.closeButton));
    // Runs the pending deleteLater so the QPointer goes null once the closed dialog is freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
    // Each 新增 makes a fresh dialog.
    QPointer<QDialog> again = openDialog(c);
    ASSERT_TRUE(again);
    // The screen is closed first; the dialog still closes and is freed on its own.
    screen->close();
    click(button(again, c.closeButton));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(again.isNull());
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(MasterLists, Screenshots)
{
    // Seeds a few rows so the saved images show populated grids.
    for (const char *c : {"白", "黑", "深空灰"})
        exec(QStringLiteral("insert into 颜色 values(?)"), {QString::fromUtf8(c)});
    exec(QStringLiteral("insert into 机型 values('星辰','K95'),('华彩','S24'),('青橙','M60')"));
    exec(QStringLiteral("insert into 库房名称 values('主库'),('东门分店')"));
    QDialog *screen = openScreen(lists()[2]);
    EXPECT_TRUE(saveScreenshot(screen, QStringLiteral("Txiangmu")));
    QDialog *d = openDialog(lists()[2]);
    ASSERT_TRUE(d);
    EXPECT_TRUE(saveScreenshot(d, QStringLiteral("Txinjpinpai")));
    d->close();
    screen->close();
    screen = openScreen(lists()[6]);
    EXPECT_TRUE(saveScreenshot(screen, QStringLiteral("Tkuming")));
    d = openDialog(lists()[6]);
    ASSERT_TRUE(d);
    EXPECT_TRUE(saveScreenshot(d, QStringLiteral("Txinkufang")));
    d->close();
    screen->close();
}
