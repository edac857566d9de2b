#pragma once
#include "handset/reprintdialog.h"

// Prints a stored stock-in slip again, by its number (入库单号).
class Trubuda : public ReprintDialog {
    Q_OBJECT
public:
    explicit Trubuda(QWidget *parent = nullptr);

public slots:
    void BitBtn1Click() override;
};

extern Trubuda *rubuda;
