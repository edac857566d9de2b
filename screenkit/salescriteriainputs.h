#pragma once
#include <QList>
#include "rules/salescriteria.h"

struct GridColumn;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QWidget;
class Width;

// The five criteria of the sale-line searches, bound to a screen's members
// (DateTimePicker1, DateTimePicker2, the "全部日期" box, ComboBox1 出库原因,
// ComboBox2 经手人, ComboBox3 供应商, CheckBox1, ComboBox4 顾客名称, CheckBox2).
struct SalesCriteriaInputs {
    QDateEdit *&from, *&to;
    QCheckBox *&allDates;
    QComboBox *&reason, *&operatorName, *&supplier;
    QCheckBox *&allSuppliers;
    QComboBox *&customer;
    QCheckBox *&allCustomers;

    // Makes them in that order, which is the order they take the focus.
    void create(QWidget *parent, const char *allDatesName, const Width &comboWidth) const;
    SalesCriteria read(CustomerMatch match) const;
};

// The columns and footers of the sale-line lists (the flexible query, the
// sales returns): the count under 串码, the sums of the three prices.
QList<GridColumn> saleLineColumns();
