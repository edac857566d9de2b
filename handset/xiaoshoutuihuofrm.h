#pragma once
#include <QDialog>
#include "handset/returnfields.h"
#include "rules/returns.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

// "销售退货操作": takes back the handset of the sale line current in the sales
// returns list.
class Txiaoshoutuihuo : public QDialog {
    Q_OBJECT
public:
    explicit Txiaoshoutuihuo(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;      // 销售退货手机信息
    QLineEdit *Edit1;          // 串码
    QLineEdit *Edit2;          // 机型
    QLineEdit *Edit3;          // 配件
    QLineEdit *Edit4;          // 颜色
    QLineEdit *Edit5;          // 供应商
    QLineEdit *Edit9;          // 当前库
    QLineEdit *Edit6;          // 进价
    QLineEdit *Edit8;          // 底价
    QLineEdit *Edit7;          // 售价
    QLineEdit *Edit20;         // 会员卡号
    QLineEdit *Edit21;         // 会员姓名 (the line's customer)
    QLineEdit *Edit22;         // 联系电话
    QLineEdit *Edit18;         // 备注
    QPushButton *BitBtn1;      // 确定退货
    QPushButton *BitBtn4;      // 退出

public slots:
    void FormShow();
    void BitBtn1Click();

private:
    ReturnFields::ShownFields m_shown;
    SaleLineKey m_line;        // taken at show
};

extern Txiaoshoutuihuo *xiaoshoutuihuo;
