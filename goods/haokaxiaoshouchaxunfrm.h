#pragma once
#include <QDialog>
#include "screenkit/exportgrid.h"

class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class ShowPurchasePrice;
class SimSalesList;

// "号卡销售情况查询": the SIM-card sale lines of a period, optionally of one
// carrier, with their gross profit; the administrator cancels a line.
class Thaokaxiaoshouchaxun : public QDialog {
    Q_OBJECT
public:
    explicit Thaokaxiaoshouchaxun(QWidget *parent = nullptr);

    QLineEdit *Edit11;              // the operator (hidden carrier)
    QGroupBox *GroupBox1;           // 查询条件
    QDateEdit *DateTimePicker1;     // 日期从
    QDateEdit *DateTimePicker2;     // 到
    QComboBox *ComboBox1;           // 运营商
    QCheckBox *CheckBox1;           // 查询全部运营商 (ticked: no filter)
    QPushButton *RzMenuButton1;     // 查询方式, the five period items
    QLineEdit *Edit1;               // 毛利
    QCheckBox *CheckBox5;           // 表格中显示进价
    QPushButton *BitBtn1;           // 删除记录
    QPushButton *BitBtn3;           // 导出到EXCEL
    QPushButton *BitBtn2;           // 退出
    QGroupBox *GroupBox3;           // 号卡销售明细
    DataGrid *DBGridEh1;
    ExportDialog SaveDialog1;

    SimSalesList *list() const { return m_list; }

public slots:
    void FormShow();
    void BitBtn1Click();
    void BitBtn3Click();

private:
    SimSalesList *m_list;
    ShowPurchasePrice *m_priceSwitch;
};

extern Thaokaxiaoshouchaxun *haokaxiaoshouchaxun;
