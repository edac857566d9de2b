#pragma once
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "积分兑换": takes points off the member current in the member list.
class Tduihuan : public QDialog {
    Q_OBJECT
public:
    explicit Tduihuan(QWidget *parent = nullptr);

    QLineEdit *Edit1;       // 会员卡号
    QLineEdit *Edit2;       // 会员姓名
    QLineEdit *Edit3;       // 手机
    QLineEdit *Edit4;       // 现有积分
    QLineEdit *Edit5;       // 兑换积分
    QPlainTextEdit *Memo1;  // 兑换说明
    QPushButton *BitBtn1;   // 保存
    QPushButton *BitBtn2;   // 退出

public slots:
    void FormShow();
    void BitBtn1Click();
};

extern Tduihuan *duihuan;
