/*
 * Builds the handset stock-in slip. The header combos and prices describe a batch, the small IMEI
 * list takes one IMEI per handset, and 添加 copies the batch into the sheet's empty rows, one row
 * per IMEI. The cost and floor-price totals are recomputed from the sheet after lines change and
 * on each cell selection. 保存单据 checks the sheet, collects the filled rows into a StockInSlip and
 * writes it in one transaction through writeStockIn, then empties the sheet and offers to print.
 * PreviewSlip loads a stored slip's lines into DM1->ADOQuery27 for the report; the reprint dialog
 * calls it too.
 */
#include "handset/rukudanfrm.h"
#include "screenkit/screenroutines.h"
#include "screenkit/sheetroutines.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "handset/daoruchuanmafrm.h"
#include "handset/rubudafrm.h"
#include "handset/slipcommon.h"
#include "rules/handsetslips.h"
#include "platform/formwidgets.h"
#include "platform/formshow.h"
#include "platform/guard.h"
#include "platform/lineitemsheet.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/numbertext.h"
#include "platform/reportpreview.h"
#include "reports/rukudanreport.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

Trukudan *rukudan = nullptr;

namespace {

// Slip columns.
enum {
    // Column 0 is the row number 序号, so the data start at 1. SlipColumns is 11, one past 入库日期, and
    // saveSlip clears columns 1 to 10 with it.
    ColImei = 1, ColBrand, ColModel, ColKit, ColCost, ColColour, ColSupplier, ColReason, ColFloor, ColDay,
    SlipColumns
};

const QString kCaption = QStringLiteral("提示");

// The slip's lists may also be typed into.
const Width kComboWidth = Width::atLeast(110);

} // namespace

Trukudan::Trukudan(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rukudan"));
    setWindowTitle(QStringLiteral("入库单"));

    ComboBox1 = makeCombo(this, "ComboBox1", kComboWidth);
    DateTimePicker1 = makeDateEdit(this, "DateTimePicker1");
    Edit2 = makeEdit(this, "Edit2", Width::exactly(90));
    Edit3 = makeEdit(this, "Edit3", Width::exactly(90));
    Edit1 = makeEdit(this, "Edit1", Width::exactly(90));
    // The totals are worked out from the lines; typing into them would change nothing stored.
    Edit3->setReadOnly(true);
    Edit1->setReadOnly(true);
    // Shows the next slip number at each showing and the stored number after a save.
    Label8 = Slip::makeNumberLabel(this);

    ComboBox2 = makeCombo(this, "ComboBox2", kComboWidth);
    ComboBox3 = makeCombo(this, "ComboBox3", kComboWidth);
    ComboBox4 = makeCombo(this, "ComboBox4", kComboWidth);
    ComboBox5 = makeCombo(this, "ComboBox5", kComboWidth);
    ComboBox6 = makeCombo(this, "ComboBox6", kComboWidth);
    ComboBox7 = makeCombo(this, "ComboBox7", kComboWidth);
    Edit4 = makeEdit(this, "Edit4");
    Edit5 = makeEdit(this, "Edit5");
    AdvSpinEdit1 = new QSpinBox(this);
    AdvSpinEdit1->setObjectName(QStringLiteral("AdvSpinEdit1"));
    // The quantity sets how many rows the IMEI list shows when it is entered. 0 is accepted here,
    // but 添加 raises it to 1.
    AdvSpinEdit1->setRange(0, 99999);
    AdvSpinEdit1->setValue(1);

    AdvStringGrid2 = new LineItemSheet(this);
    AdvStringGrid2->setObjectName(QStringLiteral("AdvStringGrid2"));
    AdvStringGrid1 = new LineItemSheet(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));

    Edit9 = makeEdit(this, "Edit9");
    Edit10 = makeEdit(this, "Edit10");
    // Hidden: LoadSlipHeader fills them at creation, and RMReport1 passes their text to the
    // report.
    Edit9->hide();
    Edit10->hide();

    BitBtn5 = makeButton(this, "BitBtn5", QStringLiteral("添加"));
    BitBtn6 = makeButton(this, "BitBtn6", QStringLiteral("删除"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存单据"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("单据补打"));
    BitBtn4 = makeButton(this, "BitBtn4", QStringLiteral("退出"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("批量从EXCEL复制串码"));
    N1->setObjectName(QStringLiteral("N1"));

    // ---- layout ----
    auto *top = new QHBoxLayout;
    auto label = [this](const QString &text) { return new QLabel(text, this); };
    top->addWidget(label(QStringLiteral("当前库")));
    top->addWidget(ComboBox1);
    top->addSpacing(8);
    top->addWidget(label(QStringLiteral("入库日期")));
    top->addWidget(DateTimePicker1);
    top->addSpacing(8);
    top->addWidget(label(QStringLiteral("制单人")));
    top->addWidget(Edit2);
    top->addSpacing(8);
    top->addWidget(label(QStringLiteral("合计进价")));
    top->addWidget(Edit3);
    top->addWidget(label(QStringLiteral("元")));
    top->addSpacing(8);
    top->addWidget(label(QStringLiteral("合计底价")));
    top->addWidget(Edit1);
    top->addWidget(label(QStringLiteral("元")));
    top->addSpacing(8);
    top->addWidget(label(QStringLiteral("单号：")));
    top->addWidget(Label8);
    top->addStretch();
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn2);
    top->addWidget(BitBtn4);

    auto *inputs = new QGridLayout;
    inputs->addWidget(makeInputBox(this, QStringLiteral("品牌"), {ComboBox2}, Qt::Vertical), 0, 0);
    inputs->addWidget(makeInputBox(this, QStringLiteral("型号"), {ComboBox3}, Qt::Vertical), 0, 1);
    inputs->addWidget(makeInputBox(this, QStringLiteral("颜色"), {ComboBox4}, Qt::Vertical), 0, 2);
    inputs->addWidget(makeInputBox(this, QStringLiteral("配件"), {ComboBox5}, Qt::Vertical), 1, 0);
    inputs->addWidget(makeInputBox(this, QStringLiteral("供应商"), {ComboBox6}, Qt::Vertical), 1, 1);
    inputs->addWidget(makeInputBox(this, QStringLiteral("入库原因"), {ComboBox7}, Qt::Vertical), 1, 2);
    inputs->addWidget(makeInputBox(this, QStringLiteral("进价"), {Edit4}, Qt::Vertical), 2, 0);
    inputs->addWidget(makeInputBox(this, QStringLiteral("底价"), {Edit5}, Qt::Vertical), 2, 1);
    inputs->addWidget(makeInputBox(this, QStringLiteral("入库数量"), {AdvSpinEdit1}, Qt::Vertical), 2, 2);
    for (int c = 0; c < 3; ++c)
        inputs->setColumnStretch(c, 1);

    auto *imeiBox = new QGroupBox(QStringLiteral("串码"), this);
    auto *imeiLayout = new QHBoxLayout(imeiBox);
    imeiLayout->setContentsMargins(6, 4, 6, 6);
    AdvStringGrid2->setFixedWidth(230);
    imeiLayout->addWidget(AdvStringGrid2);
    auto *imeiButtons = new QVBoxLayout;
    imeiButtons->addWidget(BitBtn5);
    imeiButtons->addWidget(BitBtn6);
    imeiButtons->addStretch();
    imeiLayout->addLayout(imeiButtons);

    auto *middle = new QHBoxLayout;
    middle->addLayout(inputs, 3);
    middle->addWidget(imeiBox, 0);

    auto *page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(middle);
    page->addWidget(AdvStringGrid1, 1);

    // ---- behaviour ----
    FocusNextOnEnter::chain({ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7, Edit4,
                             Edit5, AdvSpinEdit1});
    // Installed after the chain, so it sees Enter in the quantity first.
    AdvSpinEdit1->installEventFilter(this);
    // Both price boxes take numeric keys only. BitBtn5Click still checks their text with
    // readTypedNumber.
    new NumericKeyFilter(Edit4, true);
    new NumericKeyFilter(Edit5, true);

    // activated fires only on the user's choice, not when refillLists sets the list, so the models
    // are refilled only for a chosen brand.
    connectGuarded(ComboBox2, &QComboBox::activated, this, &Trukudan::ComboBox2Select);
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &Trukudan::BitBtn5Click);
    connectGuarded(BitBtn6, &QPushButton::clicked, this, &Trukudan::BitBtn6Click);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Trukudan::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Trukudan::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connectGuarded(N1, &QAction::triggered, this, &Trukudan::N1Click);
    // Each cell selection recomputes the totals, so a price typed into the sheet shows in the
    // totals once the user moves on.
    connect(AdvStringGrid1, &LineItemSheet::selectCell, this, [this] { AdvStringGrid1SelectCell(); });
    connect(AdvStringGrid2, &LineItemSheet::keyPressed, this, [this](int key) { AdvStringGrid2KeyDown(key); });
    AdvStringGrid2->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested point is in viewport coordinates, so it is mapped from the
    // viewport.
    connect(AdvStringGrid2->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1->popup(AdvStringGrid2->view()->viewport()->mapToGlobal(at));
    });
    // The signal comes from the application, so entering the IMEI list is seen whichever widget
    // had the focus before. The destructor drops the connection.
    connect(qApp, &QApplication::focusChanged, this, &Trukudan::focusChanged);

    // FormCreate runs once at construction; FormShow runs at each showing.
    FormCreate();
    FormShowRoutine::install(this, [this] { FormShow(); });
}

Trukudan::~Trukudan()
{
    // Focus changes during teardown must not reach a half-destroyed slip.
    disconnect(qApp, nullptr, this, nullptr);
}

void Trukudan::FormCreate()
{
    LoadSlipHeader(QStringLiteral("入库单"), Edit9, Edit10);
    Edit4->clear();
    Edit3->clear();
    Edit1->clear();
    buildSheet();
}

void Trukudan::buildSheet()
{
    const QStringList heads = {QStringLiteral("序号"), QStringLiteral("串码"),   QStringLiteral("品牌"),
                               QStringLiteral("型号"), QStringLiteral("配件"),   QStringLiteral("进价"),
                               QStringLiteral("颜色"), QStringLiteral("供应商"), QStringLiteral("入库原因"),
                               QStringLiteral("底价"), QStringLiteral("入库日期")};
    LineItemSheet *g = AdvStringGrid1;
    // Rows before kFirstDataRow hold the title and the heads. kDataRows is passed as the number of
    // data rows, and the empty-row count in BitBtn5Click runs from kFirstDataRow to the sheet's
    // end.
    Slip::buildSheet(g, QStringLiteral("手机入库单"), 35, heads, {44, 150, 100, 110, 90, 80, 70, 120, 100, 80, 100},
                     kFirstDataRow, kDataRows);
    // The title row spans the whole width of a wide window too.
    g->view()->horizontalHeader()->setStretchLastSection(true);

    LineItemSheet *list = AdvStringGrid2;
    // Two columns: column 0 holds the row number written by NumberGridRows, column 1 the IMEI.
    list->setColumnCount(2);
    list->setFixedRowCount(0);
    list->setRowCount(1);
    list->setColumnWidth(0, 40);
    list->view()->horizontalHeader()->setStretchLastSection(true);
    NumberGridRows(list);
}

// ---- showing ------------------------------------------------------------------

void Trukudan::FormShow()
{
    ComboBox2->setFocus();
    // The number is only shown here. saveSlip shows the number that writeStockIn returns.
    Label8->setText(NextSlipNumber(QStringLiteral("入库单")));
    DateTimePicker1->setDate(QDate::currentDate());
    Edit4->clear();
    Edit5->clear();
    refillLists();
    // Each showing starts with a batch of one.
    AdvSpinEdit1->setValue(1);
    NumberGridRows(AdvStringGrid1);
}

void Trukudan::refillLists()
{
    Slip::fillList(ComboBox1, QStringLiteral("Select * from 库房名称"), QStringLiteral("库房名称"));
    Slip::fillList(ComboBox2, QStringLiteral("select distinct 机型 from 机型"), QStringLiteral("机型"));
    // Filled after ComboBox2, so it lists the models of the brand just set.
    Slip::fillList(ComboBox3, QStringLiteral("Select 型号 from 机型 where 机型=?"), QStringLiteral("型号"),
             {ComboBox2->currentText()});
    Slip::fillList(ComboBox4, QStringLiteral("Select * from 颜色"), QStringLiteral("颜色"));
    Slip::fillList(ComboBox5, QStringLiteral("Select * from 配件类型"), QStringLiteral("配件类型"));
    Slip::fillList(ComboBox6, QStringLiteral("Select * from 商家"), QStringLiteral("供应商家"));
    Slip::fillList(ComboBox7, QStringLiteral("Select * from 入库原因"), QStringLiteral("入库原因"));
}

void Trukudan::ComboBox2Select()
{
    Slip::fillList(ComboBox3, QStringLiteral("Select 型号 from 机型 where 机型=?"), QStringLiteral("型号"),
             {ComboBox2->currentText()});
    ComboBox3->setFocus();
}

// ---- the IMEI list --------------------------------------------------------------

bool Trukudan::inImeiList(const QWidget *w) const
{
    // The sheet's inner view is what takes the focus, so descendants also count as the list.
    return w && (w == AdvStringGrid2 || AdvStringGrid2->isAncestorOf(w));
}

void Trukudan::focusChanged(QWidget *old, QWidget *now)
{
    // Entering the list from another input of the slip; coming back from a
    // message box or a dialog is not entering it.
    if (inImeiList(now) && old && !inImeiList(old) && old->window() == window())
        AdvStringGrid2Enter();
}

void Trukudan::AdvStringGrid2Enter()
{
    // For example, a quantity of 5 gives five rows numbered 1 to 5 with the cursor on the first.
    AdvStringGrid2->setRowCount(AdvSpinEdit1->value());
    NumberGridRows(AdvStringGrid2);
    AdvStringGrid2->setCurrentRow(0);
}

void Trukudan::AdvStringGrid2KeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const int row = AdvStringGrid2->currentRow();
    // Enter walks down the rows. On the last row, or with no current row, it moves to 添加, so a
    // full list is one Enter away from adding.
    if (row >= 0 && row < AdvStringGrid2->rowCount() - 1)
        AdvStringGrid2->setCurrentRow(row + 1);
    else
        BitBtn5->setFocus();
}

bool Trukudan::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AdvSpinEdit1 && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
            // interpretText takes the typed digits as the value before the focus moves. The focus
            // change runs AdvStringGrid2Enter, which reads value().
            AdvSpinEdit1->interpretText();
            AdvStringGrid2->setFocus(Qt::TabFocusReason);
            // The key is consumed, so the Enter chain does not also move the focus.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Trukudan::TakeImportedImeis(const QStringList &imeis)
{
    LineItemSheet *list = AdvStringGrid2;
    // Only column 1 is cleared. NumberGridRows below rewrites the row numbers in column 0.
    list->clearDataColumns(1, 1);
    for (int i = 0; i < imeis.size(); ++i)
        list->setCell(1, i, imeis[i]);
    // The list shows as many rows as the quantity: both hold the whole batch.
    if (AdvSpinEdit1->maximum() < imeis.size())
        AdvSpinEdit1->setMaximum(int(imeis.size()));
    AdvSpinEdit1->setValue(int(imeis.size()));
    list->setRowCount(int(imeis.size()));
    NumberGridRows(list);
    list->setCurrentRow(0);
}

void Trukudan::N1Click() { Modal::exec(daoruchuanma); }

// ---- adding a batch ---------------------------------------------------------------

void Trukudan::BitBtn5Click()
{
    // Empty prices are 0; a price must be a number.
    QString cost = Edit4->text().trimmed();
    QString floor = Edit5->text().trimmed();
    if (cost.isEmpty()) {
        cost = QStringLiteral("0");
        Edit4->setText(cost);
    }
    if (floor.isEmpty()) {
        floor = QStringLiteral("0");
        Edit5->setText(floor);
    }
    double value = 0;
    // value only proves each text is a number. The cells below get the text as typed.
    if (!readTypedNumber(cost, Edit4, &value) || !readTypedNumber(floor, Edit5, &value))
        return;
    if (AdvSpinEdit1->value() < 1)
        AdvSpinEdit1->setValue(1);
    const int quantity = AdvSpinEdit1->value();

    // Each IMEI once in the batch, not on the slip, not in stock.
    LineItemSheet *list = AdvStringGrid2;
    LineItemSheet *slip = AdvStringGrid1;
    QSet<QString> onSlip;
    int freeRows = 0;
    // One pass over the slip counts its empty rows and collects the IMEIs already on it, by
    // imeiKey.
    for (int r = kFirstDataRow; r < slip->rowCount(); ++r) {
        const QString text = slip->cell(ColImei, r);
        if (text.isEmpty())
            ++freeRows;
        else
            onSlip.insert(imeiKey(text));
    }
    QStringList batch;
    QSet<QString> inBatch;
    for (int r = 0; r < list->rowCount(); ++r) {
        const QString imei = list->cell(1, r).trimmed();
        // Blank rows of the list are skipped, so the count check below compares only typed IMEIs
        // with the quantity.
        if (imei.isEmpty())
            continue;
        const QString key = imeiKey(imei);
        QString refusal;
        // The checks run in this order, and the first refusal stops the add before any row of the
        // slip is written.
        if (inBatch.contains(key))
            refusal = QStringLiteral("本次添加的串码中有重复的串码：") + imei + QStringLiteral("！");
        else if (onSlip.contains(key))
            refusal = QStringLiteral("表格中已经有了该串码：") + imei + QStringLiteral("！");
        else if (Slip::inStock(imei))
            refusal = QStringLiteral("库存中已经有了该串码：") + imei + QStringLiteral("！");
        if (!refusal.isEmpty()) {
            Msg::error(kCaption, refusal);
            list->setCurrentRow(r);
            return;
        }
        inBatch.insert(key);
        batch << imei;
    }

    // As many IMEIs as the quantity says.
    if (batch.size() != quantity) {
        Msg::error(kCaption,
                   QStringLiteral("本次添加的串码数量不正确，串码数量应该为：") + QString::number(quantity)
                       + QStringLiteral("！"));
        list->setCurrentRow(0);
        return;
    }
    // The whole batch or nothing: an IMEI must not be left out silently.
    if (batch.size() > freeRows) {
        // For example, a quantity of 4 with four good IMEIs but only 3 empty rows is refused here,
        // and nothing is written.
        Msg::error(kCaption,
                   QStringLiteral("表格中只剩%1个空行，放不下本次添加的%2个串码！请先保存本单据。")
                       .arg(freeRows)
                       .arg(batch.size()));
        list->setCurrentRow(0);
        return;
    }

    // Into the first empty rows of the slip.
    const QString brand = ComboBox2->currentText().trimmed();
    const QString model = ComboBox3->currentText().trimmed();
    const QString colour = ComboBox4->currentText().trimmed();
    const QString kit = ComboBox5->currentText().trimmed();
    const QString supplier = ComboBox6->currentText().trimmed();
    const QString reason = ComboBox7->currentText().trimmed();
    // Every line takes the slip's date as text; checkLinesBeforeSave parses it back.
    const QString day = dayText(DateTimePicker1->date());
    int row = kFirstDataRow;
    for (const QString &imei : batch) {
        // row is not advanced after a write; the next pass of the while sees the filled cell and
        // moves past it. Because batch.size() is at most freeRows, row stays inside the sheet.
        while (!slip->cell(ColImei, row).isEmpty())
            ++row;
        slip->setCell(ColImei, row, imei);
        slip->setCell(ColBrand, row, brand);
        slip->setCell(ColModel, row, model);
        slip->setCell(ColKit, row, kit);
        slip->setCell(ColCost, row, cost);
        slip->setCell(ColColour, row, colour);
        slip->setCell(ColSupplier, row, supplier);
        slip->setCell(ColReason, row, reason);
        slip->setCell(ColFloor, row, floor);
        slip->setCell(ColDay, row, day);
    }

    // The header boxes stay: the next batch of the same kind needs only prices and IMEIs.
    list->clearDataColumns(1, 1);
    Edit4->clear();
    Edit5->clear();
    AdvSpinEdit1->setValue(1);
    // The totals are recomputed here because writing cells does not go through the selectCell
    // signal.
    recomputeTotals();
    ComboBox2->setFocus();
}

void Trukudan::recomputeTotals()
{
    auto sums = [this] {
        const double cost = SumGridColumn(AdvStringGrid1, ColCost);
        const double floor = SumGridColumn(AdvStringGrid1, ColFloor);
        Edit3->setText(formatNumber(cost));
        Edit1->setText(formatNumber(floor));
    };
    // m_quietTotals is true only while BitBtn1Click checks the sheet. At other times guard runs
    // the sums.
    if (!m_quietTotals) {
        guard(sums);
        return;
    }
    try {
        sums();
    } catch (const AppError &) {
        // The totals keep their text; the save's own refusal says why.
    }
}

void Trukudan::AdvStringGrid1SelectCell() { recomputeTotals(); }

void Trukudan::BitBtn6Click()
{
    // The totals change only when a line was actually removed.
    if (Slip::removeCurrentLine(AdvStringGrid1, kFirstDataRow))
        recomputeTotals();
}

// ---- saving -----------------------------------------------------------------------

QList<int> Trukudan::filledRows() const { return Slip::filledRows(AdvStringGrid1, kFirstDataRow, ColImei); }

// Sums cost and floor over the given rows while checking each row's numbers, date and IMEI. For
// example, rows with costs 1000 and 1200 give *cost 2200. On the first bad cell, the cell is
// selected and false is returned, leaving the sums partial.
bool Trukudan::checkLinesBeforeSave(const QList<int> &rows, double *cost, double *floor)
{
    LineItemSheet *slip = AdvStringGrid1;
    *cost = 0;
    *floor = 0;
    QSet<QString> seen;
    for (int r : rows) {
        double value = 0;
        for (int col : {ColCost, ColFloor}) {
            if (!readCellNumber(slip->cell(col, r), &value)) {
                // Selecting a cell fires selectCell, which recomputes the totals; this is why the
                // totals are quiet during the check.
                slip->setCurrentCell(col, r);
                return false;
            }
            *(col == ColCost ? cost : floor) += value;
        }
        const QString day = slip->cell(ColDay, r);
        if (!parseDay(day).isValid()) {
            Msg::error(kCaption, QStringLiteral("入库日期不正确：") + day + QStringLiteral("！"));
            slip->setCurrentCell(ColDay, r);
            return false;
        }
        const QString imei = slip->cell(ColImei, r);
        QString refusal;
        // A duplicate is refused on its later row, because the earlier one is already in seen.
        if (seen.contains(imeiKey(imei)))
            refusal = QStringLiteral("表格中有重复的串码：") + imei + QStringLiteral("！");
        else if (Slip::inStock(imei))
            refusal = QStringLiteral("库存中已经有了该串码：") + imei + QStringLiteral("！");
        if (!refusal.isEmpty()) {
            Msg::error(kCaption, refusal);
            slip->setCurrentCell(ColImei, r);
            return false;
        }
        seen.insert(imeiKey(imei));
    }
    return true;
}

void Trukudan::BitBtn1Click()
{
    bool ok = false;
    QList<int> rows;
    double cost = 0, floor = 0;
    {
        // The quiet setting covers only the checks. The scope ends before saveSlip, so totals
        // recomputed after the save behave as usual.
        QScopedValueRollback<bool> quiet(m_quietTotals, true);
        // The sheet must have its required columns filled and at least one line before the rows
        // are checked one by one.
        ok = CheckSheetComplete(AdvStringGrid1, kFirstDataRow, kHandsetStockInRequiredColumns)
            && !IsSheetEmpty(AdvStringGrid1, kFirstDataRow);
        if (ok) {
            rows = filledRows();
            ok = checkLinesBeforeSave(rows, &cost, &floor);
        }
    }
    if (ok)
        saveSlip(rows);
}

void Trukudan::saveSlip(const QList<int> &rows)
{
    LineItemSheet *sheet = AdvStringGrid1;
    StockInSlip slip;
    slip.warehouse = ComboBox1->currentText();
    slip.operatorName = Edit2->text();
    slip.day = dayText(DateTimePicker1->date());
    for (int r : rows) {
        StockInLine l;
        l.row = r;
        // The stored model joins brand and model with no separator; for example, 品牌 X and 型号 200
        // give X200.
        l.model = sheet->cell(ColBrand, r) + sheet->cell(ColModel, r);
        // The numbers were already checked by checkLinesBeforeSave.
        parseNumber(sheet->cell(ColCost, r), &l.cost);
        parseNumber(sheet->cell(ColFloor, r), &l.floor);
        readSheetTexts(sheet, r,
                       {{ColImei, &l.imei}, {ColKit, &l.kit}, {ColColour, &l.colour}, {ColSupplier, &l.supplier},
                        {ColDay, &l.day}, {ColReason, &l.reason}});
        slip.lines << l;
    }
    QString number;
    try {
        Database &db = DM1->ADOConnection1;
        // The commit comes only after writeStockIn returns. On an exception the sheet and the
        // totals stay as they were, ready for another try.
        Transaction transaction(db);
        number = writeStockIn(db, slip);
        transaction.commit();
    } catch (const std::exception &e) {
        Msg::plain(e);
        return;
    }
    // Stored: the slip is emptied before anything else can fail.
    Label8->setText(number);
    ComboBox2->setFocus();
    Edit3->clear();
    Edit1->clear();
    // Columns 1 to 10 are cleared; column 0 keeps the row numbers.
    sheet->clearDataColumns(ColImei, SlipColumns - 1);
    // The print question comes after the sheet is emptied, because the preview reads the stored
    // lines by number, not the sheet.
    if (Msg::question(QStringLiteral("询问"), QStringLiteral("保存成功!打印入库单吗?")))
        guard([&] { PreviewSlip(number); });
}

// Reads the lines PreviewSlip has just opened in DM1->ADOQuery27, together with the texts of Edit9
// and Edit10.
Report Trukudan::RMReport1() const { return stockInSlipReport(DM1->ADOQuery27, Edit9->text(), Edit10->text()); }

void Trukudan::PreviewSlip(const QString &number, QWidget *over)
{
    Dataset *q = DM1->ADOQuery27;
    q->close();
    // The lines come in 编号 order.
    q->setSql(QStringLiteral("select *  from 入库明细 where 入库单号=? order by 编号"), {number});
    q->open();
    // The reprint dialog passes itself as over so the preview sits on top of it. Without over, the
    // slip's own window is used.
    ReportPreview::show(RMReport1(), over ? over : window());
}

// Opens the reprint dialog modally.
void Trukudan::BitBtn2Click() { Modal::exec(rubuda); }

void Trukudan::BitBtn4Click() { close(); }
