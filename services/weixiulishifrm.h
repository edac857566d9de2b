#pragma once
#include <QDialog>
#include "screenkit/exportgrid.h"

class DataGrid;
class Dataset;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// "手机维修历史记录": every repair job (DM1->ADOQuery16) and the picked-up
// ones (DM1->ADOQuery17), by IMEI and supplier.
class Tweixiulishi : public QDialog {
    Q_OBJECT
public:
    explicit Tweixiulishi(QWidget *parent = nullptr);

    QLineEdit *Edit1;             // 串码
    QComboBox *ComboBox3;         // 供应商
    QCheckBox *CheckBox1;         // 显示全部供应商
    QPushButton *BitBtn4;         // 查询
    QPushButton *BitBtn5;         // 显示全部
    QPushButton *BitBtn3;         // 退出
    QToolButton *RzMenuButton2;   // 删除记录
    QAction *N3;                  // 删除送修记录
    QAction *N4;                  // 删除取机记录
    QToolButton *RzMenuButton1;   // 导出到EXCEL
    QAction *N1;                  // 导出送修历史记录
    QAction *N2;                  // 导出取机历史记录
    DataGrid *DBGridEh1;          // all jobs
    QAction *N5;                  // its popup: 删除送修记录
    DataGrid *DBGridEh2;          // picked-up jobs
    QAction *N6;                  // its popup: 删除取机记录
    QLineEdit *Edit11;            // the operator (hidden carrier)
    ExportDialog SaveDialog1;

public slots:
    void FormShow();
    void BitBtn4Click();
    void BitBtn5Click();
    void N3Click();
    void N4Click();
    void N1Click();
    void N2Click();

private:
    void openLists(const QString &imeiCondition, const QVariantList &imei);
    void deleteJob(Dataset *list, const QString &question, const QString &done);
};

extern Tweixiulishi *weixiulishi;
