#pragma once
#include "handset/reprintdialog.h"

// Prints a stored sales slip again, by its number (出库单号).
class Tchubuda : public ReprintDialog {
    Q_OBJECT
public:
    explicit Tchubuda(QWidget *parent = nullptr);

public slots:
    void BitBtn1Click() override;
};

extern Tchubuda *chubuda;
