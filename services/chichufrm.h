#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QGroupBox;

// "日常收支管理": one income or expense of the shop, written to the book
// 日常支出记录 and the cash journal.
class Tchichu : public QDialog {
    Q_OBJECT
public:
    explicit Tchichu(QWidget *parent = nullptr);

    QGroupBox *RadioGroup1;     // 请选择: 收入 (0), 支出 (1)
    QButtonGroup *kinds;
    QLabel *Label1;             // 收入金额 / 支出金额
    QLineEdit *Edit1;           // the amount
    QLabel *Label2;             // 交款人 / 提款人
    QLineEdit *Edit2;           // the person
    QLineEdit *Edit3;           // 经手人 (the operator carrier)
    QLabel *Label4;             // 收入说明 / 支出说明
    QPlainTextEdit *Memo1;      // the explanation
    QPushButton *BitBtn1;       // 保存
    QPushButton *BitBtn2;       // 退出

    int kind() const;           // 0 income, 1 expense
    void setKind(int kind);

public slots:
    void FormShow();
    void RadioGroup1Click();
    void BitBtn1Click();
};

extern Tchichu *chichu;
