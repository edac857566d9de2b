#pragma once
#include <QAnyStringView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <Qt>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// The controls the screens are built from. Each gets its object name, by which
// the screens' own code and the tests find it, and the settings every screen
// gives that kind of control.

// An optional width for a new control: at least, or exactly, so many pixels.
class Width {
public:
    Width() = default;
    static Width atLeast(int pixels) { return Width(pixels, false); }
    static Width exactly(int pixels) { return Width(pixels, true); }
    void applyTo(QWidget *widget) const;

private:
    Width(int pixels, bool fixed) : m_pixels(pixels), m_fixed(fixed) {}
    int m_pixels = 0;
    bool m_fixed = false;
};

QLineEdit *makeEdit(QWidget *parent, QAnyStringView name, Width width = {});
// Typed masked with "*": a password is never shown in clear.
QLineEdit *makePasswordEdit(QWidget *parent, QAnyStringView name, Width width = {});
// A list the operator may also type into; typing adds nothing to the list.
QComboBox *makeCombo(QWidget *parent, QAnyStringView name, Width width = {});
// A list that offers only its entries.
QComboBox *makeListCombo(QWidget *parent, QAnyStringView name, Width width = {});
// A date picker with a calendar to drop down, showing today as yyyy-MM-dd.
QDateEdit *makeDateEdit(QWidget *parent, QAnyStringView name);
// Enter does not press it: Enter belongs to the inputs' chains.
QPushButton *makeButton(QWidget *parent, QAnyStringView name, const QString &text, Width width = {});
QLabel *makeLabel(QWidget *parent, QAnyStringView name, const QString &text);
QCheckBox *makeCheck(QWidget *parent, QAnyStringView name, const QString &text);
// A page control named PageControl1 with an empty page a caption, the pages
// named TabSheet1, TabSheet2, … in that order.
QTabWidget *makePageControl(QWidget *parent, const QStringList &captions);
// An empty captioned frame; the caller lays out its contents.
QGroupBox *makeGroup(QWidget *parent, QAnyStringView name, const QString &caption);

// A captioned frame around inputs, side by side or one under another.
QGroupBox *makeInputBox(QWidget *parent, const QString &caption, const QList<QWidget *> &inputs,
                        Qt::Orientation orientation = Qt::Horizontal);
// Captioned inputs one under another, the layout of parent (a loose layout
// when null). Made in the list, the inputs take the focus in that order.
QFormLayout *makeFormRows(QWidget *parent, const QList<QPair<QString, QWidget *>> &rows);
// A captioned input of a grid of rows, with the unit after it when given.
struct InputRow {
    QString caption;
    QWidget *input;
    QString unit = {};
};
// Captioned inputs one under another in a grid, the units in a third column:
// a loose layout, its captions made on parent.
QGridLayout *makeGridRows(QWidget *parent, const QList<InputRow> &rows);
// The layout of a dialog: the body above its buttons at the right end of a row.
QVBoxLayout *placeAboveButtons(QWidget *dialog, QWidget *body, const QList<QWidget *> &buttons);
QVBoxLayout *placeAboveButtons(QWidget *dialog, QLayout *body, const QList<QWidget *> &buttons);
// "<fromLabel> [from] 到 [to]" as the row laid out on box, for more to follow.
QHBoxLayout *makeDateRangeRow(QWidget *box, const QString &fromLabel, QDateEdit *from, QDateEdit *to);
// The buttons at the right end of a row, in the order given.
QHBoxLayout *makeButtonRow(const QList<QWidget *> &buttons);
