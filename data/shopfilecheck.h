#pragma once
#include <QString>
#include <QStringList>

// What makes a file a shop's database that this program may take in (a
// restore): it passes the engine's full integrity check, is at a version this
// program opens or upgrades, holds every table and column of the shop's schema
// once upgraded, and holds the administrator. The file must be the program's
// own copy of the chosen one: an older copy is upgraded in place. Returns why
// the file cannot be taken in, or an empty text when it can.
QString shopDatabaseFault(const QString &copy, const QString &administrator);

// Every table of the shop's schema with its columns, as "table.column".
const QStringList &schemaColumns();
