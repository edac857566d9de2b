#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include "platform/report.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class DataGrid;
class LineItemSheet;
class ShowPurchasePrice;

// The handset sale slip, docked into the main window's third tab: the
// operator picks the reason and price, adds handsets from stock by IMEI or
// model, names the member and customer, and saves the sale in one
// transaction with its cash and points journals.
class Tchuku : public QWidget {
    Q_OBJECT
public:
    explicit Tchuku(QWidget *parent = nullptr);

    // Data rows of the slip sheet: rows 2 .. 1001 at start.
    static constexpr int kFirstDataRow = 2;
    static constexpr int kDataRows = 1000;
    // Sheet columns.
    enum Column {
        ColImei = 1, ColModel, ColKit, ColCost, ColPrice, ColColour, ColSupplier, ColReason, ColFloor, ColNote,
        ColWarehouse, SlipColumns
    };

    QLabel *Label8;                 // slip number
    QDateEdit *DateTimePicker1;     // 出库日期
    QLineEdit *Edit2;               // 制单人 (CurrentOperator carrier, editable)
    QLineEdit *Edit5;               // hidden carrier for the administrator test
    QCheckBox *CheckBox1;           // 出库单中显示进价
    QComboBox *ComboBox3;           // 出库原因
    QLineEdit *Edit7;               // sale price
    QLineEdit *Edit6;               // IMEI or part of it
    QLineEdit *Edit8;               // part of brand and model
    QPushButton *BitBtn6;           // model search
    QLineEdit *Edit11;              // member card
    QPushButton *BitBtn7;           // member search
    QPushButton *BitBtn10;          // 历史记录
    QComboBox *ComboBox1;           // 顾客名称
    QComboBox *ComboBox2;           // 电话
    QLineEdit *Edit14;              // 现有积分
    QLineEdit *Edit4;               // 合计售价
    QLineEdit *Edit1;               // 合计底价
    QLineEdit *Edit3;               // 合计进价
    QLineEdit *Edit13;              // 本次换算积分
    QLineEdit *Edit9, *Edit10;      // printed title and closing line (hidden)
    LineItemSheet *AdvStringGrid1;  // the slip
    QPushButton *BitBtn1, *BitBtn3, *BitBtn2, *BitBtn4;
    QMenu *PopupMenu1;
    QAction *N1;                    // 删除一行

    // IMEI pick list over DM1.ADOQuery12.
    QGroupBox *Panel1;
    DataGrid *DBGridEh1;
    QPushButton *SpeedButton1;      // ×
    // Member search over DM1.ADOQuery35.
    QGroupBox *Panel2;
    DataGrid *DBGridEh2;
    QComboBox *ComboBox4;           // search by
    QLineEdit *Edit12;              // search text
    QPushButton *SpeedButton2;      // ×

    // The printed sales slip over DM1.ADOQuery28, titled from Edit9 and Edit10.
    Report RMReport1() const;
    // Fills DM1.ADOQuery28 with the lines of one slip, as the switch says,
    // and previews it over the given window (the slip's own when none).
    void PreviewSlip(const QString &number, bool withPurchasePrice, QWidget *over = nullptr);

    // Adds one handset from stock to the first empty line.
    void AddHandsetToSlip(const QString &imei);

public slots:
    void FormShow();
    void Edit6KeyDown();
    void BitBtn6Click();
    void AdvStringGrid1KeyPress(int key);
    void AdvStringGrid1SelectCell();
    void DBGridEh1DblClick();
    void N1Click();
    void Edit4Change();
    void Edit11KeyDown();
    void BitBtn7Click();
    void Edit12Change();
    void PickMember();
    void BitBtn10Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void buildSheet();
    void buildPanels();
    void placePanels();
    void showPickList();
    void hidePickList();
    void hideMemberSearch();
    void applyPurchasePriceSwitch(bool shown);
    void recomputeTotals();
    bool checkSaleInputs();
    void takeMember(const QStringList &row, const QStringList &columns);
    QList<int> filledRows() const;

    void emptyScreen();
    void saveSale(const QList<int> &rows, const QString &card, double ratio);

    ShowPurchasePrice *m_priceSwitch = nullptr;
    QGroupBox *m_costBox = nullptr;
    bool m_placingCell = false;
};

extern Tchuku *chuku;
