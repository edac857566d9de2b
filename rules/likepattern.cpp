#include "rules/likepattern.h"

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
