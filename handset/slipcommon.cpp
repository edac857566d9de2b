/*
 * Helpers shared by the handset stock-in and sale slips. inStock asks ADOConnection1 for a single
 * value. fillList borrows the shared scratch dataset DM1->ADOall and closes it before and after
 * use. The sheet helpers index cells as (column, row) and treat the rows above firstDataRow as the
 * title and column-head rows: buildSheet creates those rows, and removeCurrentLine, filledRows,
 * lines and restoreLines skip them. lines and restoreLines go together, so a snapshot taken with
 * one firstDataRow and firstColumn is written back with the same two.
 */
#include "handset/slipcommon.h"
#include "data/database.h"
#include "data/dataset.h"
#include "screenkit/sheetroutines.h"
#include "data/dm1frm.h"
#include "platform/lineitemsheet.h"
#include <QComboBox>
#include <QDate>
#include <QLabel>

namespace Slip {


bool inStock(const QString &imei)
{
    // An empty scalar result counts as no matching row; limit 1 lets the first match settle it.
    return !DM1->ADOConnection1.scalar(QStringLiteral("select 1 from 库存资料 where 串码 = ? limit 1"), {imei})
                .isEmpty();
}

void fillList(QComboBox *box, const QString &sql, const QString &column, const QVariantList &params)
{
    box->clear();
    box->setEditText(QString());
    Dataset *q = DM1->ADOall;
    // The dataset is shared, so any statement another caller left open is closed before this one
    // is set, and it is closed again once read.
    q->close();
    q->setSql(sql, params);
    q->open();
    QStringList items;
    for (q->first(); !q->eof(); q->next())
        items << q->fieldAsString(column);
    q->close();
    box->addItems(items);
    if (!items.isEmpty())
        box->setCurrentIndex(0);
}

QLabel *makeNumberLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Label8"));
    label->setMinimumWidth(90);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #c00000;"));
    return label;
}

void buildSheet(LineItemSheet *sheet, const QString &title, int titleHeight, const QStringList &heads,
                const QList<int> &widths, int firstDataRow, int dataRows)
{
    // A head without a matching width gets widths.value(c), which is 0: three heads with widths
    // {80, 120} give the third column width 0.
    const int columns = int(heads.size());
    sheet->setColumnCount(columns);
    sheet->setFixedRowCount(firstDataRow);
    sheet->setRowCount(firstDataRow + dataRows);
    sheet->setDefaultAlignment(Qt::AlignCenter);
    sheet->setCell(0, 0, title);
    sheet->mergeCells(0, 0, columns, 1);
    sheet->setRowHeight(0, titleHeight);
    QFont titleFont = sheet->font();
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    sheet->setCellFont(0, 0, titleFont);
    sheet->setCellColor(0, 0, QColor(Qt::blue));
    for (int c = 0; c < columns; ++c) {
        sheet->setCell(c, 1, heads[c]);
        sheet->setColumnWidth(c, widths.value(c));
    }
}

bool removeCurrentLine(LineItemSheet *sheet, int firstDataRow)
{
    const int row = sheet->currentRow();
    // Refuses the title and head rows, and with firstDataRow 2 it also refuses a current row of
    // -1.
    if (row < firstDataRow)
        return false;
    sheet->removeRow(row);
    NumberGridRows(sheet);
    return true;
}

QList<int> filledRows(const LineItemSheet *sheet, int firstDataRow, int imeiColumn)
{
    QList<int> rows;
    for (int r = firstDataRow; r < sheet->rowCount(); ++r)
        if (!sheet->cell(imeiColumn, r).isEmpty())
            rows << r;
    return rows;
}

QList<QStringList> lines(const LineItemSheet *sheet, int firstDataRow, int firstColumn)
{
    QList<QStringList> out;
    // Empty rows are kept too, so line i always comes from row firstDataRow + i, and restoreLines
    // puts it back there.
    for (int r = firstDataRow; r < sheet->rowCount(); ++r) {
        QStringList cells;
        for (int c = firstColumn; c < sheet->columnCount(); ++c)
            cells << sheet->cell(c, r);
        out << cells;
    }
    return out;
}

void restoreLines(LineItemSheet *sheet, int firstDataRow, int firstColumn, const QList<QStringList> &lines)
{
    for (int i = 0; i < lines.size(); ++i)
        for (int c = 0; c < lines[i].size(); ++c)
            sheet->setCell(firstColumn + c, firstDataRow + i, lines[i][c]);
}

} // namespace Slip
