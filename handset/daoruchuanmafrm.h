#pragma once
#include "screenkit/worksheetdialog.h"

// Copies the IMEIs of a worksheet (the column headed "串码") into the
// stock-in slip's IMEI list.
class Tdaoruchuanma : public WorksheetDialog {
    Q_OBJECT
public:
    explicit Tdaoruchuanma(QWidget *parent = nullptr);

public slots:
    void BitBtn1Click() override;
};

extern Tdaoruchuanma *daoruchuanma;
