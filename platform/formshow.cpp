/*
 * Watches a form's show and hide events and runs a routine, under guard, once each time the form
 * is shown after a real hide.
 */
#include "platform/formshow.h"
#include "platform/guard.h"
#include <QEvent>
#include <QWidget>

// The filter is a child of the form, so it is deleted along with it.
FormShowRoutine::FormShowRoutine(QWidget *form, std::function<void()> routine)
    : QObject(form), m_form(form), m_routine(std::move(routine))
{
    form->installEventFilter(this);
}

void FormShowRoutine::install(QWidget *form, std::function<void()> routine)
{
    new FormShowRoutine(form, std::move(routine));
}

// Minimising sends Hide while isHidden stays false, so m_shown stays set and the next Show runs
// nothing; only a real hide re-arms the routine. Returning false lets every event reach the form.
bool FormShowRoutine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form) {
        if (event->type() == QEvent::Show && !m_shown) {
            m_shown = true;
            guard(m_routine);
        } else if (event->type() == QEvent::Hide && m_form->isHidden()) {
            m_shown = false;
        }
    }
    return false;
}
