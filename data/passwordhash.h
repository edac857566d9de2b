#pragma once
#include <QString>

// Operator passwords are kept only as libsodium password hashes.
QString hashPassword(const QString &password);
bool verifyPassword(const QString &hash, const QString &password);
