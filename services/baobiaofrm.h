#pragma once
#include <QDialog>
#include "platform/report.h"
#include "rules/periods.h"

class BackgroundSums;
class DataGrid;
class QAction;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// "操作人员收款报表": the cash journal 收支记录 totalled by operator for a
// period (DM1->ADOQuery9, 11) with its rows (DM1->ADOQuery10), and its print.
class Tbaobiao : public QDialog {
    Q_OBJECT
public:
    explicit Tbaobiao(QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1;  // 日期从
    QDateEdit *DateTimePicker2;  // 到
    QToolButton *RzMenuButton1;  // 统计方式
    QMenu *PopupMenu1;
    QAction *N11;                // 当天收款统计
    QAction *N21;                // 本月收款统计
    QAction *N2;                 // 本年收款统计
    QAction *N1;                 // 区间收款统计
    DataGrid *DBGridEh1;         // per operator
    DataGrid *DBGridEh2;         // the rows
    QPushButton *BitBtn3;        // 打印
    QPushButton *BitBtn2;        // 退出
    QLineEdit *Edit11;           // the period's first text for the print
    QLineEdit *Edit12;           // the period's second text

    Report RMReport1() const;
    // The sums per operator and of the period are worked out beside the
    // window and shown as they arrive: whether they are still under way, and
    // waiting for them (printing, tests, benches).
    bool sumsPending() const;
    void waitForSums();

public slots:
    void FormShow();
    void N11Click();
    void N21Click();
    void N2Click();
    void N1Click();
    void BitBtn3Click();

private:
    void openPeriod(const SqlCondition &period, const QString &from, const QString &to);

    BackgroundSums *m_sums = nullptr;
};

extern Tbaobiao *baobiao;
