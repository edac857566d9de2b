#pragma once
#include <QDialog>
#include "platform/report.h"
#include "rules/salescriteria.h"
#include "screenkit/exportgrid.h"

class AccessorySalesList;
class BackgroundSums;
class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SalesHistoryList;
class ShowPurchasePrice;
class SimSalesList;
struct SalesCriteriaInputs;

// "出库灵活查询": the handset sale lines under five optional criteria with the
// sales and gross profit of handsets, accessories and SIM cards (tab 1), and
// the accessory and SIM-card sale lines with their cancellation (tabs 2, 3).
class Tchukulinghuochaxun : public QDialog {
    Q_OBJECT
public:
    explicit Tchukulinghuochaxun(QWidget *parent = nullptr);

    QLineEdit *Edit11;              // the operator (hidden carrier)
    QTabWidget *PageControl1;
    QCheckBox *CheckBox5;           // 表格中显示进价 (key 显示1), for all three tabs

    // Tab 1 "出库灵活查询": the criteria.
    QDateEdit *DateTimePicker1;     // 日期从
    QDateEdit *DateTimePicker2;     // 到
    QCheckBox *CheckBox6;           // 全部日期
    QComboBox *ComboBox1;           // 出库原因
    QComboBox *ComboBox2;           // 经手人
    QComboBox *ComboBox3;           // 供应商
    QCheckBox *CheckBox1;           // 显示全部供应商
    QComboBox *ComboBox4;           // 顾客名称 or member card
    QCheckBox *CheckBox2;           // 显示全部顾客
    // The eight figures.
    QLineEdit *Edit2, *Edit3, *Edit4, *Edit5;    // sales: handsets, accessories, SIM cards, all
    QLineEdit *Edit1, *Edit8, *Edit9, *Edit10;   // gross profit, the same order
    QPushButton *BitBtn1;           // 查询
    QPushButton *BitBtn2;           // 打印
    QPushButton *BitBtn3;           // 导出EXCEL
    QPushButton *BitBtn4;           // 按型号汇总
    QPushButton *BitBtn5;           // 刷新
    QPushButton *BitBtn6;           // 退出
    DataGrid *DBGridEh1;            // DM1->ADOQuery45
    ExportDialog SaveDialog1;

    // Tab 2 "配件销售情况查询".
    QDateEdit *DateTimePicker3, *DateTimePicker4;
    QComboBox *ComboBox7;           // field: 顾客名称 or 经手人
    QComboBox *ComboBox5;           // value
    QCheckBox *CheckBox3;           // 显示全部其他条件
    QPushButton *RzMenuButton1;     // 查询方式
    QLineEdit *Edit6;               // 毛利
    QPushButton *BitBtn7;           // 删除记录
    QPushButton *BitBtn8;           // 退出
    DataGrid *DBGridEh2;            // DM1->ADOQuery3
    ExportDialog SaveDialog2;

    // Tab 3 "号卡销售情况查询".
    QDateEdit *DateTimePicker5, *DateTimePicker6;
    QComboBox *ComboBox8;           // field: 运营商 or 经手人
    QComboBox *ComboBox6;           // value
    QCheckBox *CheckBox4;           // 查询全部其他条件
    QLineEdit *Edit12;              // 输入单个号码查询记录
    QPushButton *RzMenuButton2;     // 查询方式
    QLineEdit *Edit7;               // 毛利
    QPushButton *BitBtn9;           // 删除记录
    QPushButton *BitBtn10;          // 导出到EXCEL
    QPushButton *BitBtn11;          // 退出
    DataGrid *DBGridEh3;            // DM1->ADOQuery7
    ExportDialog SaveDialog3;

    AccessorySalesList *accessoryList() const { return m_accessories; }
    SimSalesList *simList() const { return m_sims; }

    // The five criteria of tab 1 as they stand.
    SalesCriteria criteria();
    // The eight figures and the profits of tabs 2 and 3 are summed beside the
    // window and shown as they arrive: whether some are still under way, and
    // waiting for them (tests, benches).
    bool figuresPending() const;
    void waitForFigures();

    // "出库灵活查询" over DM1->ADOQuery45, with and without purchase prices.
    Report RMReport1() const;
    Report RMReport2() const;

public slots:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void ComboBox7Select();
    void ComboBox8Select();
    void Edit12Change();
    void BitBtn7Click();
    void BitBtn9Click();

private:
    SalesCriteriaInputs criteriaInputs();
    QWidget *buildCriteriaTab();
    QWidget *buildAccessoryTab();
    QWidget *buildSimTab();
    void applyPurchasePriceSwitch(bool shown);
    // Empties the eight figures and drops those under way.
    void clearFigures();
    void showFigures(const SalesFigures &figures);
    // Whether the field typed or chosen on tab 2 or 3 is one the tab offers; says so when not.
    bool fieldOffered(SalesHistoryList *list, QComboBox *field);
    // A period item of tab 2 or 3, run once its field is one the tab offers.
    void runPeriod(SalesHistoryList *list, QComboBox *field, Period period);
    // Refills a tab's value list for the field chosen.
    void refillValues(SalesHistoryList *list, QComboBox *field, QComboBox *values);

    AccessorySalesList *m_accessories = nullptr;
    SimSalesList *m_sims = nullptr;
    ShowPurchasePrice *m_priceSwitch = nullptr;
    BackgroundSums *m_figures = nullptr;
    QList<QLineEdit *> m_profitFields;
};

extern Tchukulinghuochaxun *chukulinghuochaxun;
