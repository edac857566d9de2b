/*
 * Counts, per thread, the pages SQLite reads from and writes into main database files, and turns
 * those counts into progress for a running task. A file layer registered as the default wraps each
 * file that the real default layer opens. It forwards every call and taps the reads, writes and
 * syncs of main files. Each guard class creates a tally, publishes it through a thread-local
 * pointer that the tapped calls consult, and clears it on destruction, so only work on the guard's
 * own thread is counted. Integrity checks also get a progress handler that detects the second pass
 * and relays the operator's stop.
 */
#include "data/pagereads.h"
#include "platform/workprogress.h"
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>
#include <sqlite3.h>

// What one thread's check has read so far.
struct PageTally {
    sqlite3 *db = nullptr;
    WorkProgress *progress = nullptr;
    double firstPassShare = 0.5;
    sqlite3_int64 pageSize = 0;
    sqlite3_int64 pageCount = 0;
    // The pages the work is expected to read; the file's pages when unset.
    sqlite3_int64 expected = 0;
    // Index into seen and distinct: 0 until onSteps decides the first pass is over, then 1.
    int pass = 0;
    // One flag per page for each pass, so a page read again within the same pass is counted once.
    std::vector<bool> seen[2];
    sqlite3_int64 distinct[2] = {0, 0};

    void read(sqlite3_int64 offset)
    {
        if (pageSize <= 0 || pageCount <= 0)
            return;
        const sqlite3_int64 page = offset / pageSize;
        // Pages past the count taken at the start, as when the file has grown since, have no flag
        // and are skipped.
        if (page >= pageCount)
            return;
        std::vector<bool> &mark = seen[pass];
        if (mark[size_t(page)])
            return;
        mark[size_t(page)] = true;
        ++distinct[pass];
        // The first pass measures against the expected pages when given; the second always
        // measures against the whole file.
        const double first = double(distinct[0]) / double(expected > 0 ? expected : pageCount);
        const double second = double(distinct[1]) / double(pageCount);
        // With a share of 0.5 and 1000 pages, 400 pages into the first pass shows 0.5·0.4 = 0.2,
        // and 500 pages into the second shows 0.5 + 0.5·0.5 = 0.75.
        progress->setPartDone(pass == 0 ? firstPassShare * first
                                        : firstPassShare + (1 - firstPassShare) * second);
        // Interrupting from inside a read makes the running statement end with SQLITE_INTERRUPT,
        // even during a step the progress handler cannot break into.
        if (progress->stopAsked())
            sqlite3_interrupt(db);
    }
};

// What one thread has written into main files so far.
struct WriteTally {
    WorkProgress *progress = nullptr;
    sqlite3_int64 expected = 0;
    sqlite3_int64 written = 0;
    QString syncText;
    // Once set, it keeps the step-without-length display up until the tally is deleted.
    std::optional<WorkProgress::Busy> syncing;

    void wrote()
    {
        ++written;
        // While syncing, or with no expected count, writes are still counted but the shown
        // fraction is left alone.
        if (expected > 0 && !syncing)
            progress->setPartDone(double(written) / double(expected));
    }
    void synced()
    {
        if (!syncing)
            syncing.emplace(progress, syncText);
    }
};

namespace {

// Thread-local, so a guard on one thread never counts another thread's file access, though all
// threads share the layer.
thread_local PageTally *t_tally = nullptr;
thread_local WriteTally *t_writes = nullptr;
thread_local int t_syncFailure = 0;

sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_vfs;

// Our file, with the real one right behind it.
struct File {
    // Must come first, so the engine's sqlite3_file pointer and our File share one address.
    sqlite3_file base;
    bool mainDb;
    // The real layer's file lives right after ours, in the block the engine allocates using
    // szOsFile.
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};
File *own(sqlite3_file *f) { return reinterpret_cast<File *>(f); }
sqlite3_file *real(sqlite3_file *f) { return own(f)->real(); }
const sqlite3_io_methods *methods(sqlite3_file *f) { return real(f)->pMethods; }

int xClose(sqlite3_file *f) { return methods(f)->xClose(real(f)); }
int xRead(sqlite3_file *f, void *buf, int amount, sqlite3_int64 offset)
{
    const int rc = methods(f)->xRead(real(f), buf, amount, offset);
    // Counted only after a successful read, so failed reads do not advance progress.
    if (t_tally && own(f)->mainDb && rc == SQLITE_OK)
        t_tally->read(offset);
    return rc;
}
int xWrite(sqlite3_file *f, const void *buf, int amount, sqlite3_int64 offset)
{
    if (t_writes && own(f)->mainDb)
        t_writes->wrote();
    return methods(f)->xWrite(real(f), buf, amount, offset);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size) { return methods(f)->xTruncate(real(f), size); }
int xSync(sqlite3_file *f, int flags)
{
    if (t_writes && own(f)->mainDb)
        t_writes->synced();
    const int rc = methods(f)->xSync(real(f), flags);
    // Cleared on every sync, so a cause from an earlier failure is never reported for a later one.
    t_syncFailure = 0;
    // -1 stands for a failed sync whose errno could not be fetched from the real file.
    if (rc != SQLITE_OK && methods(f)->xFileControl(real(f), SQLITE_FCNTL_LAST_ERRNO, &t_syncFailure) != SQLITE_OK)
        t_syncFailure = -1;
    return rc;
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size) { return methods(f)->xFileSize(real(f), size); }
int xLock(sqlite3_file *f, int lock) { return methods(f)->xLock(real(f), lock); }
int xUnlock(sqlite3_file *f, int lock) { return methods(f)->xUnlock(real(f), lock); }
int xCheckReservedLock(sqlite3_file *f, int *out) { return methods(f)->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file *f, int op, void *arg) { return methods(f)->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file *f) { return methods(f)->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return methods(f)->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    // Shared-memory calls exist only from version 2 of the real methods; below that an error is
    // returned.
    return methods(f)->iVersion >= 2 ? methods(f)->xShmMap(real(f), region, size, extend, out) : SQLITE_IOERR;
}
int xShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return methods(f)->iVersion >= 2 ? methods(f)->xShmLock(real(f), offset, n, flags) : SQLITE_IOERR;
}
void xShmBarrier(sqlite3_file *f)
{
    if (methods(f)->iVersion >= 2)
        methods(f)->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return methods(f)->iVersion >= 2 ? methods(f)->xShmUnmap(real(f), deleteFlag) : SQLITE_OK;
}
// Pages handed out of a memory map would not be read: none are, so every
// page goes through xRead and is counted.
int xFetch(sqlite3_file *, sqlite3_int64, int, void **out)
{
    *out = nullptr;
    // A null page with SQLITE_OK tells the engine to fall back to xRead.
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file *, sqlite3_int64, void *) { return SQLITE_OK; }

const sqlite3_io_methods g_methods = {
    3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
    xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap,
    xFetch, xUnfetch,
};

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    File *file = own(f);
    // Left null unless the real open set its methods, because the engine calls xClose on any file
    // whose pMethods is set, even after a failed open.
    file->base.pMethods = nullptr;
    file->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
    if (file->real()->pMethods)
        file->base.pMethods = &g_methods;
    return rc;
}

int xDelete(sqlite3_vfs *, const char *name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int xAccess(sqlite3_vfs *, const char *name, int flags, int *out) { return g_real->xAccess(g_real, name, flags, out); }
int xFullPathname(sqlite3_vfs *, const char *name, int n, char *out)
{
    return g_real->xFullPathname(g_real, name, n, out);
}
void *xDlOpen(sqlite3_vfs *, const char *name) { return g_real->xDlOpen(g_real, name); }
void xDlError(sqlite3_vfs *, int n, char *out) { g_real->xDlError(g_real, n, out); }
void (*xDlSym(sqlite3_vfs *, void *h, const char *sym))(void) { return g_real->xDlSym(g_real, h, sym); }
void xDlClose(sqlite3_vfs *, void *h) { g_real->xDlClose(g_real, h); }
int xRandomness(sqlite3_vfs *, int n, char *out) { return g_real->xRandomness(g_real, n, out); }
int xSleep(sqlite3_vfs *, int us) { return g_real->xSleep(g_real, us); }
int xCurrentTime(sqlite3_vfs *, double *out) { return g_real->xCurrentTime(g_real, out); }
int xGetLastError(sqlite3_vfs *, int n, char *out) { return g_real->xGetLastError(g_real, n, out); }
int xCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out) { return g_real->xCurrentTimeInt64(g_real, out); }
int xSetSystemCall(sqlite3_vfs *, const char *name, sqlite3_syscall_ptr p)
{
    return g_real->xSetSystemCall(g_real, name, p);
}
sqlite3_syscall_ptr xGetSystemCall(sqlite3_vfs *, const char *name) { return g_real->xGetSystemCall(g_real, name); }
const char *xNextSystemCall(sqlite3_vfs *, const char *name) { return g_real->xNextSystemCall(g_real, name); }

// Between the steps of the check's second pass: the point where it begins,
// and the operator's stop.
int onSteps(void *tally)
{
    auto *t = static_cast<PageTally *>(tally);
    // The first handler call after any first-pass page was counted switches the tally to the
    // second pass.
    if (t->pass == 0 && t->distinct[0] > 0)
        t->pass = 1;
    // A nonzero return makes the engine abandon the statement with SQLITE_INTERRUPT.
    return t->progress->stopAsked() ? 1 : 0;
}

sqlite3_int64 pragmaValue(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_int64 v = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        v = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return v;
}

} // namespace

int lastSyncFailure() { return t_syncFailure; }

void installPageReadCounting()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_real = sqlite3_vfs_find(nullptr);
        // Version 3 is needed because the wrapper forwards the system-call members; otherwise no
        // layer is installed and nothing is ever counted.
        if (!g_real || g_real->iVersion < 3)
            return;
        std::memset(&g_vfs, 0, sizeof g_vfs);
        g_vfs.iVersion = 3;
        // Room for our File header plus the real layer's own file structure, which real() finds
        // right after it.
        g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
        g_vfs.mxPathname = g_real->mxPathname;
        g_vfs.zName = "shop-counting";
        g_vfs.xOpen = xOpen;
        g_vfs.xDelete = xDelete;
        g_vfs.xAccess = xAccess;
        g_vfs.xFullPathname = xFullPathname;
        g_vfs.xDlOpen = xDlOpen;
        g_vfs.xDlError = xDlError;
        g_vfs.xDlSym = xDlSym;
        g_vfs.xDlClose = xDlClose;
        g_vfs.xRandomness = xRandomness;
        g_vfs.xSleep = xSleep;
        g_vfs.xCurrentTime = xCurrentTime;
        g_vfs.xGetLastError = xGetLastError;
        g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        g_vfs.xSetSystemCall = xSetSystemCall;
        g_vfs.xGetSystemCall = xGetSystemCall;
        g_vfs.xNextSystemCall = xNextSystemCall;
        // The 1 makes it the default, so connections opened without naming a layer go through it.
        sqlite3_vfs_register(&g_vfs, 1);
    });
}

namespace {
// A tally of the pages this thread reads from db's file over `passes` passes,
// each distinct page counted once a pass; expected: pages of the first pass,
// the file's when 0.
PageTally *startTally(sqlite3 *db, WorkProgress *progress, double firstPassShare, sqlite3_int64 expected, int passes)
{
    auto *t = new PageTally;
    t->db = db;
    t->progress = progress;
    t->firstPassShare = firstPassShare;
    t->pageSize = pragmaValue(db, "PRAGMA page_size");
    t->pageCount = pragmaValue(db, "PRAGMA page_count");
    t->expected = expected;
    for (int pass = 0; pass < passes; ++pass)
        t->seen[pass].assign(size_t(qMax<sqlite3_int64>(t->pageCount, 0)), false);
    // Replaces any tally this thread already had; the guard's destructor clears it.
    t_tally = t;
    return t;
}
} // namespace

IntegrityCheckProgress::IntegrityCheckProgress(sqlite3 *db, WorkProgress *progress, double firstPassShare)
{
    if (!progress)
        return;
    m_tally = startTally(db, progress, firstPassShare, 0, 2);
    // Called every 1000 virtual-machine instructions of the connection.
    sqlite3_progress_handler(db, 1000, onSteps, m_tally);
}

IntegrityCheckProgress::~IntegrityCheckProgress()
{
    if (!m_tally)
        return;
    // Removed before the tally is freed, so the handler is never called with the deleted tally.
    sqlite3_progress_handler(m_tally->db, 0, nullptr, nullptr);
    t_tally = nullptr;
    delete m_tally;
}

PagesReadProgress::PagesReadProgress(sqlite3 *db, WorkProgress *progress, long long expectedPages)
{
    // Without a positive expected count there is nothing to measure against, so no tally is made.
    if (!progress || expectedPages <= 0)
        return;
    // One pass only: every page counts towards the whole.
    m_tally = startTally(db, progress, 1, expectedPages, 1);
}

PagesReadProgress::~PagesReadProgress()
{
    if (!m_tally)
        return;
    t_tally = nullptr;
    delete m_tally;
}

PagesWrittenProgress::PagesWrittenProgress(WorkProgress *progress, long long expectedPages, const QString &syncText)
{
    if (!progress)
        return;
    m_tally = new WriteTally;
    m_tally->progress = progress;
    // May be 0: writes are then counted but no fraction is shown.
    m_tally->expected = expectedPages;
    m_tally->syncText = syncText;
    t_writes = m_tally;
}

PagesWrittenProgress::~PagesWrittenProgress()
{
    if (!m_tally)
        return;
    t_writes = nullptr;
    delete m_tally;
}
