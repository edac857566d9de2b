#include "handset/returnfields.h"
#include "data/dataset.h"
#include "platform/formwidgets.h"
#include "screenkit/screenroutines.h"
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

QLineEdit *makeShown(QWidget *parent, const char *name)
{
    QLineEdit *e = makeEdit(parent, name, Width::atLeast(120));
    e->setReadOnly(true);
    return e;
}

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

void fill(Dataset *list, const QList<Shown> &fields)
{
    for (const Shown &s : fields)
        s.field->setText(list->fieldAsString(QString::fromUtf8(s.column)));
}

void enterThenPress(QLineEdit *note, QPushButton *button)
{
    FocusNextOnEnter::chain({note}, button, false);
    new PressOnEnter(button);
}

ListRerun::ListRerun(Dataset *list) : m_list(list), m_open(list->isActive()), m_row(list->recNo())
{
    m_list->close();
}

void ListRerun::rerun()
{
    if (m_open)
        m_list->open();
}

void ListRerun::restore()
{
    if (!m_open)
        return;
    m_list->open();
    m_list->moveTo(m_row);
}

} // namespace ReturnFields
