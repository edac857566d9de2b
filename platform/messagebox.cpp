/*
 * Routes every message box through run(), which has two paths. When a test Script is installed,
 * the box is recorded in its asked list, onAsk is called, and the answer is taken from the front
 * of its answers queue. Otherwise a QMessageBox parented to the active window is built with the
 * kind's icon and buttons and run modally. Each public function fixes one kind, and standardError
 * also adds the application's display name as caption and a full stop. A translator, installed
 * once on the first box with details, supplies the names of the details button.
 */
#include "platform/messagebox.h"
#include "platform/apperror.h"
#include <QApplication>
#include <QMessageBox>
#include <QTranslator>

namespace Msg {
namespace {

// Qt's own Chinese calls the details button "显示详情..."; the boxes name it
// as the rest of the program does. Asked before Qt's translation.
class DetailsButtonTexts : public QTranslator {
public:
    // Answers only the two details-button texts of the QMessageBox context; the empty string
    // returned for anything else lets the other installed translators supply the text.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "QMessageBox") != 0)
            return QString();
        if (qstrcmp(source, "Show Details...") == 0)
            return QStringLiteral("显示详细信息");
        if (qstrcmp(source, "Hide Details...") == 0)
            return QStringLiteral("隐藏详细信息");
        return QString();
    }
    // No file is ever loaded into this translator, so without this override the base class would
    // report it empty.
    bool isEmpty() const override { return false; }
};

void nameDetailsButton()
{
    // Function-local statics make the translator live for the whole program and install it only
    // once, on the first call; later calls do nothing.
    static DetailsButtonTexts texts;
    static const bool installed = QCoreApplication::installTranslator(&texts);
    Q_UNUSED(installed);
}

bool run(Kind kind, const QString &caption, const QString &text, const QString &details = {})
{
    if (Script *script = Script::current()) {
        Asked a{kind, caption, text, details};
        script->asked.append(a);
        if (script->onAsk)
            script->onAsk(a);
        // Every kind consumes one queued answer, not only questions: with answers [false, true], a
        // first box gets false, a second true, and a third finds the queue empty and gets true.
        return script->answers.isEmpty() ? true : script->answers.takeFirst();
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
    box.setText(text);
    if (!details.isEmpty()) {
        // Done only when details exist, since only then does the box show the button whose texts
        // the translator supplies.
        nameDetailsButton();
        box.setDetailedText(details);
    }
    switch (kind) {
    case Kind::Error: box.setIcon(QMessageBox::Critical); break;
    case Kind::Question: box.setIcon(QMessageBox::Question); break;
    case Kind::Information: box.setIcon(QMessageBox::Information); break;
    case Kind::Plain: box.setIcon(QMessageBox::NoIcon); break;
    case Kind::Warning: box.setIcon(QMessageBox::Warning); break;
    }
    // Only questions get Cancel, so from a real box the other kinds return true when OK is
    // pressed.
    if (kind == Kind::Question) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    return box.exec() == QMessageBox::Ok;
}
} // namespace


// Matches whole texts only, not parts of a text.
bool Script::contains(const QString &text) const
{
    for (const Asked &a : asked)
        if (a.text == text)
            return true;
    return false;
}

void error(const QString &caption, const QString &text, const QString &details)
{
    run(Kind::Error, caption, text, details);
}
void warning(const QString &caption, const QString &text) { run(Kind::Warning, caption, text); }
bool question(const QString &caption, const QString &text) { return run(Kind::Question, caption, text); }
void information(const QString &caption, const QString &text) { run(Kind::Information, caption, text); }
void plain(const QString &text, const QString &details) { run(Kind::Plain, QString(), text, details); }
void plain(const std::exception &e) { plain(errorText(e), errorDetails(e)); }

QString withFullStop(const QString &text)
{
    // Either an ASCII full stop or the ideographic full stop U+3002 counts as an ending, so
    // "Saved" becomes "Saved." and a text already ending in U+3002 is left alone.
    if (text.endsWith(QLatin1Char('.')) || text.endsWith(QChar(0x3002)))
        return text;
    return text + QLatin1Char('.');
}

void standardError(const QString &text, const QString &details)
{
    run(Kind::Error, QApplication::applicationDisplayName(), withFullStop(text), details);
}

void standardError(const std::exception &e) { standardError(errorText(e), errorDetails(e)); }

} // namespace Msg
