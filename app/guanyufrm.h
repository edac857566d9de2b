/*
 * Declares the about box and its global instance pointer.
 */
#pragma once
#include <QDialog>

class QPushButton;

// The about box.
class Tguanyu : public QDialog {
    Q_OBJECT
public:
    explicit Tguanyu(QWidget *parent = nullptr);
    QPushButton *BitBtn1;
};

extern Tguanyu *guanyu;
