/*
 * Exercises the accessory and SIM-card stock lists and their edit dialogs end to end through the
 * UI. Each test seeds the shared tables in SetUp, logs in as administrator or clerk, opens a list
 * with trigger, and then drives grids, dialogs and buttons. The test checks results in two places:
 * the on-screen totals and columns, and the database, which it reads back with scalar and table.
 * Message boxes and file dialogs are captured by the fixture, so tests clear messages before each
 * action and then inspect exactly what was asked.
 */
#include "support/shopfixture.h"
#include "app/mainfrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "goods/haokakucunfrm.h"
#include "goods/haokaxiugaifrm.h"
#include "goods/peijiankucunfrm.h"
#include "goods/peijianxiugaifrm.h"
#include "platform/datagrid.h"
#include "rules/permissions.h"
#include "screenkit/screenroutines.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {
using Lines = QList<QStringList>;
const QString kClerk = QStringLiteral("店员");
} // namespace

class GoodsStockLists : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        // The seed rows are chosen to hit edge cases. One name holds a doubled quote, one number
        // ends in a blank, one card has no carrier, and only 13800000001 has stock-in lines (two
        // of them). Accessory totals follow from these rows: cost 20×2 + 5×3 + 100×1 = 155, sale
        // 35×2 + 10×3 + 150×1 = 250, quantity 2 + 3 + 1 = 6.
        exec(QStringLiteral("insert into 配件管理(配件名称,单位,进价,售价,数量) values"
                            "('耳机','副',20,35,2),('O''Neil壳','个',5,10,3),('耳机','包',100,150,1)"));
        exec(QStringLiteral("insert into 号卡管理(号码,卡号,进价,售价,佣金,运营商,备注) values"
                            "('13800000001','K1',10,50,5,'移动',''),('13800000002','K2',20,60,6,'联通',''),"
                            "('13800000003 ','K3',30,70,7,'移动',''),('13800000004','K4',1,2,3,'','无运营商')"));
        exec(QStringLiteral("insert into 号卡入库记录(号码,卡号,进价,售价,佣金,运营商,日期,经手人) values"
                            "('13800000001','K1',10,50,5,'移动','2024-01-01','甲'),"
                            "('13800000001','K1',10,50,5,'移动','2024-02-01','甲')"));
    }

    // A fatal ASSERT here only returns from this helper, so a failed login does not stop the
    // calling test by itself. The clerk gets exactly the two query rights named here and nothing
    // else.
    void loginAs(bool administrator)
    {
        if (administrator) {
            ASSERT_TRUE(loginAsAdministrator());
        } else {
            addOperator(kClerk, QStringLiteral("pw"), {QStringLiteral("配件库存查询"), QStringLiteral("号卡库存查询")});
            ASSERT_TRUE(login(kClerk, QStringLiteral("pw")));
        }
    }
    // Reads the grid's backing Dataset record by record, so the result follows the order the list
    // displays, not the order of insertion.
    QStringList column(DataGrid *grid, const QString &field)
    {
        QStringList out;
        Dataset *q = qobject_cast<Dataset *>(grid->source());
        for (int r = 0; r < q->recordCount(); ++r)
            out << q->value(r, field);
        return out;
    }
    // Moves the dataset cursor to the first record whose field equals value. Where a value is
    // duplicated, only the first match can be reached, which is why the two 耳机 rows are told apart
    // by 单位.
    void select(DataGrid *grid, const QString &field, const QString &value)
    {
        const int at = column(grid, field).indexOf(value);
        ASSERT_GE(at, 0) << value.toStdString();
        qobject_cast<Dataset *>(grid->source())->moveTo(at);
    }
    // Copies the query result into a plain list of rows so whole result sets can be compared with
    // EXPECT_EQ.
    Lines table(const QString &sql)
    {
        Lines out;
        for (const QStringList &row : rows(sql).rows)
            out << row;
        return out;
    }
};

TEST_F(GoodsStockLists, AccessoryListTotalsAndTheAdministratorsEdit)
{
    loginAs(true);
    trigger(QStringLiteral("N35"));
    Tpeijiankucun *l = peijiankucun;
    ASSERT_TRUE(l->isVisible());
    // The displayed order differs from the insertion order (副, 个, 包), so the list applies its own
    // ordering.
    EXPECT_EQ(column(l->DBGridEh1, QStringLiteral("单位")),
              QStringList({QStringLiteral("个"), QStringLiteral("副"), QStringLiteral("包")}));
    EXPECT_EQ(l->Edit1->text(), QStringLiteral("155"));
    EXPECT_EQ(l->Edit2->text(), QStringLiteral("250"));
    EXPECT_EQ(l->DBGridEh1->footerText(0, QStringLiteral("单位")), QStringLiteral("合计"));
    EXPECT_EQ(l->DBGridEh1->footerText(0, QStringLiteral("数量")), QStringLiteral("6"));

    // The edit: read-only keys, Enter ends on "保存修改" without pressing it.
    select(l->DBGridEh1, QStringLiteral("配件名称"), QStringLiteral("O'Neil壳"));
    // The double-click opens the dialog for the row under the cursor; the read-only key field
    // leaves initial focus on Edit3.
    emit l->DBGridEh1->doubleClicked();
    Tpeijianxiugai *d = peijianxiugai;
    ASSERT_TRUE(d->isVisible());
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_TRUE(d->Edit1->isReadOnly());
    EXPECT_EQ(d->Edit2->text(), QStringLiteral("个"));
    EXPECT_EQ(d->Edit3->text(), QStringLiteral("5"));
    EXPECT_EQ(d->Edit5->text(), QStringLiteral("3"));
    EXPECT_EQ(QApplication::focusWidget(), d->Edit3);
    d->Edit5->clear();
    // The letter is rejected while the minus sign is kept, so negative quantities can be typed.
    type(d->Edit5, QStringLiteral("-1a"));
    EXPECT_EQ(d->Edit5->text(), QStringLiteral("-1"));
    messages.clear();
    pressEnter(d->Edit5);
    EXPECT_EQ(QApplication::focusWidget(), d->BitBtn2);
    EXPECT_TRUE(messages.asked.isEmpty());

    struct Refusal {
        QLineEdit *input;
        QString text;
        QString message;
    };
    const Refusal refusals[] = {{d->Edit3, QString(), QStringLiteral("进价不能为空！")},
                                {d->Edit4, QString(), QStringLiteral("售价不能为空！")},
                                {d->Edit5, QString(), QStringLiteral("数量不能为空！")},
                                {d->Edit4, QStringLiteral("1-2"), kNotANumberText}};
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.message.toStdString());
        // Every field is reset to a valid value on each pass, so only the field under test is bad.
        // The refusal must then also put focus back on that field.
        d->Edit3->setText(QStringLiteral("5"));
        d->Edit4->setText(QStringLiteral("10"));
        d->Edit5->setText(QStringLiteral("3"));
        r.input->setText(r.text);
        messages.clear();
        click(d->BitBtn2);
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
        EXPECT_EQ(messages.asked[0].text, r.message);
        EXPECT_EQ(QApplication::focusWidget(), r.input);
    }

    // Quantity set to 0: the row stays, the totals follow, no stock-in line.
    d->Edit3->setText(QStringLiteral("6"));
    d->Edit4->setText(QStringLiteral("12"));
    d->Edit5->setText(QStringLiteral("0"));
    messages.clear();
    // With cost 6 and quantity 0, the totals become 20×2 + 6×0 + 100×1 = 140 and 35×2 + 12×0 +
    // 150×1 = 220, and the quantity footer becomes 2 + 0 + 1 = 3.
    click(d->BitBtn2);
    EXPECT_EQ(messages.lastText(), QStringLiteral("修改配件库存信息成功！"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(table(QStringLiteral("select 进价,售价,数量 from 配件管理 where 配件名称='O''Neil壳'")),
              Lines({{QStringLiteral("6"), QStringLiteral("12"), QStringLiteral("0")}}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 配件入库记录")), QStringLiteral("0"));
    EXPECT_EQ(l->Edit1->text(), QStringLiteral("140"));
    EXPECT_EQ(l->Edit2->text(), QStringLiteral("220"));
    EXPECT_EQ(l->DBGridEh1->footerText(0, QStringLiteral("数量")), QStringLiteral("3"));

    // The row deleted while its dialog is open: nothing changes, the dialog stays.
    select(l->DBGridEh1, QStringLiteral("单位"), QStringLiteral("包"));
    emit l->DBGridEh1->doubleClicked();
    // The row disappears behind the open dialog. Saving must report it by name and change nothing,
    // so the remaining quantity sum is 2 + 0 = 2.
    exec(QStringLiteral("delete from 配件管理 where 单位='包'"));
    d->Edit5->setText(QStringLiteral("9"));
    messages.clear();
    click(d->BitBtn2);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Plain);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("配件“耳机”已不存在！"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("select sum(数量) from 配件管理")), QStringLiteral("2"));
}

TEST_F(GoodsStockLists, AccessoryDeleteTakesTheRowShownAndTotalsFollow)
{
    loginAs(true);
    trigger(QStringLiteral("N35"));
    Tpeijiankucun *l = peijiankucun;
    for (const QString &unit : {QStringLiteral("包"), QStringLiteral("个"), QStringLiteral("副")}) {
        SCOPED_TRACE(unit.toStdString());
        // Cancel first, then OK.
        select(l->DBGridEh1, QStringLiteral("单位"), unit);
        messages.clear();
        // Answering no means only the confirmation is asked and the row survives. The row is then
        // selected again before the confirmed attempt.
        messages.answer(false);
        click(l->BitBtn1);
        EXPECT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from 配件管理 where 单位=?"), {unit}), QStringLiteral("1"));
        select(l->DBGridEh1, QStringLiteral("单位"), unit);
        messages.clear();
        click(l->BitBtn1);
        // Two messages are expected: the confirmation and the success notice.
        ASSERT_EQ(messages.asked.size(), 2);
        EXPECT_EQ(messages.asked[0].text, QStringLiteral("确实删除配件库存记录？该操作不可恢复！"));
        EXPECT_EQ(messages.asked[1].text, QStringLiteral("配件库存记录删除成功！"));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from 配件管理 where 单位=?"), {unit}), QStringLiteral("0"));
    }
    EXPECT_EQ(l->Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(l->Edit2->text(), QStringLiteral("0"));
    // Nothing to delete on an empty list.
    messages.clear();
    // Once all rows are gone, the button asks no question at all.
    click(l->BitBtn1);
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(GoodsStockLists, AClerkMayExportButNeitherModifyNorDelete)
{
    loginAs(false);
    trigger(QStringLiteral("N35"));
    ASSERT_TRUE(peijiankucun->isVisible());
    trigger(QStringLiteral("N41"));
    ASSERT_TRUE(haokakucun->isVisible());
    struct List {
        DataGrid *grid;
        QPushButton *remove, *exportButton;
        QString modifyRefusal;
        Msg::Kind modifyKind;
        QString exportName;
    };
    const List lists[] = {
        {peijiankucun->DBGridEh1, peijiankucun->BitBtn1, peijiankucun->BitBtn3,
         QStringLiteral("对不起，只有系统管理员有修改或删除的权限！"), Msg::Kind::Plain, QStringLiteral("配件库存信息")},
        {haokakucun->DBGridEh1, haokakucun->BitBtn2, haokakucun->BitBtn5,
         QStringLiteral("对不起，只有系统管理员有修改的权限！"), Msg::Kind::Error, QStringLiteral("号卡库存查询")},
    };
    for (const List &l : lists) {
        SCOPED_TRACE(l.exportName.toStdString());
        messages.clear();
        // A double-click tries to modify and the remove button tries to delete; each must be
        // refused with its own message. The two lists use different kinds for the modify refusal:
        // Plain for accessories, Error for SIM cards.
        emit l.grid->doubleClicked();
        click(l.remove);
        ASSERT_EQ(messages.asked.size(), 2);
        EXPECT_EQ(messages.asked[0].kind, l.modifyKind);
        EXPECT_EQ(messages.asked[0].text, l.modifyRefusal);
        EXPECT_EQ(messages.asked[1].kind, Msg::Kind::Error);
        EXPECT_EQ(messages.asked[1].text, QStringLiteral("对不起，只有系统管理员有删除的权限！"));
        // Neither edit dialog may open for a clerk.
        EXPECT_FALSE(peijianxiugai->isVisible());
        EXPECT_FALSE(haokaxiugai->isVisible());

        const QString path = file(l.exportName + QStringLiteral(".csv"));
        // The captured file dialog returns this path. The test then checks that the name it
        // proposed equals the list's export name.
        fileDialogs.answer(path, 2);
        messages.clear();
        click(l.exportButton);
        EXPECT_EQ(fileDialogs.asked.last().proposedName, l.exportName);
        EXPECT_EQ(messages.lastText(), QStringLiteral("导出数据成功！"));
        EXPECT_TRUE(QFile::exists(path));
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 配件管理")), QStringLiteral("3"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 号卡管理")), QStringLiteral("4"));
}

TEST_F(GoodsStockLists, SimEditUnderAFilterRewritesTheStockInLines)
{
    loginAs(true);
    trigger(QStringLiteral("N41"));
    Thaokakucun *l = haokakucun;
    ASSERT_TRUE(l->isVisible());
    // The cost footer is the sum of all four cards, 10 + 20 + 30 + 1 = 61. The carrier column
    // footer shows the row count, 4.
    EXPECT_EQ(l->DBGridEh1->footerText(0, QStringLiteral("进价")), QStringLiteral("61"));
    EXPECT_EQ(l->DBGridEh1->footerText(0, QStringLiteral("备注")), QStringLiteral("合计数量"));
    EXPECT_EQ(l->DBGridEh1->footerText(0, QStringLiteral("运营商")), QStringLiteral("4"));

    struct Filter {
        QString carrier;
        QStringList numbers;
    };
    // The carrier filter keeps the trailing-blank number. An empty carrier matches only the card
    // with no carrier, not every card. A carrier containing a quote matches nothing and raises no
    // error.
    const Filter filters[] = {
        {QStringLiteral("移动"), {QStringLiteral("13800000001"), QStringLiteral("13800000003 ")}},
        {QString(), {QStringLiteral("13800000004")}},
        {QStringLiteral("移'动"), {}},
    };
    for (const Filter &f : filters) {
        SCOPED_TRACE(f.carrier.toStdString());
        l->ComboBox1->setEditText(f.carrier);
        click(l->BitBtn4);
        EXPECT_EQ(column(l->DBGridEh1, QStringLiteral("号码")), f.numbers);
    }
    l->ComboBox1->setEditText(QStringLiteral("移动"));
    click(l->BitBtn4);

    select(l->DBGridEh1, QStringLiteral("号码"), QStringLiteral("13800000001"));
    emit l->DBGridEh1->doubleClicked();
    Thaokaxiugai *d = haokaxiugai;
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->Edit2->text(), QStringLiteral("K1"));
    EXPECT_EQ(d->ComboBox1->currentText(), QStringLiteral("移动"));
    // The carrier combo in the dialog offers three entries.
    EXPECT_EQ(d->ComboBox1->count(), 3);
    // Leading and trailing blanks are trimmed on save, and the trimmed key is also written back
    // into the field.
    d->Edit2->setText(QStringLiteral(" K9'9 "));
    d->ComboBox1->setEditText(QStringLiteral("联通"));
    d->Edit3->setText(QStringLiteral("11"));
    d->Edit6->setText(QStringLiteral("改过"));
    messages.clear();
    click(d->BitBtn2);
    EXPECT_EQ(messages.lastText(), QStringLiteral("修改号卡库存信息成功！该号码的入库记录也相应修改！"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->Edit2->text(), QStringLiteral("K9'9"));
    const Lines edited = {{QStringLiteral("K9'9"), QStringLiteral("联通"), QStringLiteral("11"), QStringLiteral("50"),
                           QStringLiteral("5"), QStringLiteral("改过")}};
    EXPECT_EQ(table(QStringLiteral("select 卡号,运营商,进价,售价,佣金,备注 from 号卡管理 where 号码='13800000001'")),
              edited);
    // Both stock-in lines of the edited number take the new values, and no line is added or
    // removed.
    EXPECT_EQ(table(QStringLiteral("select distinct 卡号,运营商,进价,售价,佣金,备注 from 号卡入库记录")), edited);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 号卡入库记录")), QStringLiteral("2"));
    // The filter stays applied: the card now of another carrier has left the list.
    EXPECT_EQ(column(l->DBGridEh1, QStringLiteral("号码")), QStringList({QStringLiteral("13800000003 ")}));

    // A number stored with a trailing blank is saved as loaded (it has no stock-in lines).
    emit l->DBGridEh1->doubleClicked();
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("13800000003 "));
    d->Edit5->setText(QStringLiteral("-1"));
    messages.clear();
    click(d->BitBtn2);
    // The success text mentions stock-in lines even though this number has none.
    EXPECT_EQ(messages.lastText(), QStringLiteral("修改号卡库存信息成功！该号码的入库记录也相应修改！"));
    EXPECT_EQ(scalar(QStringLiteral("select 佣金 from 号卡管理 where 号码='13800000003 '")), QStringLiteral("-1"));

    // A card deleted while its dialog is open: rolled back, named, the dialog stays.
    emit l->DBGridEh1->doubleClicked();
    // Deleting by the exact stored number, blank included, makes the open dialog refer to a row
    // that no longer exists.
    exec(QStringLiteral("delete from 号卡管理 where 号码='13800000003 '"));
    messages.clear();
    click(d->BitBtn2);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Plain);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("号码“13800000003 ”已不存在！"));
    EXPECT_TRUE(d->isVisible());
}

TEST_F(GoodsStockLists, SimDeleteTakesOnlyTheRowShown)
{
    // The same number stocked twice.
    exec(QStringLiteral("insert into 号卡管理(号码,卡号,运营商) values('13800000002','K2b','联通')"));
    loginAs(true);
    trigger(QStringLiteral("N41"));
    Thaokakucun *l = haokakucun;
    l->ComboBox1->setEditText(QStringLiteral("联通"));
    click(l->BitBtn4);
    // The duplicate is selected by 卡号, because selecting by 号码 would land on the first match.
    select(l->DBGridEh1, QStringLiteral("卡号"), QStringLiteral("K2b"));
    messages.clear();
    click(l->BitBtn2);
    ASSERT_EQ(messages.asked.size(), 2);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("确实删除号卡库存记录？该操作不可恢复！"));
    EXPECT_EQ(messages.asked[1].text, QStringLiteral("号卡库存删除成功！"));
    EXPECT_EQ(table(QStringLiteral("select 卡号 from 号卡管理 where 号码='13800000002'")),
              Lines({{QStringLiteral("K2")}}));
    // "显示全部" lists every card again.
    click(l->BitBtn3);
    EXPECT_EQ(column(l->DBGridEh1, QStringLiteral("号码")).size(), 4);
}
