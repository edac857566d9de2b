#pragma once
#include <QDialog>

class QDateEdit;
class QPushButton;

// History deletion: removes journal and history rows dated before a chosen day.
class Tzhengli : public QDialog {
    Q_OBJECT
public:
    explicit Tzhengli(QWidget *parent = nullptr);
    QDateEdit *DateTimePicker1;
    QPushButton *BitBtn1, *BitBtn2;

public slots:
    void BitBtn1Click();
};

extern Tzhengli *zhengli;
