#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include "platform/report.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class LineItemSheet;

// The handset stock-in slip, docked into the main window's second tab: the
// operator describes a batch (brand, model, prices...), lists its IMEIs, adds
// it to the sheet, and saves the whole slip in one transaction.
class Trukudan : public QWidget {
    Q_OBJECT
public:
    explicit Trukudan(QWidget *parent = nullptr);
    ~Trukudan() override;

    // Data rows of the slip sheet: rows 2 .. 1001 at start.
    static constexpr int kFirstDataRow = 2;
    static constexpr int kDataRows = 1000;

    QComboBox *ComboBox1;          // 当前库
    QDateEdit *DateTimePicker1;    // 入库日期
    QLineEdit *Edit2;              // 制单人 (CurrentOperator carrier, editable)
    QLineEdit *Edit3;              // 合计进价
    QLineEdit *Edit1;              // 合计底价
    QLabel *Label8;                // the slip number
    QComboBox *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6, *ComboBox7;
    QLineEdit *Edit4;              // 进价
    QLineEdit *Edit5;              // 底价
    QSpinBox *AdvSpinEdit1;        // 入库数量
    LineItemSheet *AdvStringGrid2; // the IMEI list of the batch
    LineItemSheet *AdvStringGrid1; // the slip
    QLineEdit *Edit9, *Edit10;     // printed title and closing line (hidden)
    QPushButton *BitBtn5, *BitBtn6, *BitBtn1, *BitBtn2, *BitBtn4;
    QMenu *PopupMenu1;             // the IMEI list's popup menu
    QAction *N1;                   // 批量从EXCEL复制串码

    // The stock-in slip over DM1.ADOQuery27, titled from Edit9 and Edit10.
    Report RMReport1() const;
    // Fills DM1.ADOQuery27 with the lines of one slip and previews it, over
    // the given window (the slip's own when none).
    void PreviewSlip(const QString &number, QWidget *over = nullptr);

    // Puts IMEIs read from a worksheet into the IMEI list from its first row;
    // the list and the quantity grow to hold them all.
    void TakeImportedImeis(const QStringList &imeis);

public slots:
    void FormShow();
    void ComboBox2Select();
    void AdvStringGrid2Enter();
    void AdvStringGrid2KeyDown(int key);
    void AdvStringGrid1SelectCell();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();
    void N1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void buildSheet();
    void refillLists();
    void recomputeTotals();
    void focusChanged(QWidget *old, QWidget *now);
    bool inImeiList(const QWidget *w) const;
    // Rows of the slip whose IMEI cell is filled, in row order.
    QList<int> filledRows() const;
    bool checkLinesBeforeSave(const QList<int> &rows, double *cost, double *floor);
    void saveSlip(const QList<int> &rows);
    // While the save moves to a line it refuses: the refusal names the fault.
    bool m_quietTotals = false;
};

extern Trukudan *rukudan;
