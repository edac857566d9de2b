#pragma once
#include <QString>

// Patterns for "like ? escape '\'": the typed text matches as written, so a
// typed % or _ is no wildcard.
inline const QString kLikeEscape = QStringLiteral(" escape '\\'");

QString containsPattern(const QString &text); // anywhere in the column
QString prefixPattern(const QString &text);   // at the start of the column
