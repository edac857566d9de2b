#pragma once
#include <QString>
#include "goods/stockeditdialog.h"

class QComboBox;

// "号卡库存信息修改": corrects the card of the number the list handed over
// (in Edit1), in stock and in its stock-in lines alike.
class Thaokaxiugai : public StockEditDialog {
    Q_OBJECT
public:
    explicit Thaokaxiugai(QWidget *parent = nullptr);

    QLineEdit *Edit1;       // 号码 (read-only)
    QLineEdit *Edit2;       // 卡号
    QComboBox *ComboBox1;   // 运营商
    QLineEdit *Edit3;       // 进价
    QLineEdit *Edit4;       // 售价
    QLineEdit *Edit5;       // 佣金
    QLineEdit *Edit6;       // 备注

public slots:
    void FormShow();
    void BitBtn2Click() override;

private:
    QString m_number;       // as handed over at show, blanks and all: it selects the rows
};

extern Thaokaxiugai *haokaxiugai;
