#include "platform/refillcombobox.h"
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

class RefillWatcher : public QObject {
public:
    RefillWatcher(QComboBox *box, RefillComboBox::Source source)
        : QObject(box), m_box(box), m_source(std::move(source)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && opensList(event))
            RefillComboBox::refill(m_box, m_source);
        return false;
    }

private:
    bool opensList(QEvent *event) const
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress: {
            const auto *k = static_cast<QKeyEvent *>(event);
            const bool alt = k->modifiers() & Qt::AltModifier;
            if (k->key() == Qt::Key_F4 || (alt && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up)))
                return true;
            return !m_box->isEditable() && (k->key() == Qt::Key_Space || k->key() == Qt::Key_Select);
        }
        default:
            return false;
        }
    }

    QComboBox *m_box;
    RefillComboBox::Source m_source;
};

} // namespace

void RefillComboBox::showPopup()
{
    refill(this, m_source);
    QComboBox::showPopup();
}

void RefillComboBox::attach(QComboBox *box, Source source)
{
    if (auto *own = qobject_cast<RefillComboBox *>(box))
        own->setSource(std::move(source));
    else
        box->installEventFilter(new RefillWatcher(box, std::move(source)));
}

void RefillComboBox::refill(QComboBox *box, const Source &source)
{
    if (!source)
        return;
    if (const std::optional<QStringList> items = source())
        replaceItems(box, *items);
}

void RefillComboBox::replaceItems(QComboBox *box, const QStringList &items)
{
    const QSignalBlocker block(box);
    const QString text = box->currentText();
    QLineEdit *edit = box->lineEdit();
    const int cursor = edit ? edit->cursorPosition() : 0;
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
    if (edit) {
        box->setEditText(text);
        edit->setCursorPosition(cursor);
    }
}
