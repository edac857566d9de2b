#pragma once
#include <QDialog>
#include "handset/returnfields.h"
#include "rules/returns.h"

class DataGrid;
class QGroupBox;
class QLineEdit;
class QPushButton;

// "销售换货操作": the customer of the sale line current in the sales returns
// list takes another handset from stock; it is found by part of its IMEI and
// picked from a list, or typed by hand.
class Txiaoshouhuanhuo : public QDialog {
    Q_OBJECT
public:
    explicit Txiaoshouhuanhuo(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;      // 旧手机信息
    QLineEdit *Edit1;          // 串码
    QLineEdit *Edit2;          // 机型
    QLineEdit *Edit3;          // 配件
    QLineEdit *Edit4;          // 颜色
    QLineEdit *Edit5;          // 供应商
    QLineEdit *Edit6;          // 进价
    QLineEdit *Edit8;          // 底价
    QLineEdit *Edit7;          // 售价
    QLineEdit *Edit9;          // 当前库
    QLineEdit *Edit20;         // 会员卡号
    QLineEdit *Edit21;         // 会员姓名 (the line's customer)
    QLineEdit *Edit22;         // 联系电话
    QGroupBox *GroupBox3;      // the search
    QLineEdit *Edit19;         // part of an IMEI
    QPushButton *BitBtn2;      // 检索
    QGroupBox *GroupBox4;      // 请双击选中的串码 (pick list over DM1->ADOQuery12)
    DataGrid *DBGridEh1;
    QPushButton *BitBtn5;      // ×
    QGroupBox *GroupBox2;      // 新手机信息
    QLineEdit *Edit10;         // 新串码
    QLineEdit *Edit11;         // 新机型
    QLineEdit *Edit12;         // 新配件
    QLineEdit *Edit13;         // 新颜色
    QLineEdit *Edit14;         // 新供应商
    QLineEdit *Edit15;         // 新进价
    QLineEdit *Edit17;         // 新底价
    QLineEdit *Edit16;         // 新售价
    QLineEdit *Edit18;         // 备注
    QPushButton *BitBtn1;      // 保存
    QPushButton *BitBtn4;      // 退出

public slots:
    void FormShow();
    void BitBtn2Click();
    void DBGridEh1DblClick();
    void BitBtn5Click();
    void BitBtn1Click();

private:
    bool readReplacement(SalesReplacement *replacement);
    ReturnFields::ShownFields m_shown;
    SaleLineKey m_line;        // taken at show
};

extern Txiaoshouhuanhuo *xiaoshouhuanhuo;
