#pragma once
#include <QDialog>
#include <QString>
#include <QVariantList>
#include "platform/report.h"
#include "screenkit/exportgrid.h"

class AccessoryStockPanel;
class DataGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class ShowPurchasePrice;
class SimStockPanel;

// "库存明细查询": the handsets in stock with four filters and a live IMEI
// search, print, export, delete, the summary by model and the three stock
// dialogs; the accessory and SIM-card stock lists on the second and third tab.
class Tkucunchaxun : public QDialog {
    Q_OBJECT
public:
    explicit Tkucunchaxun(QWidget *parent = nullptr);

    // Every handset in stock, with the rowid that addresses a row for delete.
    static inline const QString kHandsetListSql = QStringLiteral("select rowid as _rowid_, * from 库存资料");

    QCheckBox *CheckBox5;        // 表格中显示进价 (key 显示101)
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3;

    // 手机库存查询
    QGroupBox *GroupBox1;        // 设置查询条件
    QPushButton *BitBtn1;        // 查询全部库存: 查询
    QLineEdit *Edit1;            // 品牌
    QPushButton *BitBtn2;
    QLineEdit *Edit2;            // 供应商
    QPushButton *BitBtn3;
    QComboBox *ComboBox1;        // 当前库房
    QPushButton *BitBtn7;
    QLineEdit *Edit5;            // part of an IMEI
    QPushButton *BitBtn8;        // 刷新
    QPushButton *BitBtn17;       // 删除库存
    QPushButton *BitBtn4;        // 打印
    QPushButton *BitBtn5;        // 导出到EXCEL
    QPushButton *BitBtn18;       // 按型号汇总
    QPushButton *BitBtn6;        // 退出
    DataGrid *DBGridEh1;         // on DM1.ADOQuery26
    QMenu *PopupMenu1;
    QAction *N3;                 // 更换仓库
    QAction *N1;                 // 直接出库
    QAction *N2;                 // 库存修改
    ExportDialog SaveDialog1;

    // 配件库存查询
    QLineEdit *Edit6;            // the operator (hidden carrier)
    AccessoryStockPanel *accessories;
    DataGrid *DBGridEh2;
    QLineEdit *Edit3, *Edit4;    // 合计总进价, 合计总售价
    QPushButton *BitBtn9, *BitBtn16, *BitBtn10;

    // 号卡库存查询
    SimStockPanel *sims;
    DataGrid *DBGridEh3;
    QComboBox *ComboBox2;
    QPushButton *BitBtn13, *BitBtn14, *BitBtn11, *BitBtn15, *BitBtn12;

    // The printed stock list with and without purchase prices.
    Report RMReport1() const;
    Report RMReport2() const;

public slots:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn7Click();
    void Edit5Change();
    void BitBtn8Click();
    void BitBtn17Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn18Click();
    void N3Click();
    void N1Click();
    void N2Click();
    void DBGridEh1DblClick();

private:
    void buildHandsetTab();
    void openHandsets(const QString &condition = {}, const QVariantList &params = {});
    void applyPurchasePriceSwitch(bool shown);
    bool handsetListEmpty() const;
    ShowPurchasePrice *m_priceSwitch = nullptr;
};

extern Tkucunchaxun *kucunchaxun;

// Reopens the handset list with the statement it holds (after a correction).
void reopenHandsetList();
