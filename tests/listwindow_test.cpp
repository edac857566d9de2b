// A long list holds a window of its rows: whatever it does, it must do as a
// list holding every row did. Small batches and pages stand in for years of
// history, so that every way of reading a page is taken.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCollator>
#include <QLocale>
#include <random>
#include <QTemporaryDir>
#include "data/database.h"
#include "data/dataset.h"
#include "data/listorder.h"
#include "data/liststatement.h"
#include <sqlite3.h>
#include "data/rowwindow.h"
#include "platform/datagrid.h"
#include "platform/rowsourcemodel.h"
#include "support/shopfixture.h"
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

// Cells as text in a failure's message.
void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Lists sort text as the shop's own Chinese does, where characters the
// collation ignores are equal to nothing at all.
[[maybe_unused]] const bool chineseOrder = [] {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    return true;
}();

struct Limits {
    int batch = Dataset::batchSize, page = RowWindow::pageRows, kept = RowWindow::pagesKept,
        reach = RowWindow::offsetReach;
    Limits()
    {
        Dataset::batchSize = 40;
        RowWindow::pageRows = 16;
        RowWindow::pagesKept = 4;
        RowWindow::offsetReach = 64;
    }
    ~Limits()
    {
        Dataset::batchSize = batch;
        RowWindow::pageRows = page;
        RowWindow::pagesKept = kept;
        RowWindow::offsetReach = reach;
    }
};

// A list's count and sum of one column, as a grid's footers ask for them and wait.
RowTotals footersOf(Dataset &list, const QString &column)
{
    RowTotals t;
    bool arrived = list.requestTotals({list.fieldIndex(column)}, t, [&](const RowTotals &r) {
        t = r;
        arrived = true;
    });
    if (!arrived)
        list.waitForTotals();
    return t;
}

class ListWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("list.db"));
        QFile(path).open(QIODevice::WriteOnly);
        db.open(path);
        db.exec(QStringLiteral("create table 销售 (日期 text, 串码 text collate nocase, 机型 text collate nocase, "
                               "售价 real, 备注 text)"));
        db.exec(QStringLiteral("create index idx_销售_日期 on 销售(日期)"));
        db.exec(QStringLiteral("create index idx_销售_机型 on 销售(机型)"));
    }

    // Rows whose cells repeat, fall empty and hold numbers as text, written
    // out of date order.
    void fill(int rows)
    {
        const QStringList models = {QStringLiteral("华彩H2"), QStringLiteral("星辰X1"), QStringLiteral("apple"),
                                    QStringLiteral("Apple"), QStringLiteral("10"), QStringLiteral("9"), QString(),
                                    QStringLiteral("_x")};
        Transaction t(db);
        for (int i = 0; i < rows; ++i) {
            const QVariant model = i % 11 == 0 ? QVariant() : QVariant(models[(i * 7) % models.size()]);
            const QVariant price = i % 13 == 0 ? QVariant(QString()) : QVariant(double((i * 37) % 50) / 4);
            db.exec(QStringLiteral("insert into 销售 values(?, ?, ?, ?, ?)"),
                    {QStringLiteral("2024-01-%1").arg(1 + (i * 5) % 28, 2, 10, QLatin1Char('0')),
                     QStringLiteral("86%1").arg((i * 7919) % 100003, 6, 10, QLatin1Char('0')), model, price,
                     QStringLiteral("第%1行").arg(i)});
        }
        t.commit();
    }

    // A column of every row, as the list gives them in its order.
    static QStringList column(Dataset &list, const QString &name)
    {
        QStringList cells;
        const int n = list.recordCount();
        for (int r = 0; r < n; ++r)
            cells << list.value(r, name);
        return cells;
    }

    QStringList reference(const QString &sql, const QVariantList &params = {}, const QString &name = QStringLiteral("备注"))
    {
        QStringList cells;
        const QueryResult r = db.query(sql, params);
        for (int i = 0; i < r.rows.size(); ++i)
            cells << r.value(i, name);
        return cells;
    }

    QTemporaryDir dir;
    Database db;
    Limits limits;
};

TEST_F(ListWindowTest, RowsReadAPageAtATimeComeInTheStatementsOwnOrder)
{
    fill(700);
    struct Case {
        const char *what;
        QString sql;
        QVariantList params;
    };
    const Case cases[] = {
        {"a whole table", QStringLiteral("select rowid as _rowid_, * from 销售"), {}},
        {"a range of an index", QStringLiteral("select * from 销售 where 日期 between ? and ?"),
         {QStringLiteral("2024-01-03"), QStringLiteral("2024-01-20")}},
        {"its own order with ties", QStringLiteral("select * from 销售 where 备注 like ? order by 机型 desc"),
         {QStringLiteral("%1%")}},
        {"an alias", QStringLiteral("select s.备注, s.机型 from 销售 as s where s.售价 > ?"), {5.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Dataset list(&db, QStringLiteral("list"));
        list.setSql(c.sql, c.params);
        list.open();
        ASSERT_TRUE(list.isWindowed());
        const QStringList expected = reference(c.sql, c.params);
        // From the end back, then from the start: pages past the first and
        // the last are reached through the list's rowids.
        const int n = list.recordCount();
        ASSERT_EQ(n, expected.size());
        for (int r = n - 1; r >= 0; --r)
            ASSERT_EQ(list.value(r, QStringLiteral("备注")), expected[r]) << r;
        EXPECT_EQ(column(list, QStringLiteral("备注")), expected);
        EXPECT_LE(list.rowsHeld(), RowWindow::pagesKept * RowWindow::pageRows);
        // The screens' walk through the rows.
        QStringList walked;
        for (list.first(); !list.eof(); list.next())
            walked << list.fieldAsString(QStringLiteral("备注"));
        EXPECT_EQ(walked, expected);
    }
}

TEST_F(ListWindowTest, TheEngineSortsAsTheRowsHeldAreSorted)
{
    fill(600);
    // In rowid order, and in an index's order (equal rows keep that order).
    for (const QString &sql : {QStringLiteral("select rowid as _rowid_, * from 销售"),
                               QStringLiteral("select rowid as _rowid_, * from 销售 where 日期 >= '2024-01-02'")}) {
    SCOPED_TRACE(sql.toStdString());
    Dataset held(&db, QStringLiteral("held"));
    Dataset windowed(&db, QStringLiteral("windowed"));
    // Keys: a text column with an index (walked by the engine, then checked),
    // one without (sorted here), a number column with empty cells, several.
    const QList<QList<QPair<QString, bool>>> sorts = {
        {{QStringLiteral("机型"), true}},
        {{QStringLiteral("机型"), false}},
        {{QStringLiteral("串码"), true}},
        {{QStringLiteral("备注"), true}},
        {{QStringLiteral("售价"), true}},
        {{QStringLiteral("售价"), false}, {QStringLiteral("日期"), true}},
        {{QStringLiteral("日期"), true}, {QStringLiteral("机型"), false}},
    };
    for (const auto &keys : sorts) {
        QStringList names;
        for (const auto &k : keys)
            names << k.first + (k.second ? QString() : QStringLiteral(" desc"));
        SCOPED_TRACE(names.join(QStringLiteral(", ")).toStdString());
        auto sortBy = [&](Dataset &list) {
            QList<QPair<int, bool>> columns;
            for (const auto &k : keys)
                columns.append({list.fieldIndex(k.first), k.second});
            list.sortRows(columns);
            list.waitForRows();
        };
        const int batch = Dataset::batchSize;
        Dataset::batchSize = 100000;
        held.setSql(sql);
        held.open();
        Dataset::batchSize = batch;
        ASSERT_FALSE(held.isWindowed());
        sortBy(held);
        const QStringList expected = column(held, QStringLiteral("_rowid_"));
        // Keys of many distinct texts are sorted by the engine itself.
        for (int distinct : {ListOrderWork::distinctTexts, 1}) {
            const int old = std::exchange(ListOrderWork::distinctTexts, distinct);
            windowed.setSql(sql);
            windowed.open();
            ASSERT_TRUE(windowed.isWindowed());
            sortBy(windowed);
            ListOrderWork::distinctTexts = old;
            EXPECT_EQ(column(windowed, QStringLiteral("_rowid_")), expected) << distinct;
        }
        // The first rows, handed over before the rest, are the order's own.
        QList<ListSortKey> order;
        for (const auto &k : keys)
            order.append({k.first, held.isNumericColumn(held.fieldIndex(k.first)), k.second});
        const auto statement = ListStatement::analyse(db, sql, {});
        ASSERT_TRUE(statement);
        std::atomic<bool> never{false};
        QStringList first;
        const auto ids = ListOrderWork::sortedOrder(
            db, *statement, SortOrder(order), never,
            [&](const RowIds &rows, int) {
                // An index's walk that turns out out of order gives them again.
                first.clear();
                for (int i = 0; i < rows.size(); ++i)
                    first << QString::number(rows.at(i));
            },
            25);
        ASSERT_TRUE(ids);
        EXPECT_EQ(first, expected.mid(0, 25));
    }
    }
}

TEST_F(ListWindowTest, ASortShowsItsTopAndDeletesFollowTheWindow)
{
    fill(300);
    Dataset list(&db, QStringLiteral("list"));
    list.setSql(QStringLiteral("select rowid as _rowid_, * from 销售"));
    list.open();
    list.moveTo(250);
    list.sortRows({{list.fieldIndex(QStringLiteral("串码")), true}});
    list.waitForRows();
    EXPECT_EQ(list.recNo(), 0);

    // Deleting the current row far into the list: the rows after it move up.
    list.moveTo(200);
    const QString next = list.value(201, QStringLiteral("备注"));
    list.deleteCurrent();
    EXPECT_EQ(list.recordCount(), 299);
    EXPECT_EQ(list.fieldAsString(QStringLiteral("备注")), next);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from 销售")), QStringLiteral("299"));
    const qint64 gone = list.value(10, QStringLiteral("_rowid_")).toLongLong();
    db.exec(QStringLiteral("delete from 销售 where rowid = ?"), {gone});
    EXPECT_TRUE(list.dropRow(gone));
    EXPECT_EQ(list.recordCount(), 298);
    EXPECT_EQ(column(list, QStringLiteral("备注")).size(), 298);
    EXPECT_FALSE(column(list, QStringLiteral("_rowid_")).contains(QString::number(gone)));
}

TEST_F(ListWindowTest, FindSearchesTheRowsAsShownInTheListsOrder)
{
    fill(300);
    Dataset list(&db, QStringLiteral("list"));
    list.setSql(QStringLiteral("select rowid as _rowid_, * from 销售"));
    list.open();
    list.sortRows({{list.fieldIndex(QStringLiteral("备注")), false}});
    list.waitForRows();
    auto find = [&](const QString &text, RowFind::Match match, int after) {
        RowFind f;
        f.columns = {list.fieldIndex(QStringLiteral("备注")), list.fieldIndex(QStringLiteral("售价"))};
        f.text = text;
        f.match = match;
        f.after = after;
        int found = -2;
        if (!list.findRow(f, found, [&](int row) { found = row; }))
            list.waitForRows();
        return found;
    };
    const QStringList notes = column(list, QStringLiteral("备注"));
    // A cell as shown: 12.5, not 12.50; whole, start and part of a cell; wrapping round.
    EXPECT_EQ(find(QStringLiteral("第12行"), RowFind::Whole, -1), notes.indexOf(QStringLiteral("第12行")));
    const int first = notes.indexOf(QStringLiteral("第299行"));
    EXPECT_EQ(find(QStringLiteral("第299"), RowFind::Start, first), first);
    EXPECT_EQ(find(QStringLiteral("12.25"), RowFind::Whole, -1),
              column(list, QStringLiteral("售价")).indexOf(QStringLiteral("12.25")));
    EXPECT_EQ(find(QStringLiteral("12.250"), RowFind::Contains, -1), -1);
    EXPECT_EQ(find(QStringLiteral("无此行"), RowFind::Contains, 5), -1);
}

TEST_F(ListWindowTest, FindOnALongListGivesTheRowAHeldListGives)
{
    fill(600);
    struct View {
        const char *what;
        QString sql;
        QList<QPair<QString, bool>> sort;
    };
    const View views[] = {
        {"its own order, not read yet", QStringLiteral("select rowid as _rowid_, * from 销售"), {}},
        {"an index's order", QStringLiteral("select rowid as _rowid_, * from 销售 where 日期 > '2024-01-01'"), {}},
        {"sorted", QStringLiteral("select rowid as _rowid_, * from 销售"),
         {{QStringLiteral("机型"), false}, {QStringLiteral("售价"), true}}},
    };
    struct Search {
        QString text;
        RowFind::Match match;
        bool caseSensitive;
    };
    const Search searches[] = {
        {QStringLiteral("86"), RowFind::Contains, false},  {QStringLiteral("第1"), RowFind::Start, false},
        {QStringLiteral("APPLE"), RowFind::Whole, false},  {QStringLiteral("Apple"), RowFind::Whole, true},
        {QStringLiteral("12.5"), RowFind::Whole, false},   {QStringLiteral(".25"), RowFind::Contains, false},
        {QStringLiteral("彩h"), RowFind::Contains, false}, {QStringLiteral("无此行"), RowFind::Contains, false},
    };
    const int nearRows = ListOrderWork::findNearRows;
    for (const View &v : views) {
        SCOPED_TRACE(v.what);
        auto sorted = [&](Dataset &list) {
            QList<QPair<int, bool>> keys;
            for (const auto &k : v.sort)
                keys.append({list.fieldIndex(k.first), k.second});
            if (!keys.isEmpty()) {
                list.sortRows(keys);
                list.waitForRows();
            }
        };
        const int batch = std::exchange(Dataset::batchSize, 100000);
        Dataset held(&db, QStringLiteral("held"));
        held.setSql(v.sql);
        held.open();
        Dataset::batchSize = batch;
        sorted(held);
        const int n = held.recordCount();
        for (const Search &s : searches)
            for (int after : {-1, 17, n / 2, n - 1})
                for (int near : {0, 7}) {
                    SCOPED_TRACE(QStringLiteral("%1 after %2, %3 near").arg(s.text).arg(after).arg(near).toStdString());
                    RowFind f;
                    f.text = s.text;
                    f.match = s.match;
                    f.caseSensitive = s.caseSensitive;
                    f.after = after;
                    int expected = -2;
                    for (const QString &c : {QStringLiteral("备注"), QStringLiteral("机型"), QStringLiteral("售价")})
                        f.columns << held.fieldIndex(c);
                    ASSERT_TRUE(held.findRow(f, expected, {}));
                    // Opened afresh each time: a list in its own order is searched before it is read.
                    Dataset list(&db, QStringLiteral("list"));
                    list.setSql(v.sql);
                    list.open();
                    ASSERT_TRUE(list.isWindowed());
                    sorted(list);
                    ListOrderWork::findNearRows = near;
                    int found = -2;
                    if (!list.findRow(f, found, [&](int row) { found = row; }))
                        list.waitForRows();
                    ListOrderWork::findNearRows = nearRows;
                    EXPECT_EQ(found, expected);
                }
    }
}

TEST(RowIds, SortsRunsShortAndLongNarrowAndWide)
{
    for (qint64 largest : {qint64(70000), qint64(3000000), qint64(1) << 40}) {
        RowIds ids;
        std::vector<qint64> expected;
        // A long run in an index's order: scattered, with repeats and the extremes.
        for (qint64 i = 0; i < 200000; ++i) {
            const qint64 id = (i * 7919) % largest;
            ids.append(id);
            expected.push_back(id);
        }
        ids.append(0);
        expected.push_back(0);
        ids.sortRange(10, 150);
        std::sort(expected.begin() + 10, expected.begin() + 150);
        ids.sortAscending();
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(ids.size(), int(expected.size()));
        for (int i = 0; i < ids.size(); ++i)
            ASSERT_EQ(ids.at(i), expected[size_t(i)]) << largest << " at " << i;
    }
}

// listfind() matches a cell on its bytes where it can: the answer must be the
// one the cell as shown gives, whatever the cell and the text searched for.
TEST(ListFind, MatchesEveryCellAsItIsShown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("find.db"));
    QFile(path).open(QIODevice::WriteOnly);
    Database db;
    db.open(path);
    struct Value {
        const char *what;
        std::function<void(sqlite3_stmt *, int)> bind;
    };
    auto text = [](QByteArray bytes) {
        return [bytes](sqlite3_stmt *st, int i) {
            sqlite3_bind_text(st, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        };
    };
    auto real = [](double x) { return [x](sqlite3_stmt *st, int i) { sqlite3_bind_double(st, i, x); }; };
    const Value values[] = {
        {"ascii", text("Apple iKs 12")},
        {"Kelvin sign", text("x\xe2\x84\xaaz")},
        {"long s", text("pa\xc5\xbfs")},
        {"accents", text("caf\xc3\xa9 CAF\xc3\x89")},
        {"Chinese", text("\xe5\x8d\x8e\xe5\xbd\xa9H2")},
        {"empty", text("")},
        {"byte-order mark", text("\xef\xbb\xbf" "abc")},
        {"broken UTF-8", text("\xe5\x8d" "abc\xc0\xaf")},
        {"held-in-full mark", text("\xff" "12.5")},
        {"a zero byte", text(QByteArray("a\0Kb", 4))},
        {"whole number", [](sqlite3_stmt *st, int i) { sqlite3_bind_int64(st, i, -120045); }},
        {"real", real(12.5)},
        {"real of 17 digits", real(0.1 + 0.2)},
        {"large real", real(1e20)},
        {"negative zero", real(-0.0)},
        {"blob", [](sqlite3_stmt *st, int i) { sqlite3_bind_blob(st, i, "ab\xffK", 4, SQLITE_TRANSIENT); }},
        {"null", [](sqlite3_stmt *st, int i) { sqlite3_bind_null(st, i); }},
    };
    const QStringList needles = {
        QStringLiteral("a"),     QStringLiteral("A"),      QStringLiteral("k"),
        QStringLiteral("S"),     QStringLiteral("apple"),  QStringLiteral("é"),
        QStringLiteral("É"),     QStringLiteral("华"),     QStringLiteral("12"),
        QStringLiteral("-12"),   QStringLiteral("0.3"),    QStringLiteral("1e"),
        QStringLiteral("00000"), QStringLiteral("\u212a"), QStringLiteral("\u017f"),
        QStringLiteral("abc"),   QStringLiteral("0"),      QString(QChar(0xfeff)) + "abc",
        QString(QChar(0xfeff)),
    };
    for (const Value &v : values)
        for (const QString &needle : needles)
            for (RowFind::Match match : {RowFind::Contains, RowFind::Whole, RowFind::Start})
                for (bool cs : {false, true}) {
                    sqlite3_stmt *st = db.prepare(QStringLiteral("select listfind(?1, ?2, ?3, ?4), ?1"));
                    v.bind(st, 1);
                    const QByteArray n = needle.toUtf8();
                    sqlite3_bind_text(st, 2, n.constData(), int(n.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_int(st, 3, int(match));
                    sqlite3_bind_int(st, 4, cs ? 1 : 0);
                    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
                    RowFind f;
                    f.text = needle; // as typed, a mark in front included
                    f.match = match;
                    f.caseSensitive = cs;
                    EXPECT_EQ(sqlite3_column_int(st, 0) != 0,
                              f.matches(shownText(heldCell(sqlite3_column_value(st, 1)))))
                        << v.what << " / " << needle.toStdString() << " / " << int(match) << " / " << cs;
                    sqlite3_finalize(st);
                }
}

TEST_F(ListWindowTest, APrintedListKeepsTheRowsItWasMadeOn)
{
    fill(500);
    Dataset list(&db, QStringLiteral("list"));
    list.setSql(QStringLiteral("select * from 销售 where 日期 > ?"), {QStringLiteral("2024-01-02")});
    list.open();
    const QStringList expected = column(list, QStringLiteral("备注"));
    const double total = db.scalar(QStringLiteral("select total(售价) from 销售 where 日期 > '2024-01-02'")).toDouble();
    const auto printed = list.heldRows({QStringLiteral("备注"), QStringLiteral("售价")}, {QStringLiteral("售价")});
    list.close();
    db.exec(QStringLiteral("delete from 销售"));
    ASSERT_EQ(printed->rowCount(), expected.size());
    double sum = 0;
    ASSERT_TRUE(printed->knownSum(1, &sum));
    EXPECT_EQ(sum, total);
    // Its last rows first (as the last page is printed), then every row.
    EXPECT_EQ(printed->cell(printed->rowCount() - 1, 0), expected.last());
    for (int r = 0; r < printed->rowCount(); ++r)
        ASSERT_EQ(printed->cell(r, 0), expected[r]) << r;
}

TEST_F(ListWindowTest, EveryGridShowingAListGetsItsFooters)
{
    fill(400);
    Dataset list(&db, QStringLiteral("list"));
    list.setSql(QStringLiteral("select * from 销售"));
    DataGrid shown, other;
    for (DataGrid *g : {&shown, &other}) {
        g->setColumns({GridColumn(QStringLiteral("备注"), {}, GridFooter::count()),
                       GridColumn(QStringLiteral("售价"), {}, GridFooter::sum())});
        g->setSource(&list);
    }
    list.open();
    ASSERT_TRUE(list.isWindowed());
    QApplication::processEvents();   // both ask, one after the other
    const QString total = db.scalar(QStringLiteral("select total(售价) from 销售"));
    for (DataGrid *g : {&shown, &other}) {
        EXPECT_EQ(g->footerText(0, QStringLiteral("备注")), QStringLiteral("400"));
        EXPECT_EQ(g->footerText(0, QStringLiteral("售价")), total);
    }
}

TEST_F(ListWindowTest, AGridShowsAVeryLongListThroughAWindowOfRows)
{
    fill(300);
    struct From {
        int old = RowSourceModel::windowFrom;
        From() { RowSourceModel::windowFrom = 50; }
        ~From() { RowSourceModel::windowFrom = old; }
    } from;
    Dataset list(&db, QStringLiteral("list"));
    list.setSql(QStringLiteral("select rowid as _rowid_, * from 销售"));
    DataGrid grid;
    grid.setColumns({GridColumn(QStringLiteral("备注")), GridColumn(QStringLiteral("机型"))});
    grid.setSource(&list);
    grid.resize(400, 300);
    grid.show();
    list.open();
    list.waitForRows();
    QApplication::processEvents();
    QTableView *view = grid.view();
    const auto bar = grid.findChild<QScrollBar *>(QStringLiteral("verticalScrollBar"));
    ASSERT_TRUE(bar && bar->isVisible());
    const int shown = view->model()->rowCount();
    EXPECT_LT(shown, 40);
    EXPECT_EQ(bar->maximum(), 300 - (shown - 1));
    auto top = [&] { return view->model()->index(view->rowAt(0), 0).data().toString(); };
    auto selected = [&] {
        const QModelIndexList rows = view->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().data().toString() : QString();
    };

    // The list's current row is shown and selected wherever it is.
    list.moveTo(250);
    EXPECT_EQ(selected(), list.fieldAsString(QStringLiteral("备注")));
    // Keys and the wheel move through the whole list, not the window.
    struct Step {
        const char *what;
        std::function<void()> act;
        int row;
    };
    const Step steps[] = {
        {"down", [&] { QTest::keyClick(view, Qt::Key_Down); }, 251},
        {"end", [&] { QTest::keyClick(view, Qt::Key_End); }, 299},
        {"page up", [&] { QTest::keyClick(view, Qt::Key_PageUp); }, 299 - (shown - 2)},
        {"home", [&] { QTest::keyClick(view, Qt::Key_Home); }, 0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(list.recNo(), step.row);
        EXPECT_EQ(selected(), list.value(step.row, QStringLiteral("备注")));
    }
    QWheelEvent wheel(QPointF(10, 10), view->viewport()->mapToGlobal(QPointF(10, 10)), {}, {0, -120}, Qt::NoButton,
                      {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(top(), list.value(3, QStringLiteral("备注")));
    // A click selects the row under the mouse, as the list counts it.
    const QRect cell = view->visualRect(view->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(list.recNo(), 5);
    bar->setValue(bar->maximum());
    EXPECT_EQ(view->model()->index(view->model()->rowCount() - 1, 0).data().toString(),
              list.value(299, QStringLiteral("备注")));
    saveScreenshot(&grid, QStringLiteral("DataGridWindow"));
    // An export writes every row, not the window.
    EXPECT_EQ(grid.exportTable()->rowCount(), 300);
}

// The same rows opened as a long list and held whole agree on the rows shown,
// the count, the footers, the order of every sort and the row every find lands
// on, also when rows were written after the long list opened (the held list is
// then opened on the rows as they stand).
TEST_F(ListWindowTest, ALongListAndTheSameRowsHeldWholeAgree)
{
    db.exec(QStringLiteral("create table 进货 (日期 text, 机型 text collate nocase, 颜色 text collate nocase, "
                           "进价 real, 备注 text)"));
    db.exec(QStringLiteral("create index idx_进货_机型 on 进货(机型)"));
    db.exec(QStringLiteral("create index idx_进货_日期 on 进货(日期)"));
    // Cells that have parted the two before: ties, characters the collation
    // ignores beside an empty cell, numbers as text, a mark in front, letters
    // that fold into ASCII, texts that are no number in a number column.
    const QVariantList texts = {QString(),
                                QVariant(),
                                QStringLiteral("a"),
                                QStringLiteral("A"),
                                QStringLiteral("b"),
                                QStringLiteral("华彩"),
                                QStringLiteral("星辰"),
                                QStringLiteral("\u0001"),
                                QStringLiteral("\u00ad"),
                                QStringLiteral("\u200b"),
                                QStringLiteral("10"),
                                QStringLiteral("9"),
                                QStringLiteral("\ufeffabc"),
                                QStringLiteral("abc"),
                                QStringLiteral("\u212a"),
                                QStringLiteral("k"),
                                QStringLiteral("pa\u017fs"),
                                QString(300, QLatin1Char('x'))};
    const QVariantList prices = {5.0,
                                 5,
                                 0.0,
                                 -0.0,
                                 12.5,
                                 0.1 + 0.2,
                                 QVariant(),
                                 QString(),
                                 QStringLiteral("nan"),
                                 QStringLiteral("inf"),
                                 QStringLiteral("-inf"),
                                 QStringLiteral("12.5"),
                                 QStringLiteral("abc"),
                                 1e20,
                                 // Infinities in a number column, as a typed "1e400" is kept;
                                 // a number so large that two of them add up to one.
                                 QStringLiteral("1e400"),
                                 QStringLiteral("-1e400"),
                                 1e308};
    std::mt19937 random(20261213);
    auto pick = [&](const QVariantList &pool) { return pool[int(random() % pool.size())]; };
    auto add = [&](Database &to, int rows) {
        Transaction t(to);
        for (int i = 0; i < rows; ++i)
            to.exec(QStringLiteral("insert into 进货 values(?, ?, ?, ?, ?)"),
                    {QStringLiteral("2024-02-%1").arg(1 + int(random() % 4), 2, 10, QLatin1Char('0')), pick(texts),
                     pick(texts), pick(prices), pick(texts)});
        t.commit();
    };
    // Written behind the list's back: by the program, then by another
    // program; or by another program alone, which the program's connection
    // has not seen.
    auto byOther = [&] {
        Database other;
        other.open(dir.filePath(QStringLiteral("list.db")));
        add(other, 3);
        other.exec(QStringLiteral("update 进货 set 进价 = ? where rowid = (select min(rowid) from 进货)"), {pick(prices)});
        other.exec(QStringLiteral("delete from 进货 where rowid in (select rowid from 进货 limit 2)"));
    };
    bool otherOnly = false;
    auto write = [&] {
        if (!otherOnly) {
            add(db, 7);
            db.exec(QStringLiteral("update 进货 set 颜色 = ? where rowid = (select max(rowid) from 进货)"),
                    {pick(texts)});
        }
        byOther();
    };
    auto held = [&](const QString &statement) {
        const int batch = std::exchange(Dataset::batchSize, 100000);
        auto list = std::make_unique<Dataset>(&db, QStringLiteral("held"));
        list->setSql(statement);
        list->open();
        Dataset::batchSize = batch;
        return list;
    };
    auto sortBy = [](Dataset &list, const QList<QPair<QString, bool>> &keys) {
        QList<QPair<int, bool>> columns;
        for (const auto &k : keys)
            columns.append({list.fieldIndex(k.first), k.second});
        list.sortRows(columns);
        list.waitForRows();
    };
    auto find = [](Dataset &list, const QString &text, RowFind::Match match, bool cs, int after) {
        RowFind f;
        for (const QString &c : {QStringLiteral("机型"), QStringLiteral("颜色"), QStringLiteral("进价")})
            f.columns << list.fieldIndex(c);
        f.text = text;
        f.match = match;
        f.caseSensitive = cs;
        f.after = after;
        int found = -2;
        if (!list.findRow(f, found, [&](int row) { found = row; }))
            list.waitForRows();
        return found;
    };
    auto footers = [](Dataset &list) {
        const RowTotals t = footersOf(list, QStringLiteral("进价"));
        return QStringLiteral("%1 rows, %2").arg(t.rows).arg(t.sums.value(0), 0, 'g', 12);
    };
    // Both lists alike: every row as shown in order, and the footers.
    auto expectAlike = [&](Dataset &list, Dataset &whole) {
        EXPECT_EQ(list.recordCount(), whole.recordCount());
        EXPECT_EQ(column(list, QStringLiteral("_rowid_")), column(whole, QStringLiteral("_rowid_")));
        EXPECT_EQ(footers(list), footers(whole));
    };
    // The readings that take a list's rows in one go: each the first after
    // the writes, each of one set of rows, the rows as they now stand.
    const QStringList readings = {QStringLiteral("scroll"), QStringLiteral("export"), QStringLiteral("print"),
                                  QStringLiteral("footers")};
    const QStringList fields = {QStringLiteral("日期"), QStringLiteral("机型"), QStringLiteral("颜色"),
                                QStringLiteral("进价"), QStringLiteral("备注")};
    // A list shown in a grid, as the screens show it, from before the writes.
    struct Shown {
        Shown(Database &db, const QStringList &fields, const QString &statement) : list(&db, QStringLiteral("list"))
        {
            QList<GridColumn> columns;
            for (const QString &f : fields)
                columns << GridColumn(f);
            grid.setColumns(columns);
            grid.setSource(&list);
            list.setSql(statement);
            list.open();
            // Counted, as a list shown a moment is.
            list.waitForRows();
        }
        Dataset list;
        DataGrid grid;
    };
    // The reading is taken before anything else reads on the program's
    // connection: `reference` then holds the rows as they stand.
    auto expectReading = [&](const QString &reading, Shown &shown,
                             const std::function<std::unique_ptr<Dataset>()> &reference) {
        SCOPED_TRACE(reading.toStdString());
        Dataset &list = shown.list;
        // Every row as its cells joined, from a list or from a table read from it.
        auto rowsOf = [&](Dataset &from) {
            QStringList rows;
            const int n = from.recordCount();
            for (int r = 0; r < n; ++r) {
                QStringList cells;
                for (const QString &f : fields)
                    cells << from.value(r, f);
                rows << cells.join(QLatin1Char('|'));
            }
            return rows;
        };
        auto rowsIn = [](const ExportTable &t) {
            QStringList rows;
            for (int r = 0; r < t.rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < t.columnCount(); ++c)
                    cells << t.cell(r, c);
                rows << cells.join(QLatin1Char('|'));
            }
            return rows;
        };
        QStringList rows;
        QString sums;
        if (reading == QLatin1String("scroll")) {
            // From the end back, as a scroll bar dragged down shows it.
            for (int r = list.recordCount() - 1; r >= 0; --r) {
                QStringList cells;
                for (const QString &f : fields)
                    cells << list.value(r, f);
                rows.prepend(cells.join(QLatin1Char('|')));
            }
        } else if (reading == QLatin1String("export")) {
            rows = rowsIn(*shown.grid.exportTable());
        } else if (reading == QLatin1String("print")) {
            const auto table = list.heldRows(fields, {QStringLiteral("进价")});
            double sum = 0;
            EXPECT_TRUE(table->knownSum(3, &sum));
            sums = QStringLiteral("%1 rows, %2").arg(table->rowCount()).arg(sum, 0, 'g', 12);
            rows = rowsIn(*table);
        } else {
            sums = footers(list);
        }
        const std::unique_ptr<Dataset> whole = reference();
        if (!rows.isEmpty()) {
            const QStringList expected = rowsOf(*whole);
            EXPECT_EQ(rows.size(), expected.size());
            for (int r = 0; r < std::min(rows.size(), expected.size()); ++r)
                if (rows[r] != expected[r]) {
                    ADD_FAILURE() << "row " << r << ": " << rows[r].toStdString() << " | expected "
                                  << expected[r].toStdString();
                    break;
                }
        }
        if (!sums.isEmpty()) {
            EXPECT_EQ(sums, footers(*whole));
        }
        expectAlike(list, *whole);
    };
    auto expectSameFinds = [&](Dataset &list, Dataset &whole) {
        const int n = whole.recordCount();
        for (const QString &needle :
             {QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("\ufeffabc"), QString(QChar(0xfeff)),
              QStringLiteral("5"), QStringLiteral("nan"), QStringLiteral("\u00ad"), QStringLiteral("华")})
            for (RowFind::Match match : {RowFind::Contains, RowFind::Whole, RowFind::Start})
                for (bool cs : {false, true})
                    for (int after : {-1, int(random() % n), n - 1, n}) {
                        SCOPED_TRACE(QStringLiteral("find %1, %2, %3, after %4")
                                         .arg(needle)
                                         .arg(int(match))
                                         .arg(cs)
                                         .arg(after)
                                         .toStdString());
                        EXPECT_EQ(find(list, needle, match, cs, after), find(whole, needle, match, cs, after));
                    }
    };

    // Click sequences as the grid gives them: a title clicked again turns round.
    const QList<QList<QList<QPair<QString, bool>>>> clicks = {
        {{{QStringLiteral("机型"), true}}, {{QStringLiteral("机型"), false}}, {{QStringLiteral("进价"), true}}},
        {{{QStringLiteral("颜色"), true}}, {{QStringLiteral("颜色"), true}, {QStringLiteral("进价"), false}}},
        {{{QStringLiteral("备注"), false}}, {{QStringLiteral("日期"), true}, {QStringLiteral("机型"), true}}},
    };
    const int engine = ListOrderWork::distinctTexts;
    for (const QString &statement : {QStringLiteral("select rowid as _rowid_, * from 进货"),
                                     QStringLiteral("select rowid as _rowid_, * from 进货 where 日期 >= '2024-02-02'")})
        for (int rows : {57, 70}) {
            SCOPED_TRACE(QStringLiteral("%1: %2 rows").arg(statement).arg(rows).toStdString());
            db.exec(QStringLiteral("delete from 进货"));
            add(db, rows);
            for (const bool other : {false, true})
                for (const QString &reading : readings) {
                    SCOPED_TRACE(other ? "in its own order, another program writing" : "in its own order");
                    otherOnly = other;
                    Shown shown(db, fields, statement);
                    ASSERT_TRUE(shown.list.isWindowed());
                    write();
                    expectReading(reading, shown, [&] { return held(statement); });
                }
            otherOnly = false;
            {
                SCOPED_TRACE("a find first");
                Dataset list(&db, QStringLiteral("list"));
                list.setSql(statement);
                list.open();
                write();
                const auto whole = held(statement);
                expectSameFinds(list, *whole);
                expectAlike(list, *whole);
            }
            // Another program's commit landing as the list opens, between its
            // first rows and what it takes them to be of.
            for (const QString &reading : readings) {
                SCOPED_TRACE("a commit as it opens");
                Dataset::afterFirstRows = byOther;
                Shown shown(db, fields, statement);
                Dataset::afterFirstRows = nullptr;
                ASSERT_TRUE(shown.list.isWindowed());
                expectReading(reading, shown, [&] { return held(statement); });
            }
            // Keys of many distinct values are sorted by the engine itself.
            int round = 0;
            for (int distinct : {engine, 1})
                for (const auto &sequence : clicks) {
                    ++round;
                    ListOrderWork::distinctTexts = distinct;
                    Shown shown(db, fields, statement);
                    Dataset &list = shown.list;
                    ASSERT_TRUE(list.isWindowed());
                    write();
                    // Each click on both: ties keep the list's own order, not the one shown before.
                    auto whole = held(statement);
                    for (const auto &keys : sequence) {
                        SCOPED_TRACE(QStringLiteral("sorted by %1 keys, first %2")
                                         .arg(keys.size())
                                         .arg(keys.first().first)
                                         .toStdString());
                        sortBy(list, keys);
                        sortBy(*whole, keys);
                        // The first row of the new order is current in both.
                        EXPECT_EQ(list.recNo(), 0);
                        EXPECT_EQ(whole->recNo(), 0);
                        expectAlike(list, *whole);
                    }
                    // Read first after the writes in one of the ways in turn,
                    // another program writing alone every other time.
                    otherOnly = round % 2 == 0;
                    write();
                    otherOnly = false;
                    expectReading(readings[round % readings.size()], shown, [&] {
                        auto sorted = held(statement);
                        for (const auto &keys : sequence)
                            sortBy(*sorted, keys);
                        return sorted;
                    });
                    whole = held(statement);
                    for (const auto &keys : sequence)
                        sortBy(*whole, keys);
                    expectSameFinds(list, *whole);
                    ListOrderWork::distinctTexts = engine;
                }
        }
}

// Rows saved while a long list is open: the next title clicked shows the list
// as it stands, its footers and every grid's rows with it.
TEST_F(ListWindowTest, AGridShowsTheRowsSavedSinceWithTheirCountOnTheNextClick)
{
    fill(300);
    // Shown as it is, and through a window of rows.
    for (const int windowFrom : {RowSourceModel::windowFrom, 50}) {
        SCOPED_TRACE(windowFrom);
        const int old = std::exchange(RowSourceModel::windowFrom, windowFrom);
        Dataset list(&db, QStringLiteral("list"));
        list.setSql(QStringLiteral("select rowid as _rowid_, * from 销售"));
        DataGrid grid;
        grid.setColumns({GridColumn(QStringLiteral("备注"), {}, GridFooter::count()),
                         GridColumn(QStringLiteral("售价"), {}, GridFooter::sum())});
        grid.setSource(&list);
        grid.resize(400, 300);
        grid.show();
        list.open();
        list.waitForRows();
        list.waitForTotals();
        QApplication::processEvents();
        const int rows = db.scalar(QStringLiteral("select count(*) from 销售")).toInt();
        ASSERT_EQ(grid.footerText(0, QStringLiteral("备注")), QString::number(rows));
        // A page not read yet waits for the list to be read again.
        db.exec(QStringLiteral("insert into 销售 (日期, 备注, 售价) values ('2024-01-01', '新', 1000)"));
        EXPECT_EQ(list.cellText(rows - 10, list.fieldIndex(QStringLiteral("备注"))), QString());
        grid.titleClicked(grid.columnOf(QStringLiteral("售价")), false);
        list.waitForRows();
        list.waitForTotals();
        QApplication::processEvents();
        const auto bar = grid.findChild<QScrollBar *>(QStringLiteral("verticalScrollBar"));
        EXPECT_EQ(grid.isWindowed() ? bar->maximum() + grid.view()->model()->rowCount() - 1
                                    : grid.view()->model()->rowCount(),
                  rows + 1);
        EXPECT_EQ(grid.footerText(0, QStringLiteral("备注")), QString::number(rows + 1));
        EXPECT_EQ(grid.footerText(0, QStringLiteral("售价")),
                  db.scalar(QStringLiteral("select total(售价) from 销售")));
        EXPECT_EQ(list.value(rows, QStringLiteral("备注")), QStringLiteral("新"));
        EXPECT_EQ(grid.currentRow(), 0);
        RowSourceModel::windowFrom = old;
    }
}

// Another program's commit while a long list waits for a find, a sort or
// footers, or while another list's statement keeps the program's connection
// reading as it began: what the list answers is of one state of the database.
class ListAfterAnotherCommit : public ListWindowTest {
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        fill(300);
        list.setSql(QStringLiteral("select rowid as _rowid_, * from 销售"));
        list.open();
        list.waitForRows();
        ASSERT_TRUE(list.isWindowed());
        ASSERT_EQ(list.recordCount(), 300);
    }
    void otherProgram(const QStringList &statements)
    {
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("list.db"))).constData(), &other),
                  SQLITE_OK);
        for (const QString &sql : statements)
            EXPECT_EQ(sqlite3_exec(other, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
    Dataset list{&db, QStringLiteral("list")};
};

TEST_F(ListAfterAnotherCommit, AFindUnderWayIsAnsweredWhenTheListIsReadAgain)
{
    RowFind f;
    f.columns = {list.fieldIndex(QStringLiteral("备注"))};
    f.text = QStringLiteral("第250行");
    f.match = RowFind::Whole;
    int found = -2;
    ASSERT_FALSE(list.findRow(f, found, [&](int row) { found = row; }));
    otherProgram({QStringLiteral("insert into 销售 (备注) values ('x')")});
    // Footers asked meanwhile read the list again.
    RowTotals t;
    list.requestTotals({list.fieldIndex(QStringLiteral("售价"))}, t, [](const RowTotals &) {});
    list.waitForRows();
    list.waitForTotals();
    QApplication::processEvents();
    EXPECT_EQ(found, 250);
}

TEST_F(ListAfterAnotherCommit, PagesReadInOneGoWithOneThatSawItAreLetGoToo)
{
    const int note = list.fieldIndex(QStringLiteral("备注"));
    // A sort under way: the list is read again only once it is shown.
    list.sortRows({{list.fieldIndex(QStringLiteral("日期")), true}});
    otherProgram({QStringLiteral("insert into 销售 (备注) values ('新')")});
    // Near the end, pages are read backwards in one go.
    list.cellText(260, note);
    const QString shown = list.cellText(290, note);
    EXPECT_TRUE(shown.isEmpty() || shown == QStringLiteral("第290行")) << shown.toStdString();
    list.waitForRows();
}

TEST_F(ListAfterAnotherCommit, AStatementLeftOpenElsewhereDoesNotHideIt)
{
    // A join longer than a batch, read as far as it is shown.
    Dataset join(&db, QStringLiteral("join"));
    join.setSql(QStringLiteral("select a.rowid, a.备注 from 销售 a join 销售 b on a.rowid = b.rowid"));
    join.open();
    ASSERT_FALSE(join.isWindowed());
    otherProgram({QStringLiteral("delete from 销售 where rowid <= 5"), QStringLiteral("update 销售 set 售价 = 999")});
    EXPECT_EQ(footersOf(list, QStringLiteral("售价")).rows, list.recordCount());
    list.sortRows({{list.fieldIndex(QStringLiteral("备注")), true}});
    list.waitForRows();
    QSet<QString> prices;
    const int n = list.recordCount();
    for (int r = 0; r < n; ++r)
        prices << list.value(r, QStringLiteral("售价"));
    EXPECT_EQ(n, 295);
    EXPECT_EQ(prices, QSet<QString>{QStringLiteral("999")});
}

} // namespace
