/*
 * Creates and reads the sale-line search inputs. The struct holds references to a screen's pointer
 * members. So create, though const, stores the new widgets in the screen's own members. read then
 * copies their current values into a SalesCriteria. saleLineColumns gives the grid columns of the
 * matching lists.
 */
#include "screenkit/salescriteriainputs.h"
#include "platform/datagrid.h"
#include "platform/formwidgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

// create has to run before read, which dereferences every pointer.
void SalesCriteriaInputs::create(QWidget *parent, const char *allDatesName, const Width &comboWidth) const
{
    from = makeDateEdit(parent, "DateTimePicker1");
    to = makeDateEdit(parent, "DateTimePicker2");
    // This box's object name is the only one the caller chooses; all the others are fixed.
    allDates = makeCheck(parent, allDatesName, QStringLiteral("全部日期"));
    reason = makeCombo(parent, "ComboBox1", comboWidth);
    operatorName = makeCombo(parent, "ComboBox2", comboWidth);
    supplier = makeCombo(parent, "ComboBox3", comboWidth);
    allSuppliers = makeCheck(parent, "CheckBox1", QStringLiteral("显示全部供应商"));
    customer = makeCombo(parent, "ComboBox4", comboWidth);
    allCustomers = makeCheck(parent, "CheckBox2", QStringLiteral("显示全部顾客"));
}

SalesCriteria SalesCriteriaInputs::read(CustomerMatch match) const
{
    // Only customerMatch comes from the caller rather than from the inputs.
    SalesCriteria c;
    c.from = from->date();
    c.to = to->date();
    c.allDates = allDates->isChecked();
    c.reason = reason->currentText();
    c.operatorName = operatorName->currentText();
    c.supplier = supplier->currentText();
    c.allSuppliers = allSuppliers->isChecked();
    c.customer = customer->currentText();
    c.allCustomers = allCustomers->isChecked();
    c.customerMatch = match;
    return c;
}

QList<GridColumn> saleLineColumns()
{
    // col takes a field name, an optional footer and an optional title; without a title it passes
    // an empty one.
    auto col = [](const char *field, const GridFooter &footer = {}, const QString &title = {}) {
        return GridColumn(QString::fromUtf8(field), title, footer);
    };
    // The fixed footer texts label the column to their right. 出库日期 carries "合计数量" over the count
    // under 串码, and 机型, titled 型号, labels the 进价 sum. 配件 labels the 售价 sum and 颜色 labels the 底价
    // sum.
    return {col("编号"), col("当前库"), col("出库日期", GridFooter::fixed(QStringLiteral("合计数量"))),
            col("串码", GridFooter::count()),
            col("机型", GridFooter::fixed(QStringLiteral("合计进价")), QStringLiteral("型号")),
            col("进价", GridFooter::sum()), col("配件", GridFooter::fixed(QStringLiteral("合计售价"))),
            col("售价", GridFooter::sum()), col("颜色", GridFooter::fixed(QStringLiteral("合计底价"))),
            col("底价", GridFooter::sum()), col("供应商"), col("出库原因"), col("会员卡号"),
            col("顾客名称"), col("联系电话"), col("经手人"), col("备注")};
}
