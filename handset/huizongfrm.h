#pragma once
#include <QDialog>
#include <QString>
#include "rules/periods.h"
#include "screenkit/exportgrid.h"

class DataGrid;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class ShowPurchasePrice;

// "汇总查询": the summary by model that a caller has opened in DM1->ADOQuery37,
// shown modally under the caller's caption. It runs no statement of its own.
class Thuizong : public QDialog {
    Q_OBJECT
public:
    explicit Thuizong(QWidget *parent = nullptr);

    QLineEdit *Edit11;      // the operator (hidden carrier)
    QCheckBox *CheckBox5;   // 表格中显示进价 (key 显示10)
    QGroupBox *GroupBox1;   // 汇总查询结果，双击表格导出到EXCEL
    DataGrid *DBGridEh1;
    ExportDialog SaveDialog1;

public slots:
    void FormShow();
    void DBGridEh1DblClick();

private:
    ShowPurchasePrice *m_priceSwitch = nullptr;
};

extern Thuizong *huizong;

// Sums 库存资料, 入库明细 or 出库明细 by model under the condition into
// DM1->ADOQuery37 and shows the viewer with the caption. A failing statement
// leaves the summary closed and shows nothing.
void showModelSummary(const QString &table, const SqlCondition &condition, const QString &caption);
