#pragma once
#include <QString>
#include <QWidget>
#include "platform/report.h"
#include "rules/periods.h"
#include "screenkit/exportgrid.h"

class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class ShowPurchasePrice;

// "入库明细查询", docked into the main window's fifth tab: the stock-in lines
// by date range, supplier, brand or warehouse, their summary by model, print
// and export.
class Trukumingxi : public QWidget {
    Q_OBJECT
public:
    explicit Trukumingxi(QWidget *parent = nullptr);

    QLineEdit *Edit1;                 // the operator (hidden carrier)
    QDateEdit *DateTimePicker1;       // 从
    QDateEdit *DateTimePicker2;       // 到
    QCheckBox *CheckBox1;             // 查询全部日期
    QComboBox *ComboBox1;             // suppliers
    QPushButton *BitBtn3;             // 查询 by supplier
    QComboBox *ComboBox2;             // brands
    QPushButton *BitBtn7;             // 查询 by brand
    QComboBox *ComboBox3;             // warehouses
    QPushButton *BitBtn8;             // 查询 by warehouse
    QPushButton *BitBtn1;             // 查询
    QPushButton *BitBtn4;             // 打印
    QPushButton *BitBtn2;             // 刷新
    QPushButton *BitBtn9;             // 按型号汇总
    QPushButton *BitBtn5;             // EXCEL
    QPushButton *BitBtn6;             // 退出
    QCheckBox *CheckBox5;             // 表格中显示进价 (key 显示102)
    DataGrid *DBGridEh1;              // DM1->ADOQuery44
    ExportDialog SaveDialog1;

    // "入库明细报表" over DM1->ADOQuery44, with and without purchase prices.
    Report RMReport1() const;
    Report RMReport2() const;

public slots:
    void FormShow();
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn2Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn9Click();

private:
    // The date range, or nothing while "查询全部日期" is ticked.
    SqlCondition dateRange() const;
    // Lists the lines in the range that also meet the filter.
    void list(const SqlCondition &filter);

    ShowPurchasePrice *m_priceSwitch = nullptr;
};

extern Trukumingxi *rukumingxi;
