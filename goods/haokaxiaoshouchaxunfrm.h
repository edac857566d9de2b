#pragma once
#include "goods/saleshistoryform.h"

// "号卡销售情况查询": the SIM-card sale lines of a period, optionally of one
// carrier ("显示全部" lists every carrier), with their gross profit; the
// administrator cancels a line.
class Thaokaxiaoshouchaxun : public SalesHistoryForm {
    Q_OBJECT
public:
    explicit Thaokaxiaoshouchaxun(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;           // 查询条件: 日期从, 到, 运营商
    QComboBox *ComboBox1;           // 运营商
    QCheckBox *CheckBox1;           // 查询全部运营商 (ticked: no filter)
    QPushButton *BitBtn3;           // 导出到EXCEL

public slots:
    void BitBtn3Click();
};

extern Thaokaxiaoshouchaxun *haokaxiaoshouchaxun;
