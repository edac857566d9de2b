#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

// "更换仓库": moves the handset the stock list handed over to another warehouse.
class Thuancangku : public QDialog {
    Q_OBJECT
public:
    explicit Thuancangku(QWidget *parent = nullptr);

    QLabel *Label5;          // 串码
    QLabel *Label6;          // 型号
    QLabel *Label7;          // 当前仓库
    QComboBox *ComboBox1;    // 目标仓库
    QPushButton *BitBtn2;    // 保存
    QPushButton *BitBtn1;    // 退出

public slots:
    void FormShow();
    void BitBtn2Click();

private:
    QString m_imei;          // taken at show
};

extern Thuancangku *huancangku;
