#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include "platform/exportwriters.h"
#include "platform/guard.h"
#include "platform/report.h"
#include "platform/xlsreader.h"

namespace {

class XlsReading : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Workbooks for the reader are made by our own writer.
    QString write(const ExportTable &sheet, const QString &name = QStringLiteral("串码信息.xls"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeXls(sheet, path));
        return path;
    }
    // The AppError message of a failing step, or "" when it did not fail.
    template <class F>
    static QString errorOf(F &&f)
    {
        try {
            f();
        } catch (const AppError &e) {
            return e.message();
        }
        return QString();
    }
};

} // namespace

TEST_F(XlsReading, ReadsColumnsByHeadingWithNumbersAsTyped)
{
    // The SIM-card layout in a shuffled order; codes stored as numbers, as
    // Excel keeps them when typed into a cell.
    ReportRows s({QStringLiteral("备注"), QStringLiteral("售价"), QStringLiteral("号码"), QStringLiteral("串码"),
                  QStringLiteral(" 运营商 "), QStringLiteral("进价")},
                 {
                     {QStringLiteral("新卡"), QStringLiteral("50"), QStringLiteral("13800138000"),
                      QStringLiteral("860123456789012"), QStringLiteral("星网"), QStringLiteral("12.5")},
                     {QString(), QString(), QStringLiteral("13900139000"), QStringLiteral("356938035643809"),
                      QString(), QStringLiteral("-0.25")},
                     {QStringLiteral("只有备注")},
                 });
    s.setNumeric({1, 2, 3, 5});
    XlsReader reader(write(s), QStringLiteral("sheet1"));
    ASSERT_EQ(reader.rowCount(), 3);
    const int number = reader.column(QStringLiteral("号码"));
    const int imei = reader.column(QStringLiteral("串码"));
    const int cost = reader.column(QStringLiteral("进价"));
    const int price = reader.column(QStringLiteral("售价"));
    EXPECT_EQ(reader.column(QStringLiteral("运营商")), 4) << "headings compare trimmed";
    EXPECT_EQ(reader.text(0, number), QStringLiteral("13800138000"));
    EXPECT_EQ(reader.text(0, imei), QStringLiteral("860123456789012"));
    EXPECT_EQ(reader.text(1, imei), QStringLiteral("356938035643809"));
    EXPECT_EQ(reader.text(0, cost), QStringLiteral("12.5"));
    EXPECT_EQ(reader.text(1, cost), QStringLiteral("-0.25"));
    EXPECT_EQ(reader.text(0, price), QStringLiteral("50"));
    EXPECT_EQ(reader.text(0, reader.column(QStringLiteral("备注"))), QStringLiteral("新卡"));
    EXPECT_EQ(reader.text(1, price), QString()) << "blank cell";
    EXPECT_EQ(reader.text(2, number), QString()) << "row with only a note";
    EXPECT_EQ(reader.text(2, 0), QStringLiteral("只有备注"));
    EXPECT_EQ(reader.text(3, 0), QString()) << "past the last row";
}

TEST_F(XlsReading, NumbersReadAsTheScreensShowThem)
{
    const struct { double value; const char *text; } cases[] = {
        {860123456789012.0, "860123456789012"},
        {13800138000.0, "13800138000"},
        {1234567890123456789.0, "1234567890123456768"}, // all the digits the double has
        {-5.0, "-5"},
        {-0.0, "0"},
        {30.0, "30"},
        {12.5, "12.5"},
        {0.1 + 0.2, "0.3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XlsReader::numberText(c.value), QLatin1String(c.text)) << c.text;
}

TEST_F(XlsReading, PicksTheSheetByNameInAnyCase)
{
    // A list over one sheet's rows continues on "Sheet2".
    ReportRows s({QStringLiteral("串码")}, {});
    for (int i = 0; i < 65536; ++i)
        s.append({QString::number(i)});
    const QString path = write(s);
    EXPECT_EQ(XlsReader::sheetNames(path), (QStringList{QStringLiteral("Sheet1"), QStringLiteral("Sheet2")}));
    XlsReader second(path, QStringLiteral(" SHEET2"));
    EXPECT_EQ(second.headings(), QStringList{QStringLiteral("串码")});
    ASSERT_EQ(second.rowCount(), 1);
    EXPECT_EQ(second.text(0, second.column(QStringLiteral("串码"))), QStringLiteral("65535"));
}

TEST_F(XlsReading, MissingFileSheetOrHeadingIsAnError)
{
    const ReportRows s({QStringLiteral("号码")}, {{QStringLiteral("13800138000")}});
    const QString path = write(s, QStringLiteral("号卡导入格式.xls"));
    const QString notXls = dir.filePath(QStringLiteral("清单.xls"));
    {
        QFile f(notXls);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("串码\n860123456789012\n");
    }
    const QString missing = dir.filePath(QStringLiteral("没有.xls"));

    const struct { QString error; QStringList mentions; } cases[] = {
        {errorOf([&] { XlsReader(missing, QStringLiteral("sheet1")); }), {QStringLiteral("没有.xls")}},
        {errorOf([&] { XlsReader(notXls, QStringLiteral("sheet1")); }), {QStringLiteral("清单.xls")}},
        {errorOf([&] { XlsReader(path, QStringLiteral("号卡")); }),
         {QStringLiteral("号卡导入格式.xls"), QStringLiteral("“号卡”")}},
        {errorOf([&] { XlsReader(path, QStringLiteral("sheet1")).column(QStringLiteral("串码")); }),
         {QStringLiteral("号卡导入格式.xls"), QStringLiteral("“串码”")}},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(c.error.isEmpty());
        for (const QString &m : c.mentions)
            EXPECT_TRUE(c.error.contains(m)) << c.error.toStdString();
    }
    EXPECT_EQ(XlsReader(path, QStringLiteral("Sheet1")).findColumn(QStringLiteral("串码")), -1);
}
