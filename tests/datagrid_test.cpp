/*
 * Drives DataGrid over a Dataset on a 货物 table in a temporary file: footers of fixed text, counts
 * and sums, whether added up from held rows or summed in SQL on the background reader; how real
 * numbers show; sorting by clicks on titles; deleting after a sort; hidden columns and exports;
 * find; and mouse and keys. Each test adds rows with add, hands the list to the grid with
 * setSource and opens it. The helpers read the view's model and click through QTest, so checks see
 * the rows in the order the operator sees them. BatchSize and a local guard change Dataset's
 * static limits for one scope, so that a few thousand rows behave as a long list.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include "data/backgroundreader.h"
#include "data/database.h"
#include "data/dataset.h"
#include "platform/datagrid.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/numbertext.h"
#include <sqlite3.h>

namespace {

// Members are destroyed in reverse order: the grid first, then the list it shows, then db, then
// the folder holding the file.
class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("grid.db"));
        // Opening for writing creates the empty file that Database::open requires.
        QFile(path).open(QIODevice::WriteOnly);
        db.open(path);
        db.exec(QStringLiteral("create table 货物 (名称 text, 类别 text, 价格 real, 数量 integer)"));
        list.setSql(QStringLiteral("select rowid as _rowid_, * from 货物"));
        // A fixed size gives the grid a viewport to lay rows and columns out in.
        grid.resize(600, 300);
    }

    void add(const QString &name, const QString &kind, double price, int count)
    {
        // The int count binds as an integer into the integer column.
        db.exec(QStringLiteral("insert into 货物 values(?, ?, ?, ?)"), {name, kind, price, count});
    }

    // Names down the grid, as the operator sees them.
    QStringList shownNames() const
    {
        // Reads the model rather than the list, so the names follow whatever sort the grid shows.
        QStringList names;
        const QAbstractItemModel *m = grid.view()->model();
        const int c = grid.columnOf(QStringLiteral("名称"));
        for (int r = 0; r < m->rowCount(); ++r)
            names << m->index(r, c).data().toString();
        return names;
    }

    int selectedRow() const
    {
        const QModelIndexList rows = grid.view()->selectionModel()->selectedRows();
        // -1 when no row, or more than one, is selected.
        return rows.size() == 1 ? rows.first().row() : -1;
    }

    void clickRow(int row)
    {
        QTableView *v = grid.view();
        // Clicks the middle of the row's 名称 cell, as the operator would.
        const QRect r = v->visualRect(v->model()->index(row, grid.columnOf(QStringLiteral("名称"))));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    }

    void clickTitle(const QString &field, Qt::KeyboardModifiers modifiers = {})
    {
        QHeaderView *h = grid.view()->horizontalHeader();
        const int c = grid.columnOf(field);
        // Clicks the middle of the column's header section; Ctrl as a modifier adds a sort key
        // instead of starting over.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, modifiers,
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }

    QTemporaryDir dir;
    Database db;
    Dataset list{&db, QStringLiteral("list")};
    DataGrid grid;
};

TEST_F(DataGridTest, FootersShowTextCountAndSumAndFollowDeletesAndReopening)
{
    // Sums: price 0.1 + 0.2 + 12 = 12.3, count 3 kinds, 数量 5 + 5 + 10 = 20.
    add(QStringLiteral("甲"), QStringLiteral("A"), 0.1, 5);
    add(QStringLiteral("乙"), QStringLiteral("A"), 0.2, 5);
    add(QStringLiteral("丙"), QStringLiteral("B"), 12, 10);
    grid.setColumns({
        GridColumn(QStringLiteral("名称"), QStringLiteral("品名"), GridFooter::fixed(QStringLiteral("合计"))),
        GridColumn(QStringLiteral("类别"), {}, GridFooter::count()),
        GridColumn(QStringLiteral("价格"), {}, GridFooter::sum()),
        GridColumn(QStringLiteral("数量"), {}, true, {GridFooter::none(), GridFooter::sum()}),
    });
    grid.setSource(&list);
    list.open();
    ASSERT_EQ(grid.footerRowCount(), 2);
    EXPECT_EQ(grid.footerText(0, QStringLiteral("名称")), QStringLiteral("合计"));
    EXPECT_EQ(grid.footerText(0, QStringLiteral("类别")), QStringLiteral("3"));
    EXPECT_EQ(grid.footerText(0, QStringLiteral("价格")), QStringLiteral("12.3"));
    EXPECT_EQ(grid.footerText(0, QStringLiteral("数量")), QString());
    EXPECT_EQ(grid.footerText(1, QStringLiteral("数量")), QStringLiteral("20"));

    list.moveTo(2);
    // Deleting 丙 leaves 甲 and 乙: count 2, price 0.1 + 0.2 shown as 0.3.
    list.deleteCurrent();
    EXPECT_EQ(grid.footerText(0, QStringLiteral("类别")), QStringLiteral("2"));
    EXPECT_EQ(grid.footerText(0, QStringLiteral("价格")), QStringLiteral("0.3"));

    // A row written behind the list's back is not among its rows until it reopens.
    add(QStringLiteral("丁"), QStringLiteral("B"), 100, 1);
    list.first();
    // Deletes 甲, leaving 乙 alone among the list's rows, although 丁 is in the table.
    list.deleteCurrent();
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("乙")});
    EXPECT_EQ(grid.footerText(0, QStringLiteral("类别")), QStringLiteral("1"));
    EXPECT_EQ(grid.footerText(0, QStringLiteral("价格")), QStringLiteral("0.2"));
    list.reopen();
    EXPECT_EQ(grid.footerText(0, QStringLiteral("类别")), QStringLiteral("2"));
    // After reopening, 乙 and 丁 are read: count 2 and price 0.2 + 100 = 100.2.
    EXPECT_EQ(grid.footerText(0, QStringLiteral("价格")), QStringLiteral("100.2"));

    list.setSql(QStringLiteral("select rowid as _rowid_, * from 货物 where 类别 = ?"), {QStringLiteral("无")});
    list.open();
    // On no rows the count and the sums read 0 rather than empty.
    EXPECT_EQ(grid.footerText(0, QStringLiteral("类别")), QStringLiteral("0"));
    EXPECT_EQ(grid.footerText(0, QStringLiteral("价格")), QStringLiteral("0"));
    EXPECT_EQ(grid.footerText(1, QStringLiteral("数量")), QStringLiteral("0"));
}

TEST_F(DataGridTest, FooterTotalsCoverEveryRowOfALongListBeforeItHasArrived)
{
    Transaction t(db);
    for (int i = 1; i <= 5000; ++i)
        add(QString::number(i), QStringLiteral("A"), 0.5, i);
    t.commit();
    grid.setColumns({GridColumn(QStringLiteral("名称"), {}, GridFooter::count()),
                     GridColumn(QStringLiteral("价格"), {}, GridFooter::sum()),
                     GridColumn(QStringLiteral("数量"), {}, GridFooter::sum())});
    grid.setSource(&list);
    list.open();
    // Fewer rows are loaded than exist, yet the footers must cover all 5000.
    EXPECT_LT(list.loadedRows(), 5000);
    EXPECT_EQ(grid.footerText(0, QStringLiteral("名称")), QStringLiteral("5000"));
    EXPECT_EQ(grid.footerText(0, QStringLiteral("价格")), QStringLiteral("2500"));
    // 5000 rows × 0.5 = 2500, and 1 + 2 + … + 5000 = 5000 × 5001 / 2 = 12502500.
    EXPECT_EQ(grid.footerText(0, QStringLiteral("数量")), QStringLiteral("12502500"));
}

// Reads a list in batches of the given size while it lives.
struct BatchSize {
    // Dataset::batchSize is static and shared by every list; the old value is kept so the
    // destructor can put it back.
    explicit BatchSize(int rows) : m_old(Dataset::batchSize) { Dataset::batchSize = rows; }
    ~BatchSize() { Dataset::batchSize = m_old; }
    int m_old;
};

TEST_F(DataGridTest, FootersFromHeldRowsEqualTheSqlFooters)
{
    // The same value goes into a column of each kind: REAL turns number-like
    // text into numbers, TEXT keeps numbers as text, an untyped column keeps
    // whatever it is given.
    db.exec(QStringLiteral("create table 混合 (实数 real, 整数 integer, 文本 text, 无类型)"));
    const QStringList fields{QStringLiteral("实数"), QStringLiteral("整数"), QStringLiteral("文本"),
                             QStringLiteral("无类型")};
    struct Case {
        const char *name;
        // The same value goes into all four columns of a row.
        QVariantList values;
    };
    QVariantList tenths;
    for (int i = 0; i < 700; ++i)
        tenths << (i % 3 == 0 ? 0.1 : i % 3 == 1 ? 0.7 : 1234.56);
    const Case cases[] = {
        {"numbers", {12.5, 30, 0.1, 0.2, -3.75, 1999, 0.1 + 0.2}},
        {"empty cells", {QVariant(), QString(), 5, QVariant()}},
        {"no rows", {}},
        {"text in a number column",
         {QStringLiteral("abc"), QStringLiteral("12abc"), QStringLiteral(" 7 "), QStringLiteral("1e3"),
          QStringLiteral("-"), QStringLiteral(".5"), QStringLiteral("inf"), QStringLiteral("0x10"),
          QStringLiteral("+3"), QStringLiteral("5e"), QStringLiteral("2.5E-1x"), QStringLiteral("３"),
          QStringLiteral("-.25"), QStringLiteral("1,5")}},
        {"large whole numbers", {qint64(9007199254740993), qint64(1) << 62, -qint64(123456789012345)}},
        {"rounding over many rows", tenths},
    };
    QList<GridColumn> columns;
    for (const QString &f : fields)
        columns << GridColumn(f, {}, true, {GridFooter::sum(), GridFooter::count()});
    grid.setColumns(columns);
    Dataset mixed(&db, QStringLiteral("mixed"));
    mixed.setSql(QStringLiteral("select * from 混合"));
    grid.setSource(&mixed);

    auto footers = [&] {
        QStringList texts;
        for (const QString &f : fields)
            texts << grid.footerText(0, f);
        // Appends the first column's count from footer row 1 after the four sums.
        return texts << grid.footerText(1, fields[0]);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("delete from 混合"));
        {
            Transaction t(db);
            for (const QVariant &v : c.values)
                db.exec(QStringLiteral("insert into 混合 values(?, ?, ?, ?)"), {v, v, v, v});
            t.commit();
        }
        // Read whole: added up from the rows held.
        mixed.open();
        // With the default batch size each case's few rows are read whole, so totals come from the
        // held rows.
        ASSERT_FALSE(mixed.canFetchMore());
        const QStringList held = footers();
        const QVector<int> all{0, 1, 2, 3};
        RowTotals fromRows;
        // With every column asked for, requestTotals must answer from the held rows at once and
        // fill fromRows.
        ASSERT_TRUE(mixed.requestTotals(all, fromRows, nullptr));
        sqlite3_stmt *sql = db.prepare(QStringLiteral(
            "select count(*), total(实数), total(整数), total(文本), total(无类型) from (select * from 混合)"));
        ASSERT_EQ(sqlite3_step(sql), SQLITE_ROW);
        EXPECT_EQ(fromRows.rows, sqlite3_column_int(sql, 0));
        for (int i = 0; i < all.size(); ++i)
            EXPECT_EQ(fromRows.sums[i], sqlite3_column_double(sql, i + 1)) << fields[i].toStdString();
        sqlite3_finalize(sql);

        // Not read whole: summed by SQL on the background reader.
        BatchSize one(1);
        mixed.open();
        // With one row, a batch of one reads everything and nothing is left for the background
        // reader; with no rows there is nothing to sum.
        if (c.values.size() > 1) {
            EXPECT_TRUE(grid.footersPending());
        }
        // The SQL footers must show the very texts the held footers showed.
        EXPECT_EQ(footers(), held);
    }
}

TEST_F(DataGridTest, RealNumbersShowAsTheScreensWriteThem)
{
    // Includes -0.0, the smallest subnormal 5e-324, 2^53 + 1 and a value with 19 digits, whose
    // text must be what formatNumber gives.
    const double values[] = {1299.5, 0.1 + 0.2, 0.0001, 0.001234, 1e20, 123456789012345, 1234567890123456789.0,
                             -0.0, 0, -2.5, 1.0 / 3, 9007199254740993.0, 5e-324};
    for (double v : values)
        add(QStringLiteral("x"), QStringLiteral("A"), v, 1);
    list.open();
    // Rows are read back in insertion order, one per value.
    for (int row = 0; row < int(std::size(values)); ++row)
        EXPECT_EQ(list.value(row, QStringLiteral("价格")), formatNumber(values[row])) << values[row];
}

TEST_F(DataGridTest, FootersOfALongListArriveLaterAndOnlyForTheRowsShown)
{
    {
        Transaction t(db);
        for (int i = 1; i <= 3000; ++i)
            add(QString::number(i), i % 2 ? QStringLiteral("A") : QStringLiteral("B"), 2, i);
        t.commit();
    }
    // Batches of 100 keep the 3000-row list from being read whole.
    BatchSize batch(100);
    grid.setColumns({GridColumn(QStringLiteral("名称"), {}, GridFooter::count()),
                     GridColumn(QStringLiteral("数量"), {}, GridFooter::sum())});
    grid.setSource(&list);
    list.open();
    QApplication::processEvents();   // the first screen paints; the totals are asked for
    EXPECT_TRUE(grid.footersPending());
    // Reopened on other rows before the answer came: only the new answer shows.
    list.setSql(QStringLiteral("select rowid as _rowid_, * from 货物 where 类别 = ?"), {QStringLiteral("B")});
    // B holds 1500 rows summing to 2 + 4 + … + 3000 = 1500 × 1501 = 2251500.
    list.open();
    EXPECT_EQ(grid.footerText(0, QStringLiteral("名称")), QStringLiteral("1500"));
    EXPECT_EQ(grid.footerText(0, QStringLiteral("数量")), QStringLiteral("2251500"));

    // A long list holds a window of its rows, read as the database stands: a
    // row written while the answer is on its way, which may or may not hold
    // it, is counted in the list and its footers alike.
    list.reopen();
    grid.refreshFooters();
    // Written after the footers were asked for: 1500 + 1 rows, and 2251500 + 1000000 = 3251500.
    add(QStringLiteral("新"), QStringLiteral("B"), 2, 1000000);
    EXPECT_EQ(grid.footerText(0, QStringLiteral("名称")), QStringLiteral("1501"));
    EXPECT_EQ(grid.footerText(0, QStringLiteral("数量")), QStringLiteral("3251500"));
    EXPECT_EQ(list.recordCount(), 1501);

    // Read whole but longer than the rows summed on the window's thread:
    // summed beside it all the same.
    list.reopen();
    // Reads the whole list into the held rows, 1501 of them.
    list.fetchAll();
    {
        struct HeldLimit {
            // heldTotalsLimit is static; the guard puts the old value back when the block ends,
            // even if a check above fails.
            int old = Dataset::heldTotalsLimit;
            ~HeldLimit() { Dataset::heldTotalsLimit = old; }
        } restore;
        // With 1501 held rows over a limit of 1000, the footers are summed beside the window
        // rather than added up from the held rows, yet must give the same numbers.
        Dataset::heldTotalsLimit = 1000;
        grid.refreshFooters();
        EXPECT_TRUE(grid.footersPending());
        EXPECT_EQ(grid.footerText(0, QStringLiteral("名称")), QStringLiteral("1501"));
        EXPECT_EQ(grid.footerText(0, QStringLiteral("数量")), QStringLiteral("3251500"));
    }

    // Inside a write not yet committed, only this connection sees the rows.
    list.reopen();
    // Never committed; the rollback at the end of the test removes the row again.
    Transaction t(db);
    add(QStringLiteral("未提交"), QStringLiteral("B"), 2, 1);
    list.reopen();
    // Reopened inside the open write, this connection counts 1501 + 1 = 1502.
    EXPECT_EQ(grid.footerText(0, QStringLiteral("名称")), QStringLiteral("1502"));
}

TEST_F(DataGridTest, TheBackgroundReaderReadsBesideAWriteAndCloseLeavesTheFileWhole)
{
    add(QStringLiteral("甲"), QStringLiteral("A"), 1, 1);
    std::shared_ptr<BackgroundReader> reader = db.backgroundReader();
    Transaction t(db);
    add(QStringLiteral("乙"), QStringLiteral("A"), 1, 1);
    QString seen;
    reader->wait(reader->post([&](Database *own, const std::atomic<bool> &) {
        // The job is handed the reader's own connection; a null one would be reported as none.
        seen = own ? own->scalar(QStringLiteral("select count(*) from 货物")) : QStringLiteral("none");
    }));
    EXPECT_EQ(seen, QStringLiteral("1"));   // the committed rows, without waiting for the writer
    t.commit();

    // Another connection stays open, as the login's does; the file alone
    // must still hold every commit once the program's connection closes.
    Database other;
    // Opened read-only on the same file and left open past db's close.
    other.open(db.path(), true);
    EXPECT_EQ(other.scalar(QStringLiteral("select count(*) from 货物")), QStringLiteral("2"));
    // Releases the reader before closing db.
    reader.reset();
    db.close();
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    // Only the main file is copied, without its log, so the copy has only what closing left in the
    // file itself.
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("grid.db")), copy));
    Database copied;
    copied.open(copy, true);
    EXPECT_EQ(copied.scalar(QStringLiteral("select count(*) from 货物")), QStringLiteral("2"));
}

TEST_F(DataGridTest, AReadingConnectionThatCannotOpenIsSaidAndTheListOpensOnceItCan)
{
    {
        Transaction t(db);
        for (int i = 1; i <= 300; ++i)
            add(QString::number(i), QStringLiteral("A"), 2, i);
        t.commit();
    }
    BatchSize batch(100);
    grid.setColumns({GridColumn(QStringLiteral("名称"), {}, GridFooter::count()),
                     GridColumn(QStringLiteral("数量"), {}, GridFooter::sum())});
    grid.setSource(&list);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The program's connection holds the file's first page; on the disk it is spoilt.
    db.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    db.scalar(QStringLiteral("select count(*) from 货物"));
    QFile f(db.path());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // A SQLite file begins with a 100-byte header; it is kept so the file can be repaired
    // afterwards.
    const QByteArray header = f.read(100);
    f.seek(0);
    f.write(QByteArray(100, '\0'));
    f.flush();

    // Collects the messages the code would show, so the test can read their text and details.
    Msg::Script messages;
    // guard returns false when the work inside it failed and the failure was told.
    EXPECT_FALSE(guard([&] { list.open(); }));
    ASSERT_EQ(messages.asked.size(), 1);
    // The file named in the operator's words; the engine's for the details alone.
    EXPECT_TRUE(messages.asked[0].text.contains(QDir::toNativeSeparators(db.path()))) << messages.lastText().toStdString();
    EXPECT_FALSE(messages.asked[0].text.contains(QStringLiteral("not a database"))) << messages.lastText().toStdString();
    EXPECT_TRUE(messages.asked[0].details.contains(QStringLiteral("file is not a database")))
        << messages.asked[0].details.toStdString();
    // A failed open leaves the grid with no rows.
    EXPECT_EQ(grid.view()->model()->rowCount(), 0);

    // Asked again once the file reads, the list has every row, sorts and finds.
    f.seek(0);
    f.write(header);
    f.close();
    list.open();
    clickTitle(QStringLiteral("数量"));
    // Two clicks on the same title sort 数量 descending.
    clickTitle(QStringLiteral("数量"));
    list.waitForRows();
    EXPECT_EQ(grid.footerText(0, QStringLiteral("名称")), QStringLiteral("300"));
    // Descending by 数量, the row named 300 comes first.
    EXPECT_EQ(shownNames().value(0), QStringLiteral("300"));
    EXPECT_TRUE(grid.findNext(QStringLiteral("150")));
    // Nothing after the repair raised another message.
    EXPECT_EQ(messages.asked.size(), 1);
}

TEST_F(DataGridTest, DeleteAfterSortingDeletesTheRowTheOperatorSelected)
{
    add(QStringLiteral("甲"), QStringLiteral("A"), 3, 1);
    add(QStringLiteral("乙"), QStringLiteral("A"), 1, 1);
    add(QStringLiteral("丙"), QStringLiteral("A"), 2, 1);
    grid.setSource(&list);
    list.open();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // The grid follows the list's moves, and the list follows clicks.
    list.next();
    // The list's next moves the grid's selection to row 1.
    EXPECT_EQ(selectedRow(), 1);
    clickRow(2);
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(list.fieldAsString(QStringLiteral("名称")), QStringLiteral("丙"));

    // A sort shows the new order from its top, its first row current.
    clickTitle(QStringLiteral("价格"));
    // Ascending price: 乙 at 1, 丙 at 2, 甲 at 3.
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("甲")}));
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(list.fieldAsString(QStringLiteral("名称")), QStringLiteral("乙"));
    clickTitle(QStringLiteral("价格"));
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("甲"), QStringLiteral("丙"), QStringLiteral("乙")}));
    ASSERT_EQ(grid.sortKeys().size(), 1);
    // A second click on the same title turns that key descending; the pair's second member false
    // marks it.
    EXPECT_FALSE(grid.sortKeys().first().second);

    clickRow(0);
    // Row 0 of the descending sort is 甲, not the row that had been 0 in insertion order.
    list.deleteCurrent();
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(名称) from 货物")), QStringLiteral("乙,丙"));
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("丙"), QStringLiteral("乙")}));
    EXPECT_EQ(selectedRow(), list.currentRow());
    // The selection and the list's current row land together on 丙, now at the top.
    EXPECT_EQ(list.fieldAsString(QStringLiteral("名称")), QStringLiteral("丙"));
}

TEST_F(DataGridTest, CtrlClickedTitlesSortOnSeveralColumns)
{
    // Kind and price: a B 2, b A 10, c B 1, d A 9, e A 9.5.
    add(QStringLiteral("a"), QStringLiteral("B"), 2, 1);
    add(QStringLiteral("b"), QStringLiteral("A"), 10, 1);
    add(QStringLiteral("c"), QStringLiteral("B"), 1, 1);
    add(QStringLiteral("d"), QStringLiteral("A"), 9, 1);
    add(QStringLiteral("e"), QStringLiteral("A"), 9.5, 1);
    grid.setSource(&list);
    list.open();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    struct Step {
        const char *field;
        Qt::KeyboardModifiers modifiers;
        const char *order;
    };
    const Step steps[] = {
        {"类别", {}, "bdeac"},   // stable: the statement's order within a kind
        {"价格", Qt::ControlModifier, "debca"},   // numbers, not text: 9 < 9.5 < 10
        {"价格", Qt::ControlModifier, "bedac"},   // Ctrl again turns that key
        {"价格", {}, "cadeb"},   // a plain click starts over
    };
    for (const Step &s : steps) {
        clickTitle(QString::fromUtf8(s.field), s.modifiers);
        EXPECT_EQ(shownNames().join(QString()), QLatin1String(s.order)) << s.field;
    }
}

TEST_F(DataGridTest, HiddenColumnsKeepTheirValuesAndStayOutOfExports)
{
    add(QStringLiteral("甲"), QStringLiteral("A"), 3, 7);
    // The third argument false hides 价格; 数量 is given no title.
    grid.setColumns({GridColumn(QStringLiteral("名称"), QStringLiteral("品名")),
                     GridColumn(QStringLiteral("价格"), QStringLiteral("进价"), false),
                     GridColumn(QStringLiteral("数量"))});
    grid.setSource(&list);
    list.open();
    QTableView *v = grid.view();
    // The column's own width is noted before fitting to the width changes it.
    const int ownWidth = v->columnWidth(0);
    grid.setFitToWidth(true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    EXPECT_TRUE(v->isColumnHidden(grid.columnOf(QStringLiteral("价格"))));
    EXPECT_EQ(list.fieldAsString(QStringLiteral("价格")), QStringLiteral("3"));
    // Fields the screen did not list are not shown at all.
    EXPECT_EQ(grid.columnOf(QStringLiteral("类别")), -1);
    // The two visible columns share the viewport's whole width; the hidden one takes none of it.
    EXPECT_EQ(v->columnWidth(0) + v->columnWidth(2), v->viewport()->width());

    auto exported = grid.exportTable();
    ASSERT_EQ(exported->columnCount(), 2);
    EXPECT_EQ(exported->title(0), QStringLiteral("品名"));
    // A column without a title is exported under its field name.
    EXPECT_EQ(exported->title(1), QStringLiteral("数量"));
    EXPECT_EQ(exported->cell(0, 1), QStringLiteral("7"));

    grid.setColumnVisible(QStringLiteral("价格"), true);
    EXPECT_FALSE(v->isColumnHidden(grid.columnOf(QStringLiteral("价格"))));
    // Shown again, 进价 takes its place between the other two in the export.
    EXPECT_EQ(grid.exportTable()->title(1), QStringLiteral("进价"));
    list.reopen();
    // The column stays visible after the list reopens.
    EXPECT_TRUE(grid.isColumnVisible(QStringLiteral("价格")));

    // Turned off, the columns get back the widths they had before.
    EXPECT_NE(v->columnWidth(0), ownWidth);
    grid.setFitToWidth(false);
    EXPECT_EQ(v->columnWidth(0), ownWidth);
    EXPECT_GT(v->columnWidth(grid.columnOf(QStringLiteral("价格"))), 0);
}

TEST_F(DataGridTest, FindMovesToTheNextMatchingRowAndWrapsRound)
{
    add(QStringLiteral("米粒"), QStringLiteral("A"), 1, 1);
    add(QStringLiteral("飞米"), QStringLiteral("B"), 2, 1);
    add(QStringLiteral("青橙"), QStringLiteral("米"), 3, 1);
    grid.setSource(&list);
    list.open();

    // The search starts after the current row 0, so 飞米 at row 1 is found first.
    EXPECT_TRUE(grid.findNext(QStringLiteral("米")));
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_TRUE(grid.findNext(QStringLiteral("米")));
    EXPECT_EQ(list.currentRow(), 2);   // found in another column
    EXPECT_TRUE(grid.findNext(QStringLiteral("米"), QStringLiteral("名称")));
    // Limited to 名称, the search wraps past the end back to 米粒 at row 0.
    EXPECT_EQ(list.currentRow(), 0);   // round again from the top
    EXPECT_EQ(selectedRow(), 0);
    // Whole matches the entire cell: only row 2's kind is exactly 米.
    EXPECT_TRUE(grid.findNext(QStringLiteral("米"), QStringLiteral("类别"), GridFindMatch::Whole));
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_FALSE(grid.findNext(QStringLiteral("蓝莓")));
    // A text found nowhere leaves the current row where it was.
    EXPECT_EQ(list.currentRow(), 2);
}

TEST_F(DataGridTest, DoubleClickAndKeysReachTheScreen)
{
    add(QStringLiteral("甲"), QStringLiteral("A"), 1, 1);
    add(QStringLiteral("乙"), QStringLiteral("A"), 2, 1);
    grid.setSource(&list);
    list.open();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy doubles(&grid, &DataGrid::doubleClicked);
    QSignalSpy keys(&grid, &DataGrid::keyPressed);

    QTableView *v = grid.view();
    auto doubleClick = [v](QPoint at) {
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
        // A click, then a double click and a release, as QTest needs for the view to see a double
        // click.
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(v->visualRect(v->model()->index(1, 0)).center());
    EXPECT_EQ(doubles.size(), 1);
    EXPECT_EQ(list.currentRow(), 1);
    // Below the last row there is no row to act on.
    doubleClick(QPoint(5, v->viewport()->height() - 5));
    EXPECT_EQ(doubles.size(), 1);

    // The popup menu acts on the row under the mouse.
    QMenu menu;
    menu.addAction(QStringLiteral("删除"));
    grid.setPopupMenu(&menu);
    const QPoint first = v->visualRect(v->model()->index(0, 0)).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, first, v->viewport()->mapToGlobal(first));
    QApplication::sendEvent(v->viewport(), &menuEvent);
    EXPECT_TRUE(menu.isVisible());
    // Opening the menu made the row under the mouse, row 0, current.
    EXPECT_EQ(list.currentRow(), 0);
    menu.hide();
    list.next();

    v->setFocus();
    QTest::keyClick(v, Qt::Key_Up);
    EXPECT_EQ(list.currentRow(), 0);
    QTest::keyClick(v, Qt::Key_Return);
    // Both Up and Return reached the screen through keyPressed.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys.last().at(0).toInt(), int(Qt::Key_Return));

    // Ctrl+F is the grid's own: its find dialog.
    QTest::keyClick(v, Qt::Key_F, Qt::ControlModifier);
    auto *find = grid.findChild<QDialog *>(QStringLiteral("findDialog"));
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    // Ctrl+F opens the grid's find dialog and is not passed on as a key press.
    EXPECT_NE(keys.last().at(0).toInt(), int(Qt::Key_F));
    find->hide();
}

} // namespace
