#include "platform/refillcombobox.h"
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// Changes a box's list with its signals blocked; the text typed or picked,
// and the cursor in it, stay. The change returns the entry to make current.
template <class Change> void keepingText(QComboBox *box, Change change)
{
    const QSignalBlocker block(box);
    const QString text = box->currentText();
    QLineEdit *edit = box->lineEdit();
    const int cursor = edit ? edit->cursorPosition() : 0;
    box->setCurrentIndex(change(text));
    if (edit) {
        box->setEditText(text);
        edit->setCursorPosition(cursor);
    }
}

PickListModel *pickList(QComboBox *box)
{
    if (auto *model = qobject_cast<PickListModel *>(box->model()))
        return model;
    // Entries added before the box became a pick list stay in it.
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    auto *model = new PickListModel(box);
    keepingText(box, [&](const QString &) {
        const int current = box->currentIndex();
        model->keepOnly(entries);
        box->setModel(model);
        return current;
    });
    // One height for every entry: the view never measures them one by one.
    if (auto *view = qobject_cast<QListView *>(box->view()))
        view->setUniformItemSizes(true);
    // Typing completes nothing: the entries exist only while the list is open,
    // and a completer would read every one of them at each refill.
    if (box->lineEdit())
        box->setCompleter(nullptr);
    return model;
}

class RefillWatcher : public QObject {
public:
    RefillWatcher(QComboBox *box, RefillComboBox::Source source) : QObject(box), m_box(box), m_source(std::move(source))
    {
        setObjectName(QStringLiteral("refillWatcher"));
        // The list's window: its hiding lets the entries go.
        m_popup = box->view()->parentWidget();
        if (m_popup)
            m_popup->installEventFilter(this);
        if (!qobject_cast<RefillComboBox *>(box))
            box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && opensList(event))
            RefillComboBox::refill(m_box, m_source);
        if (watched == m_popup && event->type() == QEvent::Hide) {
            // After the pick the box is handling now (its activated handlers
            // still read the entry), unless the list opened again.
            QPointer<QComboBox> box(m_box);
            QTimer::singleShot(0, this, [box] {
                if (box && !box->view()->isVisible())
                    RefillComboBox::release(box);
            });
        }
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
    QWidget *m_popup = nullptr;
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
    pickList(box);
    if (auto *own = qobject_cast<RefillComboBox *>(box))
        own->setSource(source);
    delete box->findChild<QObject *>(QStringLiteral("refillWatcher"), Qt::FindDirectChildrenOnly);
    new RefillWatcher(box, std::move(source));
}

void RefillComboBox::refill(QComboBox *box, const Source &source)
{
    if (!source)
        return;
    std::unique_ptr<PickListFeed> feed = source();
    if (!feed)
        return;
    PickListModel *model = pickList(box);
    keepingText(box, [&](const QString &text) {
        model->setFeed(std::move(feed));
        int at = box->findText(text, Qt::MatchExactly);
        // A box that cannot be typed into shows its entry, wherever it lies.
        if (at < 0 && !box->lineEdit() && model->canFetchMore({})) {
            model->fetchAll();
            at = box->findText(text, Qt::MatchExactly);
        }
        return at;
    });
}

void RefillComboBox::release(QComboBox *box)
{
    auto *model = qobject_cast<PickListModel *>(box->model());
    if (!model)
        return;
    keepingText(box, [&](const QString &text) {
        const bool keepEntry = !box->lineEdit() && box->currentIndex() >= 0;
        model->keepOnly(keepEntry ? QStringList{text} : QStringList());
        return keepEntry ? 0 : -1;
    });
}
