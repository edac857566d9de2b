/*
 * Shows Qt open and save dialogs from filters written as "name|pattern" pairs. While a test Script
 * is current, it instead records each request and hands back the next queued answer. save passes
 * the chosen filter back through filterIndex, counted from 1.
 */
#include "platform/filedialogs.h"
#include "platform/messagebox.h"
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace FileDialogs {
QStringList toQtFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are read two at a time, so a trailing name with no pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        // Qt separates patterns with blanks: "Text|*.TXT;*.LOG" gives "Text (*.TXT *.LOG)".
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out;
}

QString open(QWidget *parent, const QString &title, const QString &filter)
{
    if (Script *script = Script::current()) {
        script->asked.append({title, filter, QString(), false});
        // Answers are used in queue order; an empty queue answers as Cancel.
        return script->answers.isEmpty() ? QString() : script->answers.takeFirst().path;
    }
    QFileDialog dlg(parent, title);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters(toQtFilters(filter));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

QString save(QWidget *parent, const QString &title, const QString &filter,
             int &filterIndex, const QString &proposedName, bool confirmOverwrite)
{
    if (Script *script = Script::current()) {
        script->asked.append({title, filter, proposedName, true, confirmOverwrite});
        if (script->answers.isEmpty())
            return QString();
        Script::Answer a = script->answers.takeFirst();
        // An answer whose filterIndex is 0 leaves the caller's entry as it was.
        if (a.filterIndex > 0)
            filterIndex = a.filterIndex;
        return a.path;
    }
    const QStringList filters = toQtFilters(filter);
    QFileDialog dlg(parent, title);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilters(filters);
    // An index outside 1..count leaves the dialog's first filter shown.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dlg.selectNameFilter(filters[filterIndex - 1]);
    dlg.selectFile(proposedName);
    // The typed name is taken as typed; the caller appends the extension.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    // Mapped back to a 1-based index; a filter that is not in the list leaves filterIndex
    // unchanged.
    const int chosen = filters.indexOf(dlg.selectedNameFilter());
    if (chosen >= 0)
        filterIndex = chosen + 1;
    return dlg.selectedFiles().first();
}

bool replaceExisting(const QString &caption, const QString &path)
{
    // Native separators, so the question shows the path the way the operator sees it on screen.
    return !QFileInfo::exists(path)
        || Msg::question(caption, QStringLiteral("文件“%1”已经存在，要替换它吗？").arg(QDir::toNativeSeparators(path)));
}

} // namespace FileDialogs
