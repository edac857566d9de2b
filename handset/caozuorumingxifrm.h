#pragma once
#include "handset/operatorreport.h"

// "操作员入库明细报表": the stock-in lines one operator (or everybody) entered,
// optionally within a date range.
class Tcaozuorumingxi : public OperatorReportDialog {
    Q_OBJECT
public:
    explicit Tcaozuorumingxi(QWidget *parent = nullptr);

    QComboBox *ComboBox1;           // 操作员
    QCheckBox *CheckBox1;           // 查询全部日期

public slots:
    void FormShow();
};

extern Tcaozuorumingxi *caozuorumingxi;
