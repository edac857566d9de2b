/*
 * Frames the stock-in entry sheets. The constructor builds the sheet from the titles and widths,
 * and emptySheet writes the titles again when it resets the sheet. A subclass reads each cell with
 * readCell, which leaves a faulty cell current. It then hands its write to saveSheet, which shows
 * the notice and runs the write in one transaction; on a LineError it moves to the line at fault.
 * resizeEvent keeps the notice placed over the sheet.
 */
#include "goods/stockinsheetform.h"
#include "goods/goodssheet.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "platform/formwidgets.h"
#include "platform/lineitemsheet.h"
#include "platform/messagebox.h"
#include "screenkit/screenroutines.h"
#include "rules/lineerror.h"
#include "screenkit/sheetroutines.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

StockInSheetForm::StockInSheetForm(const QString &instance, const QString &caption, const QStringList &titles,
                                   const QList<int> &widths, QWidget *parent)
    : QDialog(parent), m_titles(titles)
{
    setObjectName(instance);
    setWindowTitle(caption);
    resize(860, 600);

    Edit1 = makeEdit(this, "Edit1");
    Edit1->hide();

    AdvStringGrid1 = new LineItemSheet(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    // The titles are kept in m_titles so that emptySheet can write them again.
    buildGoodsSheet(AdvStringGrid1, titles, widths);
    Panel1 = makeSaveNotice(this);

    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"), Width::atLeast(80));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"), Width::atLeast(80));
    m_buttons = makeButtonRow({BitBtn1, BitBtn2});

    auto *col = new QVBoxLayout(this);
    col->addWidget(AdvStringGrid1, 1);
    col->addLayout(m_buttons);

    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

void StockInSheetForm::emptySheet()
{
    emptyGoodsSheet(AdvStringGrid1, m_titles);
    // Column 1 of the first data row is made current, past the running numbers in column 0.
    AdvStringGrid1->setCurrentCell(1, kFirstDataRow);
}

bool StockInSheetForm::readCell(int col, int row, double *value)
{
    // On a refusal the offending cell is made current, so the user lands on it.
    if (readCellNumber(AdvStringGrid1->cell(col, row), value))
        return true;
    AdvStringGrid1->setCurrentCell(col, row);
    return false;
}

bool StockInSheetForm::saveSheet(const std::function<void(Database &)> &write, int lastColumn, const QString &success)
{
    // The notice is placed, raised and repainted before the write, so it is visible while the
    // write runs.
    placeNotice();
    Panel1->show();
    Panel1->raise();
    Panel1->repaint();
    try {
        Database &db = DM1->ADOConnection1;
        Transaction transaction(db);
        write(db);
        transaction.commit();
    } catch (const std::exception &e) {
        Panel1->hide();
        Msg::plain(e);
        // A LineError carries the sheet row at fault. Any other exception leaves the current cell
        // where it was.
        if (auto *line = dynamic_cast<const LineError *>(&e))
            AdvStringGrid1->setCurrentRow(line->row);
        return false;
    }
    Panel1->hide();
    // Only data columns 1..lastColumn are emptied, so column 0 keeps its running numbers.
    AdvStringGrid1->clearDataColumns(1, lastColumn);
    Msg::information(QStringLiteral("提示"), success);
    return true;
}

void StockInSheetForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeNotice();
}

void StockInSheetForm::placeNotice() { placeSaveNotice(Panel1, AdvStringGrid1); }
