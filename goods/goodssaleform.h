#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include "platform/datagrid.h"

class Database;
class Dataset;
class LineItemSheet;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the accessory and SIM-card sale sheets share: the sheet of 1000 lines
// under one title row, the picker that opens whenever column 1 becomes the
// current column, the total "合计金额", the notice while a sale is written,
// and the save: checks, strict numbers and stock checks before anything is
// written, one transaction, the sheet emptied after the commit, then the
// print question and the receipt over the committed lines.
class GoodsSaleForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFirstDataRow = 1;

    QLineEdit *Edit1;               // 合计金额
    QLineEdit *Edit2;               // the operator (hidden carrier)
    QLineEdit *Edit3;               // the sale's number, drawn at each save (hidden)
    QLineEdit *Edit9, *Edit10;      // the receipt's title and closing line (hidden)
    LineItemSheet *AdvStringGrid1;
    QGroupBox *GroupBox1;           // the picker
    DataGrid *DBGridEh1;
    QPushButton *BitBtn3;           // 隐藏
    QLineEdit *Edit4;               // 快速查找
    QPushButton *BitBtn1;           // 保存
    QPushButton *BitBtn2;           // 退出
    QLabel *Panel1;                 // 请稍候！....

public slots:
    virtual void FormShow();
    void BitBtn1Click();
    void BitBtn3Click();
    virtual void Edit4Change() = 0;
    virtual void DBGridEh1DblClick() = 0;

protected:
    struct Kind {
        QString caption;
        QStringList titles;              // of the sheet's columns, "序号" first
        QList<int> widths;
        QList<int> requiredColumns;
        Dataset *pickerList;
        QList<GridColumn> pickerColumns;
        QString pickerHint, searchLabel;
        QString slipName;                // LoadSlipHeader's document name
        QString printQuestion;
        // Typed numbers a required column is worked out from: read before the
        // sheet's completeness, which an unreadable one would otherwise fail.
        QList<int> amountInputs = {};
    };
    GoodsSaleForm(const Kind &kind, QWidget *parent);

    // Column 1 became the current column (or was clicked).
    virtual void openPicker() = 0;
    // The cursor leaves a row: the total is worked out again.
    virtual void leavingRow(int row) = 0;
    // Reads the lines to write strictly and checks them against stock; false
    // after a refusal (said, and the cell or row made current).
    virtual bool readSale() = 0;
    // Writes what readSale read, inside the transaction; returns the number.
    virtual QString writeSale(Database &db) = 0;
    // After the commit: the lines and the total, and what the kind adds.
    virtual void emptyScreen();
    virtual void previewReceipt(const QString &number) = 0;

    void showPicker();
    void hidePicker();
    // The rows a save writes: columns 1 and 2 filled.
    QList<int> writtenRows() const;
    // A cell read strictly; else the refusal of a typed number with that cell
    // current.
    bool readCell(int col, int row, double *value);
    // Makes a cell current without the handlers of a move by the operator.
    void placeQuietly(int col, int row);
    void resizeEvent(QResizeEvent *event) override;

    Kind m_kind;

private:
    void cellSelected(int oldRow, int newCol);
    bool readAmountInputs();
    bool m_quiet = false;
};
