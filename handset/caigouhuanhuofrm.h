#pragma once
#include "handset/returnfields.h"
#include "rules/returns.h"

// "采购换货操作": the supplier swaps the handset current in the purchase
// returns list for another, which takes its stock row. GroupBox1 is 旧手机信息,
// BitBtn1 保存; the new handset's sale price (Edit16) is never asked.
class Tcaigouhuanhuo : public ExchangeDialog {
    Q_OBJECT
public:
    explicit Tcaigouhuanhuo(QWidget *parent = nullptr);

public slots:
    void FormShow() override;
    void BitBtn1Click();

private:
    bool readReplacement(ReplacementHandset *replacement);
    StockRowKey m_handset;     // taken at show
};

extern Tcaigouhuanhuo *caigouhuanhuo;
