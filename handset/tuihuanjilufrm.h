#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include "screenkit/exportgrid.h"

class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The returns and exchanges of one kind over DM1->ADOQuery41. The main window
// sets the caption ("采购退货历史记录" ...), which picks the layout, and the
// kind in the hidden Edit2, which every statement is restricted to.
class Ttuihuanjilu : public QDialog {
    Q_OBJECT
public:
    explicit Ttuihuanjilu(QWidget *parent = nullptr);

    // The columns of the list, in order, 编号 (never shown) first; a typed
    // column name is accepted only from these, 编号 excepted.
    static const QStringList &ListedColumns();

    QGroupBox *GroupBox1;         // 日期条件
    QDateEdit *DateTimePicker1;   // 日期从
    QDateEdit *DateTimePicker2;   // 到
    QCheckBox *CheckBox1;         // 查询全部日期
    QGroupBox *GroupBox2;         // 其他条件
    QComboBox *ComboBox1;         // column name
    QLineEdit *Edit1;             // 包含
    QCheckBox *CheckBox2;         // 查询全部其他条件
    QPushButton *BitBtn2;         // 开始查询
    QPushButton *BitBtn6;         // EXCEL
    QPushButton *BitBtn3;         // 退出
    DataGrid *DBGridEh1;
    QLineEdit *Edit2;             // the kind (hidden)
    ExportDialog SaveDialog1;

public slots:
    void FormShow();
    void BitBtn2Click();
    void BitBtn6Click();
};

extern Ttuihuanjilu *tuihuanjilu;
