#pragma once
#include <QString>

// Numbers as the screens show them: at most 15 significant digits, no exponent,
// no trailing zeros (12.5, 30, 0.3 for 0.1 + 0.2).
QString formatNumber(double value);

// The most digits a number is shown with, and so the most a typed one may need:
// beyond that it could not be shown as typed, and sums of such amounts could
// grow past what the engine stores as a finite number.
inline constexpr int kMaxSignificantDigits = 15;

// Strict reading of a typed amount: optional minus, digits, at most one point,
// at least one digit, at most kMaxSignificantDigits significant digits.
// Surrounding blanks are refused too.
bool parseNumber(const QString &text, double *value);
// True for a text written as parseNumber wants it whose whole part alone has
// more than kMaxSignificantDigits digits: refused for its size.
bool isTooLargeNumber(const QString &text);
