#pragma once
#include <QString>

// Numbers as the screens show them: at most 15 significant digits, no exponent,
// no trailing zeros (12.5, 30, 0.3 for 0.1 + 0.2).
QString formatNumber(double value);

// Strict reading of a typed amount: optional minus, digits, at most one point,
// at least one digit. Surrounding blanks are refused too.
bool parseNumber(const QString &text, double *value);
