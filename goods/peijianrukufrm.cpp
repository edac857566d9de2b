/*
 * Accessory stock-in sheet with a floating name picker. Enter in the name column searches 配件管理 on
 * DM1->ADOQuery32 for names containing the cell's text, and shows the picker beside the sheet only
 * if something matched. Typing in Edit2 reruns the same search. Double-clicking a name fetches its
 * unit and prices through accessoryPickFor, fills the line and moves to 数量. Saving reads every
 * line with a name and a unit, and writes them with writeAccessoryStockIn only after every number
 * has been read.
 */
#include "goods/peijianrukufrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/lineitemsheet.h"
#include "rules/goodsstock.h"
#include "rules/likepattern.h"
#include "screenkit/screenroutines.h"
#include "screenkit/sheetroutines.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

Tpeijianruku *peijianruku = nullptr;

Tpeijianruku::Tpeijianruku(QWidget *parent)
    : StockInSheetForm(QStringLiteral("peijianruku"), QStringLiteral("配件入库"),
                       {QStringLiteral("序号"), QStringLiteral("配件名称(回车)"), QStringLiteral("单位"),
                        QStringLiteral("进价"), QStringLiteral("售价"), QStringLiteral("数量"), QStringLiteral("备注")},
                       {44, 170, 70, 80, 80, 70, 200}, parent)
{
    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("请双击选中的配件"));
    // The picker floats over the sheet, so it paints its own background and the sheet does not
    // show through.
    GroupBox1->setAutoFillBackground(true);
    // GroupBox1 is a child of the form but outside any layout; it is sized here and positioned by
    // placePicker.
    DBGridEh1 = new DataGrid(GroupBox1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({GridColumn(QStringLiteral("配件名称"))});
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setFitToWidth(true);
    DBGridEh1->setSource(DM1->ADOQuery32);
    BitBtn3 = makeButton(GroupBox1, "BitBtn3", QStringLiteral("隐藏"));
    GroupBox2 = makeGroup(GroupBox1, "GroupBox2", QStringLiteral("模糊查找"));
    Edit2 = makeEdit(GroupBox2, "Edit2", Width::atLeast(120));
    auto *search = new QHBoxLayout(GroupBox2);
    search->addWidget(makeLabel(GroupBox2, "Label1", QStringLiteral("配件名")));
    search->addWidget(Edit2, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(GroupBox2, 1);
    bottom->addWidget(BitBtn3, 0, Qt::AlignBottom);
    auto *pickerLayout = new QVBoxLayout(GroupBox1);
    pickerLayout->addWidget(DBGridEh1, 1);
    pickerLayout->addLayout(bottom);
    GroupBox1->resize(300, 320);
    // Starts hidden until an Enter search finds something.
    GroupBox1->hide();

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tpeijianruku::BitBtn1Click);
    // Hiding the picker needs no guard, so it is connected directly.
    connect(BitBtn3, &QPushButton::clicked, GroupBox1, &QWidget::hide);
    connectGuarded(Edit2, &QLineEdit::textChanged, this, &Tpeijianruku::Edit2Change);
    connectGuarded(DBGridEh1, &DataGrid::doubleClicked, this, &Tpeijianruku::DBGridEh1DblClick);
    connect(AdvStringGrid1, &LineItemSheet::keyPressed, this,
            [this](int key) { guard([this, key] { AdvStringGrid1KeyPress(key); }); });
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tpeijianruku::FormShow()
{
    emptySheet();
    GroupBox1->hide();
    AdvStringGrid1->setFocus();
}

void Tpeijianruku::showEvent(QShowEvent *event)
{
    // The base form is handled first, then the picker is placed from the sheet's current geometry.
    StockInSheetForm::showEvent(event);
    placePicker();
}

void Tpeijianruku::placePicker()
{
    // Beside the name column, over the sheet.
    const QRect g = AdvStringGrid1->geometry();
    // For a sheet at (10, 40), the picker's top-left lands at (240, 70).
    GroupBox1->move(g.left() + 230, g.top() + 30);
}

bool Tpeijianruku::listNames(const QString &text)
{
    Dataset *q = DM1->ADOQuery32;
    q->close();
    // The old SQL is cleared before the new statement is set.
    q->clearSql();
    const SqlCondition found = containsCondition(QStringLiteral("配件名称"), text);
    q->setSql(QStringLiteral("select distinct 配件名称 from 配件管理 where ") + found.sql, found.params);
    q->open();
    // True when at least one name matched.
    return !q->eof();
}

void Tpeijianruku::AdvStringGrid1KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const int row = AdvStringGrid1->currentRow();
    if (row < kFirstDataRow || AdvStringGrid1->currentCol() != ColName)
        return;
    {
        // The cell's text is searched below, not the emptied box's.
        const QSignalBlocker quiet(Edit2);
        Edit2->clear();
    }
    // When nothing matches, the picker is neither moved nor shown.
    if (!listNames(AdvStringGrid1->cell(ColName, row)))
        return;
    placePicker();
    GroupBox1->show();
    GroupBox1->raise();
}

// Unlike Enter, typing here keeps the picker open even when nothing matches.
void Tpeijianruku::Edit2Change() { listNames(Edit2->text()); }

void Tpeijianruku::DBGridEh1DblClick()
{
    Dataset *q = DM1->ADOQuery32;
    const int row = AdvStringGrid1->currentRow();
    // Nothing is filled without a current name or when the cursor is on a heading row.
    if (!q->isActive() || q->eof() || row < kFirstDataRow)
        return;
    const AccessoryPick pick = accessoryPickFor(DM1->ADOConnection1, q->fieldAsString(QStringLiteral("配件名称")));
    // If the name cannot be resolved, the line is unchanged and the picker stays open.
    if (!pick.found)
        return;
    LineItemSheet *g = AdvStringGrid1;
    g->setCell(ColName, row, pick.name);
    g->setCell(ColUnit, row, pick.unit);
    g->setCell(ColCost, row, pick.cost);
    g->setCell(ColPrice, row, pick.price);
    // Name, unit and prices come from the pick, so the cursor moves straight to the quantity.
    g->setCurrentCell(ColQuantity, row);
    GroupBox1->hide();
    g->setFocus();
}

void Tpeijianruku::BitBtn1Click()
{
    LineItemSheet *g = AdvStringGrid1;
    if (!CheckSheetComplete(g, kFirstDataRow, kAccessoryStockInRequiredColumns) || IsSheetEmpty(g, kFirstDataRow))
        return;
    // Every number of a line to be stored is read before anything is written.
    QList<AccessoryStockInLine> lines;
    for (int r = kFirstDataRow; r < g->rowCount(); ++r) {
        // A line with no name or no unit is skipped silently rather than rejected.
        if (g->cell(ColName, r).isEmpty() || g->cell(ColUnit, r).isEmpty())
            continue;
        AccessoryStockInLine l;
        l.row = r;
        readSheetTexts(g, r, {{ColName, &l.name}, {ColUnit, &l.unit}, {ColNote, &l.note}});
        // The first cell that fails to read ends the save, before anything is written.
        if (!readCell(ColCost, r, &l.cost) || !readCell(ColPrice, r, &l.price)
            || !readCell(ColQuantity, r, &l.quantity))
            return;
        lines << l;
    }
    // The operator is read once and stored with the day's date on every line.
    const QString operatorName = Edit1->text();
    saveSheet([&](Database &db) { writeAccessoryStockIn(db, lines, today(), operatorName); }, ColNote,
              QStringLiteral("配件入库成功！"));
}
