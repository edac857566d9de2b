#include "handset/returnfields.h"
#include "data/database.h"
#include "data/dataset.h"
#include "platform/formwidgets.h"
#include "platform/messagebox.h"
#include "screenkit/screenroutines.h"
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ReturnFields {

namespace {
// Enter on a focused button presses it.
class PressOnEnter : public QObject {
public:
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
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier))
            return false;
        m_button->click();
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
    m_fields.append({e, c, label.isEmpty() ? c : label, false});
    return e;
}

QLineEdit *ShownFields::addHidden(const char *name, const char *column)
{
    QLineEdit *e = add(name, column);
    e->hide();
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
    for (const Field &f : m_fields)
        f.edit->setText(list->fieldAsString(f.column));
}

bool filled(QLineEdit *field, const QString &message)
{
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
    const int row = list->recNo();
    list->close();
    try {
        Database &db = *list->database();
        Transaction t(db);
        write(db);
        t.commit();
    } catch (const std::exception &e) {
        Msg::plain(errorText(e));
        if (open) {
            list->open();
            list->moveTo(row);
        }
        return;
    }
    Msg::information(QStringLiteral("提示"), success);
    if (open)
        list->open();
    dialog->accept();
}

} // namespace ReturnFields
