#pragma once
#include "screenkit/worksheetdialog.h"

// "导入号卡信息": stocks every SIM card of a worksheet laid out as the template
// "号卡导入格式.xls", all or none.
class Tdaoru : public WorksheetDialog {
    Q_OBJECT
public:
    explicit Tdaoru(QWidget *parent = nullptr);

    QLineEdit *Edit3;     // the operator (hidden carrier)

public slots:
    void BitBtn1Click() override;
};

extern Tdaoru *daoru;
