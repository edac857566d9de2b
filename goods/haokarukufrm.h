#pragma once
#include "goods/stockinsheetform.h"

// "号卡入库": one SIM card per sheet line; saving stocks each card and logs
// it. "批量导入" imports cards from a worksheet instead.
class Thaokaruku : public StockInSheetForm {
    Q_OBJECT
public:
    explicit Thaokaruku(QWidget *parent = nullptr);

    // Sheet columns.
    enum { ColNumber = 1, ColCost, ColPrice, ColCommission, ColCarrier, ColNote, ColCard };

    QPushButton *BitBtn3;   // 批量导入

public slots:
    void FormShow();
    void AdvStringGrid1KeyPress(int key);
    void BitBtn1Click();
    void BitBtn3Click();
};

extern Thaokaruku *haokaruku;
