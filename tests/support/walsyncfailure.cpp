/*
 * Puts a pass-through SQLite file layer in front of the default one, so tests can make syncs of
 * write-ahead log files fail on demand. On first use the constructor copies the default layer,
 * swaps in shimOpen and makes the copy the default. shimOpen wraps each file so that every I/O
 * call is forwarded to the real file, except xSync on log files, which consults the shared toFail
 * counter that arm sets.
 */
#include "support/walsyncfailure.h"
#include "data/pagereads.h"
#include <QFile>
#include <atomic>
#include <sqlite3.h>

namespace {
// Above zero it counts the syncs still to fail, below zero every sync fails, and at zero all syncs
// pass through.
std::atomic<int> toFail{0};
std::atomic<int> failedSyncs{0};
sqlite3_vfs *usual = nullptr;
sqlite3_vfs shim;

struct ShimFile {
    // base comes first, so the sqlite3_file pointer that SQLite passes can be cast to a ShimFile.
    sqlite3_file base;
    sqlite3_file *real;
    bool log;
};

sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<ShimFile *>(f)->real; }
const sqlite3_io_methods *io(sqlite3_file *f) { return real(f)->pMethods; }

int shimSync(sqlite3_file *f, int flags)
{
    if (reinterpret_cast<ShimFile *>(f)->log) {
        int left = toFail.load();
        // Takes one from a positive count atomically, retrying if another thread changed it; a
        // negative count is written back unchanged. After arm(2), the first sync sees 2 and fails,
        // the second sees 1 and fails, and the third sees 0 and reaches the disk.
        while (left != 0 && !toFail.compare_exchange_weak(left, left > 0 ? left - 1 : left)) {
        }
        if (left != 0) {
            ++failedSyncs;
            return SQLITE_IOERR_FSYNC;
        }
    }
    return io(f)->xSync(real(f), flags);
}

const sqlite3_io_methods shimMethods = {
    3,
    [](sqlite3_file *f) { return io(f)->xClose(real(f)); },
    [](sqlite3_file *f, void *b, int n, sqlite3_int64 at) { return io(f)->xRead(real(f), b, n, at); },
    [](sqlite3_file *f, const void *b, int n, sqlite3_int64 at) { return io(f)->xWrite(real(f), b, n, at); },
    [](sqlite3_file *f, sqlite3_int64 size) { return io(f)->xTruncate(real(f), size); },
    shimSync,
    [](sqlite3_file *f, sqlite3_int64 *size) { return io(f)->xFileSize(real(f), size); },
    [](sqlite3_file *f, int lock) { return io(f)->xLock(real(f), lock); },
    [](sqlite3_file *f, int lock) { return io(f)->xUnlock(real(f), lock); },
    [](sqlite3_file *f, int *out) { return io(f)->xCheckReservedLock(real(f), out); },
    [](sqlite3_file *f, int op, void *arg) { return io(f)->xFileControl(real(f), op, arg); },
    [](sqlite3_file *f) { return io(f)->xSectorSize(real(f)); },
    [](sqlite3_file *f) { return io(f)->xDeviceCharacteristics(real(f)); },
    [](sqlite3_file *f, int region, int size, int extend, void volatile **p) {
        return io(f)->xShmMap(real(f), region, size, extend, p);
    },
    [](sqlite3_file *f, int offset, int n, int flags) { return io(f)->xShmLock(real(f), offset, n, flags); },
    [](sqlite3_file *f) { io(f)->xShmBarrier(real(f)); },
    [](sqlite3_file *f, int deleteFlag) { return io(f)->xShmUnmap(real(f), deleteFlag); },
    [](sqlite3_file *f, sqlite3_int64 at, int n, void **p) { return io(f)->xFetch(real(f), at, n, p); },
    [](sqlite3_file *f, sqlite3_int64 at, void *p) { return io(f)->xUnfetch(real(f), at, p); },
};

int shimOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *s = reinterpret_cast<ShimFile *>(f);
    // The size was enlarged by the real layer's own, so the real file's structure follows the
    // ShimFile in the same block.
    s->real = reinterpret_cast<sqlite3_file *>(s + 1);
    s->log = (flags & SQLITE_OPEN_WAL) != 0;
    const int rc = usual->xOpen(usual, name, s->real, flags, outFlags);
    // Null when the real open left no methods, so SQLite calls nothing, xClose included, on a file
    // that was never set up.
    f->pMethods = s->real->pMethods ? &shimMethods : nullptr;
    return rc;
}
} // namespace

WalSyncFailure::WalSyncFailure()
{
    if (!usual) {
        // Over the program's own file layer, which stays the default after.
        installPageReadCounting();
        usual = sqlite3_vfs_find(nullptr);
        shim = *usual;
        shim.zName = "walsyncfailure";
        // Room for the ShimFile header plus the real layer's file structure.
        shim.szOsFile = int(sizeof(ShimFile)) + usual->szOsFile;
        shim.xOpen = shimOpen;
    }
    // The shim is registered as default on each construction, while the setup above runs once per
    // process.
    sqlite3_vfs_register(&shim, 1);
}

WalSyncFailure::~WalSyncFailure()
{
    disarm();
    // Files opened through the shim may outlive it: it stays registered.
    sqlite3_vfs_register(usual, 1);
}

void WalSyncFailure::arm(int times)
{
    failedSyncs = 0;
    toFail = times;
}

int WalSyncFailure::failed() const { return failedSyncs; }

void copyAsACrashLeavesIt(const QString &database, const QString &copy)
{
    // QFile::copy does not overwrite, so the target paths must be free; only the main file and its
    // -wal file are copied.
    for (const char *part : {"", "-wal"})
        QFile::copy(database + QLatin1String(part), copy + QLatin1String(part));
}
