#pragma once
#include <QDialog>
#include <QString>
#include "rules/saleshistory.h"
#include "screenkit/exportgrid.h"

class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class SalesHistoryList;
class ShowPurchasePrice;

// What the accessory and SIM-card sales histories share: the period items
// over the list, the filter of one value (off while its check box is
// ticked), the gross profit, the purchase-price switch and the
// administrator's cancellation of a line.
class SalesHistoryForm : public QDialog {
    Q_OBJECT
public:
    QLineEdit *Edit11;              // the operator (hidden carrier)
    QDateEdit *DateTimePicker1;     // from
    QDateEdit *DateTimePicker2;     // to
    QPushButton *RzMenuButton1;     // 查询方式, the five period items
    QLineEdit *Edit1;               // 毛利
    QCheckBox *CheckBox5;           // 表格中显示进价
    QPushButton *BitBtn1;           // 删除记录
    QPushButton *BitBtn2;           // 退出
    QGroupBox *GroupBox3;           // the list's box
    DataGrid *DBGridEh1;
    ExportDialog SaveDialog1;

    SalesHistoryList *list() const { return m_list; }

public slots:
    void FormShow();
    void BitBtn1Click();

protected:
    struct Kind {
        SalesKind kind;
        QString caption, listCaption, profitLabel;
        QString filterColumn, filterBoxName, allBoxName, allText;
        QString switchKey, exportName;
    };
    SalesHistoryForm(const Kind &kind, QWidget *parent);

    // The filter's value and its "all" check box, for the screen to lay out
    // in the row above the list (before the period button).
    QComboBox *filterBox() const { return m_filterBox; }
    QCheckBox *allBox() const { return m_allBox; }
    QHBoxLayout *topRow() const { return m_top; }
    QHBoxLayout *bottomRow() const { return m_bottom; }

private:
    QComboBox *m_filterBox;
    QCheckBox *m_allBox;
    QHBoxLayout *m_top;
    QHBoxLayout *m_bottom;
    SalesHistoryList *m_list;
    ShowPurchasePrice *m_priceSwitch;
};
