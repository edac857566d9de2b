#pragma once
#include <QString>

class DataGrid;
class QWidget;

// The save dialog an exporting screen owns: it keeps the format last chosen
// for the rest of the run, the workbook entry chosen at first.
struct ExportDialog {
    int filterIndex = 5;
    static inline const QString kFilter = QStringLiteral("文本|*.TXT|CSV|*.CSV|HTLM|*.HTM|RTF|*.RTF|XLS|*.XLS");
};

// The name the file gets: the entry's extension is appended unless the typed
// name already ends in it (in any case).
QString exportFileName(const QString &typed, int filterIndex);

// Saves every row of the grid's list with its visible columns. Cancel writes
// and shows nothing; a write error goes to the standard error box.
bool ExportGrid(DataGrid *grid, const QString &proposedName, ExportDialog &dialog, QWidget *parent = nullptr);
