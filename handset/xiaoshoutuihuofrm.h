#pragma once
#include "handset/returnfields.h"
#include "rules/returns.h"

// "销售退货操作": takes back the handset of the sale line current in the sales
// returns list. GroupBox1 is 销售退货手机信息, BitBtn1 确定退货.
class Txiaoshoutuihuo : public ReturnDialog {
    Q_OBJECT
public:
    explicit Txiaoshoutuihuo(QWidget *parent = nullptr);

public slots:
    void FormShow() override;
    void BitBtn1Click();

private:
    SaleLineKey m_line;        // taken at show
};

extern Txiaoshoutuihuo *xiaoshoutuihuo;
