#pragma once
#include "platform/scopedhook.h"
#include <QString>
#include <QStringList>

// Starting documents and programs, and ending the application at once.
namespace Shell {

// Opens a file with the desktop's handler; a missing file does nothing and the
// result of starting is ignored. Returns whether anything was started.
bool open(const QString &path);

// Ends the application at once: no question, no backup.
void terminate();
// True once terminate() has begun: close handlers then let their window go.
bool terminating();

// Test seam: records instead of starting or ending anything.
class Script : public ScopedHook<Script> {
public:
    QStringList opened;
    int terminated = 0;
    // Ends for real after recording (for the one test of ending itself).
    bool endForReal = false;
};

} // namespace Shell
