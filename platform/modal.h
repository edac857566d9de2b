#pragma once
#include "platform/scopedhook.h"
#include <functional>

class QDialog;

// Showing a dialog modally. In the program it blocks in the dialog's own loop;
// under a test script it only shows the dialog and returns at once, so a test
// never blocks and can drive the dialog it finds open.
namespace Modal {

int exec(QDialog *dialog);

class Script : public ScopedHook<Script> {
public:
    // Result returned by exec() while the script is installed.
    int result = 0;
    // Called with the dialog once it is shown; may act on it and close it.
    std::function<void(QDialog *)> onShow;
    int shown = 0;
};

bool scripted();

} // namespace Modal
