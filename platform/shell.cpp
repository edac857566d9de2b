/*
 * Hands files to the desktop and ends the application; each call first checks for an installed
 * Script, which records the request.
 */
#include "platform/shell.h"
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Shell {
namespace {
bool g_terminating = false;
}


bool open(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    if (Script *script = Script::current()) {
        script->opened << path;
        return true;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return true;
}

void terminate()
{
    if (Script *script = Script::current()) {
        ++script->terminated;
        // Unless endForReal is set, a script only counts the call.
        if (!script->endForReal)
            return;
    }
    // Only the first call closes and exits; terminating() reports that it has begun.
    if (g_terminating)
        return;
    g_terminating = true;
    // Closing every window also ends the loops of open modal dialogs.
    QApplication::closeAllWindows();
    QApplication::exit(0);
}

bool terminating() { return g_terminating; }

} // namespace Shell
