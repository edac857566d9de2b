#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QShowEvent;

// The logged-in operator changes his own password.
class Txiugaimima : public QDialog {
    Q_OBJECT
public:
    explicit Txiugaimima(QWidget *parent = nullptr);

    QLineEdit *Edit1;   // 操作员, written by the login
    QLineEdit *Edit2;   // 旧密码
    QLineEdit *Edit3;   // 新密码
    QLineEdit *Edit4;   // 确认新密码
    QPushButton *BitBtn1, *BitBtn2;

public slots:
    void FormShow();
    void BitBtn1Click();

protected:
};

extern Txiugaimima *xiugaimima;
