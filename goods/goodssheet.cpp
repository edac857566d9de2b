/*
 * Lays out and resets the goods entry sheets, and builds the save notice the sale screens share.
 * buildGoodsSheet sizes the grid. emptyGoodsSheet restores the titles and numbering each time the
 * sheet is reset, and placeSaveNotice centres the notice over the sheet.
 */
#include "goods/goodssheet.h"
#include "platform/formwidgets.h"
#include "platform/lineitemsheet.h"
#include "screenkit/sheetroutines.h"
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

void buildGoodsSheet(LineItemSheet *sheet, const QStringList &titles, const QList<int> &widths)
{
    sheet->setColumnCount(int(titles.size()));
    sheet->setFixedRowCount(kGoodsSheetFirstRow);
    // One fixed row plus 1000 data rows gives a row count of 1001, with the data in rows 1 to
    // 1000.
    sheet->setRowCount(kGoodsSheetFirstRow + kGoodsSheetRows);
    sheet->setDefaultAlignment(Qt::AlignCenter);
    // widths may be shorter than titles; the columns it leaves out keep the default width, and the
    // last column stretches.
    for (int c = 0; c < widths.size(); ++c)
        sheet->setColumnWidth(c, widths[c]);
    sheet->view()->horizontalHeader()->setStretchLastSection(true);
}

void emptyGoodsSheet(LineItemSheet *sheet, const QStringList &titles)
{
    sheet->clearAll();
    sheet->setDefaultRowHeight(20);
    NumberGridRows(sheet);
    for (int c = 0; c < titles.size(); ++c)
        sheet->setCell(c, 0, titles[c]);
}

QLabel *makeSaveNotice(QWidget *parent)
{
    QLabel *notice = makeLabel(parent, "Panel1", QStringLiteral("请稍候！...."));
    notice->setAlignment(Qt::AlignCenter);
    notice->setAutoFillBackground(true);
    notice->setFrameShape(QFrame::Box);
    notice->setStyleSheet(QStringLiteral("QLabel { background: #ffffe0; font-size: 16pt; color: #c00000; }"));
    notice->resize(260, 70);
    notice->hide();
    return notice;
}

void placeSaveNotice(QLabel *notice, const QWidget *sheet)
{
    const QRect g = sheet->geometry();
    // Example: a sheet centred at (500,300) with a 260×70 notice gives a top-left corner of
    // (370,265). The sheet's geometry is in its parent's coordinates, so the notice needs the same
    // parent.
    notice->move(g.center() - QPoint(notice->width() / 2, notice->height() / 2));
}
