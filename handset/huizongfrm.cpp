/*
 * Shows a per-model summary held in DM1->ADOQuery37. showModelSummary builds and opens the grouped
 * statement, then gives the shared dialog its caption and runs it modally. The grid sums four
 * columns in its footer. The check box, keyed 显示10, shows or hides the 总进价 column, and each show
 * refreshes whether the check box is enabled from the operator in the hidden box. A double click
 * exports the grid.
 */
#include "handset/huizongfrm.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "rules/conditions.h"
#include "platform/apperror.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/modal.h"
#include "screenkit/screenroutines.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

Thuizong *huizong = nullptr;

namespace {
// The grid column and the price switch both use this constant, so they always name the same
// column.
const QString kCostColumn = QStringLiteral("总进价");
} // namespace

Thuizong::Thuizong(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("huizong"));
    setWindowTitle(QStringLiteral("汇总查询"));
    resize(760, 480);

    Edit11 = makeEdit(this, "Edit11");
    // Edit11 only carries the operator name that the price switch is refreshed with, so it stays
    // hidden.
    Edit11->hide();
    CheckBox5 = new QCheckBox(QStringLiteral("表格中显示进价"), this);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));

    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("汇总查询结果，双击表格导出到EXCEL"));
    DBGridEh1 = new DataGrid(GroupBox1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setColumns({
        GridColumn(QStringLiteral("机型"), QStringLiteral("型号"), GridFooter::fixed(QStringLiteral("合计"))),
        GridColumn(QStringLiteral("总数量"), QString(), GridFooter::sum()),
        GridColumn(kCostColumn, QString(), GridFooter::sum()),
        GridColumn(QStringLiteral("总底价"), QString(), GridFooter::sum()),
        GridColumn(QStringLiteral("总售价"), QString(), GridFooter::sum()),
    });
    DBGridEh1->setFrozenFirstColumn(true);
    DBGridEh1->setSource(DM1->ADOQuery37);
    DBGridEh1->setFitToWidth(true);
    auto *inner = new QVBoxLayout(GroupBox1);
    inner->addWidget(DBGridEh1);

    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(CheckBox5);
    auto *col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addWidget(GroupBox1, 1);

    m_priceSwitch = new ShowPurchasePrice(CheckBox5, QStringLiteral("显示10"),
                                          [this](bool shown) { DBGridEh1->setColumnVisible(kCostColumn, shown); });
    connectGuarded(DBGridEh1, &DataGrid::doubleClicked, this, &Thuizong::DBGridEh1DblClick);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Thuizong::FormShow() { m_priceSwitch->refreshEnabled(Edit11->text()); }

void Thuizong::DBGridEh1DblClick() { ExportGrid(DBGridEh1, QStringLiteral("file1"), SaveDialog1, this); }

void showModelSummary(const QString &table, const SqlCondition &condition, const QString &caption)
{
    // The table is pasted into the statement: only the three handset tables.
    static const QStringList tables = {QStringLiteral("库存资料"), QStringLiteral("入库明细"),
                                       QStringLiteral("出库明细")};
    // Any other name, even one that differs only in spacing, throws before the query is touched,
    // so ADOQuery37 keeps its previous statement.
    if (!tables.contains(table))
        throw AppError(QStringLiteral("“%1”不能按型号汇总").arg(table));
    Dataset *q = DM1->ADOQuery37;
    q->close();
    q->clearSql();
    // With table 出库明细, the statement ends with "from 出库明细", then whereClause(condition), then "
    // group by 机型". This gives one row per 机型 with its count and the three price sums, and the
    // condition's params are bound in order.
    q->setSql(QStringLiteral("select COUNT(*) as 总数量,机型,sum(进价) as 总进价,sum(底价) as 总底价,"
                             "sum(售价) as 总售价 from ")
                  + table + whereClause(condition)
                  + QStringLiteral(" group by 机型"),
              condition.params);
    q->open();
    // Without a dialog instance, the summary is still left open in ADOQuery37; only the display is
    // skipped.
    if (!huizong)
        return;
    huizong->setWindowTitle(caption);
    Modal::exec(huizong);
}
