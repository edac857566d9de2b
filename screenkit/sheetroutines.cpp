/*
 * Line-item sheet helpers for the entry screens. The completeness and emptiness checks show their
 * message themselves and report whether the save may go on. The column sum throws AppError naming
 * the bad cell. The others number the rows in column 0 and copy a row's cells into a screen's
 * fields. Some take the first data row from the caller, the others from the sheet.
 */
#include "screenkit/sheetroutines.h"
#include "platform/guard.h"
#include "platform/lineitemsheet.h"
#include "platform/messagebox.h"
#include "platform/numbertext.h"
#include <QLineEdit>

bool CheckSheetComplete(LineItemSheet *sheet, int firstDataRow, const QList<int> &requiredColumns)
{
    for (int row = firstDataRow; row < sheet->rowCount(); ++row) {
        bool anyFilled = false, anyEmpty = false;
        // A row with none of the required cells filled passes. With {1, 5, 9}, cells 1 and 5
        // filled but 9 empty is refused.
        for (int col : requiredColumns) {
            if (sheet->cell(col, row).isEmpty())
                anyEmpty = true;
            else
                anyFilled = true;
        }
        if (anyFilled && anyEmpty) {
            Msg::error(QStringLiteral("提示"), QStringLiteral("请将表格填写完整！"));
            sheet->setCurrentRow(row);
            return false;
        }
    }
    return true;
}

bool IsSheetEmpty(LineItemSheet *sheet, int firstDataRow)
{
    // Only column 1 is looked at, down to row 12 or the sheet's last row. When firstDataRow lies
    // beyond that, nothing is checked and the sheet counts as empty.
    const int last = qMin(kLastRowCheckedForEmptiness, sheet->rowCount() - 1);
    for (int row = firstDataRow; row <= last; ++row)
        if (!sheet->cell(1, row).isEmpty())
            return false;
    Msg::error(QStringLiteral("提示"), QStringLiteral("对不起！空表不能保存！"));
    return true;
}

double SumGridColumn(LineItemSheet *sheet, int column)
{
    double sum = 0;
    const int first = sheet->firstDataRow();
    for (int row = first; row < sheet->rowCount(); ++row) {
        const QString text = sheet->cell(column, row);
        if (text.isEmpty())
            continue;
        double value = 0;
        // Empty cells were skipped above, so only a cell with text can fail here.
        if (!parseNumber(text, &value)) {
            // Rows count from 1 at the first data row. The column's title comes from the row just
            // above, when there is one. A bad "abc" in the second data row gives "第2行" followed by
            // that title.
            QString where = QStringLiteral("第%1行").arg(row - first + 1);
            const QString title = first > 0 ? sheet->cell(column, first - 1) : QString();
            if (!title.isEmpty())
                where += QStringLiteral("“%1”").arg(title);
            throw AppError(QStringLiteral("表格%1中的“%2”不是正确的数字。").arg(where, text));
        }
        sum += value;
    }
    return sum;
}

void SumGridColumn(LineItemSheet *sheet, int column, QLineEdit *field)
{
    // When the sum throws, setText is never reached.
    field->setText(formatNumber(SumGridColumn(sheet, column)));
}

void NumberGridRows(LineItemSheet *sheet)
{
    const int first = sheet->firstDataRow();
    // With first = 1, rows 1, 2 and 3 get "1", "2" and "3".
    for (int row = first; row < sheet->rowCount(); ++row)
        sheet->setCell(0, row, QString::number(row - first + 1));
}

void readSheetTexts(const LineItemSheet *sheet, int row, std::initializer_list<std::pair<int, QString *>> cells)
{
    // Each pair writes one cell into the QString it points to, which the caller owns.
    for (const auto &[col, field] : cells)
        *field = sheet->cell(col, row);
}
