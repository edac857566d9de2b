/*
 * Shared helpers for the shop screens: slip numbering from a checked table's largest 编号,
 * Enter-to-next-field and digit-only key filters installed as event filters, strict number reading
 * with one refusal message, half-up two-decimal rounding done on decimal text, database-fed combo
 * lists and phone lookups, date-range conditions, journal inserts and stock totals. Table and
 * column names that are pasted into SQL are first checked against fixed lists, and AppError is
 * thrown for any other name; values always go in as bound parameters. Some database helpers take
 * the caller's Database, while the others use DM1's connection or scratch query, so DM1 must exist
 * before those are called.
 */
#include "app/screenroutines.h"
#include "app/permissions.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "data/queryfeed.h"
#include "data/shopsettings.h"
#include "platform/filedialogs.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/numbertext.h"
#include "platform/refillcombobox.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QLineEdit>
#include <QTime>
#include <cmath>
#include <limits>

namespace {

// Table and column names are pasted into statements, so only these are taken.
const QStringList &numberedTables()
{
    // Built once on first use and shared by every call; a table missing from this list makes
    // NextSlipNumber throw.
    static const QStringList t = {QStringLiteral("入库单"), QStringLiteral("出库单"),
                                  QStringLiteral("配件销售记录"), QStringLiteral("号卡销售记录"),
                                  QStringLiteral("返修记录")};
    return t;
}

// Throws before any statement is built, so an unlisted name never reaches the SQL text.
void requireNumberedTable(const QString &table)
{
    if (!numberedTables().contains(table))
        throw AppError(QStringLiteral("“%1”不是编号表").arg(table));
}

// Dates and times are stored as text; this yyyy-MM-dd form is the same one PeriodCondition binds,
// so its between bounds compare correctly as text.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
QString timeNow() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }

} // namespace

// ---- Slip numbers --------------------------------------------------------

QString SlipNumberAfter(const QString &largest)
{
    // An empty or single-space largest, which is what an empty table gives, counts as zero;
    // otherwise only the first ten characters are read, so "0000000041X" is numbered from
    // "0000000041".
    const QString s = largest.isEmpty() || largest == QLatin1String(" ") ? QStringLiteral("0000000000")
                                                                          : largest.left(10);
    // The digits are checked by hand because toLongLong alone would also take a sign or
    // surrounding spaces; an empty s stays not-digits.
    bool digitsOnly = !s.isEmpty();
    for (const QChar c : s)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    bool ok = false;
    const qint64 n = digitsOnly ? s.toLongLong(&ok) : 0;
    // A value above the 32-bit range is refused like text that is not a number.
    if (!ok || n > std::numeric_limits<qint32>::max())
        throw AppError(QStringLiteral("“%1”不是有效的整数").arg(s));
    // The numbers are 32-bit: the last one cannot be followed.
    if (n == std::numeric_limits<qint32>::max())
        throw AppError(QStringLiteral("单据编号已用完"));
    // For example "0000000041" gives 41, and 42 is padded back to "0000000042"; the largest
    // allowed result, 2147483647, still fits in ten digits.
    return QString::number(n + 1).rightJustified(10, QLatin1Char('0'));
}

QString NextSlipNumber(const QString &table)
{
    requireNumberedTable(table);
    Dataset *q = DM1->ADOall;
    // max over text orders correctly only because every stored 编号 is zero-padded to the same ten
    // digits.
    q->setSql(QStringLiteral("select max(编号) as 最大编号 from ") + table);
    q->open();
    return SlipNumberAfter(q->fieldAsString(QStringLiteral("最大编号")));
}

QString NextSlipNumber(Database &db, const QString &table)
{
    requireNumberedTable(table);
    // Runs on the caller's connection, so inside a transaction it also counts rows that
    // transaction has inserted but not yet committed.
    return SlipNumberAfter(db.scalar(QStringLiteral("select max(编号) as 最大编号 from ") + table));
}

// ---- Keyboard -------------------------------------------------------------

FocusNextOnEnter::FocusNextOnEnter(const QList<QWidget *> &inputs, QAbstractButton *last, bool pressLast)
    : QObject(inputs.isEmpty() ? static_cast<QObject *>(last) : inputs.first()), m_last(last),
      m_pressLast(pressLast)
{
    // m_inputs holds QPointers, so an input deleted later reads as null and is skipped by moveOn;
    // the object's parent is the first input (or the button), so it is freed with that widget.
    for (QWidget *w : inputs) {
        m_inputs.append(w);
        // Combo and spin boxes keep the focus themselves and hand keys on to
        // their inner line edit, so watching the box sees Enter first.
        w->installEventFilter(this);
        // activated fires only on a user's pick, not when code sets the index, so filling a box
        // does not move the focus.
        if (auto *box = qobject_cast<QComboBox *>(w))
            connect(box, &QComboBox::activated, this, [this, box] { moveOn(box); });
    }
}

FocusNextOnEnter *FocusNextOnEnter::chain(const QList<QWidget *> &inputs, QAbstractButton *last, bool pressLast)
{
    return new FocusNextOnEnter(inputs, last, pressLast);
}

void FocusNextOnEnter::moveOn(QWidget *from)
{
    const int at = m_inputs.indexOf(from);
    // A widget outside the chain is ignored.
    if (at < 0)
        return;
    for (int i = at + 1; i < m_inputs.size(); ++i) {
        QWidget *next = m_inputs[i];
        // An input the screen has disabled or hidden is passed over.
        if (next && next->isEnabled() && next->isVisibleTo(next->window())) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    // With no button, or once it is gone, Enter in the last input does nothing.
    if (!m_last)
        return;
    // Only Enter in the last input itself presses the button.
    if (m_pressLast && at == m_inputs.size() - 1)
        m_last->click();
    else
        m_last->setFocus(Qt::TabFocusReason);
}

bool FocusNextOnEnter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    // Only plain Enter or keypad Enter moves on; Shift+Enter, Ctrl+Enter and the like reach the
    // widget as usual.
    if (k->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !m_inputs.contains(w))
        return false;
    moveOn(w);
    // Swallowing the key keeps it from the input and, through it, from a dialog's default button.
    return true;
}

// Parented to the input, so the filter lives and dies with it.
NumericKeyFilter::NumericKeyFilter(QLineEdit *input, bool allowMinus) : QObject(input), m_allowMinus(allowMinus)
{
    input->installEventFilter(this);
}

bool NumericKeyFilter::accepts(QChar c, bool allowMinus)
{
    const ushort u = c.unicode();
    // Control characters are let through so Backspace, Tab and similar keys keep working.
    return u < 32 || u == 127 || u == 255 || (u >= '0' && u <= '9') || u == '.' || (allowMinus && u == '-');
}

bool NumericKeyFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Shortcuts (Ctrl+V and the like) type nothing themselves.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // One refused character swallows the whole key press; keys with no text, such as arrows,
        // pass because the loop never runs.
        for (const QChar c : k->text())
            if (!accepts(c, m_allowMinus))
                return true;
    } else if (event->type() == QEvent::InputMethod) {
        // Characters typed through an input method are filtered the same way.
        auto *im = static_cast<QInputMethodEvent *>(event);
        // Only the refused characters are dropped from an input-method commit; the rest is still
        // inserted at the same replacement range.
        QString kept;
        for (const QChar c : im->commitString())
            if (accepts(c, m_allowMinus))
                kept += c;
        if (kept != im->commitString())
            im->setCommitString(kept, im->replacementStart(), im->replacementLength());
    }
    return false;
}

// ---- Typed numbers --------------------------------------------------------

bool ReadTypedNumber(const QString &text, QWidget *field, double *value)
{
    if (parseNumber(text, value))
        return true;
    Msg::error(NotANumberCaption, NotANumberText);
    if (field) {
        field->setFocus();
        // A combo box has its text selected only when it is editable; a non-editable one just gets
        // the focus.
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
        else if (auto *box = qobject_cast<QComboBox *>(field); box && box->lineEdit())
            box->lineEdit()->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
            spin->selectAll();
    }
    return false;
}

bool ReadTypedNumber(QLineEdit *field, double *value)
{
    return ReadTypedNumber(field->text(), field, value);
}

// Unlike ReadTypedNumber, nothing is focused or selected here.
bool ReadCellNumber(const QString &text, double *value)
{
    if (parseNumber(text, value))
        return true;
    Msg::error(NotANumberCaption, NotANumberText);
    return false;
}

// ---- Printed slips and purchase prices -------------------------------------

void LoadSlipHeader(const QString &documentName, QLineEdit *edit9, QLineEdit *edit10)
{
    const IniFile ini = ShopSettings::open();
    // A missing key reads as empty, so the title is then just the document name.
    edit9->setText(ini.readString(ShopSettings::Section, ShopSettings::ShopName, QString()) + documentName);
    edit10->setText(ini.readString(ShopSettings::Section, ShopSettings::AddressLine, QString()));
}

ShowPurchasePrice::ShowPurchasePrice(QCheckBox *box, const QString &key, std::function<void(bool)> apply)
    : QObject(box), m_box(box), m_key(key), m_apply(std::move(apply))
{
    // Start-up has already written every switch back as read.
    const bool shown = ShopSettings::readSwitch(key);
    m_box->setChecked(shown);
    // Run under guard, so a failing handler does not stop the screen from being built.
    guard([&] {
        if (m_apply)
            m_apply(shown);
    });
    // Connected only after setChecked, so the initial tick neither reruns the handler nor writes
    // the key back.
    connect(m_box, &QCheckBox::toggled, this, &ShowPurchasePrice::changed);
}

void ShowPurchasePrice::changed(bool shown)
{
    guard([&] {
        if (m_apply)
            m_apply(shown);
        // The key is written after the handler; if the handler throws, guard ends the block and
        // the key keeps its old value.
        ShopSettings::writeSwitch(m_key, shown);
    });
}

void ShowPurchasePrice::refreshEnabled(const QString &operatorName)
{
    m_box->setEnabled(IsAdministrator(operatorName));
}

// ---- Points ---------------------------------------------------------------

double Round2(double x)
{
    // NaN and infinities are returned unchanged.
    if (!std::isfinite(x))
        return x;
    if (x < 0)
        return -Round2(-x);
    // The amount as decimal text (the shortest that reads back as x), so that
    // 123.445 rounds as written and not as its binary neighbour 123.44499...
    const QString text = QString::number(x, 'f', QLocale::FloatingPointShortest);
    const int point = text.indexOf(QLatin1Char('.'));
    // The whole part is kept apart so the rounding below works on the fraction's digits only.
    double whole = (point < 0 ? text : text.left(point)).toDouble();
    QList<int> digits;
    if (point >= 0)
        for (const QChar c : text.mid(point + 1))
            digits << c.digitValue();
    // The fraction rounded to 15 significant digits; it may round up to 1.
    int first = 0;
    while (first < digits.size() && digits[first] == 0)
        ++first;
    const int keep = first + 15;
    if (digits.size() > keep) {
        bool carry = digits[keep] >= 5;
        digits.resize(keep);
        for (int i = keep - 1; carry && i >= 0; --i) {
            carry = digits[i] == 9;
            digits[i] = carry ? 0 : digits[i] + 1;
        }
        // A carry out of every digit (all nines) moves one into the whole part.
        if (carry)
            whole += 1;
    }
    auto digit = [&](int i) { return i < digits.size() ? digits[i] : 0; };
    int cents = digit(0) * 10 + digit(1) + (digit(2) >= 5 ? 1 : 0);
    // For example .995 gives 99 + 1 = 100 cents, so 0.995 becomes 1.00.
    if (cents >= 100) {
        whole += 1;
        cents -= 100;
    }
    // The result is the double read back from the two-decimal text, so it prints as that text.
    return (QString::number(whole, 'f', 0) + QLatin1Char('.') + QString::number(cents).rightJustified(2, QLatin1Char('0')))
        .toDouble();
}

QString formatPoints(double x) { return formatNumber(Round2(x)); }

// ---- Lists from the database ----------------------------------------------

void FillComboFromQuery(QComboBox *box, const QString &statement, const QString &column)
{
    // The factory runs at each drop-down; statement and column are captured by value, and a failed
    // connect leaves a null feed after guard reports the error.
    RefillComboBox::attach(box, [statement, column]() -> std::unique_ptr<PickListFeed> {
        std::unique_ptr<PickListFeed> feed;
        guard([&] { feed = std::make_unique<QueryFeed>(DM1->ADOConnection1, statement, column); });
        return feed;
    });
}

namespace {
void requireSalesTable(const QString &table, const QString &dateColumn)
{
    // Only these two table and date-column pairs are accepted, because both names are pasted into
    // the statement.
    const bool known = (table == QStringLiteral("出库明细") && dateColumn == QStringLiteral("出库日期"))
        || (table == QStringLiteral("配件销售记录") && dateColumn == QStringLiteral("日期"));
    if (!known)
        throw AppError(QStringLiteral("“%1”不是销售表").arg(table));
}

void setWidgetText(QWidget *w, const QString &text)
{
    if (auto *box = qobject_cast<QComboBox *>(w)) {
        // On a non-editable box findText gives -1 when the text is not listed, which clears the
        // selection; other widget types are left as they are.
        if (box->isEditable())
            box->setEditText(text);
        else
            box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(text);
    }
}
} // namespace

QString latestCustomerPhone(Database &db, const QString &table, const QString &dateColumn, const QString &customer)
{
    requireSalesTable(table, dateColumn);
    // Of two sales on one day the later written is the latest.
    return db.scalar(QStringLiteral("select 联系电话 from %1 where 顾客名称=? order by %2 DESC, rowid DESC limit 1")
                         .arg(table, dateColumn),
                     {customer});
}

void LatestCustomerPhone(QComboBox *nameBox, QWidget *phoneBox, const QString &table, const QString &dateColumn)
{
    requireSalesTable(table, dateColumn);
    // The phone box may be deleted before the name box; the QPointer turns that into a skipped
    // write instead of a freed-widget access.
    QPointer<QWidget> phone(phoneBox);
    // nameBox is the context object, so the connection goes away with it; the picked item's text
    // is used, not the edit text.
    QObject::connect(nameBox, &QComboBox::activated, nameBox, [=](int index) {
        guard([&] {
            const QString found =
                latestCustomerPhone(DM1->ADOConnection1, table, dateColumn, nameBox->itemText(index));
            if (phone)
                setWidgetText(phone, found);
        });
    });
}

bool PickExcelFile(QLineEdit *path, QWidget *parent)
{
    const QString chosen =
        FileDialogs::open(parent, QStringLiteral("请选择相应的Excel文件"), QStringLiteral("Excel(*.xls)|*.xls"));
    // Cancel leaves the input's text as it was.
    if (chosen.isEmpty())
        return false;
    path->setText(chosen);
    return true;
}

// ---- Period filters -------------------------------------------------------

SqlCondition PeriodCondition(Period period, const QDate &start, const QDate &end, const QString &column)
{
    static const QStringList dateColumns = {QStringLiteral("日期"),     QStringLiteral("出库日期"),
                                            QStringLiteral("入库日期"), QStringLiteral("进货日期"),
                                            QStringLiteral("送修日期"), QStringLiteral("取机日期")};
    // The column is pasted into the condition, so only these date columns are taken.
    if (!dateColumns.contains(column))
        throw AppError(QStringLiteral("“%1”不是日期列").arg(column));
    const QDate now = QDate::currentDate();
    QDate from, to;
    switch (period) {
    case Period::Today:
        from = to = now;
        break;
    case Period::ThisMonth:
        from = QDate(now.year(), now.month(), 1);
        // First of next month minus one day gives the month's last day, e.g. 2024-02-29 for
        // February 2024.
        to = from.addMonths(1).addDays(-1);
        break;
    case Period::ThisYear:
        from = QDate(now.year(), 1, 1);
        to = QDate(now.year(), 12, 31);
        break;
    case Period::Range:
        from = start;
        to = end;
        break;
    case Period::All:
        // The caller has to test isEmpty and leave out the where clause.
        return {};
    }
    const QString iso = QStringLiteral("yyyy-MM-dd");
    // between includes both ends, so a Today condition is one text value on both sides.
    return {column + QStringLiteral(" between ? and ?"), {from.toString(iso), to.toString(iso)}};
}

// ---- Journals -------------------------------------------------------------

void AddCashEntry(Database &db, double amount, const QString &category, const QString &operatorName)
{
    db.exec(QStringLiteral("insert into 收支记录 ([金额],[日期],[时间],[类别],[经手人]) values(?,?,?,?,?)"),
            {amount, today(), timeNow(), category, operatorName});
}

int AddPointsEntry(Database &db, const QString &card, const QString &name, const QString &phone, double points,
                   bool add, const QString &reason, const QString &note, const QString &operatorName,
                   bool writeJournal)
{
    const double signedPoints = add ? points : -points;
    // A card whose points were never set counts from 0.
    const int changed = db.exec(QStringLiteral("update 会员卡信息 set 积分=ifnull(积分,0)+? where 会员卡号=?"),
                                {signedPoints, card});
    if (writeJournal)
        db.exec(QStringLiteral("insert into 流水记录([备注],[会员卡号],[会员姓名],[电话],[增减积分],[增减原因],"
                               "[日期],[时间],[经手人]) values (?,?,?,?,?,?,?,?,?)"),
                {note, card, name, phone, signedPoints, reason, today(), timeNow(), operatorName});
    return changed;
}

// ---- Accessory stock ------------------------------------------------------

void AccessoryStockTotals(Dataset *list, QLineEdit *purchase, QLineEdit *sale)
{
    const int rows = list->recordCount();
    // Running totals are kept as the screens write them, 15 significant digits.
    double purchaseTotal = 0, saleTotal = 0;
    for (int r = 0; r < rows; ++r) {
        double cost, price, quantity;
        if (!parseNumber(list->value(r, QStringLiteral("进价")), &cost)
            || !parseNumber(list->value(r, QStringLiteral("售价")), &price)
            || !parseNumber(list->value(r, QStringLiteral("数量")), &quantity)) {
            // On a bad row the list is left on that row, not on the last one.
            list->moveTo(r);
            return;
        }
        purchaseTotal = formatNumber(purchaseTotal + cost * quantity).toDouble();
        saleTotal = formatNumber(saleTotal + price * quantity).toDouble();
    }
    // An empty list is not moved and both fields show the zero totals.
    if (rows > 0)
        list->last();
    purchase->setText(formatNumber(purchaseTotal));
    sale->setText(formatNumber(saleTotal));
}
