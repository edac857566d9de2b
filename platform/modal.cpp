#include "platform/modal.h"
#include <QDialog>

namespace Modal {
namespace {
Script *g_script = nullptr;
}

Script::Script() { g_script = this; }
Script::~Script() { if (g_script == this) g_script = nullptr; }

bool scripted() { return g_script != nullptr; }

int exec(QDialog *dialog)
{
    if (g_script) {
        ++g_script->shown;
        dialog->show();
        if (g_script->onShow)
            g_script->onShow(dialog);
        return g_script->result;
    }
    return dialog->exec();
}

} // namespace Modal
