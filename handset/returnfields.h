#pragma once
#include <QList>
#include <QPair>
#include <QString>

class Dataset;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// What the return and exchange dialogs build alike.
namespace ReturnFields {

// An input with its label, for labelled().
using Labelled = QPair<QString, QWidget *>;

// A read-only field showing a value of the handset or sale line.
QLineEdit *makeShown(QWidget *parent, const char *name);

// Label and input pairs in rows of the given number of pairs.
QGridLayout *labelled(const QList<Labelled> &inputs, int pairsPerRow);

// A field and the column of the list's current row it shows.
struct Shown {
    QLineEdit *field;
    const char *column;
};
// Fills each field with its column of the current row, as text.
void fill(Dataset *list, const QList<Shown> &fields);

// Enter in the note puts the focus on the button, and Enter on the button
// presses it (buttons leave Enter alone otherwise).
void enterThenPress(QLineEdit *note, QPushButton *button);

} // namespace ReturnFields
