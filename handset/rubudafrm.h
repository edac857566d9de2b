#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QShowEvent;

// Prints a stored stock-in slip again, by its number.
class Trubuda : public QDialog {
    Q_OBJECT
public:
    explicit Trubuda(QWidget *parent = nullptr);

    QLineEdit *Edit1;   // 入库单号
    QPushButton *BitBtn1, *BitBtn2;

public slots:
    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
};

extern Trubuda *rubuda;
