#pragma once
#include "platform/scopedhook.h"
#include <QString>
#include <QList>
#include <exception>
#include <functional>

class QWidget;

// The kinds of message box the screens use, plus the standard error box.
// Every box goes through here so that tests can answer them and read what was asked.
// Details, where given, are shown only behind the box's "显示详细信息" button.
namespace Msg {

enum class Kind { Error, Question, Information, Plain, Warning };

struct Asked {
    Kind kind;
    QString caption;
    QString text;
    QString details = {};
};

// Error box: stop icon, OK.
void error(const QString &caption, const QString &text, const QString &details = {});
// Warning box: warning icon, OK.
void warning(const QString &caption, const QString &text);
// Question box: question icon, OK and Cancel; true on OK.
bool question(const QString &caption, const QString &text);
// Information box: information icon, OK.
void information(const QString &caption, const QString &text);
// Plain box: no caption, no icon, OK.
void plain(const QString &text, const QString &details = {});
// A plain box with an error's text, the words of what failed underneath as
// its details.
void plain(const std::exception &e);
// Standard error box for an error no handler caught: the text with a full stop
// added when missing, the application's title as caption.
void standardError(const QString &text, const QString &details = {});
void standardError(const std::exception &e);
QString withFullStop(const QString &text);

// Test seam. While a script is installed no window is shown: each box is recorded
// and answered from the queue of answers (true = OK); an empty queue answers OK.
class Script : public ScopedHook<Script> {
public:

    void answer(bool ok) { answers.append(ok); }
    QList<Asked> asked;
    QList<bool> answers;
    // Called after a box is recorded; lets a test act while the box "is up".
    std::function<void(const Asked &)> onAsk;

    bool contains(const QString &text) const;
    QString lastText() const { return asked.isEmpty() ? QString() : asked.last().text; }
    void clear() { asked.clear(); }
};

} // namespace Msg
