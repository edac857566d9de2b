/*
 * Shows the accessory stock-in history on StockInHistoryForm. The base form is given the table,
 * the query DM1->ADOQuery13, the delete prompt and result texts, and undoAccessoryStockIn as the
 * routine that undoes a line. Here only the titles and the grid columns with their footers are
 * set. A double click exports the list through the form's own SaveDialog2.
 */
#include "goods/peijianrukuchaxunfrm.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include "platform/guard.h"
#include "rules/stockinundo.h"
#include <QGroupBox>

Tpeijianrukuchaxun *peijianrukuchaxun = nullptr;

Tpeijianrukuchaxun::Tpeijianrukuchaxun(QWidget *parent)
    : StockInHistoryForm({QStringLiteral("配件入库记录"), DM1->ADOQuery13,
                          QStringLiteral("确实删除入库历史记录？该操作不可恢复！"),
                          QStringLiteral("配件入库历史记录删除成功！该配件库存数量相应减少！"),
                          QStringLiteral("配件入库历史记录删除成功！库存中已没有该配件，库存数量未变！"),
                          QStringLiteral("配件入库历史记录"), &undoAccessoryStockIn},
                         parent)
{
    setObjectName(QStringLiteral("peijianrukuchaxun"));
    setWindowTitle(QStringLiteral("配件入库明细查询"));
    GroupBox1->setTitle(QStringLiteral("日期条件"));
    GroupBox2->setTitle(QStringLiteral("配件入库明细"));
    // A fixed 合计 label sits in the name column's footer; the price columns carry sums beside it.
    const GridFooter total = GridFooter::fixed(QStringLiteral("合计"));
    // The 数量 footer counts the lines.
    DBGridEh1->setColumns({GridColumn(QStringLiteral("配件名称"), QString(), total), GridColumn(QStringLiteral("单位")),
                           GridColumn(QStringLiteral("进价"), QString(), GridFooter::sum()),
                           GridColumn(QStringLiteral("售价"), QString(), GridFooter::sum()),
                           GridColumn(QStringLiteral("数量"), QString(), GridFooter::count()),
                           GridColumn(QStringLiteral("日期")), GridColumn(QStringLiteral("经手人")),
                           GridColumn(QStringLiteral("备注"))});
    // Whole-row selection, so a click marks the complete line.
    DBGridEh1->setRowSelect(true);
    connectGuarded(DBGridEh1, &DataGrid::doubleClicked, this, &Tpeijianrukuchaxun::DBGridEh1DblClick);
}

// Exports through SaveDialog2 under the name file1.
void Tpeijianrukuchaxun::DBGridEh1DblClick() { ExportGrid(DBGridEh1, QStringLiteral("file1"), SaveDialog2, this); }
