#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// The shop texts dialog: shop name, slogan, closing line of printed slips.
class Tdayinshezhi : public QDialog {
    Q_OBJECT
public:
    explicit Tdayinshezhi(QWidget *parent = nullptr);
    QLineEdit *Edit1, *Edit2, *Edit3;
    QPushButton *BitBtn1, *BitBtn2;

public slots:
    void FormShow();
    void BitBtn1Click();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};

extern Tdayinshezhi *dayinshezhi;
