#pragma once
#include <QDialog>

class DataGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "取机登记": the open repair jobs, oldest intake first (DM1->ADOQuery15).
class Tquji : public QDialog {
    Q_OBJECT
public:
    explicit Tquji(QWidget *parent = nullptr);

    static inline const QString kWaitingList
        = QStringLiteral("select * from 返修记录 where 取机日期 is null order by 送修日期");
    static const QStringList &SearchColumns();

    QComboBox *ComboBox1;     // the column searched
    QLineEdit *Edit1;         // 包含
    QPushButton *BitBtn4;     // 查找
    QPushButton *BitBtn5;     // 显示全部
    QPushButton *BitBtn9;     // 删除记录
    QPushButton *BitBtn3;     // 退出
    DataGrid *DBGridEh1;
    QLineEdit *Edit11;        // the operator (hidden carrier)

public slots:
    void FormShow();
    void FormPaint();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn9Click();
    void DBGridEh1DblClick();

protected:
    bool event(QEvent *event) override;
};

// "取机登记": closes one job, handed over by the pickup list.
class Tqujidengji : public QDialog {
    Q_OBJECT
public:
    explicit Tqujidengji(QWidget *parent = nullptr);

    QLineEdit *Edit10;            // 编号
    QLineEdit *Edit7;             // 送修日期
    QLineEdit *Edit1;             // 串码
    QLineEdit *Edit2;             // 机型
    QLineEdit *Edit3;             // 颜色
    QLineEdit *Edit12;            // 供应商
    QLineEdit *Edit13;            // 配件
    QLineEdit *Edit9;             // 故障现象
    QLineEdit *Edit4;             // 顾客姓名
    QLineEdit *Edit6;             // 联系电话
    QLineEdit *Edit11;            // 故障原因
    QDateEdit *DateTimePicker1;   // 取机日期
    QLineEdit *Edit8;             // 备注
    QPushButton *BitBtn1;         // 保存
    QPushButton *BitBtn3;         // 退出
    QLineEdit *Edit5;             // the operator (hidden carrier)

public slots:
    void FormShow();
    void BitBtn1Click();
};

extern Tquji *quji;
extern Tqujidengji *qujidengji;
