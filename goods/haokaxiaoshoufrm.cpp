/*
 * Specialises GoodsSaleForm for SIM-card sales. A card reaches a sheet line in one of two ways:
 * from the picker over DM1->ADOQuery33, searched by number, or by pressing Enter in the 号码 cell,
 * which looks the number up in 号卡管理. readSale gathers the written rows into m_sale and checks
 * every number against stock again. writeSale then stores m_sale through writeSimSale, so it
 * relies on readSale having succeeded just before. The receipt reruns simReceiptStatement for the
 * sale number on ADOQuery29 and previews it.
 */
#include "goods/haokaxiaoshoufrm.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/guard.h"
#include "platform/lineitemsheet.h"
#include "platform/messagebox.h"
#include "platform/numbertext.h"
#include "platform/reportpreview.h"
#include "reports/goodsreceipts.h"
#include "rules/likepattern.h"
#include "screenkit/sheetroutines.h"
#include <QLineEdit>
#include <QSignalBlocker>

Thaokaxiaoshou *haokaxiaoshou = nullptr;

namespace {
const QString kNotInStock = QStringLiteral("对不起！库存中无此号码！");
}

Thaokaxiaoshou::Thaokaxiaoshou(QWidget *parent)
    : GoodsSaleForm({QStringLiteral("号卡销售"),
                     {QStringLiteral("序号"), QStringLiteral("号码（单击）"), QStringLiteral("售价"),
                      QStringLiteral("备注"), QStringLiteral("姓名"), QStringLiteral("住址"), QStringLiteral("经办人"),
                      QStringLiteral("佣金"), QStringLiteral("运营商"), QStringLiteral("卡号")},
                     {44, 120, 70, 110, 80, 150, 80, 60, 70, 150},
                     kSimSaleRequiredColumns,
                     DM1->ADOQuery33,
                     {GridColumn(QStringLiteral("号码")), GridColumn(QStringLiteral("运营商"))},
                     QStringLiteral("请双击选中的号码！"),
                     QStringLiteral("号码 包含"),
                     QStringLiteral("号卡销售单"),
                     QStringLiteral("号卡销售成功！打印小票吗？确定打印，取消不打印！")},
                    parent)
{
    setObjectName(QStringLiteral("haokaxiaoshou"));
    // The 经办人 drop-down offers every distinct 经手人 already recorded in past SIM sales.
    AdvStringGrid1->setComboColumn(ColAgent, [] {
        QStringList agents;
        guard([&] {
            for (const QStringList &row :
                 DM1->ADOConnection1.query(QStringLiteral("select distinct 经手人 from 号卡销售记录")).rows)
                agents << row.value(0);
        });
        return agents;
    });
    connect(AdvStringGrid1, &LineItemSheet::keyPressed, this,
            [this](int key) { guard([this, key] { AdvStringGrid1KeyPress(key); }); });
}

// ---- picker and look-up ---------------------------------------------------------

void Thaokaxiaoshou::runPicker(const QString &text)
{
    Dataset *q = DM1->ADOQuery33;
    // The query is closed before its SQL is replaced and reopened after, so the picker grid shows
    // the new match.
    q->close();
    const SqlCondition found = containsCondition(QStringLiteral("号码"), text);
    // The match is kept as a parameterised condition; the searched text goes in as a parameter,
    // not into the SQL string.
    q->setSql(QStringLiteral("select * from 号卡管理 where ") + found.sql, found.params);
    q->open();
}

void Thaokaxiaoshou::openPicker()
{
    {
        // Blocking signals keeps the clear from emitting a change; the search that follows uses
        // the current row's number instead of the emptied box.
        const QSignalBlocker quiet(Edit4);
        Edit4->clear();
    }
    const int row = AdvStringGrid1->currentRow();
    // On a heading row there is no cell to read, so the picker searches with empty text.
    runPicker(row >= kFirstDataRow ? AdvStringGrid1->cell(ColNumber, row) : QString());
    showPicker();
    Edit4->setFocus();
}

void Thaokaxiaoshou::Edit4Change() { runPicker(Edit4->text()); }

void Thaokaxiaoshou::DBGridEh1DblClick()
{
    Dataset *q = DM1->ADOQuery33;
    const int row = AdvStringGrid1->currentRow();
    // Nothing is copied if the picker has no current record or the cursor is on a heading row.
    if (!q->isActive() || q->eof() || row < kFirstDataRow)
        return;
    LineItemSheet *g = AdvStringGrid1;
    g->setCell(ColNumber, row, q->fieldAsString(QStringLiteral("号码")));
    g->setCell(ColPrice, row, q->fieldAsString(QStringLiteral("售价")));
    g->setCell(ColNote, row, q->fieldAsString(QStringLiteral("备注")));
    // The agent is the operator shown in Edit2, not a stored field of the card.
    g->setCell(ColAgent, row, Edit2->text());
    g->setCell(ColCommission, row, q->fieldAsString(QStringLiteral("佣金")));
    g->setCell(ColCarrier, row, q->fieldAsString(QStringLiteral("运营商")));
    g->setCell(ColCard, row, q->fieldAsString(QStringLiteral("卡号")));
    hidePicker();
    // With the card's fields filled, the cursor moves on to 姓名, the buyer.
    g->setCurrentCell(ColBuyer, row);
}

void Thaokaxiaoshou::AdvStringGrid1KeyPress(int key)
{
    LineItemSheet *g = AdvStringGrid1;
    const int row = g->currentRow();
    // The look-up runs only for Enter in the 号码 column of a data row.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || g->currentCol() != ColNumber || row < kFirstDataRow)
        return;
    // In stock is what counts: a card stored without a price is found too.
    const QueryResult r =
        DM1->ADOConnection1.query(QStringLiteral("select * from 号卡管理 where 号码=? limit 1"), {g->cell(ColNumber, row)});
    // An unknown number leaves the row's other cells as they were.
    if (r.isEmpty()) {
        Msg::error(QStringLiteral("提示"), kNotInStock);
        return;
    }
    // Only the first matching card is used, because the query is limited to one row.
    g->setCell(ColPrice, row, r.value(0, QStringLiteral("售价")));
    g->setCell(ColNote, row, r.value(0, QStringLiteral("备注")));
    g->setCell(ColCommission, row, r.value(0, QStringLiteral("佣金")));
    g->setCell(ColCarrier, row, r.value(0, QStringLiteral("运营商")));
    g->setCell(ColCard, row, r.value(0, QStringLiteral("卡号")));
}

// On leaving any row, Edit1 is refreshed with the sum of the 售价 column.
void Thaokaxiaoshou::leavingRow(int) { SumGridColumn(AdvStringGrid1, ColPrice, Edit1); }

// ---- saving -------------------------------------------------------------------

bool Thaokaxiaoshou::readSale()
{
    LineItemSheet *g = AdvStringGrid1;
    SimSale sale;
    sale.operatorName = Edit2->text();
    for (int r : writtenRows()) {
        SimSaleLine l;
        l.row = r;
        readSheetTexts(g, r,
                       {{ColNumber, &l.number}, {ColNote, &l.note}, {ColBuyer, &l.buyer}, {ColAddress, &l.address},
                        {ColAgent, &l.agent}, {ColCarrier, &l.carrier}, {ColCard, &l.card}});
        // A price or commission that fails to read stops the sale before the stock check runs, and
        // m_sale keeps its previous value.
        if (!readCell(ColPrice, r, &l.price) || !readCell(ColCommission, r, &l.commission))
            return false;
        sale.lines << l;
    }
    // Typed numbers need not have passed the Enter look-up, so every line is checked against stock
    // here. The first missing number selects its row and stops the sale.
    for (const SimSaleLine &l : sale.lines) {
        if (DM1->ADOConnection1.scalar(QStringLiteral("select 1 from 号卡管理 where 号码=? limit 1"), {l.number})
                .isEmpty()) {
            Msg::error(QStringLiteral("提示"), kNotInStock);
            g->setCurrentRow(l.row);
            return false;
        }
    }
    // Edit1 is reset from the lines just read, so the shown total matches what will be stored.
    Edit1->setText(formatNumber(sale.total()));
    // m_sale is replaced only when every line has passed; writeSale stores exactly this value.
    m_sale = sale;
    return true;
}

QString Thaokaxiaoshou::writeSale(Database &db) { return writeSimSale(db, m_sale); }

// ---- receipt ------------------------------------------------------------------

Report Thaokaxiaoshou::RMReport1() const
{
    return simReceiptReport(DM1->ADOQuery29, Edit9->text(), Edit10->text());
}

void Thaokaxiaoshou::previewReceipt(const QString &number)
{
    Dataset *q = DM1->ADOQuery29;
    q->close();
    // The sale number is the statement's single parameter.
    q->setSql(simReceiptStatement(), {number});
    q->open();
    ReportPreview::show(RMReport1(), this);
}
