/*
 * Runs a dialog modally, or, under a test Script, shows it, counts it, hands it to onShow and
 * returns the preset result without blocking.
 */
#include "platform/modal.h"
#include <QDialog>

namespace Modal {
bool scripted() { return Script::current() != nullptr; }

int exec(QDialog *dialog)
{
    if (Script *script = Script::current()) {
        ++script->shown;
        dialog->show();
        if (script->onShow)
            script->onShow(dialog);
        return script->result;
    }
    return dialog->exec();
}

} // namespace Modal
