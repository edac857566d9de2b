/*
 * Builds the SIM-card stock-in sheet with eight columns and a carrier column whose drop-down
 * offers the carriers already stored in 号卡管理. An extra 批量导入 button opens daoru modally. Enter
 * walks across a line's cells. Saving checks that the sheet is complete and not empty, then reads
 * every usable line into SimCardLine values. Only after all lines are read does it pass the whole
 * list to writeSimStockIn through saveSheet, so one bad number stops the save before anything is
 * written.
 */
#include "goods/haokarukufrm.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "goods/daorufrm.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/lineitemsheet.h"
#include "platform/modal.h"
#include "rules/goodsstock.h"
#include "screenkit/screenroutines.h"
#include "screenkit/sheetroutines.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

Thaokaruku *haokaruku = nullptr;

namespace {
// The carriers already stored, for the carrier column's list.
QStringList storedCarriers()
{
    QStringList out;
    guard([&] {
        const QueryResult r = DM1->ADOConnection1.query(QStringLiteral("select distinct 运营商 from 号卡管理"));
        // One entry per distinct carrier, taken from the first column of each row.
        for (const QStringList &row : r.rows)
            out << row.value(0);
    });
    return out;
}
} // namespace

Thaokaruku::Thaokaruku(QWidget *parent)
    : StockInSheetForm(QStringLiteral("haokaruku"), QStringLiteral("号卡入库"),
                       {QStringLiteral("序号"), QStringLiteral("号码"), QStringLiteral("进价"), QStringLiteral("售价"),
                        QStringLiteral("佣金"), QStringLiteral("运营商"), QStringLiteral("备注"), QStringLiteral("卡号")},
                       {44, 120, 70, 70, 70, 100, 150, 170}, parent)
{
    // storedCarriers is handed over as a function, not as a list built here.
    AdvStringGrid1->setComboColumn(ColCarrier, storedCarriers);
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("批量导入"), Width::atLeast(80));
    // Index 1 puts the import button right after the row's first button.
    buttonRow()->insertWidget(1, BitBtn3);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Thaokaruku::BitBtn1Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Thaokaruku::BitBtn3Click);
    connect(AdvStringGrid1, &LineItemSheet::keyPressed, this,
            [this](int key) { guard([this, key] { AdvStringGrid1KeyPress(key); }); });
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Thaokaruku::FormShow()
{
    emptySheet();
    AdvStringGrid1->setFocus();
}

void Thaokaruku::AdvStringGrid1KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    LineItemSheet *g = AdvStringGrid1;
    const int col = g->currentCol(), row = g->currentRow();
    if (row < kFirstDataRow)
        return;
    // From 号码 (1) up to 备注 (7), Enter moves one cell right, so Enter in 运营商 (6) lands on 备注 (7).
    // From 卡号 (8) it jumps to the next line's 号码, but only if that line exists; on the last line
    // nothing moves.
    if (col >= ColNumber && col < ColCard)
        g->setCurrentCol(col + 1);
    else if (col == ColCard && row + 1 < g->rowCount())
        g->setCurrentCell(ColNumber, row + 1);
}

void Thaokaruku::BitBtn1Click()
{
    LineItemSheet *g = AdvStringGrid1;
    if (!CheckSheetComplete(g, kFirstDataRow, kSimStockInRequiredColumns) || IsSheetEmpty(g, kFirstDataRow))
        return;
    // Every number of a line to be stored is read before anything is written.
    QList<SimCardLine> cards;
    for (int r = kFirstDataRow; r < g->rowCount(); ++r) {
        // A line with no number or no cost is skipped silently rather than rejected.
        if (g->cell(ColNumber, r).isEmpty() || g->cell(ColCost, r).isEmpty())
            continue;
        SimCardLine c;
        c.row = r;
        readSheetTexts(g, r,
                       {{ColNumber, &c.number}, {ColCarrier, &c.carrier}, {ColNote, &c.note}, {ColCard, &c.card}});
        // The first cell that fails to read ends the save; nothing has been written yet, because
        // cards are only collected here.
        if (!readCell(ColCost, r, &c.cost) || !readCell(ColPrice, r, &c.price)
            || !readCell(ColCommission, r, &c.commission))
            return;
        cards << c;
    }
    // The operator is read once, outside the lambda, and the lambda stores it with the day's date
    // on every card.
    const QString operatorName = Edit1->text();
    saveSheet([&](Database &db) { writeSimStockIn(db, cards, today(), operatorName); }, ColCard,
              QStringLiteral("号卡入库成功！"));
}

void Thaokaruku::BitBtn3Click() { Modal::exec(daoru); }
