#pragma once
#include "goods/goodssaleform.h"
#include "platform/report.h"
#include "rules/goodssales.h"

// "号卡销售": SIM cards picked from stock (or typed and looked up with Enter)
// onto the sheet with the buyer, sold in one transaction under one number;
// the cards leave stock and the total is journalled; a receipt on request.
class Thaokaxiaoshou : public GoodsSaleForm {
    Q_OBJECT
public:
    explicit Thaokaxiaoshou(QWidget *parent = nullptr);

    // Sheet columns.
    enum Column { ColNumber = 1, ColPrice, ColNote, ColBuyer, ColAddress, ColAgent, ColCommission, ColCarrier, ColCard };

    // The receipt over DM1->ADOQuery29, titled from Edit9 and Edit10.
    Report RMReport1() const;

public slots:
    void Edit4Change() override;
    void DBGridEh1DblClick() override;
    void AdvStringGrid1KeyPress(int key);

protected:
    void openPicker() override;
    void leavingRow(int row) override;
    bool readSale() override;
    QString writeSale(Database &db) override;
    void previewReceipt(const QString &number) override;

private:
    void runPicker(const QString &text);
    SimSale m_sale;
};

extern Thaokaxiaoshou *haokaxiaoshou;
