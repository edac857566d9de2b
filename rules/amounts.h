#pragma once
#include <QString>

// Half-up rounding to two decimals, done on the decimal text of the fraction
// (so 2.675 gives 2.68 and 3 / 0.1 gives 30). A negative amount is rounded by
// its magnitude: Round2(-2.675) is -2.68.
double Round2(double x);
// Round2 written as the screens show numbers.
QString formatPoints(double x);
