#pragma once
#include "goods/stockinsheetform.h"

class DataGrid;
class QGroupBox;

// "配件入库": accessory lines typed on the sheet; saving adds each quantity to
// the accessory's stock row and logs the line. Enter in column 1 opens a
// picker of the stored names.
class Tpeijianruku : public StockInSheetForm {
    Q_OBJECT
public:
    explicit Tpeijianruku(QWidget *parent = nullptr);

    // Sheet columns.
    enum { ColName = 1, ColUnit, ColCost, ColPrice, ColQuantity, ColNote };

    QGroupBox *GroupBox1;   // the picker: "请双击选中的配件"
    DataGrid *DBGridEh1;    // names, on DM1.ADOQuery32
    QPushButton *BitBtn3;   // 隐藏
    QGroupBox *GroupBox2;   // 模糊查找
    QLineEdit *Edit2;       // the name searched for

public slots:
    void FormShow();
    void AdvStringGrid1KeyPress(int key);
    void Edit2Change();
    void DBGridEh1DblClick();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Lists the names containing the text; whether any was found.
    bool listNames(const QString &text);
    void placePicker();
};

extern Tpeijianruku *peijianruku;
