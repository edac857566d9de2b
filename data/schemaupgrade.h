#pragma once
#include <QString>
#include <QStringList>

class Database;
class WorkProgress;

// The schema's version lives in the database file (PRAGMA user_version). Shop
// files made before versions were kept read 0, which is the schema of
// data/schema.sql; each later change is a numbered step that brings a file
// from one version to the next. The delivered database is made the same way,
// so it carries exactly what an upgraded shop file carries.

// The version this program writes and expects.
int latestSchemaVersion();
int schemaVersion(Database &db);
// The statements of every step after fromVersion, in order.
QStringList upgradeStatements(int fromVersion);

// Applies every missing step, all in one transaction, and records the new
// version with them. A file newer than the program is refused (DbError with
// the operator's text) and left as it is. With progress, the steps fill its
// current part.
void upgradeSchema(Database &db, WorkProgress *progress = nullptr);

// At start-up, before anything else opens the file: when it is older than the
// program, copies it beside itself as "<file>.升级前-yyyyMMdd-HHmmss" and
// upgrades it. Returns the copy's path, empty when nothing was needed. Throws
// with the operator's text when the file is newer or cannot be upgraded.
QString upgradeDatabaseFile(const QString &path, WorkProgress *progress = nullptr);

// The refusal of a file newer than the program.
QString schemaTooNewText(const QString &path, int version);
