#pragma once
#include <QDialog>

class AccessoryStockPanel;
class DataGrid;
class QLineEdit;
class QPushButton;

// "配件库存查询": the accessory stock list with its totals; the administrator
// corrects a row by a double click or deletes it; everyone may export.
class Tpeijiankucun : public QDialog {
    Q_OBJECT
public:
    explicit Tpeijiankucun(QWidget *parent = nullptr);

    QLineEdit *Edit3;            // the operator (hidden carrier)
    AccessoryStockPanel *list;
    DataGrid *DBGridEh1;
    QLineEdit *Edit1;            // 合计进价
    QLineEdit *Edit2;            // 合计售价
    QPushButton *BitBtn1;        // 删除库存记录
    QPushButton *BitBtn3;        // 导出到EXCEL
    QPushButton *BitBtn2;        // 退出

public slots:
    void FormShow();
    void DBGridEh1DblClick();
};

extern Tpeijiankucun *peijiankucun;
