#pragma once
#include <QDialog>
#include "screenkit/exportgrid.h"

class AccessorySalesList;
class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class ShowPurchasePrice;

// "配件销售情况查询": the accessory sale lines of a period, optionally of one
// customer, with their gross profit; the administrator cancels a line.
class Tpeijianxiaoshouchaxun : public QDialog {
    Q_OBJECT
public:
    explicit Tpeijianxiaoshouchaxun(QWidget *parent = nullptr);

    QLineEdit *Edit11;              // the operator (hidden carrier)
    QGroupBox *GroupBox1;           // 日期条件
    QDateEdit *DateTimePicker1;     // 从
    QDateEdit *DateTimePicker2;     // 到
    QGroupBox *GroupBox2;           // 顾客名称条件
    QComboBox *ComboBox4;           // the customer
    QCheckBox *CheckBox2;           // 显示全部顾客 (ticked: no filter)
    QPushButton *RzMenuButton1;     // 查询方式, the five period items
    QLineEdit *Edit1;               // 毛利
    QCheckBox *CheckBox5;           // 表格中显示进价
    QPushButton *BitBtn1;           // 删除记录
    QPushButton *BitBtn2;           // 退出
    QGroupBox *GroupBox3;           // 配件销售明细
    DataGrid *DBGridEh1;
    ExportDialog SaveDialog1;

    AccessorySalesList *list() const { return m_list; }

public slots:
    void FormShow();
    void BitBtn1Click();

private:
    AccessorySalesList *m_list;
    ShowPurchasePrice *m_priceSwitch;
};

extern Tpeijianxiaoshouchaxun *peijianxiaoshouchaxun;
