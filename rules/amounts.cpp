#include "rules/amounts.h"
#include "platform/numbertext.h"
#include <QList>
#include <QLocale>
#include <cmath>

double Round2(double x)
{
    if (!std::isfinite(x))
        return x;
    if (x < 0)
        return -Round2(-x);
    // The amount as decimal text (the shortest that reads back as x), so that
    // 123.445 rounds as written and not as its binary neighbour 123.44499...
    const QString text = QString::number(x, 'f', QLocale::FloatingPointShortest);
    const int point = text.indexOf(QLatin1Char('.'));
    double whole = (point < 0 ? text : text.left(point)).toDouble();
    QList<int> digits;
    if (point >= 0)
        for (const QChar c : text.mid(point + 1))
            digits << c.digitValue();
    // The fraction rounded to 15 significant digits; it may round up to 1.
    int first = 0;
    while (first < digits.size() && digits[first] == 0)
        ++first;
    const int keep = first + 15;
    if (digits.size() > keep) {
        bool carry = digits[keep] >= 5;
        digits.resize(keep);
        for (int i = keep - 1; carry && i >= 0; --i) {
            carry = digits[i] == 9;
            digits[i] = carry ? 0 : digits[i] + 1;
        }
        if (carry)
            whole += 1;
    }
    auto digit = [&](int i) { return i < digits.size() ? digits[i] : 0; };
    int cents = digit(0) * 10 + digit(1) + (digit(2) >= 5 ? 1 : 0);
    if (cents >= 100) {
        whole += 1;
        cents -= 100;
    }
    return (QString::number(whole, 'f', 0) + QLatin1Char('.') + QString::number(cents).rightJustified(2, QLatin1Char('0')))
        .toDouble();
}

QString formatPoints(double x) { return formatNumber(Round2(x)); }
