/*
 * Drives the screen routines the way a form would. Real Qt widgets receive key clicks, mouse
 * clicks and activated signals, and the results are read back from widget text, focus, the
 * scripted message and file dialogs, and the shop database. Cases built on ShopFixture get a shop
 * file: those that call startProgram use DM1's connection, while the others open their own
 * Database on that file. Table-driven cases pair each input with the text or value expected, so
 * each row is one traced example.
 */
#include "support/shopfixture.h"
#include "rules/permissions.h"
#include "screenkit/screenroutines.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "data/shopsettings.h"
#include "platform/refillcombobox.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace {

// Reads the combo's entries as they are at this moment, so a caller can see what a drop-down
// loaded and whether the entries were let go.
QStringList items(const QComboBox &box)
{
    QStringList l;
    for (int i = 0; i < box.count(); ++i)
        l << box.itemText(i);
    return l;
}

} // namespace

TEST(Round2, RoundsHalfUpOnTheDecimalTextOfTheFraction)
{
    // Each case pairs a double with the text formatPoints must give. 2.675 is stored just below
    // 2.675 in binary, yet it must show as 2.68, so rounding follows the decimal digits rather
    // than the binary value. Negatives round by magnitude, and trailing zeros are dropped, as 7.5
    // and 30 show.
    const struct {
        double x;
        const char *shown;
    } cases[] = {
        {2.675, "2.68"},
        {12.344, "12.34"},
        {0.995, "1"},
        {7.5, "7.5"},
        {30, "30"},
        {123.445, "123.45"},
        {3 / 0.1, "30"},   // 30.000000000000004
        {0.3 / 0.1, "3"},  // 2.9999999999999996
        {4.9999999999999996, "5"},  // the fraction is 1 at 15 digits
        {7.000009, "7"},            // a fraction below 0.00001
        {1.2349, "1.23"},           // only the third decimal counts
        {99.995, "100"},            // carries into the whole part
        {0, "0"},
        {-2.675, "-2.68"},          // by the magnitude
        {-0.995, "-1"},
        {-30, "-30"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatPoints(c.x), QString::fromLatin1(c.shown)) << c.x;
}

TEST(NumericKeyFilter, DropsEveryTypedCharacterButNumberOnes)
{
    for (const bool allowMinus : {true, false}) {
        QLineEdit edit;
        new NumericKeyFilter(&edit, allowMinus);
        // Typed "-1a2 .5,+" must leave -12.5 when a minus is allowed, since the letter, space,
        // comma and plus are dropped. A key event carrying a Chinese character is dropped too.
        QTest::keyClicks(&edit, QStringLiteral("-1a2 .5,+"));
        QKeyEvent chinese(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("元"));
        QApplication::sendEvent(&edit, &chinese);
        EXPECT_EQ(edit.text(), allowMinus ? QStringLiteral("-12.5") : QStringLiteral("12.5"));
        // Backspace removes the trailing 5, then Home and Delete remove the first character. That
        // is '-' when a minus was allowed, giving "12.", or '1' when not, giving "2.".
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Delete);
        EXPECT_EQ(edit.text(), allowMinus ? QStringLiteral("12.") : QStringLiteral("2."));
    }
}

TEST(NumericKeyFilter, LetsPastedTextThrough)
{
    QLineEdit edit;
    // Only typed keys are filtered; Ctrl+V puts "1a" in unchanged.
    new NumericKeyFilter(&edit, false);
    QApplication::clipboard()->setText(QStringLiteral("1a"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("1a"));
}

TEST(readTypedNumber, RefusesWithOneMessageAndSelectsTheField)
{
    Msg::Script messages;
    QLineEdit edit;
    double v = 0;
    edit.setText(QStringLiteral("-12.5"));
    EXPECT_TRUE(readTypedNumber(&edit, &v));
    EXPECT_EQ(v, -12.5);
    EXPECT_TRUE(messages.asked.isEmpty());
    // Each bad text is refused with one message and leaves the whole text selected. The bad texts
    // are: empty, a lone sign, a lone dot, two dots, a trailing letter and a leading space. Six
    // texts give six messages, and readCellNumber uses the same message text.
    for (const char *bad : {"", "-", ".", "1.2.3", "1a", " 5"}) {
        edit.setText(QString::fromLatin1(bad));
        EXPECT_FALSE(readTypedNumber(&edit, &v)) << bad;
        EXPECT_EQ(edit.selectedText(), edit.text());
    }
    ASSERT_EQ(messages.asked.size(), 6);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
    EXPECT_EQ(messages.asked[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.asked[0].text, kNotANumberText);
    EXPECT_FALSE(readCellNumber(QStringLiteral("abc"), &v));
    EXPECT_EQ(messages.lastText(), kNotANumberText);
}

TEST(FocusNextOnEnter, MovesThroughEveryKindOfInputAndEndsOnTheButton)
{
    // Runs once with pressLast true and once with false. Enter on the last input either clicks the
    // button once or only moves focus to it.
    for (const bool pressLast : {true, false}) {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new QLineEdit;
        auto *typed = new QComboBox;
        typed->setEditable(true);
        auto *picked = new QComboBox;
        picked->addItems({QStringLiteral("a"), QStringLiteral("b")});
        auto *date = new QDateEdit;
        auto *spin = new QSpinBox;
        auto *button = new QPushButton(QStringLiteral("保存"));
        const QList<QWidget *> inputs = {edit, typed, picked, date, spin};
        for (QWidget *w : inputs)
            layout->addWidget(w);
        layout->addWidget(button);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
        FocusNextOnEnter::chain(inputs, button, pressLast);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        edit->setFocus();
        // Text typed into the editable combo must not become an item when Enter moves on, as a
        // plain editable QComboBox would otherwise insert it.
        typed->setEditText(QStringLiteral("x"));
        for (int i = 1; i < inputs.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_TRUE(inputs[i]->hasFocus()) << i;
        }
        EXPECT_EQ(typed->count(), 0); // Enter did not add the typed text to the list
        // Keypad Enter on the last input counts the same as Return.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(clicks, pressLast ? 1 : 0);
        EXPECT_EQ(button->hasFocus(), !pressLast);

        // Picking from a list moves on too.
        picked->setFocus();
        // The activated signal, as sent when an entry is picked from the list, also moves focus to
        // the next input.
        emit picked->activated(1);
        EXPECT_TRUE(date->hasFocus());
    }
}

TEST_F(ShopFixture, PickExcelFilePutsTheChosenPathOrKeepsTheOld)
{
    QLineEdit path;
    path.setText(QStringLiteral("old.xls"));
    // With no answer scripted the dialog yields nothing, the call returns false and the old path
    // stays. The next call takes the scripted answer, and the second recorded dialog carries the
    // title and filter checked below.
    EXPECT_FALSE(PickExcelFile(&path, nullptr));
    EXPECT_EQ(path.text(), QStringLiteral("old.xls"));
    fileDialogs.answer(QStringLiteral("/data/串码信息.xls"));
    EXPECT_TRUE(PickExcelFile(&path, nullptr));
    EXPECT_EQ(path.text(), QStringLiteral("/data/串码信息.xls"));
    ASSERT_EQ(fileDialogs.asked.size(), 2);
    EXPECT_EQ(fileDialogs.asked[1].title, QStringLiteral("请选择相应的Excel文件"));
    EXPECT_EQ(fileDialogs.asked[1].filter, QStringLiteral("Excel(*.xls)|*.xls"));
}

TEST_F(ShopFixture, SlipHeaderAndPurchasePriceSwitchFollowTheSettingsFile)
{
    QLineEdit edit9, edit10;
    // With nothing in the settings file the header is just the slip name and the address line is
    // empty. Once a shop name and address are written, the shop name is put before the slip name.
    LoadSlipHeader(QStringLiteral("销售单"), &edit9, &edit10);
    EXPECT_EQ(edit9.text(), QStringLiteral("销售单"));
    EXPECT_EQ(edit10.text(), QString());
    IniFile ini = ShopSettings::open();
    ini.writeString(ShopSettings::kSection, ShopSettings::kShopName, QStringLiteral("好运"));
    ini.writeString(ShopSettings::kSection, ShopSettings::kAddressLine, QStringLiteral("电话 123"));
    // Writing 0 under 显示1 makes the box start unchecked.
    ini.writeInteger(ShopSettings::kSection, QStringLiteral("显示1"), 0);
    LoadSlipHeader(QStringLiteral("维修单"), &edit9, &edit10);
    EXPECT_EQ(edit9.text(), QStringLiteral("好运维修单"));
    EXPECT_EQ(edit10.text(), QStringLiteral("电话 123"));

    QCheckBox box;
    QList<bool> applied;
    // Building the switch applies the saved state once (false). The click applies true and writes
    // it back, so applied holds {false, true}. The box is enabled only for kAdministratorName.
    auto *sw = new ShowPurchasePrice(&box, QStringLiteral("显示1"), [&](bool on) { applied << on; });
    EXPECT_FALSE(box.isChecked());
    box.click();
    EXPECT_EQ(applied, (QList<bool>{false, true}));
    EXPECT_TRUE(ShopSettings::readSwitch(QStringLiteral("显示1")));
    box.click();
    EXPECT_FALSE(ShopSettings::readSwitch(QStringLiteral("显示1")));
    sw->refreshEnabled(QStringLiteral("张三"));
    EXPECT_FALSE(box.isEnabled());
    sw->refreshEnabled(kAdministratorName);
    EXPECT_TRUE(box.isEnabled());
}

TEST_F(ShopFixture, NextSlipNumberCountsOnFromTheFirstTenCharacters)
{
    startProgram();
    Database &db = DM1->ADOConnection1;
    // Only the first ten characters of the largest 编号 are read as a number, so 00000000123 reads
    // as 0000000012 and gives 0000000013. A single space counts like an empty table and starts at
    // 0000000001. A largest of 2147483647 or more is refused with AppError, as are letters,
    // leading spaces and a sign.
    const struct {
        const char *largest; // nullptr: empty table
        const char *next;    // nullptr: refused
    } cases[] = {
        {nullptr, "0000000001"},
        {" ", "0000000001"},
        {"0000000041", "0000000042"},
        {"0000000009", "0000000010"},
        {"00000000123", "0000000013"},
        {"2147483646", "2147483647"},
        {"2147483647", nullptr},  // the numbers are used up
        {"2147483648", nullptr},  // beyond 32 bits
        {"9999999999", nullptr},
        {"00000A0001", nullptr},
        {"  00000001", nullptr},
        {"-000000001", nullptr},
    };
    for (const auto &c : cases) {
        const QString tag = QString::fromLatin1(c.largest ? c.largest : "(empty)");
        db.exec(QStringLiteral("delete from 出库单"));
        if (c.largest)
            db.exec(QStringLiteral("insert into 出库单(编号) values(?)"), {QString::fromLatin1(c.largest)});
        if (c.next) {
            // Both overloads, the one on the program's connection and the one given a Database,
            // must give the same number.
            EXPECT_EQ(NextSlipNumber(QStringLiteral("出库单")), QString::fromLatin1(c.next)) << tag.toStdString();
            EXPECT_EQ(NextSlipNumber(db, QStringLiteral("出库单")), QString::fromLatin1(c.next));
        } else {
            EXPECT_THROW(NextSlipNumber(QStringLiteral("出库单")), AppError) << tag.toStdString();
        }
    }
    // Each table counts on its own; other tables are refused.
    EXPECT_EQ(NextSlipNumber(db, QStringLiteral("返修记录")), QStringLiteral("0000000001"));
    EXPECT_THROW(NextSlipNumber(QStringLiteral("操作员")), AppError);
    EXPECT_THROW(NextSlipNumber(db, QStringLiteral("出库单; drop table 出库单")), AppError);
}

TEST_F(ShopFixture, PeriodConditionIsAClosedRangeOfDays)
{
    Database db;
    db.open(file(QStringLiteral("shouji.db")));
    db.exec(QStringLiteral("create temp table t(日期 TEXT)"));
    const QDate today = QDate::currentDate();
    const QDate monthFirst(today.year(), today.month(), 1);
    const QDate monthLast(today.year(), today.month(), today.daysInMonth());
    const QDate yearFirst(today.year(), 1, 1), yearLast(today.year(), 12, 31);
    const QList<QDate> days = {today,         monthFirst, monthLast, monthFirst.addDays(-1), monthLast.addDays(1),
                               yearFirst,     yearLast,   yearFirst.addDays(-1), yearLast.addDays(1),
                               QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(2024, 3, 2)};
    for (const QDate &d : days)
        db.exec(QStringLiteral("insert into t values(?)"), {d.toString(Qt::ISODate)});
    db.exec(QStringLiteral("insert into t values('2024-03-01')"));

    // Runs the condition on the temp table and returns the matching days in order. An empty
    // condition, as Period::All gives, adds no where clause.
    auto matched = [&](Period p, QDate from = {}, QDate to = {}) {
        const SqlCondition c = PeriodCondition(p, from, to);
        QString sql = QStringLiteral("select 日期 from t");
        if (!c.isEmpty())
            sql += QStringLiteral(" where ") + c.sql;
        QList<QDate> got;
        for (const QStringList &row : db.query(sql + QStringLiteral(" order by 日期"), c.params).rows)
            got << QDate::fromString(row[0], Qt::ISODate);
        return got;
    };
    const QList<QDate> day = matched(Period::Today);
    EXPECT_EQ(QSet<QDate>(day.begin(), day.end()), QSet<QDate>{today});
    const QList<QDate> month = matched(Period::ThisMonth);
    EXPECT_EQ(month.first(), monthFirst);
    EXPECT_EQ(month.last(), monthLast);
    const QList<QDate> year = matched(Period::ThisYear);
    EXPECT_EQ(year.first(), yearFirst);
    EXPECT_EQ(year.last(), yearLast);
    const QDate march1(2024, 3, 1);
    // A Range from a day to the same day matches both 03-01 rows, so both ends are inclusive. A
    // range that starts after it ends matches nothing.
    EXPECT_EQ(matched(Period::Range, march1, march1), (QList<QDate>{march1, march1}));
    EXPECT_TRUE(matched(Period::Range, march1.addDays(1), march1).isEmpty());
    // All returns every row: the twelve listed days plus the extra 2024-03-01, thirteen in all.
    EXPECT_EQ(matched(Period::All).size(), days.size() + 1);
    EXPECT_TRUE(PeriodCondition(Period::All).params.isEmpty());

    // The column name goes into the SQL text, so only known date columns are accepted and 经手人 is
    // refused with AppError.
    EXPECT_EQ(PeriodCondition(Period::Today, {}, {}, QStringLiteral("出库日期")).sql,
              QStringLiteral("出库日期 between ? and ?"));
    EXPECT_THROW(PeriodCondition(Period::Today, {}, {}, QStringLiteral("经手人")), AppError);
}

TEST_F(ShopFixture, ComboListsAreReadAgainAtEveryDropDownKeepingTheText)
{
    startProgram();
    Database &db = DM1->ADOConnection1;
    const QString insert = QStringLiteral("insert into 出库明细(顾客名称) values(?)");
    db.exec(insert, {QStringLiteral("张三")});
    // An empty customer name must still appear as an entry in the list.
    db.exec(insert, {QString()});
    db.exec(insert, {QStringLiteral("李四")});
    const QString statement = QStringLiteral("select distinct 顾客名称 from 出库明细");

    QComboBox plain;
    plain.setEditable(true);
    RefillComboBox own;
    // A plain editable QComboBox and a RefillComboBox are both wired to the same statement, and
    // each starts with the typed text 王.
    for (QComboBox *box : {&plain, static_cast<QComboBox *>(&own)}) {
        FillComboFromQuery(box, statement, QStringLiteral("顾客名称"));
        box->show();
        box->setEditText(QStringLiteral("王"));
    }
    // The own box is then made non-editable, with 李四 as its only and current item. This checks
    // that a drop-down keeps that selection and that the box's own items are back after closing.
    own.setEditable(false);
    own.addItem(QStringLiteral("李四"));
    own.setCurrentIndex(0);

    // The entries while the list is open; once it closes they are let go.
    auto dropDown = [](QComboBox *box) {
        if (auto *r = qobject_cast<RefillComboBox *>(box))
            r->showPopup();
        else
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2));
        const QStringList shown = items(*box);
        box->hidePopup();
        QApplication::processEvents();
        return shown;
    };
    QStringList first;
    for (const QStringList &row : db.query(statement).rows)
        first << row[0];
    ASSERT_TRUE(first.contains(QString()));
    EXPECT_EQ(dropDown(&plain), first);
    // The plain box is empty again after closing, and its typed text is kept.
    EXPECT_EQ(plain.count(), 0);
    EXPECT_EQ(plain.currentText(), QStringLiteral("王"));
    EXPECT_EQ(dropDown(&own), first);
    EXPECT_EQ(own.currentText(), QStringLiteral("李四"));
    EXPECT_EQ(items(own), QStringList{QStringLiteral("李四")});

    // A row added after the first drop-down shows on the next one, so the list is read anew each
    // time. The first list holds three distinct names counting the empty one, and 王五 makes four.
    db.exec(insert, {QStringLiteral("王五")});
    const QStringList second = dropDown(&plain);
    EXPECT_EQ(second.size(), 4);
    EXPECT_TRUE(second.contains(QStringLiteral("王五")));
    EXPECT_EQ(plain.currentText(), QStringLiteral("王"));
}

TEST_F(ShopFixture, ALongPickListIsReadAsFarAsItScrollsAndPickedEntriesStay)
{
    startProgram();
    Database &db = DM1->ADOConnection1;
    {
        Transaction t(db);
        // Adds 3000 distinct numbers; for example, i=7 gives 13900000007. That is more than one
        // drop-down loads at once.
        for (int i = 0; i < 3000; ++i)
            db.exec(QStringLiteral("insert into 出库明细(联系电话) values(?)"), {QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'))});
        t.commit();
    }
    const QString statement = QStringLiteral("select distinct 联系电话 from 出库明细");
    QStringList all;
    for (const QStringList &row : db.query(statement).rows)
        all << row[0];

    QComboBox box;
    box.setEditable(true);
    FillComboFromQuery(&box, statement, QStringLiteral("联系电话"));
    QStringList picked;
    QObject::connect(&box, &QComboBox::activated, &box, [&](int index) { picked << box.itemText(index); });
    box.show();
    box.setEditText(QStringLiteral("1"));
    // F4 opens the list, which must hold some rows but not all of them at first.
    QTest::keyClick(&box, Qt::Key_F4);
    QAbstractItemView *view = box.view();
    ASSERT_TRUE(view->isVisible());
    EXPECT_GT(box.count(), 0);
    EXPECT_LT(box.count(), all.size());
    // Written while the list is open: not among the rows it opened on.
    db.exec(QStringLiteral("insert into 出库明细(联系电话) values('00000000000')"));
    for (int i = 0; i < 100 && box.count() < all.size(); ++i) {
        view->scrollToBottom();
        QApplication::processEvents();
    }
    EXPECT_EQ(items(box), all);

    // Return on the third entry closes the list and emits activated with that entry. After events
    // run, the items are let go and the picked text stays in the edit.
    view->setCurrentIndex(box.model()->index(2, 0));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(picked, QStringList{all[2]});
    QApplication::processEvents();
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.currentText(), all[2]);
}

TEST_F(ShopFixture, LatestCustomerPhoneTakesTheLatestSaleOrNothing)
{
    startProgram();
    Database &db = DM1->ADOConnection1;
    const QString insert = QStringLiteral("insert into 出库明细(顾客名称,联系电话,出库日期) values(?,?,?)");
    db.exec(insert, {QStringLiteral("张三"), QStringLiteral("111"), QStringLiteral("2024-01-05")});
    db.exec(insert, {QStringLiteral("张三"), QStringLiteral("222"), QStringLiteral("2024-03-01")});
    // Three sales to one customer are out of date order. The latest date, 2024-03-01, gives 222,
    // not 333, which was inserted last.
    db.exec(insert, {QStringLiteral("张三"), QStringLiteral("333"), QStringLiteral("2024-02-01")});
    db.exec(insert, {QStringLiteral("O'Neil"), QStringLiteral("444"), QStringLiteral("2024-02-01")});

    QComboBox name, phone;
    name.addItems({QStringLiteral("张三"), QStringLiteral("王五"), QStringLiteral("O'Neil")});
    phone.setEditable(true);
    LatestCustomerPhone(&name, &phone, QStringLiteral("出库明细"), QStringLiteral("出库日期"));
    phone.setEditText(QStringLiteral("999"));
    emit name.activated(0);
    EXPECT_EQ(phone.currentText(), QStringLiteral("222"));
    // A name containing an apostrophe must still find its sale.
    emit name.activated(2);
    EXPECT_EQ(phone.currentText(), QStringLiteral("444"));
    // A name with no sale clears the phone instead of keeping 999.
    emit name.activated(1);
    EXPECT_EQ(phone.currentText(), QString());
    // A date column the routine does not accept is refused with AppError.
    EXPECT_THROW(LatestCustomerPhone(&name, &phone, QStringLiteral("出库明细"), QStringLiteral("日期")), AppError);
}

TEST_F(ShopFixture, CashAndPointsEntriesAreWrittenWithBoundValues)
{
    Database db;
    db.open(file(QStringLiteral("shouji.db")));
    // The entry takes today's date and an hh:mm:ss time, and the amount keeps its sign and
    // decimals.
    AddCashEntry(db, -12.5, QStringLiteral("配件退货"), QStringLiteral("O'Neil"));
    QueryResult cash = db.query(QStringLiteral("select * from 收支记录"));
    ASSERT_EQ(cash.rows.size(), 1);
    EXPECT_EQ(cash.value(0, QStringLiteral("金额")), QStringLiteral("-12.5"));
    EXPECT_EQ(cash.value(0, QStringLiteral("日期")), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(cash.value(0, QStringLiteral("时间"))).hasMatch());
    EXPECT_EQ(cash.value(0, QStringLiteral("类别")), QStringLiteral("配件退货"));
    EXPECT_EQ(cash.value(0, QStringLiteral("经手人")), QStringLiteral("O'Neil"));

    db.exec(QStringLiteral("insert into 会员卡信息(会员卡号,积分) values('A001',10)"));
    db.exec(QStringLiteral("insert into 会员卡信息(会员卡号,积分) values('B002',NULL)"));
    const QString name = QStringLiteral("李四"), phone = QStringLiteral("139");
    const QString op = QStringLiteral("系统管理员");
    // Returns the number of card rows changed. Adding 5.5 and then taking 3 leaves A001 at
    // 10+5.5-3 = 12.5. The NULL balance on B002 counts as zero, so adding 2 gives 2. An empty card
    // number changes nothing and returns 0.
    EXPECT_EQ(AddPointsEntry(db, QStringLiteral("A001"), name, phone, 5.5, true, QStringLiteral("购物消费"),
                             QStringLiteral("购物消费增加积分"), op),
              1);
    EXPECT_EQ(AddPointsEntry(db, QStringLiteral("A001"), name, phone, 3, false, QStringLiteral("积分兑换"),
                             QStringLiteral("换了杯子"), op),
              1);
    EXPECT_EQ(AddPointsEntry(db, QStringLiteral("B002"), name, phone, 2, true, QStringLiteral("购物消费"),
                             QString(), op, false),
              1);
    EXPECT_EQ(AddPointsEntry(db, QString(), QString(), QString(), 7, true, QStringLiteral("购物消费"), QString(),
                             op, false),
              0);
    EXPECT_EQ(db.scalar(QStringLiteral("select 积分 from 会员卡信息 where 会员卡号='A001'")), QStringLiteral("12.5"));
    EXPECT_EQ(db.scalar(QStringLiteral("select 积分 from 会员卡信息 where 会员卡号='B002'")), QStringLiteral("2"));
    // The calls ending in false leave no row in 流水记录, so the journal holds only the two A001
    // entries.
    const QueryResult journal = db.query(QStringLiteral("select * from 流水记录 order by rowid"));
    ASSERT_EQ(journal.rows.size(), 2);
    EXPECT_EQ(journal.value(0, QStringLiteral("增减积分")), QStringLiteral("5.5"));
    EXPECT_EQ(journal.value(0, QStringLiteral("备注")), QStringLiteral("购物消费增加积分"));
    EXPECT_EQ(journal.value(0, QStringLiteral("会员姓名")), name);
    EXPECT_EQ(journal.value(0, QStringLiteral("电话")), phone);
    EXPECT_EQ(journal.value(0, QStringLiteral("经手人")), op);
    // A taking is journalled as a negative change, -3.
    EXPECT_EQ(journal.value(1, QStringLiteral("增减积分")), QStringLiteral("-3"));
    EXPECT_EQ(journal.value(1, QStringLiteral("增减原因")), QStringLiteral("积分兑换"));
    EXPECT_EQ(journal.value(1, QStringLiteral("日期")), QDate::currentDate().toString(Qt::ISODate));
}

TEST_F(ShopFixture, AccessoryStockTotalsSumsTheListOrKeepsTheOldTexts)
{
    Database db;
    db.open(file(QStringLiteral("shouji.db")));
    const QString insert = QStringLiteral("insert into 配件管理(配件名称,进价,售价,数量) values(?,?,?,?)");
    db.exec(insert, {QStringLiteral("耳机"), 10, 15, 2});
    db.exec(insert, {QStringLiteral("贴膜"), 0.1, 0.2, 3});
    db.exec(insert, {QStringLiteral("电池"), 20, 30, 1});
    Dataset list(&db, QStringLiteral("ADOQuery2"));
    list.setSql(QStringLiteral("select * from 配件管理"));
    list.open();
    QLineEdit purchase, sale;
    // Sums price times quantity. Purchase is 10*2 + 0.1*3 + 20*1 = 40.3 and sale is 15*2 + 0.2*3 +
    // 30*1 = 60.6. Afterwards recNo reads 2.
    AccessoryStockTotals(&list, &purchase, &sale);
    EXPECT_EQ(purchase.text(), QStringLiteral("40.3"));
    EXPECT_EQ(sale.text(), QStringLiteral("60.6"));
    EXPECT_EQ(list.recNo(), 2);

    // A row whose quantity is empty or not a number makes the routine leave both edits with their
    // old texts instead of showing partial sums.
    for (const QVariant &bad : {QVariant(QString()), QVariant(QStringLiteral("abc"))}) {
        db.exec(QStringLiteral("delete from 配件管理 where 配件名称='坏'"));
        db.exec(insert, {QStringLiteral("坏"), 1, 1, bad});
        list.reopen();
        purchase.setText(QStringLiteral("旧1"));
        sale.setText(QStringLiteral("旧2"));
        AccessoryStockTotals(&list, &purchase, &sale);
        EXPECT_EQ(purchase.text(), QStringLiteral("旧1"));
        EXPECT_EQ(sale.text(), QStringLiteral("旧2"));
    }
}
