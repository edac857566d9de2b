#pragma once
#include <QString>
#include "rules/periods.h"

// Patterns for "like ? escape '\'": the typed text matches as written, so a
// typed % or _ is no wildcard.
inline const QString kLikeEscape = QStringLiteral(" escape '\\'");

QString containsPattern(const QString &text); // anywhere in the column
QString prefixPattern(const QString &text);   // at the start of the column

// The longest LIKE pattern the engine takes, in bytes: fixed when the engine
// is built, beyond it the statement fails.
inline constexpr int kLikePatternLimit = 50000;

// `column` contains the typed text as written, ASCII letters in either case,
// exactly as "like ? escape '\\'" with containsPattern(text) finds it, and for
// a text of any length. A text without ASCII letters (an IMEI's digits) is
// looked for with instr(), which reads a long column about a third quicker
// than LIKE's pattern matching.
SqlCondition containsCondition(const QString &column, const QString &text);
// `column` starts with the typed text, as prefixPattern(text) finds it.
SqlCondition prefixCondition(const QString &column, const QString &text);
