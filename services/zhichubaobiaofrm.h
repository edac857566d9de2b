#pragma once
#include <QDialog>
#include "screenkit/exportgrid.h"

class DataGrid;
class QDateEdit;
class QPushButton;

// "日常收支报表": the book 日常支出记录 by person and day, on DM1->ADOQuery8.
class Tzhichubaobiao : public QDialog {
    Q_OBJECT
public:
    explicit Tzhichubaobiao(QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1;  // 日期从
    QDateEdit *DateTimePicker2;  // 到
    QPushButton *BitBtn1;        // 查询
    QPushButton *BitBtn3;        // 显示全部
    QPushButton *BitBtn4;        // EXCEL
    QPushButton *BitBtn2;        // 退出
    DataGrid *DBGridEh2;
    ExportDialog SaveDialog1;

public slots:
    void FormShow();
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn4Click();

private:
    void openBook(const QString &condition, const QVariantList &params);
};

extern Tzhichubaobiao *zhichubaobiao;
