#pragma once
#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

class LineItemSheet;
class QLineEdit;

// Checks, sums and numbering of the line-item sheets of the entry screens.
// A cell counts as empty only when its text is the empty string: a cell of
// blanks is filled.

// Required columns of each sheet: a line with any of them filled must have all.
inline const QList<int> kHandsetStockInRequiredColumns = {1, 5, 9, 10};
inline const QList<int> kHandsetSaleRequiredColumns = {1, 5, 9};
inline const QList<int> kAccessoryStockInRequiredColumns = {1, 2, 3, 4, 5};
inline const QList<int> kAccessorySaleRequiredColumns = {1, 2, 3, 4, 5, 6};
inline const QList<int> kSimStockInRequiredColumns = {1, 2, 3, 4};
inline const QList<int> kSimSaleRequiredColumns = {1, 2};

// The emptiness test looks no further down than this row.
inline constexpr int kLastRowCheckedForEmptiness = 12;

// Walks the data rows from firstDataRow to the last. At the first row where
// some but not all required cells are filled: "请将表格填写完整！", that row
// becomes the current one, and false refuses the save.
bool CheckSheetComplete(LineItemSheet *sheet, int firstDataRow, const QList<int> &requiredColumns);

// True (after "对不起！空表不能保存！") when column 1 is empty in every row
// from firstDataRow to row 12; the save is then refused.
bool IsSheetEmpty(LineItemSheet *sheet, int firstDataRow);

// The sum of the column's filled cells over the data rows, written into the
// field as the screens show numbers ("0" for none). A cell that is not a number
// throws AppError naming it; the field then keeps its text.
void SumGridColumn(LineItemSheet *sheet, int column, QLineEdit *field);
double SumGridColumn(LineItemSheet *sheet, int column);

// Writes the running numbers 1, 2, 3 ... into column 0 of the data rows.
void NumberGridRows(LineItemSheet *sheet);

// Copies the row's cell of each column into its text field: a screen's
// mapping of its sheet onto the line it stores.
void readSheetTexts(const LineItemSheet *sheet, int row, std::initializer_list<std::pair<int, QString *>> cells);
