#include "screenkit/salescriteriainputs.h"
#include "platform/formwidgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

void SalesCriteriaInputs::create(QWidget *parent, const char *allDatesName, const Width &comboWidth) const
{
    from = makeDateEdit(parent, "DateTimePicker1");
    to = makeDateEdit(parent, "DateTimePicker2");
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
