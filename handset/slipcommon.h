#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include "rules/handsetslips.h"

class QComboBox;
class QDate;
class QLabel;
class QWidget;
class LineItemSheet;

// What the handset stock-in and sale slips do alike.
namespace Slip {

// Whether a handset with this IMEI is in stock.
bool inStock(const QString &imei);

// Empties the box and its list, refills the list from the scratch query and
// shows its first entry (nothing when the list is empty).
void fillList(QComboBox *box, const QString &sql, const QString &column, const QVariantList &params = {});

// The slip number at the top of the slip (Label8).
QLabel *makeNumberLabel(QWidget *parent);

// The sheet of a slip: the title merged across row 0, the column heads in
// row 1, then the data rows.
void buildSheet(LineItemSheet *sheet, const QString &title, int titleHeight, const QStringList &heads,
                const QList<int> &widths, int firstDataRow, int dataRows);

// Removes the current line when it is a data row and numbers the rows again;
// false when there was none to remove.
bool removeCurrentLine(LineItemSheet *sheet, int firstDataRow);

// The data rows whose IMEI cell is filled, in row order.
QList<int> filledRows(const LineItemSheet *sheet, int firstDataRow, int imeiColumn);

// The cells of every data row from a column to the last, and putting them
// back: what a failed save restores after it emptied the slip.
QList<QStringList> lines(const LineItemSheet *sheet, int firstDataRow, int firstColumn);
void restoreLines(LineItemSheet *sheet, int firstDataRow, int firstColumn, const QList<QStringList> &lines);

} // namespace Slip
