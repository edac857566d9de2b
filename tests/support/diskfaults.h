#pragma once
#include <QString>

// For the length of a scope, the files in one folder fail as on a faulty disk:
// every write fails as on a full disk (ENOSPC), or every sync fails as on a
// failing one (EIO) or as on a full one that says so only at the sync (ENOSPC:
// space that a network or thin disk hands out late). A disk may also fill at a given write to the folder
// (fromWrite, counted from 1 as the scope begins): the writes before it go
// through, that one and every later one fail. Everything else, and every
// other folder, works as ever.
// The program's file writes all go through the C library's write, pwrite64,
// fsync and fdatasync (Qt's files and the engine's alike); a test program that
// uses DiskFault has its own versions of these, which pass on to the C library
// unless a fault is on.
class DiskFault {
public:
    enum Kind { Full, SyncFails, SyncFindsFull };
    explicit DiskFault(const QString &folder, Kind kind = Full, int fromWrite = 1);
    ~DiskFault();
    // The writes to the folder's files since the scope began, failed or not.
    int writes() const;
    DiskFault(const DiskFault &) = delete;
    DiskFault &operator=(const DiskFault &) = delete;
};
