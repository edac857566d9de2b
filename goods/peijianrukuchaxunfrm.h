#pragma once
#include "goods/stockinhistoryform.h"

// "配件入库明细查询": the accessory stock-in lines of a period. A double click
// exports the list through a save dialog of its own.
class Tpeijianrukuchaxun : public StockInHistoryForm {
    Q_OBJECT
public:
    explicit Tpeijianrukuchaxun(QWidget *parent = nullptr);

    ExportDialog SaveDialog2;       // the double click's

public slots:
    void DBGridEh1DblClick();
};

extern Tpeijianrukuchaxun *peijianrukuchaxun;
