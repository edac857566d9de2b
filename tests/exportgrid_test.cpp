/*
 * Tests the grid export entry point: the scripted save dialog supplies a path and optionally a
 * file-type entry, the name gets that entry's extension, and the scripted message boxes record
 * success, error and overwrite questions. The fixture writes a two-row stock table to a temporary
 * database file, opens a dataset on it and binds a grid with two visible columns and one hidden
 * one. An ExportDialog keeps the last chosen entry between calls, so each test reuses one instance
 * across exports.
 */
#include "support/shopfixture.h"
#include "screenkit/exportgrid.h"
#include "data/dataset.h"
#include "platform/datagrid.h"
#include "platform/xlsreader.h"
#include <QFile>
#include <QTemporaryDir>

TEST(ExportFileName, AppendsTheEntrysExtensionUnlessTheNameEndsInIt)
{
    // Each case pairs a typed name and an entry index with the expected file name; per the cases,
    // entry 1 gives .txt, 2 .csv, 3 .htm and 5 .xls, matched without regard to case.
    struct Case {
        QString typed;
        int entry;
        QString written;
    };
    // A name already ending in the extension letters is kept, even with no dot before them
    // ("abcxls"), while another extension such as ".html" for the .htm entry still gets ".htm"
    // appended.
    const QList<Case> cases = {
        {QStringLiteral("stock"), 2, QStringLiteral("stock.csv")},
        {QStringLiteral("stock.CSV"), 2, QStringLiteral("stock.CSV")},
        {QStringLiteral("abc"), 5, QStringLiteral("abc.xls")},
        {QStringLiteral("abc.XLS"), 5, QStringLiteral("abc.XLS")},
        {QStringLiteral("abcxls"), 5, QStringLiteral("abcxls")},
        {QStringLiteral("表.htm"), 3, QStringLiteral("表.htm")},
        {QStringLiteral("表.html"), 3, QStringLiteral("表.html.htm")},
        {QStringLiteral("list.xls"), 1, QStringLiteral("list.xls.txt")},
    };
    // The typed name goes into the failure message so a failing case can be told apart.
    for (const Case &c : cases)
        EXPECT_EQ(exportFileName(c.typed, c.entry), c.written) << c.typed.toStdString();
}

class ExportGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("t.db"));
        // Two rows give one heading line and two data rows to check in the exported file.
        writeDatabaseFile(path, "create table 库存(串码 text, 机型 text, 进价 real);"
                                "insert into 库存 values('860000000000001','华辰X5',1200);"
                                "insert into 库存 values('860000000000002','青橙Q9',800.5);");
        db.open(path);
        list = new Dataset(&db, QStringLiteral("list"));
        list->setSql(QStringLiteral("select * from 库存"));
        list->open();
        grid.setSource(list);
        // The third argument is false only for 进价, and the test below expects just two headings;
        // 机型 is exported under the heading 型号, not its field name.
        grid.setColumns({GridColumn(QStringLiteral("串码"), QStringLiteral("串码"), true, {}),
                         GridColumn(QStringLiteral("机型"), QStringLiteral("型号"), true, {}),
                         GridColumn(QStringLiteral("进价"), QStringLiteral("进价"), false, {})});
    }
    void TearDown() override { delete list; }
    QTemporaryDir dir;
    QString path;
    Database db;
    Dataset *list = nullptr;
    DataGrid grid;
    Msg::Script messages;
    FileDialogs::Script dialogs;
};

TEST_F(ExportGridTest, WritesEveryRowWithVisibleColumnsAndRemembersTheEntry)
{
    ExportDialog dialog;
    // No entry is given, so the dialog's default applies; the file read back below ends in .xls.
    dialogs.answer(dir.filePath(QStringLiteral("手机库存信息")));
    ASSERT_TRUE(ExportGrid(&grid, QStringLiteral("手机库存信息"), dialog));
    EXPECT_EQ(dialogs.asked[0].proposedName, QStringLiteral("手机库存信息"));
    EXPECT_EQ(dialogs.asked[0].filter, ExportDialog::kFilter);
    EXPECT_EQ(messages.lastText(), QStringLiteral("导出数据成功！"));
    EXPECT_EQ(messages.asked.last().caption, QStringLiteral("提示"));
    XlsReader xls(dir.filePath(QStringLiteral("手机库存信息.xls")), QStringLiteral("Sheet1"));
    EXPECT_EQ(xls.headings(), (QStringList{QStringLiteral("串码"), QStringLiteral("型号")}));
    ASSERT_EQ(xls.rowCount(), 2);
    // Row 1 holds the second data row's serial, so the heading line is not counted in the row
    // indices.
    EXPECT_EQ(xls.text(1, xls.column(QStringLiteral("串码"))), QStringLiteral("860000000000002"));

    // The CSV entry chosen once stays chosen for the next export.
    dialogs.answer(dir.filePath(QStringLiteral("stock")), 2);
    ASSERT_TRUE(ExportGrid(&grid, QStringLiteral("x"), dialog));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("stock.csv"))));
    // This answer carries no entry, yet the file ends in .csv because the same ExportDialog kept
    // entry 2 from the previous call.
    dialogs.answer(dir.filePath(QStringLiteral("again")));
    ASSERT_TRUE(ExportGrid(&grid, QStringLiteral("x"), dialog));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("again.csv"))));
}

TEST_F(ExportGridTest, CancelIsSilentAndWriteErrorsGoToTheErrorBox)
{
    ExportDialog dialog;
    // No answer is queued, so the save dialog counts as canceled: ExportGrid returns false and
    // shows no message.
    EXPECT_FALSE(ExportGrid(&grid, QStringLiteral("x"), dialog));
    EXPECT_TRUE(messages.asked.isEmpty());

    // The folder does not exist, so writing fails; exactly one error box appears and the success
    // text never does.
    dialogs.answer(dir.filePath(QStringLiteral("没有的文件夹/x")));
    EXPECT_FALSE(ExportGrid(&grid, QStringLiteral("x"), dialog));
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Error);
    EXPECT_NE(messages.lastText(), QStringLiteral("导出数据成功！"));
}

TEST_F(ExportGridTest, TheOverwriteQuestionNamesTheFileThatWillBeWritten)
{
    ExportDialog dialog;
    const QString written = dir.filePath(QStringLiteral("stock.csv"));
    QFile old(written);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    // "stock" itself does not exist; "stock.csv", which would be written, does.
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "kept");
        messages.clear();
        // The scripted answer to the overwrite question decides whether stock.csv is replaced.
        messages.answer(replace);
        dialogs.answer(dir.filePath(QStringLiteral("stock")), 2);
        EXPECT_EQ(ExportGrid(&grid, QStringLiteral("x"), dialog), replace);
        // The file dialog's own overwrite prompt is off, since "stock" does not exist; ExportGrid
        // asks instead, naming stock.csv with native separators.
        EXPECT_FALSE(dialogs.asked.last().confirmOverwrite);
        ASSERT_FALSE(messages.asked.isEmpty());
        EXPECT_EQ(messages.asked[0].kind, Msg::Kind::Question);
        EXPECT_EQ(messages.asked[0].text,
                  QStringLiteral("文件“%1”已经存在，要替换它吗？").arg(QDir::toNativeSeparators(written)));
        QFile f(written);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A kept file still holds "old", a replaced one does not, and only the replacing run
        // reports success.
        EXPECT_EQ(f.readAll() == "old", !replace);
        EXPECT_EQ(messages.lastText() == QStringLiteral("导出数据成功！"), replace);
    }
}
