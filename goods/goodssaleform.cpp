/*
 * Implements the body shared by the accessory and SIM-card sale screens. The Kind given to the
 * constructor supplies captions, column titles and widths, the required columns, the picker's
 * dataset and columns, and the amount-input columns. Subclasses supply the reading, the writing
 * and the receipt. Cell signals from the sheet drive the picker and the running total, but m_quiet
 * keeps moves made by code from triggering them. The save runs in a fixed order: strict amounts,
 * required cells, the empty check, readSale, then one transaction around writeSale; the sheet is
 * emptied and the receipt offered only after the commit.
 */
#include "goods/goodssaleform.h"
#include "goods/goodssheet.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/lineitemsheet.h"
#include "platform/messagebox.h"
#include "rules/lineerror.h"
#include "screenkit/screenroutines.h"
#include "screenkit/sheetroutines.h"
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GoodsSaleForm::GoodsSaleForm(const Kind &kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    setWindowTitle(kind.caption);
    resize(1000, 640);

    Edit1 = makeEdit(this, "Edit1", Width::exactly(110));
    // Worked out from the lines; the save works it out again.
    Edit1->setReadOnly(true);
    Edit2 = makeEdit(this, "Edit2");
    Edit3 = makeEdit(this, "Edit3");
    Edit9 = makeEdit(this, "Edit9");
    Edit10 = makeEdit(this, "Edit10");
    for (QLineEdit *e : {Edit2, Edit3, Edit9, Edit10})
        e->hide();
    AdvStringGrid1 = new LineItemSheet(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"), Width::atLeast(80));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"), Width::atLeast(80));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("合计金额"), this));
    bottom->addWidget(Edit1);
    bottom->addWidget(new QLabel(QStringLiteral("元"), this));
    bottom->addStretch(1);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);
    auto *col = new QVBoxLayout(this);
    col->addWidget(AdvStringGrid1, 1);
    col->addLayout(bottom);

    // The picker floats over the sheet's right side, clear of column 1.
    GroupBox1 = makeGroup(this, "GroupBox1", kind.pickerHint);
    // GroupBox1 is in no layout: resizeEvent sets its place by hand, and the filled background
    // hides the cells it covers.
    GroupBox1->setAutoFillBackground(true);
    DBGridEh1 = new DataGrid(GroupBox1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(kind.pickerColumns);
    DBGridEh1->setSource(kind.pickerList);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setAutoFitColumns(true);
    DBGridEh1->setToolTip(kind.pickerHint);
    BitBtn3 = makeButton(GroupBox1, "BitBtn3", QStringLiteral("隐藏"));
    Edit4 = makeEdit(GroupBox1, "Edit4", Width::atLeast(120));
    QGroupBox *search =
        makeInputBox(GroupBox1, QStringLiteral("快速查找"), {new QLabel(kind.searchLabel, GroupBox1), Edit4});
    auto *head = new QHBoxLayout;
    head->addWidget(search, 1);
    head->addWidget(BitBtn3, 0, Qt::AlignBottom);
    auto *picker = new QVBoxLayout(GroupBox1);
    picker->addLayout(head);
    picker->addWidget(DBGridEh1, 1);
    GroupBox1->resize(380, 320);
    GroupBox1->hide();

    // The notice also lies outside the layout; resizeEvent centres it over the sheet each time the
    // dialog is resized.
    Panel1 = makeSaveNotice(this);

    buildGoodsSheet(AdvStringGrid1, kind.titles, kind.widths);
    LoadSlipHeader(kind.slipName, Edit9, Edit10);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &GoodsSaleForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn3, &QPushButton::clicked, this, &GoodsSaleForm::BitBtn3Click);
    connectGuarded(Edit4, &QLineEdit::textChanged, this, &GoodsSaleForm::Edit4Change);
    connectGuarded(DBGridEh1, &DataGrid::doubleClicked, this, &GoodsSaleForm::DBGridEh1DblClick);
    // Only the row being left and the column being entered matter to cellSelected.
    connect(AdvStringGrid1, &LineItemSheet::selectCell, this,
            [this](int, int oldRow, int newCol, int) { cellSelected(oldRow, newCol); });
    connect(AdvStringGrid1, &LineItemSheet::cellClicked, this, [this](int col, int) {
        // A click in column 1 also opens the picker, except during a quiet move.
        if (col == 1 && !m_quiet)
            guard([this] { openPicker(); });
    });
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void GoodsSaleForm::FormShow()
{
    // Each showing starts with empty lines, no total and the picker hidden.
    emptyGoodsSheet(AdvStringGrid1, m_kind.titles);
    Edit1->clear();
    hidePicker();
}

void GoodsSaleForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const QRect g = AdvStringGrid1->geometry();
    // Example: a sheet whose right edge is at x=900 and a picker 380 wide gives a left edge of
    // 900−380−24 = 496, placed 64 below the sheet's top. If the sheet is too narrow for that, qMax
    // pins the picker to the sheet's left edge.
    GroupBox1->move(qMax(g.left(), g.right() - GroupBox1->width() - 24), g.top() + 64);
    placeSaveNotice(Panel1, AdvStringGrid1);
}

void GoodsSaleForm::showPicker()
{
    GroupBox1->show();
    GroupBox1->raise();
}

void GoodsSaleForm::hidePicker()
{
    GroupBox1->hide();
    // Nothing more of a long list is needed once the picker is gone.
    m_kind.pickerList->close();
}

void GoodsSaleForm::BitBtn3Click() { hidePicker(); }

void GoodsSaleForm::cellSelected(int oldRow, int newCol)
{
    // While placeQuietly holds m_quiet, a move made by code runs neither the total nor the picker.
    if (m_quiet)
        return;
    // Row 0 holds the titles and is not a line, so leaving it computes nothing. Each handler runs
    // in its own guard, so a failure in leavingRow does not stop the picker from opening.
    if (oldRow >= kFirstDataRow)
        guard([&] { leavingRow(oldRow); });
    if (newCol == 1)
        guard([this] { openPicker(); });
}

void GoodsSaleForm::placeQuietly(int col, int row)
{
    // The flag is set only for this one call, and both cellSelected and the click handler check
    // it.
    m_quiet = true;
    AdvStringGrid1->setCurrentCell(col, row);
    m_quiet = false;
}

QList<int> GoodsSaleForm::writtenRows() const
{
    QList<int> rows;
    // A row counts only when both column 1 and column 2 hold text; a row with just one of the two
    // filled is not returned.
    for (int r = kFirstDataRow; r < AdvStringGrid1->rowCount(); ++r)
        if (!AdvStringGrid1->cell(1, r).isEmpty() && !AdvStringGrid1->cell(2, r).isEmpty())
            rows << r;
    return rows;
}

bool GoodsSaleForm::readCell(int col, int row, double *value)
{
    if (readCellNumber(AdvStringGrid1->cell(col, row), value))
        return true;
    // Moving to the cell quietly means it becomes current without recomputing the total or opening
    // the picker, even when col is 1.
    placeQuietly(col, row);
    return false;
}

bool GoodsSaleForm::readAmountInputs()
{
    double value = 0;
    // Rows are scanned in order, and within each row the columns follow the order of amountInputs.
    // The first unreadable non-empty cell stops the scan. Empty cells are left for
    // CheckSheetComplete, and value is only scratch space whose numbers are thrown away.
    for (int r = kFirstDataRow; r < AdvStringGrid1->rowCount(); ++r)
        for (int col : m_kind.amountInputs)
            if (!AdvStringGrid1->cell(col, r).isEmpty() && !readCell(col, r, &value))
                return false;
    return true;
}

void GoodsSaleForm::BitBtn1Click()
{
    LineItemSheet *g = AdvStringGrid1;
    // Every check and readSale runs before the transaction opens, so a refusal at any step leaves
    // nothing written.
    if (!readAmountInputs())
        return;
    if (!CheckSheetComplete(g, kFirstDataRow, m_kind.requiredColumns))
        return;
    if (IsSheetEmpty(g, kFirstDataRow))
        return;
    if (!readSale())
        return;
    QString number;
    try {
        Database &db = DM1->ADOConnection1;
        Transaction transaction(db);
        Panel1->show();
        Panel1->raise();
        // repaint paints the notice at once, before writeSale holds the thread.
        Panel1->repaint();
        number = writeSale(db);
        transaction.commit();
    } catch (const std::exception &e) {
        Panel1->hide();
        Msg::plain(e);
        if (auto *line = dynamic_cast<const LineError *>(&e))
            placeQuietly(1, line->row);
        return;
    }
    Panel1->hide();
    // Edit3 receives a number only after a commit has succeeded.
    Edit3->setText(number);
    // Stored: the sheet is emptied before anything else can fail.
    emptyScreen();
    if (Msg::question(QStringLiteral("询问"), m_kind.printQuestion))
        guard([&] { previewReceipt(number); });
}

void GoodsSaleForm::emptyScreen()
{
    // Clearing starts at column 1, so the running numbers in column 0 stay in place.
    AdvStringGrid1->clearDataColumns(1, AdvStringGrid1->columnCount() - 1);
    Edit1->clear();
}
