#pragma once
#include "handset/returnfields.h"
#include "rules/returns.h"

class DataGrid;

// "销售换货操作": the customer of the sale line current in the sales returns
// list takes another handset from stock; it is found by part of its IMEI and
// picked from a list, or typed by hand. GroupBox1 is 旧手机信息, BitBtn1 保存.
class Txiaoshouhuanhuo : public ExchangeDialog {
    Q_OBJECT
public:
    explicit Txiaoshouhuanhuo(QWidget *parent = nullptr);

    QGroupBox *GroupBox3;      // the search
    QLineEdit *Edit19;         // part of an IMEI
    QPushButton *BitBtn2;      // 检索
    QGroupBox *GroupBox4;      // 请双击选中的串码 (pick list over DM1->ADOQuery12)
    DataGrid *DBGridEh1;
    QPushButton *BitBtn5;      // ×

public slots:
    void FormShow() override;
    void BitBtn2Click();
    void DBGridEh1DblClick();
    void BitBtn5Click();
    void BitBtn1Click();

private:
    bool readReplacement(SalesReplacement *replacement);
    SaleLineKey m_line;        // taken at show
};

extern Txiaoshouhuanhuo *xiaoshouhuanhuo;
