#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "导入号卡信息": stocks every SIM card of a worksheet laid out as the template
// "号卡导入格式.xls", all or none.
class Tdaoru : public QDialog {
    Q_OBJECT
public:
    explicit Tdaoru(QWidget *parent = nullptr);

    QLineEdit *Edit2;     // 文件路径
    QPushButton *BitBtn3; // "..."
    QLineEdit *Edit1;     // 工作表名称
    QLineEdit *Edit3;     // the operator (hidden carrier)
    QPushButton *BitBtn1; // 开始导入
    QPushButton *BitBtn2; // 退出

public slots:
    void FormShow();
    void BitBtn3Click();
    void BitBtn1Click();
};

extern Tdaoru *daoru;
