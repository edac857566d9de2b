#pragma once
#include <QDialog>
#include <QString>

class DataGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
struct SalesCriteriaInputs;

// Sales returns and exchanges: the sale lines over DM1->ADOQuery40, queried
// by the sales criteria or by part of the IMEI. The main window writes the
// mode, "销售退货" or "销售换货", into the caption, BitBtn5 and N1; BitBtn5's
// caption decides which dialog opens on the current line.
class Txiaoshoutuihuan : public QDialog {
    Q_OBJECT
public:
    explicit Txiaoshoutuihuan(QWidget *parent = nullptr);

    static inline const QString kLinesSql = QStringLiteral("select * from 出库明细");

    QDateEdit *DateTimePicker1;   // 日期从
    QDateEdit *DateTimePicker2;   // 到
    QCheckBox *CheckBox3;         // 全部日期
    QComboBox *ComboBox1;         // 出库原因
    QComboBox *ComboBox2;         // 经手人
    QComboBox *ComboBox3;         // 供应商
    QCheckBox *CheckBox1;         // 显示全部供应商
    QComboBox *ComboBox4;         // 顾客名称
    QCheckBox *CheckBox2;         // 显示全部顾客
    QPushButton *BitBtn1;         // 查询
    QPushButton *BitBtn5;         // the mode
    QPushButton *BitBtn2;         // 刷新
    QPushButton *BitBtn6;         // 退出
    QLineEdit *Edit4;             // part of an IMEI
    QGroupBox *GroupBox1;         // 已出库商品列表
    DataGrid *DBGridEh1;
    QMenu *PopupMenu1;
    QAction *N1;                  // the mode
    QLineEdit *Edit2;             // the operator (hidden carrier)

public slots:
    void FormShow();
    void BitBtn1Click();
    void Edit4Change();
    void BitBtn2Click();
    void BitBtn5Click();
    void N1Click();

private:
    SalesCriteriaInputs criteriaInputs();
    void listLines(const QString &condition, const QVariantList &params);
};

extern Txiaoshoutuihuan *xiaoshoutuihuan;
