#include "platform/shell.h"
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Shell {
namespace {
Script *g_script = nullptr;
bool g_terminating = false;
}

Script::Script() { g_script = this; }
Script::~Script() { if (g_script == this) g_script = nullptr; }

bool open(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    if (g_script) {
        g_script->opened << path;
        return true;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return true;
}

void terminate()
{
    if (g_script) {
        ++g_script->terminated;
        if (!g_script->endForReal)
            return;
    }
    if (g_terminating)
        return;
    g_terminating = true;
    // Closing every window also ends the loops of open modal dialogs.
    QApplication::closeAllWindows();
    QApplication::exit(0);
}

bool terminating() { return g_terminating; }

} // namespace Shell
