#pragma once

// Data maintenance commands of the main window's first menu.
void BackupOnExit();
void ManualBackup();
void RestoreDatabase();
void DeleteHistory();
void InitialiseData();
