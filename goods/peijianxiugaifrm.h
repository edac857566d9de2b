#pragma once
#include "goods/stockeditdialog.h"

// "配件库存信息修改": sets prices and quantity of the accessory the list
// handed over (name and unit in Edit1 and Edit2).
class Tpeijianxiugai : public StockEditDialog {
    Q_OBJECT
public:
    explicit Tpeijianxiugai(QWidget *parent = nullptr);

    QLineEdit *Edit1;       // 配件名称 (read-only)
    QLineEdit *Edit2;       // 单位 (read-only)
    QLineEdit *Edit3;       // 进价
    QLineEdit *Edit4;       // 售价
    QLineEdit *Edit5;       // 数量

public slots:
    void FormShow();
    void BitBtn2Click() override;

private:
    qint64 m_rowid = -1;    // the stock row loaded at show: the one the save changes
};

extern Tpeijianxiugai *peijianxiugai;
