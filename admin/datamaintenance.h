#pragma once
#include <QDate>
#include <QString>
#include <functional>

class QWidget;

// Data maintenance commands of the main window's first menu.

// What the commands need of the main window, which sets it when it is made.
struct MaintenanceHost {
    QWidget *window = nullptr;                 // parent of the file dialogs
    std::function<QString()> operatorName;     // the logged-in operator
    std::function<QString()> backupName;       // proposed name of a manual backup
    std::function<void()> manualBackupCommand; // the governed "backup" command
};
void setMaintenanceHost(const MaintenanceHost &host);

inline const QString kBackupFilter = QStringLiteral("BAK文件|*.BAK|所有文件|*.*");

// After the exit question: copies the database into backup/ under the day's
// name. Returns false when the operator chose to stay after a failed copy.
bool backupOnExit();
void manualBackup();
void restoreDatabase();
void deleteHistory();
void deleteHistoryBefore(const QDate &day);
void initialiseData();

// The tables history deletion prunes, with their date columns.
struct DatedTable {
    const char *table;
    const char *dateColumn;
};
extern const DatedTable kHistoryTables[13];
// Every table data initialisation empties (all but the points ratio).
extern const char *const kInitialisedTables[26];
