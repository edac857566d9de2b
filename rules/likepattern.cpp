#include "rules/likepattern.h"
#include <algorithm>

namespace {
QString escaped(const QString &text)
{
    QString p;
    p.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            p += QLatin1Char('\\');
        p += c;
    }
    return p;
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The engine's lower() folds ASCII letters only, as LIKE compares them.
QString asciiLower(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return lower;
}

// LIKE while the engine takes the pattern; past its limit the same match by
// instr() on the column with its ASCII letters folded.
SqlCondition likeOrInstr(const QString &column, const QString &pattern, const QString &text, bool atStart)
{
    if (pattern.toUtf8().size() <= kLikePatternLimit)
        return {column + QStringLiteral(" like ?") + kLikeEscape, {pattern}};
    return {
        QStringLiteral("instr(lower(%1), ?) %2").arg(column, atStart ? QStringLiteral("= 1") : QStringLiteral("> 0")),
        {asciiLower(text)}};
}
} // namespace

QString containsPattern(const QString &text) { return QLatin1Char('%') + escaped(text) + QLatin1Char('%'); }
QString prefixPattern(const QString &text) { return escaped(text) + QLatin1Char('%'); }

SqlCondition containsCondition(const QString &column, const QString &text)
{
    if (std::any_of(text.cbegin(), text.cend(), isAsciiLetter))
        return likeOrInstr(column, containsPattern(text), text, false);
    return {QStringLiteral("instr(%1, ?) > 0").arg(column), {text}};
}

SqlCondition prefixCondition(const QString &column, const QString &text)
{
    return likeOrInstr(column, prefixPattern(text), text, true);
}
