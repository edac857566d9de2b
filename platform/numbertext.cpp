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
        // Write the 15 significant digits out in full, without exponent.
        std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
        const QString e = QString::fromLatin1(buf);
        const int at = e.indexOf(QLatin1Char('e'));
        QString digits = e.left(at);
        digits.remove(QLatin1Char('.'));
        const int exponent = e.mid(at + 1).toInt();
        QString whole, fraction;
        if (exponent >= 0) {
            whole = digits.left(exponent + 1).leftJustified(exponent + 1, QLatin1Char('0'));
            fraction = digits.mid(exponent + 1);
        } else {
            whole = QStringLiteral("0");
            fraction = QString(-exponent - 1, QLatin1Char('0')) + digits;
        }
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        s = (value < 0 ? QStringLiteral("-") : QString()) + whole
            + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

namespace {
// The digits of the whole part, without sign and leading zeros.
QString wholeDigits(const QString &text)
{
    const int point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    if (whole.startsWith(QLatin1Char('-')))
        whole.remove(0, 1);
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    return whole;
}

// The digits a number needs to be written out: from the first that is not a
// leading zero to the last of the whole part, or to the last fraction digit
// that is not zero ("1" + 308 zeros needs 309, "0.0050" needs 1).
int significantDigits(const QString &text)
{
    const int point = text.indexOf(QLatin1Char('.'));
    const QString whole = wholeDigits(text);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (whole.isEmpty())
        while (fraction.startsWith(QLatin1Char('0')))
            fraction.remove(0, 1);
    return int(whole.size() + fraction.size());
}

// Optional minus, digits, at most one point, at least one digit.
bool writtenAsNumber(const QString &text)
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
    return digits > 0;
}
} // namespace

bool isTooLargeNumber(const QString &text)
{
    return writtenAsNumber(text) && wholeDigits(text).size() > kMaxSignificantDigits;
}

bool parseNumber(const QString &text, double *value)
{
    if (!writtenAsNumber(text))
        return false;
    if (significantDigits(text) > kMaxSignificantDigits)
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}
