#pragma once
#include <QDialog>
#include "screenkit/exportgrid.h"

class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "会员积分增减历史记录": the points journal 流水记录 with optional date and
// text conditions, on DM1->ADOQuery38.
class Txiangxijilu : public QDialog {
    Q_OBJECT
public:
    explicit Txiangxijilu(QWidget *parent = nullptr);

    // The columns the text condition may name.
    static const QStringList &SearchColumns();

    QDateEdit *DateTimePicker1;  // 日期从
    QDateEdit *DateTimePicker2;  // 到
    QComboBox *ComboBox1;        // the column searched
    QLineEdit *Edit1;            // 包含
    QCheckBox *CheckBox1;        // 查询全部日期
    QCheckBox *CheckBox2;        // 查询全部其他条件
    QPushButton *BitBtn2;        // 开始查询
    QPushButton *BitBtn6;        // EXCEL
    QPushButton *BitBtn3;        // 退出
    DataGrid *DBGridEh1;
    ExportDialog SaveDialog1;

public slots:
    void FormShow();
    void BitBtn2Click();
    void BitBtn6Click();
};

extern Txiangxijilu *xiangxijilu;
