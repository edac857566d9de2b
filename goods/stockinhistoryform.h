#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include "rules/periods.h"
#include "screenkit/exportgrid.h"

class Database;
class DataGrid;
class Dataset;
class QAction;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// What the accessory and SIM-card stock-in histories share: the stock-in
// lines of a period item ("查询方式", ordered by day), their export, and the
// administrator's undo of a line. The line leaves the list in place; the
// statement is not run again.
class StockInHistoryForm : public QDialog {
    Q_OBJECT
public:
    QLineEdit *Edit1;               // the operator (hidden carrier)
    QGroupBox *GroupBox1;           // the conditions
    QDateEdit *DateTimePicker1;     // 日期从
    QDateEdit *DateTimePicker2;     // 到
    QPushButton *RzMenuButton1;     // 查询方式
    QAction *N1, *N2, *N3, *N4, *N5;
    QPushButton *BitBtn2;           // 删除入库记录
    QPushButton *BitBtn5;           // 导出到EXCEL
    QPushButton *BitBtn1;           // 退出
    QGroupBox *GroupBox2;           // the list's box
    DataGrid *DBGridEh1;
    ExportDialog SaveDialog1;

    // Opens the list of a period item.
    void runPeriod(Period period);

public slots:
    virtual void FormShow();
    void BitBtn2Click();
    void BitBtn5Click();

protected:
    // The texts and write of one kind of stock-in line.
    struct Kind {
        QString table;
        Dataset *list;
        QString question, done, stockUnchanged, exportName;
        std::function<bool(Database &, qint64)> undo;
    };
    StockInHistoryForm(const Kind &kind, QWidget *parent);
    // A condition besides the days, for the first four items.
    virtual SqlCondition filterCondition() const { return {}; }
    // The row of the conditions box, for a screen that adds its own.
    QHBoxLayout *conditionsRow() const { return m_conditions; }

private:
    Kind m_kind;
    QHBoxLayout *m_conditions;
};
