#pragma once
#include <QDialog>

class DataGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class SimStockPanel;

// "号卡库存查询": the SIM cards in stock, filtered by carrier; the
// administrator corrects a card by a double click or deletes it; everyone may export.
class Thaokakucun : public QDialog {
    Q_OBJECT
public:
    explicit Thaokakucun(QWidget *parent = nullptr);

    QLineEdit *Edit1;            // the operator (hidden carrier)
    SimStockPanel *list;
    DataGrid *DBGridEh1;
    QComboBox *ComboBox1;        // 运营商
    QPushButton *BitBtn4;        // 查询
    QPushButton *BitBtn3;        // 显示全部
    QPushButton *BitBtn2;        // 删除库存记录
    QPushButton *BitBtn5;        // 导出到EXCEL
    QPushButton *BitBtn1;        // 退出

public slots:
    void FormShow();
    void DBGridEh1DblClick();
};

extern Thaokakucun *haokakucun;
