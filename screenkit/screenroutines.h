#pragma once
// The widget-free rules the screens use with these helpers.
#include "platform/daytext.h"
#include "rules/amounts.h"
#include "rules/journals.h"
#include "rules/periods.h"
#include "rules/slipnumbers.h"
#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;
class Database;
class Dataset;

// Small jobs that many screens do the same way.

// ---- Keyboard -------------------------------------------------------------

// Enter in one input of a chain moves the focus to the next; on the last it
// presses the given button (or only focuses it). Picking an entry from a
// combo box's list moves on the same way. Works with line edits, combo boxes,
// date edits and spin boxes.
class FocusNextOnEnter : public QObject {
    Q_OBJECT
public:
    static FocusNextOnEnter *chain(const QList<QWidget *> &inputs, QAbstractButton *last = nullptr,
                                   bool pressLast = true);
    // Moves on from one input of the chain, as Enter does.
    void moveOn(QWidget *from);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FocusNextOnEnter(const QList<QWidget *> &inputs, QAbstractButton *last, bool pressLast);
    QList<QPointer<QWidget>> m_inputs;
    QPointer<QAbstractButton> m_last;
    bool m_pressLast;
};

// Lets only control characters, digits, the point and, where allowed, the minus
// sign be typed into a number input. Pasted text passes; the save refuses what
// is not a number (readTypedNumber).
class NumericKeyFilter : public QObject {
    Q_OBJECT
public:
    NumericKeyFilter(QLineEdit *input, bool allowMinus);
    static bool accepts(QChar c, bool allowMinus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_allowMinus;
};

// ---- Typed numbers --------------------------------------------------------

// The one refusal of a typed amount that is not a number.
inline const QString kNotANumberCaption = QStringLiteral("提示");
inline const QString kNotANumberText = QStringLiteral("请输入正确的数字！");
// The refusal of one whose whole part has more digits than a number can keep.
inline const QString kNumberTooLargeText = QStringLiteral("数字太大！请输入不超过15位的数字！");

// Reads a typed amount strictly. When it is not a number: shows the refusal
// (the one for its size when it is too large), puts the focus on the field
// with its text selected, and returns false.
bool readTypedNumber(const QString &text, QWidget *field, double *value);
bool readTypedNumber(QLineEdit *field, double *value);
// The same for a sheet cell: shows the refusal and returns false; the caller
// makes the cell current.
bool readCellNumber(const QString &text, double *value);

// ---- Printed slips and purchase prices -------------------------------------

// Title (shop name + document name) and closing line of a printed slip, from
// the settings file, into the screen's two hidden fields.
void LoadSlipHeader(const QString &documentName, QLineEdit *edit9, QLineEdit *edit10);

// Binds a screen's "show purchase prices" check box to its switch key: ticks it
// as the key says and runs the screen's handler once; each later change runs
// the handler and writes the key. Only the administrator may change it.
class ShowPurchasePrice : public QObject {
    Q_OBJECT
public:
    ShowPurchasePrice(QCheckBox *box, const QString &key, std::function<void(bool shown)> apply);
    // At each showing of the screen.
    void refreshEnabled(const QString &operatorName);

private:
    void changed(bool shown);
    QCheckBox *m_box;
    QString m_key;
    std::function<void(bool)> m_apply;
};

// ---- Lists from the database ----------------------------------------------

// Refills the box's list from a fixed statement at every drop-down: one entry
// per returned row, the column's value, in the order returned. The box's text
// stays.
void FillComboFromQuery(QComboBox *box, const QString &statement, const QString &column);

// When a customer is picked from nameBox's list, puts the phone of that
// customer's latest sale into phoneBox (a combo box or a line edit); empty when
// there is none. table/dateColumn: 出库明细/出库日期 or 配件销售记录/日期.
void LatestCustomerPhone(QComboBox *nameBox, QWidget *phoneBox, const QString &table,
                         const QString &dateColumn);


// Asks for a workbook; OK puts its full path into the input. Returns whether
// one was chosen.
bool PickExcelFile(QLineEdit *path, QWidget *parent);

// ---- Saving ----------------------------------------------------------------

// Runs a dialog's writes in one transaction on DM1's connection. Any error
// rolls all of it back and shows its text in a plain box; false then.
bool writeInTransaction(const std::function<void(Database &)> &write);

// ---- Accessory stock ------------------------------------------------------

// Purchase value (进价 x 数量) and sale value (售价 x 数量) of the accessory
// stock list into two fields. A price or quantity that is not a number ends the
// walk silently and the fields keep their texts. Leaves the list on its last row.
void AccessoryStockTotals(Dataset *list, QLineEdit *purchase, QLineEdit *sale);
