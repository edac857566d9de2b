#pragma once
#include <QObject>
#include <functional>

class QWidget;

// Runs a form's show routine once per real showing: when it is shown after
// being hidden, not when the window system shows it again after minimising
// (which would wipe what the operator typed).
class FormShowRoutine : public QObject {
public:
    static void install(QWidget *form, std::function<void()> routine);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FormShowRoutine(QWidget *form, std::function<void()> routine);
    QWidget *m_form;
    std::function<void()> m_routine;
    bool m_shown = false;
};
