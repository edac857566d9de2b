#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class Database;
class Dataset;
class QDialog;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// What the return and exchange dialogs do alike.
namespace ReturnFields {

// An input with its label, for labelled().
using Labelled = QPair<QString, QWidget *>;

// Label and input pairs in rows of the given number of pairs.
QGridLayout *labelled(const QList<Labelled> &inputs, int pairsPerRow);

// The read-only fields of a dialog, each showing a column of the entry list's
// current row.
class ShownFields {
public:
    explicit ShownFields(QWidget *parent) : m_parent(parent) {}
    // A field named name, labelled with the column unless a label is given.
    QLineEdit *add(const char *name, const char *column, const QString &label = {});
    // Filled like the others, never shown.
    QLineEdit *addHidden(const char *name, const char *column);
    QGridLayout *layout(int pairsPerRow) const;
    void fill(Dataset *list) const;

private:
    struct Field {
        QLineEdit *edit;
        QString column, label;
        bool hidden;
    };
    QWidget *m_parent;
    QList<Field> m_fields;
};

// Refuses an empty (or blank) field: the message in an error box, the focus on it.
bool filled(QLineEdit *field, const QString &message);

// Enter in the note puts the focus on the button, and Enter on the button
// presses it (buttons leave Enter alone otherwise).
void enterThenPress(QLineEdit *note, QPushButton *button);

// Runs a save's writes in one transaction. After the commit: the success box,
// the entry list run again, the dialog closed. On failure: the error's text,
// the dialog open with its input, the list as it was.
void saveAndClose(QDialog *dialog, Dataset *list, const std::function<void(Database &)> &write,
                  const QString &success);

} // namespace ReturnFields
