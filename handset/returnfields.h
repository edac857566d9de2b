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

// The entry list a save runs again. A write first reads every row a list has
// not read yet (a million sale lines take seconds), so the list is closed
// before the save writes and opened again after it; after a failed save it
// shows the same rows on the row it stood on.
class ListRerun {
public:
    explicit ListRerun(Dataset *list);
    void rerun();
    void restore();

private:
    Dataset *m_list;
    bool m_open;
    int m_row;
};

} // namespace ReturnFields
