#pragma once
#include <QString>

// The program's folder: where the executable lies, or SHOUJI_HOME when set.
// It holds shouji.db, myini.ini, backup/, the import templates and the help file.
QString programFolder();
QString programFile(const QString &name);
QString databasePath();
QString settingsPath();
