#pragma once
#include "platform/scopedhook.h"
#include "platform/workprogress.h"
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

// Long maintenance (a backup, a restore, the start-up upgrade) runs on a
// worker thread while a small window says what is being done, with a bar and,
// where stopping is safe, "取消". The window's thread goes on repainting and
// answering; the progress window keeps every other command out meanwhile.
namespace ProgressWindow {

// Runs work on a thread of its own. Returns false when the operator stopped
// it (the work threw WorkStopped); the work's failure is thrown again here.
// The work must not touch widgets. Without a widget application (a plain
// tool) the work runs here and nothing is shown.
bool run(const QString &text, bool stoppable, const std::function<void(WorkProgress &)> &work);

// From the work: runs f on the window's thread (objects of that thread, the
// program's connection with its lists) and waits for it; f's failure is
// thrown again here.
void onWindowThread(const std::function<void()> &f);

// Test seam: sees each window as it comes up, before its work starts.
class Watch : public ScopedHook<Watch> {
public:
    QStringList shown;
    // Whether the window's event loop turned while the work ran, for every window.
    bool loopTurnedWhileWorking = true;
    std::function<void(QDialog *)> onShown;
    // The work's progress while its window is up.
    WorkProgress *progress = nullptr;
};

} // namespace ProgressWindow
