#include "platform/numbertext.h"
#include <cmath>
#include <cstdio>

QString formatNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString s = QString::fromLatin1(buf);
    if (s.contains(QLatin1Char('e'))) {
        // Rewrite without exponent, keeping 15 significant digits.
        const int magnitude = int(std::floor(std::log10(std::fabs(value))));
        const int decimals = qBound(0, 14 - magnitude, 340);
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        s = QString::fromLatin1(buf);
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

bool parseNumber(const QString &text, double *value)
{
    int i = 0;
    const int n = text.size();
    if (i < n && text[i] == QLatin1Char('-'))
        ++i;
    int digits = 0, points = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && points == 0)
            ++points;
        else
            return false;
    }
    if (digits == 0)
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        return false;
    if (value)
        *value = v;
    return true;
}
