#pragma once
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

// ---- Slip numbers --------------------------------------------------------

// The next 10-digit slip number of one of the numbered tables (入库单, 出库单,
// 配件销售记录, 号卡销售记录, 返修记录): the largest 编号's first ten characters
// plus one. Throws AppError when the largest 编号 is not a whole number or the
// numbers are used up. The first form runs on DM1's scratch query; the second
// on a given connection, for use inside a save's transaction.
QString NextSlipNumber(const QString &table);
QString NextSlipNumber(Database &db, const QString &table);
// The number after a stored largest 编号 (empty for an empty table).
QString SlipNumberAfter(const QString &largest);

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
// is not a number (ReadTypedNumber).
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
inline const QString NotANumberCaption = QStringLiteral("提示");
inline const QString NotANumberText = QStringLiteral("请输入正确的数字！");

// Reads a typed amount strictly. When it is not a number: shows the refusal,
// puts the focus on the field with its text selected, and returns false.
bool ReadTypedNumber(const QString &text, QWidget *field, double *value);
bool ReadTypedNumber(QLineEdit *field, double *value);
// The same for a sheet cell: shows the refusal and returns false; the caller
// makes the cell current.
bool ReadCellNumber(const QString &text, double *value);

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

// ---- Points ---------------------------------------------------------------

// Half-up rounding to two decimals, done on the decimal text of the fraction
// (so 2.675 gives 2.68 and 3 / 0.1 gives 30). A negative amount is rounded by
// its magnitude: Round2(-2.675) is -2.68.
double Round2(double x);
// Round2 written as the screens show numbers.
QString formatPoints(double x);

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
QString latestCustomerPhone(Database &db, const QString &table, const QString &dateColumn,
                            const QString &customer);

// Asks for a workbook; OK puts its full path into the input. Returns whether
// one was chosen.
bool PickExcelFile(QLineEdit *path, QWidget *parent);

// ---- Period filters -------------------------------------------------------

enum class Period { Today, ThisMonth, ThisYear, Range, All };

struct SqlCondition {
    QString sql;          // empty for no condition
    QVariantList params;  // bound to the ? in sql
    bool isEmpty() const { return sql.isEmpty(); }
};

// A closed range of days on a date column, from the local date: today, this
// month, this year, the two given days (not compared: a start after the end
// matches nothing), or no condition. column is one of the date columns.
SqlCondition PeriodCondition(Period period, const QDate &start = {}, const QDate &end = {},
                             const QString &column = QStringLiteral("日期"));

// ---- Journals -------------------------------------------------------------

// One row of the money journal 收支记录, dated now.
void AddCashEntry(Database &db, double amount, const QString &category, const QString &operatorName);

// Adds points to a card or takes them off (points as given, add chooses the
// sign), and when asked writes the journal row 流水记录 with the signed points.
// Returns the cards changed by the update.
int AddPointsEntry(Database &db, const QString &card, const QString &name, const QString &phone,
                   double points, bool add, const QString &reason, const QString &note,
                   const QString &operatorName, bool writeJournal = true);

// ---- Accessory stock ------------------------------------------------------

// Purchase value (进价 x 数量) and sale value (售价 x 数量) of the accessory
// stock list into two fields. A price or quantity that is not a number ends the
// walk silently and the fields keep their texts. Leaves the list on its last row.
void AccessoryStockTotals(Dataset *list, QLineEdit *purchase, QLineEdit *sale);
