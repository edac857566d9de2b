#pragma once
#include "goods/saleshistoryform.h"

// "配件销售情况查询": the accessory sale lines of a period, optionally of one
// customer, with their gross profit; the administrator cancels a line.
class Tpeijianxiaoshouchaxun : public SalesHistoryForm {
    Q_OBJECT
public:
    explicit Tpeijianxiaoshouchaxun(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;           // 日期条件: 从, 到
    QGroupBox *GroupBox2;           // 顾客名称条件
    QComboBox *ComboBox4;           // the customer
    QCheckBox *CheckBox2;           // 显示全部顾客 (ticked: no filter)
};

extern Tpeijianxiaoshouchaxun *peijianxiaoshouchaxun;
