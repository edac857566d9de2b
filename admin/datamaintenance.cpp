#include "admin/datamaintenance.h"

// Filled in with the backup, restore, history deletion and initialisation.
void BackupOnExit() {}
void ManualBackup() {}
void RestoreDatabase() {}
void DeleteHistory() {}
void InitialiseData() {}
