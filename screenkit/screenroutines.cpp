/*
 * Shared screen helpers, grouped by job. Two key filters move the focus on Enter or drop
 * non-numeric keys. Typed amounts are read strictly, with one common refusal. The shop settings
 * give slip headers and the purchase-price switch. Combo lists come from the database, and picking
 * a customer fills in the latest phone. Saves run in one transaction, and the accessory stock list
 * gets its totals. The filter objects are children of a widget they serve, so they live as long as
 * it. Work passed to guard sends its errors to the standard error box instead of out of a Qt slot.
 */
#include "screenkit/screenroutines.h"
#include "rules/customers.h"
#include "rules/permissions.h"
#include "rules/readonlyrun.h"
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


// ---- Keyboard -------------------------------------------------------------

FocusNextOnEnter::FocusNextOnEnter(const QList<QWidget *> &inputs, QAbstractButton *last, bool pressLast)
    : QObject(inputs.isEmpty() ? static_cast<QObject *>(last) : inputs.first()), m_last(last),
      m_pressLast(pressLast)
{
    // m_inputs holds QPointers, so an input deleted later becomes null and moveOn passes over it.
    for (QWidget *w : inputs) {
        m_inputs.append(w);
        // Combo and spin boxes keep the focus themselves and hand keys on to
        // their inner line edit, so watching the box sees Enter first.
        w->installEventFilter(this);
        // activated fires only when the user picks an entry, not when code sets the index.
        if (auto *box = qobject_cast<QComboBox *>(w))
            connect(box, &QComboBox::activated, this, [this, box] { moveOn(box); });
    }
}

FocusNextOnEnter *FocusNextOnEnter::chain(const QList<QWidget *> &inputs, QAbstractButton *last, bool pressLast)
{
    // The object is a child of the first input, or of the button when there are no inputs, so the
    // caller need not keep the pointer.
    return new FocusNextOnEnter(inputs, last, pressLast);
}

void FocusNextOnEnter::moveOn(QWidget *from)
{
    // A widget outside the chain moves nothing.
    const int at = m_inputs.indexOf(from);
    if (at < 0)
        return;
    // With inputs A, B, C and B disabled, Enter in A goes to C.
    for (int i = at + 1; i < m_inputs.size(); ++i) {
        QWidget *next = m_inputs[i];
        // An input the screen has disabled or hidden is passed over.
        if (next && next->isEnabled() && next->isVisibleTo(next->window())) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    // Without a button, Enter in the last reachable input leaves the focus where it is.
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
    // Both the main Return key and the keypad Enter count.
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    // Any modifier other than the keypad flag, such as Shift+Enter, passes through untouched.
    if (k->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !m_inputs.contains(w))
        return false;
    moveOn(w);
    // Returning true consumes the key, so the widget and its dialog never see this Enter.
    return true;
}

NumericKeyFilter::NumericKeyFilter(QLineEdit *input, bool allowMinus) : QObject(input), m_allowMinus(allowMinus)
{
    input->installEventFilter(this);
}

bool NumericKeyFilter::accepts(QChar c, bool allowMinus)
{
    const ushort u = c.unicode();
    // Control codes below 32 and 127 pass, so Backspace, Tab and Delete still work.
    return u < 32 || u == 127 || u == 255 || (u >= '0' && u <= '9') || u == '.' || (allowMinus && u == '-');
}

bool NumericKeyFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Shortcuts (Ctrl+V and the like) type nothing themselves.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // One refused character drops the whole key press. Keys with no text, such as the arrows,
        // pass.
        for (const QChar c : k->text())
            if (!accepts(c, m_allowMinus))
                return true;
    } else if (event->type() == QEvent::InputMethod) {
        // Characters typed through an input method are filtered the same way.
        auto *im = static_cast<QInputMethodEvent *>(event);
        QString kept;
        for (const QChar c : im->commitString())
            if (accepts(c, m_allowMinus))
                kept += c;
        // The commit string is rewritten only when something was dropped, and its replacement
        // range is kept.
        if (kept != im->commitString())
            im->setCommitString(kept, im->replacementStart(), im->replacementLength());
    }
    return false;
}

// ---- Typed numbers --------------------------------------------------------

namespace {
void refuseNumber(const QString &text)
{
    Msg::error(kNotANumberCaption, isTooLargeNumber(text) ? kNumberTooLargeText : kNotANumberText);
}
} // namespace

bool readTypedNumber(const QString &text, QWidget *field, double *value)
{
    if (parseNumber(text, value))
        return true;
    refuseNumber(text);
    // With no field, only the message is shown.
    if (field) {
        field->setFocus();
        // The whole text is selected so that retyping replaces it. A combo box that is not
        // editable only gets the focus.
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
        else if (auto *box = qobject_cast<QComboBox *>(field); box && box->lineEdit())
            box->lineEdit()->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
            spin->selectAll();
    }
    return false;
}

bool readTypedNumber(QLineEdit *field, double *value)
{
    return readTypedNumber(field->text(), field, value);
}

bool readCellNumber(const QString &text, double *value)
{
    if (parseNumber(text, value))
        return true;
    refuseNumber(text);
    return false;
}

// ---- Printed slips and purchase prices -------------------------------------

void LoadSlipHeader(const QString &documentName, QLineEdit *edit9, QLineEdit *edit10)
{
    const IniFile ini = ShopSettings::open();
    // The document name follows the shop name directly, with nothing between; missing settings
    // read as empty.
    edit9->setText(ini.readString(ShopSettings::kSection, ShopSettings::kShopName, QString()) + documentName);
    edit10->setText(ini.readString(ShopSettings::kSection, ShopSettings::kAddressLine, QString()));
}

ShowPurchasePrice::ShowPurchasePrice(QCheckBox *box, const QString &key, std::function<void(bool)> apply)
    : QObject(box), m_box(box), m_key(key), m_apply(std::move(apply))
{
    // Start-up has already written every switch back as read.
    const bool shown = ShopSettings::readSwitch(key);
    // The box is ticked before toggled is connected, so this first setting does not write the key
    // back.
    m_box->setChecked(shown);
    guard([&] {
        if (m_apply)
            m_apply(shown);
    });
    connect(m_box, &QCheckBox::toggled, this, &ShowPurchasePrice::changed);
}

void ShowPurchasePrice::changed(bool shown)
{
    // A switch the settings file cannot keep is refused, not shown for this run alone.
    if (!guard([] { requireWritableProgramFolder(); })) {
        // Blocking the signals keeps the revert from calling changed again.
        const QSignalBlocker still(m_box);
        m_box->setChecked(!shown);
        return;
    }
    // The handler runs before the key is written. If it throws, the key is not written and the box
    // keeps its new state.
    guard([&] {
        if (m_apply)
            m_apply(shown);
        ShopSettings::writeSwitch(m_key, shown);
    });
}

void ShowPurchasePrice::refreshEnabled(const QString &operatorName)
{
    // Only an administrator may use the box; everyone else sees it disabled.
    m_box->setEnabled(IsAdministrator(operatorName));
}

// ---- Lists from the database ----------------------------------------------

void FillComboFromQuery(QComboBox *box, const QString &statement, const QString &column)
{
    // The lambda copies the statement and column, so the query can run at every drop-down after
    // this call returns.
    RefillComboBox::attach(box, [statement, column]() -> std::unique_ptr<PickListFeed> {
        std::unique_ptr<PickListFeed> feed;
        // A failing query shows its error and hands back a null feed.
        guard([&] { feed = std::make_unique<QueryFeed>(DM1->ADOConnection1, statement, column); });
        return feed;
    });
}

namespace {

void setWidgetText(QWidget *w, const QString &text)
{
    // An editable box takes the text as it is. Any other box selects the exact match, or no entry
    // (index -1) when none matches.
    if (auto *box = qobject_cast<QComboBox *>(w)) {
        if (box->isEditable())
            box->setEditText(text);
        else
            box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(text);
    }
}
} // namespace


void LatestCustomerPhone(QComboBox *nameBox, QWidget *phoneBox, const QString &table, const QString &dateColumn)
{
    // The table and column are checked once here rather than at each pick.
    requireSalesTable(table, dateColumn);
    // The QPointer keeps a phone widget deleted before the name box from being touched.
    QPointer<QWidget> phone(phoneBox);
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
    if (chosen.isEmpty())
        return false;
    path->setText(chosen);
    return true;
}

// ---- Saving ----------------------------------------------------------------

bool writeInTransaction(const std::function<void(Database &)> &write)
{
    try {
        Database &db = DM1->ADOConnection1;
        // write runs on the same connection the transaction was opened on. A throw leaves before
        // commit, so nothing it did is committed.
        Transaction transaction(db);
        write(db);
        transaction.commit();
    } catch (const std::exception &e) {
        Msg::plain(e);
        return false;
    }
    return true;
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
            // A bad row stops the walk with the list on that row, and both fields keep their
            // texts.
            list->moveTo(r);
            return;
        }
        // Each running total is rounded through its text form. So 0.1 + 0.2 stays 0.3 instead of
        // carrying a binary remainder.
        purchaseTotal = formatNumber(purchaseTotal + cost * quantity).toDouble();
        saleTotal = formatNumber(saleTotal + price * quantity).toDouble();
    }
    // An empty list is not moved, and both fields show the totals of zero.
    if (rows > 0)
        list->last();
    purchase->setText(formatNumber(purchaseTotal));
    sale->setText(formatNumber(saleTotal));
}
