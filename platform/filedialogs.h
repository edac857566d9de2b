#pragma once
#include "platform/scopedhook.h"
#include <QString>
#include <QStringList>
#include <QList>

class QWidget;

// Open and save dialogs with the filter written as "name|pattern|name|pattern".
// Under a test script no window is shown: the next queued name is returned
// (an empty queue means Cancel) and what was asked is recorded.
namespace FileDialogs {

struct Request {
    QString title;
    QString filter;
    QString proposedName;
    bool save = false;
    bool confirmOverwrite = false;
};

// Returns the chosen path, or an empty string on Cancel.
QString open(QWidget *parent, const QString &title, const QString &filter);
// filterIndex: in, the entry shown chosen (1-based); out, the entry chosen.
// confirmOverwrite false: the caller asks about the name it will really write.
QString save(QWidget *parent, const QString &title, const QString &filter,
             int &filterIndex, const QString &proposedName, bool confirmOverwrite = true);

// Before writing a file whose name the caller completed (an extension
// added): true when no such file exists or the operator agrees to replace it.
bool replaceExisting(const QString &caption, const QString &path);

// "文本|*.TXT|CSV|*.CSV" -> "文本 (*.TXT);;CSV (*.CSV)"
QStringList toQtFilters(const QString &filter);

class Script : public ScopedHook<Script> {
public:
    struct Answer { QString path; int filterIndex = 0; }; // 0 keeps the shown entry
    void answer(const QString &path, int filterIndex = 0) { answers.append({path, filterIndex}); }
    QList<Answer> answers;
    QList<Request> asked;
};

} // namespace FileDialogs
