#pragma once
#include <QString>

// Makes the engine's sync of a write-ahead log fail as a failing disk does,
// after the log's frames were written. While one lives, every connection the
// test opens goes through a file system shim in front of the usual one; it
// passes everything on until armed.
class WalSyncFailure {
public:
    WalSyncFailure();
    ~WalSyncFailure();
    WalSyncFailure(const WalSyncFailure &) = delete;
    WalSyncFailure &operator=(const WalSyncFailure &) = delete;

    // The next `times` syncs of a log fail; kEvery for all until disarmed.
    static constexpr int kEvery = -1;
    void arm(int times);
    void disarm() { arm(0); }
    // The syncs failed since armed.
    int failed() const;
};

// Copies a database with its log as a crash at this moment leaves them, for a
// connection to open as the next start would.
void copyAsACrashLeavesIt(const QString &database, const QString &copy);
