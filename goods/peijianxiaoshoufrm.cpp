/*
 * Sells accessories from stock. The customer and phone boxes sit above the sheet inherited from
 * GoodsSaleForm. A picker over DM1->ADOQuery1 lists stock grouped by name and unit, and a double
 * click copies the picked row and its stored sale price into the current sheet row. Leaving a row
 * recomputes its amount and re-sums the amount column into Edit1. readSale gathers the written
 * rows into m_sale and writeSale stores that same m_sale, so a successful readSale must come
 * before writeSale; a receipt is previewed from DM1->ADOQuery31 by the sale number.
 */
#include "goods/peijianxiaoshoufrm.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/formwidgets.h"
#include "platform/lineitemsheet.h"
#include "platform/messagebox.h"
#include "platform/numbertext.h"
#include "platform/reportpreview.h"
#include "reports/goodsreceipts.h"
#include "rules/likepattern.h"
#include "screenkit/screenroutines.h"
#include "screenkit/sheetroutines.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

Tpeijianxiaoshou *peijianxiaoshou = nullptr;

namespace {
// Sums the quantity of every 配件管理 row per name and unit; the trailing space lets a "where" clause
// follow directly.
const QString kStock = QStringLiteral("select 配件名称,单位,sum(数量) as 库存数量 from 配件管理 ");
// The leading space keeps the grouping apart from the table name or the condition before it.
const QString kByName = QStringLiteral(" group by 配件名称,单位");
} // namespace

Tpeijianxiaoshou::Tpeijianxiaoshou(QWidget *parent)
    : GoodsSaleForm({QStringLiteral("配件销售"),
                     {QStringLiteral("序号"), QStringLiteral("配件名称(鼠标单击)"), QStringLiteral("单位"),
                      QStringLiteral("库存数量"), QStringLiteral("售价"), QStringLiteral("销售数量"),
                      QStringLiteral("金额"), QStringLiteral("备注")},
                     {44, 180, 60, 80, 80, 80, 90, 200},
                     kAccessorySaleRequiredColumns,
                     DM1->ADOQuery1,
                     {GridColumn(QStringLiteral("配件名称")), GridColumn(QStringLiteral("单位")),
                      GridColumn(QStringLiteral("库存数量"))},
                     QStringLiteral("请双击选中的配件！"),
                     QStringLiteral("配件名称 包含"),
                     QStringLiteral("配件销售单"),
                     QStringLiteral("配件销售成功！打印小票吗？确定打印，取消不打印！"),
                     {ColPrice, ColQuantity}},
                    parent)
{
    setObjectName(QStringLiteral("peijianxiaoshou"));
    ComboBox1 = makeCombo(this, "ComboBox1", Width::atLeast(160));
    ComboBox2 = makeCombo(this, "ComboBox2", Width::atLeast(140));
    auto *customer = new QHBoxLayout;
    customer->addWidget(new QLabel(QStringLiteral("顾客名称"), this));
    customer->addWidget(ComboBox1);
    customer->addSpacing(12);
    customer->addWidget(new QLabel(QStringLiteral("联系电话"), this));
    customer->addWidget(ComboBox2);
    customer->addStretch(1);
    // Index 0 puts the customer row above everything the base form laid out; the cast relies on
    // the base form's layout being a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, customer);

    FillComboFromQuery(ComboBox1, QStringLiteral("select distinct 顾客名称 from 配件销售记录"),
                       QStringLiteral("顾客名称"));
    FillComboFromQuery(ComboBox2, QStringLiteral("select distinct 联系电话 from 配件销售记录"),
                       QStringLiteral("联系电话"));
    LatestCustomerPhone(ComboBox1, ComboBox2, QStringLiteral("配件销售记录"), QStringLiteral("日期"));
}

void Tpeijianxiaoshou::FormShow()
{
    // clear() drops the items filled in the constructor as well as the typed text, before the base
    // form's own show runs.
    for (QComboBox *b : {ComboBox1, ComboBox2}) {
        b->clear();
        b->setEditText(QString());
    }
    GoodsSaleForm::FormShow();
    // Signals are blocked so emptying the search field does not fire Edit4Change and requery the
    // picker.
    Edit4->blockSignals(true);
    Edit4->clear();
    Edit4->blockSignals(false);
}

// ---- picker -----------------------------------------------------------------

void Tpeijianxiaoshou::runPicker(const QString &text)
{
    Dataset *q = DM1->ADOQuery1;
    q->close();
    // Empty text lists every name and unit in stock.
    if (text.isEmpty()) {
        q->setSql(kStock + kByName);
    } else {
        // The typed text travels in found.params rather than being spliced into the SQL.
        const SqlCondition found = containsCondition(QStringLiteral("配件名称"), text);
        q->setSql(kStock + QStringLiteral("where ") + found.sql + kByName, found.params);
    }
    q->open();
}

void Tpeijianxiaoshou::openPicker()
{
    // Every stored accessory, also those at or below zero.
    runPicker(QString());
    // The list is refreshed before the picker appears, so it never shows an older search.
    showPicker();
}

void Tpeijianxiaoshou::Edit4Change() { runPicker(Edit4->text()); }

void Tpeijianxiaoshou::DBGridEh1DblClick()
{
    Dataset *q = DM1->ADOQuery1;
    const int row = AdvStringGrid1->currentRow();
    // Nothing is copied without an open list with a current row, or when the sheet's current row
    // is above kFirstDataRow.
    if (!q->isActive() || q->eof() || row < kFirstDataRow)
        return;
    const QString name = q->fieldAsString(QStringLiteral("配件名称"));
    const QString unit = q->fieldAsString(QStringLiteral("单位"));
    AdvStringGrid1->setCell(ColName, row, name);
    AdvStringGrid1->setCell(ColUnit, row, unit);
    AdvStringGrid1->setCell(ColStock, row, q->fieldAsString(QStringLiteral("库存数量")));
    // The picker query carries no price, so the sale price is looked up separately by the same
    // name and unit.
    AdvStringGrid1->setCell(
        ColPrice, row,
        DM1->ADOConnection1.scalar(QStringLiteral("select 售价 from 配件管理 where 配件名称=? and 单位=?"), {name, unit}));
    hidePicker();
}

// ---- totals -------------------------------------------------------------------

void Tpeijianxiaoshou::leavingRow(int row)
{
    LineItemSheet *g = AdvStringGrid1;
    const QString price = g->cell(ColPrice, row), quantity = g->cell(ColQuantity, row);
    // With either cell empty the amount cell is left as it is, but the total below is still
    // re-summed.
    if (!price.isEmpty() && !quantity.isEmpty()) {
        double p = 0, n = 0;
        // The message tells size apart from form: a price of "abc" gives "不是正确的数字", and a number
        // that isTooLargeNumber accepts gives "太大".
        if (!parseNumber(price, &p) || !parseNumber(quantity, &n))
            throw AppError(QStringLiteral("第%1行的售价或销售数量%2。")
                               .arg(row)
                               .arg(isTooLargeNumber(price) || isTooLargeNumber(quantity)
                                        ? QStringLiteral("太大")
                                        : QStringLiteral("不是正确的数字")));
        // The amount comes from AccessorySaleLine::amount, the same rule readSale uses, so the
        // sheet and the stored line agree.
        AccessorySaleLine line;
        line.price = p;
        line.quantity = n;
        g->setCell(ColAmount, row, formatNumber(line.amount()));
    }
    // Runs on every row leave, so Edit1 always holds the sum of the amount cells as they stand.
    SumGridColumn(g, ColAmount, Edit1);
}

// ---- saving -------------------------------------------------------------------

bool Tpeijianxiaoshou::readSale()
{
    LineItemSheet *g = AdvStringGrid1;
    AccessorySale sale;
    sale.customer = ComboBox1->currentText();
    sale.phone = ComboBox2->currentText();
    sale.operatorName = Edit2->text();
    const QList<int> rows = writtenRows();
    for (int r : rows) {
        AccessorySaleLine l;
        l.row = r;
        readSheetTexts(g, r, {{ColName, &l.name}, {ColUnit, &l.unit}, {ColNote, &l.note}});
        // A bad price or quantity stops the read before m_sale is touched.
        if (!readCell(ColPrice, r, &l.price) || !readCell(ColQuantity, r, &l.quantity))
            return false;
        sale.lines << l;
    }
    // Stock is checked only after every line has been read, so number errors are reported first,
    // and the first line without stock becomes the current row.
    for (const AccessorySaleLine &l : sale.lines) {
        if (DM1->ADOConnection1
                .scalar(QStringLiteral("select 1 from 配件管理 where 配件名称=? and 单位=? limit 1"), {l.name, l.unit})
                .isEmpty()) {
            Msg::error(QStringLiteral("提示"), QStringLiteral("对不起！库存中无此配件！"));
            g->setCurrentRow(l.row);
            return false;
        }
    }
    // The amounts and total as they are stored, whatever the cells showed.
    for (const AccessorySaleLine &l : sale.lines)
        g->setCell(ColAmount, l.row, formatNumber(l.amount()));
    Edit1->setText(formatNumber(sale.total()));
    // m_sale is replaced only after all checks pass, so a failed read leaves the previous sale in
    // place.
    m_sale = sale;
    return true;
}

// Uses m_sale exactly as the last successful readSale left it.
QString Tpeijianxiaoshou::writeSale(Database &db) { return writeAccessorySale(db, m_sale); }

void Tpeijianxiaoshou::emptyScreen()
{
    // The base form empties the sheet first; then both customer boxes lose their items and text.
    GoodsSaleForm::emptyScreen();
    for (QComboBox *b : {ComboBox1, ComboBox2}) {
        b->clear();
        b->setEditText(QString());
    }
}

// ---- receipt ------------------------------------------------------------------

Report Tpeijianxiaoshou::RMReport1() const
{
    // The report reads whatever DM1->ADOQuery31 currently holds, so the query must be opened
    // first.
    return accessoryReceiptReport(DM1->ADOQuery31, Edit9->text(), Edit10->text());
}

void Tpeijianxiaoshou::previewReceipt(const QString &number)
{
    Dataset *q = DM1->ADOQuery31;
    q->close();
    // The sale number is bound as a parameter; the query is open before RMReport1 builds the
    // report on it.
    q->setSql(accessoryReceiptStatement(), {number});
    q->open();
    ReportPreview::show(RMReport1(), this);
}
