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
} // namespace

QString containsPattern(const QString &text) { return QLatin1Char('%') + escaped(text) + QLatin1Char('%'); }
QString prefixPattern(const QString &text) { return escaped(text) + QLatin1Char('%'); }

SqlCondition containsCondition(const QString &column, const QString &text)
{
    const bool letters = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    });
    if (letters)
        return {column + QStringLiteral(" like ?") + kLikeEscape, {containsPattern(text)}};
    return {QStringLiteral("instr(%1, ?) > 0").arg(column), {text}};
}
