#pragma once
#include "goods/stockinhistoryform.h"

class QCheckBox;
class QComboBox;

// "号卡入库情况查询": the SIM-card stock-in lines of a period, of one carrier
// or of all; "显示全部" lists every carrier's lines.
class Thaokarukuchaxun : public StockInHistoryForm {
    Q_OBJECT
public:
    explicit Thaokarukuchaxun(QWidget *parent = nullptr);

    QComboBox *ComboBox1;           // 运营商
    QCheckBox *CheckBox1;           // 查询全部运营商

public slots:
    void FormShow() override;

protected:
    SqlCondition filterCondition() const override;
};

extern Thaokarukuchaxun *haokarukuchaxun;
