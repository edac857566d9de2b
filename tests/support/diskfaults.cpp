/*
 * Replaces write, pwrite64, fsync and fdatasync for the test program. Each asks fails whether the
 * descriptor's file lies under the armed folder and must fail; otherwise it forwards to the next
 * definition found by dlsym. DiskFault's constructor sets the shared folder, kind and threshold
 * under the mutex, then arms; the destructor only disarms.
 */
#include "support/diskfaults.h"
#include <QDir>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {
std::atomic<bool> armed{false};
std::mutex faultMutex;
std::string faultFolder; // with a trailing slash
DiskFault::Kind faultKind = DiskFault::Full;
int fullFrom = 1;
int writesSeen = 0;

// Whether a write, or a sync, on the descriptor must fail; errno is set when so.
bool fails(int fd, bool sync)
{
    if (!armed.load(std::memory_order_relaxed))
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    const std::lock_guard<std::mutex> lock(faultMutex);
    if (std::strncmp(target, faultFolder.c_str(), faultFolder.size()) != 0)
        return false;
    // Only writes count. With fromWrite 3, writes 1 and 2 pass and every write from 3 on fails.
    // Syncs skip the threshold.
    if (!sync && ++writesSeen < fullFrom)
        return false;
    // Full fails writes and lets syncs through; the two sync kinds do the reverse, so their writes
    // always pass.
    if (sync == (faultKind == DiskFault::Full))
        return false;
    errno = faultKind == DiskFault::SyncFails ? EIO : ENOSPC;
    return true;
}

template <class F> F real(const char *name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }
} // namespace

DiskFault::DiskFault(const QString &folder, Kind kind, int fromWrite)
{
    const std::lock_guard<std::mutex> lock(faultMutex);
    // The canonical path matches the resolved /proc link. The trailing slash keeps a sibling
    // folder sharing the prefix out.
    faultFolder = QFile::encodeName(QDir(folder).canonicalPath()).toStdString() + "/";
    faultKind = kind;
    fullFrom = fromWrite;
    writesSeen = 0;
    armed = true;
}

DiskFault::~DiskFault() { armed = false; }

int DiskFault::writes() const
{
    const std::lock_guard<std::mutex> lock(faultMutex);
    return writesSeen;
}

extern "C" {
ssize_t write(int fd, const void *buf, size_t count)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    return fails(fd, false) ? -1 : next(fd, buf, count);
}

ssize_t pwrite64(int fd, const void *buf, size_t count, off_t offset)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite64");
    return fails(fd, false) ? -1 : next(fd, buf, count, offset);
}

int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    return fails(fd, true) ? -1 : next(fd);
}

int fdatasync(int fd)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    return fails(fd, true) ? -1 : next(fd);
}
}
