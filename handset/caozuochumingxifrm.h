#pragma once
#include "handset/operatorreport.h"

// "操作员出库明细报表": the sale lines one operator (or everybody) entered,
// optionally within a date range and for one stock-out reason.
class Tcaozuochumingxi : public OperatorReportDialog {
    Q_OBJECT
public:
    explicit Tcaozuochumingxi(QWidget *parent = nullptr);

    QComboBox *ComboBox2;           // 操作员
    QCheckBox *CheckBox2;           // 查询全部日期
    QComboBox *ComboBox1;           // 报表种类 (the stock-out reason)
    QCheckBox *CheckBox1;           // 全部类型报表

public slots:
    void FormShow();

protected:
    SqlCondition extraCondition() const override;
};

extern Tcaozuochumingxi *caozuochumingxi;
