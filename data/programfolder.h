#pragma once
#include <QString>

// The program's folder: where the executable lies, or SHOUJI_HOME when set.
// It holds shouji.db, myini.ini, backup/, the import templates and the help file.
QString programFolder();
QString programFile(const QString &name);
// shouji.db in the program's folder; where that is a symbolic link, its
// target, beside which the engine keeps the log, shared memory and journal.
QString databasePath();
QString settingsPath();
QString backupFolder();

// The one program per folder: a lock file held for the whole run.
enum class FolderClaim {
    Claimed,
    // Another running copy holds the folder.
    Taken,
    // Nothing can be written there: the program runs without the lock.
    ReadOnly,
};
FolderClaim claimProgramFolder();
void releaseProgramFolder();
// Whether a file can be made in the program's folder.
bool programFolderWritable();

// Removes what interrupted backups and restores of ours left behind in a
// folder (the program's, the database's, the backups'): *.part files of the
// database or of .bak copies, with their journals.
void removeLeftoverCopies(const QString &folder);
