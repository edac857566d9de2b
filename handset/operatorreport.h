#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include "platform/datagrid.h"
#include "rules/periods.h"
#include "screenkit/exportgrid.h"

class Dataset;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QPushButton;

// What the two operator reports have alike: the box "报表条件" with the
// operator ("所有人员" for everybody), the date range and "查询全部日期",
// the buttons "查询", "EXCEL" and "退出", and the list with its footers.
class OperatorReportDialog : public QDialog {
    Q_OBJECT
public:
    struct Names {
        const char *instance;
        QString caption;
        const char *operatorBox;    // object name of the operator combo
        const char *allDatesBox;    // object name of "查询全部日期"
        QString table;              // 入库明细 or 出库明细
        QString dateColumn;
        QString exportName;
    };
    OperatorReportDialog(const Names &names, Dataset *list, const QList<GridColumn> &columns,
                         QWidget *parent = nullptr);

    QComboBox *operatorBox() const { return m_operator; }
    QCheckBox *allDatesBox() const { return m_allDates; }

    QDateEdit *DateTimePicker1;     // 日期从
    QDateEdit *DateTimePicker2;     // 到
    QPushButton *BitBtn1;           // 查询
    QPushButton *BitBtn4;           // EXCEL
    QPushButton *BitBtn2;           // 退出
    DataGrid *DBGridEh1;
    ExportDialog SaveDialog1;

public slots:
    void BitBtn1Click();
    void BitBtn4Click();

protected:
    // Resets the criteria as every showing does: dates today, all dates,
    // every operator of the table listed after "所有人员".
    void resetCriteria();
    // Further criteria of the report, ANDed after date and operator.
    virtual SqlCondition extraCondition() const { return {}; }
    // Where the report puts further criteria.
    QGridLayout *criteriaLayout() const { return m_criteria; }

private:
    Names m_names;
    Dataset *m_list;
    QComboBox *m_operator;
    QCheckBox *m_allDates;
    QGridLayout *m_criteria;
};
