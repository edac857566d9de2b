#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "出库": takes the handset the stock list handed over out of stock as a sale
// of its own: a slip header, its line and the cash row, in one transaction.
class Tzhijiechuku : public QDialog {
    Q_OBJECT
public:
    explicit Tzhijiechuku(QWidget *parent = nullptr);

    QLineEdit *Edit1;              // 串码
    QLineEdit *Edit2;              // 机型
    QLineEdit *Edit3;              // 颜色
    QLineEdit *Edit4;              // 配件
    QLineEdit *Edit5;              // 供应商
    QLineEdit *Edit6;              // 底价
    QLineEdit *Edit7;              // 售价
    QComboBox *ComboBox1;          // 出库原因
    QDateEdit *DateTimePicker1;    // 出库日期
    QLineEdit *Edit8;              // 进价 (hidden)
    QLineEdit *Edit9;              // the operator (hidden carrier)
    QLabel *Label18;               // the number drawn (hidden)
    QPushButton *BitBtn1;          // 保存
    QPushButton *BitBtn2;          // 退出

public slots:
    void FormShow();
    void BitBtn1Click();

private:
    QString m_imei;                // taken at show
};

extern Tzhijiechuku *zhijiechuku;
