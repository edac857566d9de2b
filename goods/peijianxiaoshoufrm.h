#pragma once
#include "goods/goodssaleform.h"
#include "platform/report.h"
#include "rules/goodssales.h"

class QComboBox;

// "配件销售": accessories picked from stock onto the sheet with a price and a
// quantity, sold to the customer in one transaction under one number, with
// the stock taken off and the total journalled; a receipt on request.
class Tpeijianxiaoshou : public GoodsSaleForm {
    Q_OBJECT
public:
    explicit Tpeijianxiaoshou(QWidget *parent = nullptr);

    // Sheet columns.
    enum Column { ColName = 1, ColUnit, ColStock, ColPrice, ColQuantity, ColAmount, ColNote };

    QComboBox *ComboBox1;           // 顾客名称
    QComboBox *ComboBox2;           // 联系电话

    // The receipt over DM1->ADOQuery31, titled from Edit9 and Edit10.
    Report RMReport1() const;

public slots:
    void FormShow() override;
    void Edit4Change() override;
    void DBGridEh1DblClick() override;

protected:
    void openPicker() override;
    void leavingRow(int row) override;
    bool readSale() override;
    QString writeSale(Database &db) override;
    void emptyScreen() override;
    void previewReceipt(const QString &number) override;

private:
    void runPicker(const QString &text);
    AccessorySale m_sale;
};

extern Tpeijianxiaoshou *peijianxiaoshou;
