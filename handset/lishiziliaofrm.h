#pragma once
#include <QDialog>

class DataGrid;
class QLineEdit;
class QPushButton;

// "手机历史资料查询": every stock-in line and every sale line whose IMEI
// contains the typed text, refreshed at each change of it.
class Tlishiziliao : public QDialog {
    Q_OBJECT
public:
    explicit Tlishiziliao(QWidget *parent = nullptr);

    QLineEdit *Edit1;        // part of an IMEI
    DataGrid *DBGridEh1;     // 入库记录, DM1->ADOQuery46
    DataGrid *DBGridEh2;     // 出库记录, DM1->ADOQuery47
    QPushButton *BitBtn2;    // 退出

public slots:
    void FormShow();
    void Edit1Change();
};

extern Tlishiziliao *lishiziliao;
