#pragma once
#include <QDialog>
#include "handset/returnfields.h"
#include "rules/returns.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

// "采购换货操作": the supplier swaps the handset current in the purchase
// returns list for another, which takes its stock row.
class Tcaigouhuanhuo : public QDialog {
    Q_OBJECT
public:
    explicit Tcaigouhuanhuo(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;      // 旧手机信息
    QLineEdit *Edit1;          // 串码
    QLineEdit *Edit2;          // 机型
    QLineEdit *Edit3;          // 配件
    QLineEdit *Edit4;          // 颜色
    QLineEdit *Edit5;          // 供应商
    QLineEdit *Edit6;          // 进价
    QLineEdit *Edit8;          // 底价
    QLineEdit *Edit9;          // 当前库
    QLineEdit *Edit7;          // 售价 (hidden, never written)
    QGroupBox *GroupBox2;      // 新手机信息
    QLineEdit *Edit10;         // 新串码
    QLineEdit *Edit11;         // 新机型
    QLineEdit *Edit12;         // 新配件
    QLineEdit *Edit13;         // 新颜色
    QLineEdit *Edit14;         // 新供应商
    QLineEdit *Edit15;         // 新进价
    QLineEdit *Edit17;         // 新底价
    QLineEdit *Edit16;         // 新售价 (hidden, never written)
    QLineEdit *Edit18;         // 备注
    QPushButton *BitBtn1;      // 保存
    QPushButton *BitBtn4;      // 退出

public slots:
    void FormShow();
    void BitBtn1Click();

private:
    bool readReplacement(ReplacementHandset *replacement);
    ReturnFields::ShownFields m_shown;
    StockRowKey m_handset;     // taken at show
};

extern Tcaigouhuanhuo *caigouhuanhuo;
