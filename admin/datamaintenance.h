#pragma once
#include <QDate>
#include <QString>

// Data maintenance commands of the main window's first menu.

// After the exit question: copies the database into backup/ under the day's
// name. Returns false when the operator chose to stay after a failed copy.
bool BackupOnExit();
void ManualBackup();
void RestoreDatabase();
void DeleteHistory();
void DeleteHistoryBefore(const QDate &day);
void InitialiseData();

// The tables history deletion prunes, with their date columns.
struct DatedTable {
    const char *table;
    const char *dateColumn;
};
extern const DatedTable kHistoryTables[13];
// Every table data initialisation empties (all but the points ratio).
extern const char *const kInitialisedTables[26];
