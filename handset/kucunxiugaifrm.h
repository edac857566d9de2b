#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "库存商品信息修改": corrects the handset that is current in the stock list,
// in stock and on every stock-in line of its IMEI alike.
class Tkucunxiugai : public QDialog {
    Q_OBJECT
public:
    explicit Tkucunxiugai(QWidget *parent = nullptr);

    QLineEdit *Edit1;              // 串码 (read-only)
    QComboBox *ComboBox1;          // 型号
    QLineEdit *Edit2;              // 进价
    QLineEdit *Edit3;              // 底价
    QComboBox *ComboBox2;          // 配件
    QComboBox *ComboBox3;          // 颜色
    QComboBox *ComboBox4;          // 供应商
    QDateEdit *DateTimePicker1;    // 入库日期
    QComboBox *ComboBox5;          // 入库原因
    QComboBox *ComboBox6;          // 当前库
    QPushButton *BitBtn1;          // 保存
    QPushButton *BitBtn2;          // 退出

public slots:
    void FormShow();
    void BitBtn1Click();

private:
    QString m_imei;                // taken at show: the handset the save changes
};

extern Tkucunxiugai *kucunxiugai;
