/*
 * Builds the screens' controls with their object names and shared settings, and the layouts that
 * arrange them. Each control factory names its widget through named, then applies its optional
 * Width. The layout helpers either install themselves on the widget given or return a loose layout
 * for the caller to place.
 */
#include "platform/formwidgets.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Sets the object name and returns the widget, so a factory can create, name and return it in one
// expression.
template <class W>
W *named(W *widget, QAnyStringView name)
{
    widget->setObjectName(name.toString());
    return widget;
}
} // namespace

void Width::applyTo(QWidget *widget) const
{
    // A default Width holds 0 pixels and changes nothing, and so does any zero or negative count.
    if (m_pixels <= 0)
        return;
    if (m_fixed)
        widget->setFixedWidth(m_pixels);
    else
        widget->setMinimumWidth(m_pixels);
}

QLineEdit *makeEdit(QWidget *parent, QAnyStringView name, Width width)
{
    auto *edit = named(new QLineEdit(parent), name);
    width.applyTo(edit);
    return edit;
}

QLineEdit *makePasswordEdit(QWidget *parent, QAnyStringView name, Width width)
{
    QLineEdit *edit = makeEdit(parent, name, width);
    edit->setEchoMode(QLineEdit::Password);
    // 42 is '*', whatever the style would mask with.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return edit;
}

QComboBox *makeCombo(QWidget *parent, QAnyStringView name, Width width)
{
    // Built on makeListCombo, so both kinds get the same naming and width; NoInsert keeps typed
    // text out of the list.
    QComboBox *box = makeListCombo(parent, name, width);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QComboBox *makeListCombo(QWidget *parent, QAnyStringView name, Width width)
{
    auto *box = named(new QComboBox(parent), name);
    width.applyTo(box);
    return box;
}

QDateEdit *makeDateEdit(QWidget *parent, QAnyStringView name)
{
    // Starts at today's date rather than the QDateEdit default.
    auto *date = named(new QDateEdit(QDate::currentDate(), parent), name);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return date;
}

QPushButton *makeButton(QWidget *parent, QAnyStringView name, const QString &text, Width width)
{
    auto *button = named(new QPushButton(text, parent), name);
    // With autoDefault off, the button never becomes the dialog's default, so Enter does not press
    // it.
    button->setAutoDefault(false);
    width.applyTo(button);
    return button;
}

QLabel *makeLabel(QWidget *parent, QAnyStringView name, const QString &text)
{
    return named(new QLabel(text, parent), name);
}

QCheckBox *makeCheck(QWidget *parent, QAnyStringView name, const QString &text)
{
    return named(new QCheckBox(text, parent), name);
}

QGroupBox *makeGroup(QWidget *parent, QAnyStringView name, const QString &caption)
{
    return named(new QGroupBox(caption, parent), name);
}

QGroupBox *makeInputBox(QWidget *parent, const QString &caption, const QList<QWidget *> &inputs,
                        Qt::Orientation orientation)
{
    auto *group = new QGroupBox(caption, parent);
    QBoxLayout *layout = nullptr;
    if (orientation == Qt::Horizontal)
        layout = new QHBoxLayout(group);
    else
        layout = new QVBoxLayout(group);
    // Margins tighter than the style's default.
    layout->setContentsMargins(6, 4, 6, 6);
    for (QWidget *w : inputs)
        layout->addWidget(w);
    return group;
}

QHBoxLayout *makeButtonRow(const QList<QWidget *> &buttons)
{
    auto *row = new QHBoxLayout;
    // The leading stretch takes the free space, so the buttons sit at the right end.
    row->addStretch();
    for (QWidget *b : buttons)
        row->addWidget(b);
    return row;
}

QFormLayout *makeFormRows(QWidget *parent, const QList<QPair<QString, QWidget *>> &rows)
{
    // Without a parent the layout is loose, and the caller must add it somewhere.
    auto *form = parent ? new QFormLayout(parent) : new QFormLayout;
    for (const auto &[caption, input] : rows)
        form->addRow(caption, input);
    return form;
}

QGridLayout *makeGridRows(QWidget *parent, const QList<InputRow> &rows)
{
    // The grid is never set on parent; only its labels are created there, and the inputs keep
    // whatever parent they already have.
    auto *grid = new QGridLayout;
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(new QLabel(rows[r].caption, parent), r, 0);
        grid->addWidget(rows[r].input, r, 1);
        // The third column is filled only where a unit is given.
        if (!rows[r].unit.isEmpty())
            grid->addWidget(new QLabel(rows[r].unit, parent), r, 2);
    }
    return grid;
}

QVBoxLayout *placeAboveButtons(QWidget *dialog, QWidget *body, const QList<QWidget *> &buttons)
{
    // Both overloads install the column as the dialog's layout, with the body above the button
    // row.
    auto *col = new QVBoxLayout(dialog);
    col->addWidget(body);
    col->addLayout(makeButtonRow(buttons));
    return col;
}

QVBoxLayout *placeAboveButtons(QWidget *dialog, QLayout *body, const QList<QWidget *> &buttons)
{
    auto *col = new QVBoxLayout(dialog);
    col->addLayout(body);
    col->addLayout(makeButtonRow(buttons));
    return col;
}

QTabWidget *makePageControl(QWidget *parent, const QStringList &captions)
{
    auto *tabs = named(new QTabWidget(parent), "PageControl1");
    for (int i = 0; i < captions.size(); ++i)
        tabs->addTab(named(new QWidget, QStringLiteral("TabSheet%1").arg(i + 1)), captions[i]);
    return tabs;
}

QHBoxLayout *makeDateRangeRow(QWidget *box, const QString &fromLabel, QDateEdit *from, QDateEdit *to)
{
    // The row becomes box's layout, and the caller may add more widgets to it.
    auto *row = new QHBoxLayout(box);
    row->addWidget(new QLabel(fromLabel, box));
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("到"), box));
    row->addWidget(to);
    return row;
}
