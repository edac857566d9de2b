#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QShowEvent;

// Copies the IMEIs of a worksheet (the column headed "串码") into the
// stock-in slip's IMEI list.
class Tdaoruchuanma : public QDialog {
    Q_OBJECT
public:
    explicit Tdaoruchuanma(QWidget *parent = nullptr);

    QLineEdit *Edit2;   // 文件路径
    QLineEdit *Edit1;   // 工作表名称
    QPushButton *BitBtn3; // "..."
    QPushButton *BitBtn1, *BitBtn2;

public slots:
    void FormShow();
    void BitBtn3Click();
    void BitBtn1Click();

protected:
};

extern Tdaoruchuanma *daoruchuanma;
