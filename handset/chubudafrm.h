#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QShowEvent;

// Prints a stored sales slip again, by its number.
class Tchubuda : public QDialog {
    Q_OBJECT
public:
    explicit Tchubuda(QWidget *parent = nullptr);

    QLineEdit *Edit1;   // 出库单号
    QPushButton *BitBtn1, *BitBtn2;

public slots:
    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
};

extern Tchubuda *chubuda;
