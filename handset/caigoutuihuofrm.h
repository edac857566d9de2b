#pragma once
#include <QDialog>
#include "handset/returnfields.h"
#include "rules/returns.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

// "采购退货操作": sends the handset current in the purchase returns list back
// to its supplier.
class Tcaigoutuihuo : public QDialog {
    Q_OBJECT
public:
    explicit Tcaigoutuihuo(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;      // 采购退货手机信息
    QLineEdit *Edit1;          // 串码
    QLineEdit *Edit2;          // 机型
    QLineEdit *Edit3;          // 配件
    QLineEdit *Edit4;          // 颜色
    QLineEdit *Edit5;          // 供应商
    QLineEdit *Edit6;          // 进价
    QLineEdit *Edit8;          // 底价
    QLineEdit *Edit9;          // 当前库
    QLineEdit *Edit18;         // 备注
    QPushButton *BitBtn1;      // 确定退货
    QPushButton *BitBtn4;      // 退出

public slots:
    void FormShow();
    void BitBtn1Click();

private:
    ReturnFields::ShownFields m_shown;
    StockRowKey m_handset;     // taken at show
};

extern Tcaigoutuihuo *caigoutuihuo;
