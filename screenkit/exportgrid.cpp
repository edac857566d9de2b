/*
 * Exports a grid to a file in one of five formats. ExportGrid asks for a name, repairs the
 * remembered filter index and derives the final path with exportFileName. It then asks about
 * replacing that path and writes the grid's export table under a progress dialog inside guard. The
 * success box appears only when guard and the writer both report success.
 */
#include "screenkit/exportgrid.h"
#include "platform/datagrid.h"
#include "platform/exportprogress.h"
#include "platform/exportwriters.h"
#include "platform/filedialogs.h"
#include "platform/guard.h"
#include "platform/messagebox.h"

namespace {
// The order follows the entries 1 to 5 of ExportDialog::kFilter: entry 1 is txt and entry 5 is
// xls.
const char *const kExtensions[] = {"txt", "csv", "htm", "rtf", "xls"};

// Any index outside 1..5 falls back to 5, the xls entry.
int validIndex(int filterIndex) { return (filterIndex >= 1 && filterIndex <= 5) ? filterIndex : 5; }
} // namespace

QString exportFileName(const QString &typed, int filterIndex)
{
    const QString ext = QString::fromLatin1(kExtensions[validIndex(filterIndex) - 1]);
    // Only the last three characters are compared, ignoring case: "a.CSV" with entry 2 stays as
    // typed, while "report" with entry 1 becomes "report.txt".
    if (typed.right(3).toUpper() == ext.toUpper())
        return typed;
    return typed + QLatin1Char('.') + ext;
}

bool ExportGrid(DataGrid *grid, const QString &proposedName, ExportDialog &dialog, QWidget *parent)
{
    // The dialog would ask about the name as typed; the file written may be
    // another one, with its extension added, so the question is ours.
    const QString typed = FileDialogs::save(parent ? parent : grid, QStringLiteral("导出数据"), ExportDialog::kFilter,
                                            dialog.filterIndex, proposedName, false);
    if (typed.isEmpty())
        return false;
    // The repaired index is written back, so the next export starts from a valid entry.
    dialog.filterIndex = validIndex(dialog.filterIndex);
    const QString path = exportFileName(typed, dialog.filterIndex);
    if (!FileDialogs::replaceExisting(QStringLiteral("导出数据"), path))
        return false;
    bool written = false;
    const bool ok = guard([&] {
        const std::unique_ptr<ExportTable> table = grid->exportTable();
        ExportProgressDialog progress(parent ? parent : grid);
        // The filter index is passed on as the ExportFormat value.
        written = writeExport(static_cast<ExportFormat>(dialog.filterIndex), *table, path, progress.callback());
    });
    if (!ok || !written)
        return false;
    Msg::information(QStringLiteral("提示"), QStringLiteral("导出数据成功！"));
    return true;
}
