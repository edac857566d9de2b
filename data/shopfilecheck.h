#pragma once
#include <QString>
#include <QStringList>

// What makes a file a shop's database that this program may take in (a
// restore): it passes the engine's integrity check, holds every table and
// column of the shop's schema, is at a version this program opens or
// upgrades, and holds the administrator. Returns why the file is not such a
// database, or an empty text when it is.
QString shopDatabaseFault(const QString &path, const QString &administrator);

// The newest schema version this program opens (PRAGMA user_version).
int supportedSchemaVersion();

// Every table of the shop's schema with its columns, as "table.column".
const QStringList &schemaColumns();
