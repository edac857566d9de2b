#pragma once
#include "handset/returnfields.h"
#include "rules/returns.h"

// "采购退货操作": sends the handset current in the purchase returns list back
// to its supplier. GroupBox1 is 采购退货手机信息, BitBtn1 确定退货.
class Tcaigoutuihuo : public ReturnDialog {
    Q_OBJECT
public:
    explicit Tcaigoutuihuo(QWidget *parent = nullptr);

public slots:
    void FormShow() override;
    void BitBtn1Click();

private:
    StockRowKey m_handset;     // taken at show
};

extern Tcaigoutuihuo *caigoutuihuo;
