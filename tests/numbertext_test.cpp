/*
 * Table-driven checks for the number text helpers. formatNumber must write a double with 15
 * significant digits, in plain notation and with no trailing zeros. parseNumber must accept only
 * plain decimal text of at most 15 significant digits. isTooLargeNumber must pick out the refused
 * text whose only problem is the size of its whole part.
 */
#include <gtest/gtest.h>
#include "platform/numbertext.h"
#include <QList>
#include <QPair>

TEST(NumberText, FifteenSignificantDigitsWithoutExponentOrTrailingZeros)
{
    // 1.23456789012345678e20 rounds to the 15 digits 123456789012346, and six zeros then pad it
    // out to its 21-digit whole part. 0.1 + 0.2 is really 0.30000000000000004, and rounding gives
    // 0.3. -0.0 is written without its sign.
    const QList<QPair<double, QString>> cases = {
        {12.5, QStringLiteral("12.5")},
        {30.0, QStringLiteral("30")},
        {0.1 + 0.2, QStringLiteral("0.3")},
        {-1055.5, QStringLiteral("-1055.5")},
        {1234567.891, QStringLiteral("1234567.891")},
        {1e20, QStringLiteral("100000000000000000000")},
        {1.23456789012345678e20, QStringLiteral("123456789012346000000")},
        {1e-7, QStringLiteral("0.0000001")},
        {-2.5e-5, QStringLiteral("-0.000025")},
        {-0.0, QStringLiteral("0")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatNumber(c.first), c.second) << c.second.toStdString();
}

TEST(NumberText, StrictReadingOfTypedAmounts)
{
    // Leading zeros and trailing fractional zeros are not counted. So "000123.450000000000000"
    // counts 5 digits and "-0.000000000000001" counts 1, while "12345678901234.56" counts 16 and
    // is refused.
    const QList<QPair<QString, bool>> cases = {
        {QStringLiteral("12"), true},   {QStringLiteral("-12.50"), true}, {QStringLiteral(".5"), true},
        {QStringLiteral("5."), true},   {QString(), false},               {QStringLiteral("-"), false},
        {QStringLiteral("."), false},   {QStringLiteral("1.2.3"), false}, {QStringLiteral(" 12"), false},
        {QStringLiteral("12a"), false}, {QStringLiteral("1e5"), false},   {QStringLiteral("--1"), false},
        {QStringLiteral("inf"), false}, {QStringLiteral("nan"), false},
        // At most 15 significant digits: anything longer could not be shown as
        // typed, and "1" + 308 zeros summed twice is infinite.
        {QStringLiteral("999999999999999"), true},     {QStringLiteral("1000000000000000"), false},
        {QStringLiteral("1") + QString(308, QLatin1Char('0')), false},
        {QStringLiteral("-0.000000000000001"), true},  {QStringLiteral("0.1234567890123456"), false},
        {QStringLiteral("000123.450000000000000"), true}, {QStringLiteral("12345678901234.5"), true},
        {QStringLiteral("12345678901234.56"), false},
    };
    for (const auto &c : cases) {
        double v = 0;
        EXPECT_EQ(parseNumber(c.first, &v), c.second) << c.first.toStdString();
    }
    // Of the refused, those refused for the size of their whole part alone.
    for (const QString &tooLarge :
         {QStringLiteral("1000000000000000"), QStringLiteral("1") + QString(308, QLatin1Char('0')),
          QStringLiteral("-0001000000000000000.5")})
        EXPECT_TRUE(isTooLargeNumber(tooLarge)) << tooLarge.toStdString();
    // These are refused for their fraction length or their form, or are accepted, so they must not
    // be reported as too large. Examples are the exponent in "1e400" and the trailing letter after
    // 309 digits.
    for (const QString &other :
         {QStringLiteral("999999999999999"), QStringLiteral("0.1234567890123456"), QStringLiteral("12345678901234.56"),
          QStringLiteral("1e400"), QStringLiteral("1") + QString(308, QLatin1Char('0')) + QStringLiteral("a")})
        EXPECT_FALSE(isTooLargeNumber(other)) << other.toStdString();
}
