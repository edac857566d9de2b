#pragma once
#include <QDialog>
#include "platform/report.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "手机送修登记": takes a handset in for repair and prints its ticket.
class Tsongxiu : public QDialog {
    Q_OBJECT
public:
    explicit Tsongxiu(QWidget *parent = nullptr);

    QLineEdit *Edit1;             // 串码
    QDateEdit *DateTimePicker1;   // 日期
    QComboBox *ComboBox1;         // 机型
    QComboBox *ComboBox2;         // 颜色
    QComboBox *ComboBox4;         // 供应商
    QComboBox *ComboBox5;         // 配件
    QLineEdit *Edit2;             // 顾客姓名
    QLineEdit *Edit3;             // 联系电话
    QComboBox *ComboBox3;         // 故障现象
    QLineEdit *Edit4;             // 备注
    QPushButton *BitBtn1;         // 保存
    QPushButton *BitBtn3;         // 退出
    QLineEdit *Edit5;             // the operator (hidden carrier)
    QLineEdit *Edit6;             // the job number of the latest save
    QLineEdit *Edit9;             // the ticket's title
    QLineEdit *Edit10;            // the ticket's closing line

    Report RMReport1() const;

public slots:
    void FormCreate();
    void FormShow();
    void Edit1KeyDown();
    void BitBtn1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void emptyDetails();
};

extern Tsongxiu *songxiu;
