/*
 * Holds what the return and exchange dialogs share. ShownFields keeps read-only fields bound to
 * column names. ReturnDialog::addShownFields creates those fields by number from kShownColumns and
 * points the Edit members at them, finishPage adds the note and the buttons, and showRow copies
 * the entry list's current row into the fields. ExchangeDialog adds the new handset's inputs,
 * chains Enter through them and reads them back. saveAndClose runs a save's writes in one
 * transaction and restores or reruns the entry list around it.
 */
#include "handset/returnfields.h"
#include "data/database.h"
#include "data/dataset.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/messagebox.h"
#include "rules/returns.h"
#include "screenkit/screenroutines.h"
#include <QGroupBox>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ReturnFields {

namespace {
// Enter on a focused button presses it.
class PressOnEnter : public QObject {
public:
    // The filter is parented to the button, so it is deleted with the button and needs no other
    // owner.
    explicit PressOnEnter(QPushButton *button) : QObject(button), m_button(button)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(event);
        // Only a bare Return or Enter counts. Keypad Enter carries KeypadModifier, so that bit
        // alone is allowed; Shift+Enter and the like pass through.
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier))
            return false;
        m_button->click();
        // The key is consumed, so the button does not also handle it.
        return true;
    }

private:
    QPushButton *m_button;
};
} // namespace

QGridLayout *labelled(const QList<Labelled> &inputs, int pairsPerRow)
{
    auto *grid = new QGridLayout;
    for (int i = 0; i < inputs.size(); ++i) {
        const int row = i / pairsPerRow;
        // Each pair takes two grid columns. For example, with pairsPerRow 2 the fourth input (i =
        // 3) goes to row 1, its label in column 2 and the input in column 3.
        const int col = (i % pairsPerRow) * 2;
        auto *label = new QLabel(inputs[i].first);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, col);
        grid->addWidget(inputs[i].second, row, col + 1);
    }
    return grid;
}

QLineEdit *ShownFields::add(const char *name, const char *column, const QString &label)
{
    QLineEdit *e = makeEdit(m_parent, name, Width::atLeast(120));
    e->setReadOnly(true);
    const QString c = QString::fromUtf8(column);
    // Without a label, the column name is the label.
    m_fields.append({e, c, label.isEmpty() ? c : label, false});
    return e;
}

QLineEdit *ShownFields::addHidden(const char *name, const char *column)
{
    QLineEdit *e = add(name, column);
    e->hide();
    // add has just appended, so last() is this field. The flag keeps it out of layout(), but
    // fill() still sets its text.
    m_fields.last().hidden = true;
    return e;
}

QGridLayout *ShownFields::layout(int pairsPerRow) const
{
    QList<Labelled> shown;
    for (const Field &f : m_fields)
        if (!f.hidden)
            shown.append({f.label, f.edit});
    return labelled(shown, pairsPerRow);
}

void ShownFields::fill(Dataset *list) const
{
    // Hidden fields are filled too, each with its column's text at the list's current row.
    for (const Field &f : m_fields)
        f.edit->setText(list->fieldAsString(f.column));
}

bool filled(QLineEdit *field, const QString &message)
{
    // Spaces alone count as empty, but the field's text itself is not trimmed here.
    if (!field->text().trimmed().isEmpty())
        return true;
    Msg::error(QStringLiteral("提示"), message);
    field->setFocus();
    return false;
}

void enterThenPress(QLineEdit *note, QPushButton *button)
{
    FocusNextOnEnter::chain({note}, button, false);
    new PressOnEnter(button);
}

void saveAndClose(QDialog *dialog, Dataset *list, const std::function<void(Database &)> &write,
                  const QString &success)
{
    // A write first reads every row a list has not read yet (a million sale
    // lines take seconds); the list is run again after the save anyway.
    const bool open = list->isActive();
    // The row is remembered so a failed save can put the list back where the user was.
    const int row = list->recNo();
    list->close();
    try {
        Database &db = *list->database();
        // commit() is reached only when write returns. An exception skips it and goes straight to
        // the handler.
        Transaction t(db);
        write(db);
        t.commit();
    } catch (const std::exception &e) {
        Msg::plain(e);
        // Only a list that was open is reopened. It is moved back to the remembered row, and the
        // dialog stays open with its input for another try.
        if (open) {
            list->open();
            list->moveTo(row);
        }
        return;
    }
    Msg::information(QStringLiteral("提示"), success);
    // After a save the list is reopened but not moved back to the old row.
    if (open)
        list->open();
    dialog->accept();
}

} // namespace ReturnFields

namespace {
struct ShownColumn {
    int number;
    const char *column;
    const char *label;
};
// The numbers are unique, so each number given to addShownFields matches at most one entry. Only
// 21 carries a label of its own.
const ShownColumn kShownColumns[] = {
    {1, "串码", nullptr},   {2, "机型", nullptr},      {3, "配件", nullptr},         {4, "颜色", nullptr},
    {5, "供应商", nullptr}, {6, "进价", nullptr},      {7, "售价", nullptr},         {8, "底价", nullptr},
    {9, "当前库", nullptr}, {20, "会员卡号", nullptr}, {21, "顾客名称", "会员姓名"}, {22, "联系电话", nullptr},
};
} // namespace

ReturnDialog::ReturnDialog(QWidget *parent, const char *name, const QString &title, const QString &groupTitle)
    : QDialog(parent), m_shown(this)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(title);
    GroupBox1 = makeGroup(this, "GroupBox1", groupTitle);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void ReturnDialog::addShownFields(const QList<int> &numbers, int pairsPerRow)
{
    for (int n : numbers) {
        // The sign only chooses hidden or shown, so 7 and -7 both name 售价.
        const int number = qAbs(n);
        for (const ShownColumn &c : kShownColumns) {
            if (c.number != number)
                continue;
            // The object name comes from the number, for example Edit7 for 7 or -7.
            const QByteArray name = "Edit" + QByteArray::number(number);
            QLineEdit *e = n < 0 ? m_shown.addHidden(name.constData(), c.column)
                                 : m_shown.add(name.constData(), c.column,
                                               c.label ? QString::fromUtf8(c.label) : QString());
            m_numbered.append({number, e});
        }
    }
    // Each member holds the field of its number, or null.
    using Member = QLineEdit *ReturnDialog::*;
    const QPair<Member, int> members[] = {
        {&ReturnDialog::Edit1, 1}, {&ReturnDialog::Edit2, 2}, {&ReturnDialog::Edit3, 3},   {&ReturnDialog::Edit4, 4},
        {&ReturnDialog::Edit5, 5}, {&ReturnDialog::Edit6, 6}, {&ReturnDialog::Edit7, 7},   {&ReturnDialog::Edit8, 8},
        {&ReturnDialog::Edit9, 9}, {&ReturnDialog::Edit20, 20}, {&ReturnDialog::Edit21, 21}, {&ReturnDialog::Edit22, 22}};
    // All twelve members are set, so a member whose number was not asked becomes null. For
    // example, numbers {1, 2, -7} point Edit7 at a hidden field and leave Edit20 null.
    for (const auto &[member, number] : members)
        this->*member = shownField(number);
    // Only the shown fields are laid out, in the order the numbers were given.
    GroupBox1->setLayout(m_shown.layout(pairsPerRow));
}

QLineEdit *ReturnDialog::shownField(int number) const
{
    // If numbers named a field twice, the first one wins.
    for (const auto &[n, e] : m_numbered)
        if (n == number)
            return e;
    return nullptr;
}

QVBoxLayout *ReturnDialog::finishPage(const QString &saveCaption)
{
    // Edit18, BitBtn1 and BitBtn4 are null until this runs, so showRow and chainNewHandset need it
    // first.
    Edit18 = makeEdit(this, "Edit18");
    BitBtn1 = makeButton(this, "BitBtn1", saveCaption, Width::atLeast(90));
    BitBtn4 = makeButton(this, "BitBtn4", QStringLiteral("退出"), Width::atLeast(90));
    // The page becomes the dialog's layout. GroupBox1 is not in it until the caller inserts it.
    auto *page = new QVBoxLayout(this);
    page->addLayout(ReturnFields::labelled({{QStringLiteral("备注"), Edit18}}, 1));
    page->addLayout(makeButtonRow({BitBtn1, BitBtn4}));
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

ReturnDialog::Row ReturnDialog::showRow(Dataset *list, const QString &keyColumn)
{
    // Past the end the key is -1. A key text that is not a number gives 0 from toLongLong.
    const Row row{list->eof() ? -1 : list->fieldAsString(keyColumn).toLongLong(),
                  list->fieldAsString(QStringLiteral("串码"))};
    m_shown.fill(list);
    Edit18->clear();
    return row;
}

void ExchangeDialog::addNewHandset(bool salePriceShown)
{
    m_salePriceShown = salePriceShown;
    GroupBox2 = makeGroup(this, "GroupBox2", QStringLiteral("新手机信息"));
    Edit10 = makeEdit(GroupBox2, "Edit10", Width::atLeast(150));
    Edit11 = makeEdit(GroupBox2, "Edit11", Width::atLeast(150));
    Edit12 = makeEdit(GroupBox2, "Edit12", Width::atLeast(150));
    Edit13 = makeEdit(GroupBox2, "Edit13", Width::atLeast(150));
    Edit14 = makeEdit(GroupBox2, "Edit14", Width::atLeast(150));
    Edit15 = makeEdit(GroupBox2, "Edit15", Width::atLeast(150));
    Edit17 = makeEdit(GroupBox2, "Edit17", Width::atLeast(150));
    // Edit16 is always created, so the member is never null, but it is laid out only when the sale
    // price is asked. Edit17 is created before Edit16 so Qt's default tab order, which follows
    // construction, matches the label order below.
    Edit16 = makeEdit(GroupBox2, "Edit16", Width::atLeast(150));
    QList<ReturnFields::Labelled> rows = {{QStringLiteral("新串码"), Edit10},   {QStringLiteral("新机型"), Edit11},
                                          {QStringLiteral("新配件"), Edit12},   {QStringLiteral("新颜色"), Edit13},
                                          {QStringLiteral("新供应商"), Edit14}, {QStringLiteral("新进价"), Edit15},
                                          {QStringLiteral("新底价"), Edit17}};
    if (salePriceShown)
        rows.append({QStringLiteral("新售价"), Edit16});
    else
        Edit16->hide();
    GroupBox2->setLayout(ReturnFields::labelled(rows, 1));
}

void ExchangeDialog::chainNewHandset()
{
    // Edit16 joins the Enter chain only when shown, so Enter does not stop on the hidden field.
    QList<QWidget *> order = {Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit17};
    if (m_salePriceShown)
        order.append(Edit16);
    order.append(Edit18);
    FocusNextOnEnter::chain(order, BitBtn1, false);
    // All three price fields get the numeric filter, including Edit16 when it is hidden.
    for (QLineEdit *price : {Edit15, Edit16, Edit17})
        new NumericKeyFilter(price, true);
}

bool ExchangeDialog::readNewHandset(ReplacementHandset *n, double *price)
{
    using ReturnFields::filled;
    // The IMEI is trimmed in place, so the saved IMEI and the one left on screen are the same. The
    // other texts are trimmed only in the copy.
    Edit10->setText(Edit10->text().trimmed());
    // The checks follow the fields' order and stop at the first empty one, which gets the focus.
    // With price null, the sale price is not required.
    if (!filled(Edit10, QStringLiteral("新串码不能为空！"))
        || !filled(Edit15, QStringLiteral("新进价不能为空，如果不管理进价请写“0”！"))
        || (price && !filled(Edit16, QStringLiteral("新售价不能为空，如果不管理售价请写“0”！")))
        || !filled(Edit17, QStringLiteral("新底价不能为空，如果不管理底价请写“0”！")))
        return false;
    // n->cost may already be written when a later number fails, so n is only complete when this
    // returns true.
    if (!readTypedNumber(Edit15->text().trimmed(), Edit15, &n->cost)
        || (price && !readTypedNumber(Edit16->text().trimmed(), Edit16, price))
        || !readTypedNumber(Edit17->text().trimmed(), Edit17, &n->floor))
        return false;
    n->imei = Edit10->text();
    n->model = Edit11->text().trimmed();
    n->kit = Edit12->text().trimmed();
    n->colour = Edit13->text().trimmed();
    n->supplier = Edit14->text().trimmed();
    return true;
}
