// Time to export a long list to each format; run by hand, not a test.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include "platform/exportwriters.h"
#include "platform/guard.h"

namespace {

// 100,000 lines of 15 columns as a stock list might hold: codes, Chinese
// names, amounts, dates and notes, some with commas and quotes.
class BenchTable : public ExportTable {
public:
    // The count must stay equal to the 15 entries of the title table below, since title() indexes
    // that table with no bounds check.
    int columnCount() const override { return 15; }
    QString title(int column) const override
    {
        static const char *titles[] = {"串码", "机型", "颜色", "进价", "售价", "底价", "供应商", "仓库",
                                       "日期", "时间", "经手人", "入库单号", "数量", "客户电话", "备注"};
        return QString::fromUtf8(titles[column]);
    }
    int rowCount() const override { return 100000; }
    // Columns 3 to 5 and 12 hold plain numbers; columns 0, 11 and 13 are digit strings too but are
    // reported as text.
    bool isNumeric(int column) const override { return (column >= 3 && column <= 5) || column == 12; }
    // Cells are computed from the row on every call, so nothing is stored and the same row and
    // column always give the same text.
    QString cell(int row, int column) const override
    {
        switch (column) {
        // Codes rise by 7919 per row, so row 2 gives 860000000015838; the LL suffix keeps the
        // product in 64 bits.
        case 0: return QString::number(860000000000000LL + row * 7919LL);
        case 1: return QStringLiteral("青橙M%1 Pro").arg(row % 60);
        case 2: return QStringList{QStringLiteral("黑色"), QStringLiteral("白色"), QStringLiteral("金色")}.at(row % 3);
        case 3: return QString::number(1000 + row % 3000);
        case 4: return QString::number(1200.5 + row % 3000);
        case 5: return QString::number(1100 + row % 3000);
        case 6: return QStringLiteral("深圳市第%1通讯器材公司").arg(row % 40);
        case 7: return QStringLiteral("仓库%1").arg(row % 5);
        // The month cycles 1 to 12 and the day 1 to 28, each padded to two digits, so every value
        // is a day that exists in any month.
        case 8: return QStringLiteral("2024-%1-%2").arg(row % 12 + 1, 2, 10, QLatin1Char('0')).arg(row % 28 + 1, 2, 10, QLatin1Char('0'));
        case 9: return QStringLiteral("%1:%2:00").arg(row % 24, 2, 10, QLatin1Char('0')).arg(row % 60, 2, 10, QLatin1Char('0'));
        case 10: return QStringLiteral("店员%1").arg(row % 8);
        // Twenty consecutive rows share one number: rows 0 to 19 give 1000000000, and row 20 gives
        // 1000000001.
        case 11: return QString::number(1000000000 + row / 20);
        case 12: return QStringLiteral("1");
        case 13: return QString::number(13800000000LL + row);
        // This is column 14. Nine rows in ten are empty, and rows 0, 10, 20 and so on get a note
        // holding double quotes and a comma.
        default: return row % 10 ? QString() : QStringLiteral("客户说\"屏幕有划痕\", 已换货 %1").arg(row);
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The folder and every file written into it are removed when main returns.
    QTemporaryDir dir;
    BenchTable table;
    const struct { ExportFormat format; const char *name; const char *ext; } formats[] = {
        {ExportFormat::Text, "text", "txt"}, {ExportFormat::Csv, "CSV", "csv"}, {ExportFormat::Html, "HTML", "htm"},
        {ExportFormat::Rtf, "RTF", "rtf"}, {ExportFormat::Xls, "XLS", "xls"},
    };
    std::printf("%d rows x %d columns\n", table.rowCount(), table.columnCount());
    for (const auto &f : formats) {
        const QString path = dir.filePath(QStringLiteral("bench.") + QLatin1String(f.ext));
        QElapsedTimer timer;
        // Only writeExport is timed; the file size is read after the clock is taken.
        timer.start();
        try {
            writeExport(f.format, table, path);
        } catch (const AppError &e) {
            // The first failing format ends the run with status 1, and the later formats are not
            // tried.
            std::printf("%-5s error: %s\n", f.name, qPrintable(e.message()));
            return 1;
        }
        // Dividing bytes by 1048576 gives megabytes, so a 5,242,880-byte file prints 5.0.
        std::printf("%-5s %7lld ms %8.1f MB\n", f.name, timer.elapsed(), QFileInfo(path).size() / 1048576.0);
    }
    return 0;
}
