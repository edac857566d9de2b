#pragma once
#include <QList>
#include <QStringList>

class LineItemSheet;
class QLabel;
class QWidget;

// What the accessory and SIM-card entry sheets look like: one title row,
// running numbers in column 0, data rows 1 to 1000, cells centred.
inline constexpr int kGoodsSheetFirstRow = 1;
inline constexpr int kGoodsSheetRows = 1000;

void buildGoodsSheet(LineItemSheet *sheet, const QStringList &titles, const QList<int> &widths);
// Empties every cell, sets the row heights, numbers the rows and writes the titles.
void emptyGoodsSheet(LineItemSheet *sheet, const QStringList &titles);

// The notice "请稍候！...." shown over a sheet while a save writes, and its
// place in the middle of the sheet.
QLabel *makeSaveNotice(QWidget *parent);
void placeSaveNotice(QLabel *notice, const QWidget *sheet);
