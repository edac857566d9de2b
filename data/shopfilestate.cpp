#include "data/shopfilestate.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <memory>
#include <utility>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool allowed(const QString &path, int mode)
{
    // As the system judges this program's user: a read-only disk, the
    // permissions, and an administrator who passes them.
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

quint32 word(const QByteArray &bytes, int at, bool bigEndian = true)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(bytes[at + i])) << (bigEndian ? 24 - 8 * i : 8 * i);
    return v;
}

// The log's running checksum, as the engine sums it, over bytes[from, to).
void addToSum(const QByteArray &bytes, int from, int to, bool bigEndian, quint32 sum[2])
{
    for (int i = from; i < to; i += 8) {
        sum[0] += word(bytes, i, bigEndian) + sum[1];
        sum[1] += word(bytes, i + 4, bigEndian) + sum[0];
    }
}

// Whether the engine's recovery of the log finds a commit in it: a whole
// header, then frames of its salt and checksums up to one that ends a
// transaction. A log too short for a header holds none; one it cannot read
// is taken to hold one.
bool logHoldsCommit(const QString &log)
{
    QFile f(log);
    if (f.size() < 32)
        return false;
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray header = f.read(32);
    if (header.size() < 32 || (word(header, 0) & ~1u) != 0x377f0682 || word(header, 4) != 3007000)
        return false;
    const quint32 pageSize = word(header, 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return false;
    const bool bigEndian = word(header, 0) & 1;
    quint32 sum[2] = {0, 0};
    addToSum(header, 0, 24, bigEndian, sum);
    if (sum[0] != word(header, 24) || sum[1] != word(header, 28))
        return false;
    for (;;) {
        const QByteArray frame = f.read(24 + pageSize);
        if (frame.size() < int(24 + pageSize) || word(frame, 0) == 0 || frame.mid(8, 8) != header.mid(16, 8))
            return false;
        addToSum(frame, 0, 8, bigEndian, sum);
        addToSum(frame, 24, frame.size(), bigEndian, sum);
        if (sum[0] != word(frame, 16) || sum[1] != word(frame, 20))
            return false;
        if (word(frame, 4) != 0)
            return true;
    }
}

QString names(const QStringList &parts)
{
    if (parts.size() < 2)
        return parts.value(0);
    return parts.mid(0, parts.size() - 1).join(QStringLiteral("、")) + QStringLiteral("和") + parts.last();
}

// A database file opened through the engine's file layer, which keeps the
// handle open while a connection of this program holds a lock on the file.
class EngineFile {
public:
    explicit EngineFile(const QString &path)
        // The engine passes names with two closing zeros (for its options).
        : m_name(QFile::encodeName(path) + QByteArray(2, '\0')), m_vfs(sqlite3_vfs_find(nullptr))
    {
        if (!m_vfs)
            return;
        m_space.reset(new sqlite3_int64[size_t(m_vfs->szOsFile) / sizeof(sqlite3_int64) + 1]());
        m_file = reinterpret_cast<sqlite3_file *>(m_space.get());
        int flags = 0;
        if (m_vfs->xOpen(m_vfs, m_name.constData(), m_file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags)
            != SQLITE_OK) {
            if (m_file->pMethods)
                m_file->pMethods->xClose(m_file);
            m_file = nullptr;
        }
    }
    ~EngineFile()
    {
        if (m_file)
            m_file->pMethods->xClose(m_file);
    }
    EngineFile(const EngineFile &) = delete;
    EngineFile &operator=(const EngineFile &) = delete;

    QByteArray read(qint64 offset, int size) const
    {
        if (!m_file || size <= 0)
            return {};
        QByteArray bytes(size, '\0');
        const int rc = m_file->pMethods->xRead(m_file, bytes.data(), size, offset);
        if (rc == SQLITE_IOERR_SHORT_READ) {
            // The engine fills what lies past the end with zeros.
            sqlite3_int64 length = 0;
            m_file->pMethods->xFileSize(m_file, &length);
            bytes.truncate(int(qBound<sqlite3_int64>(0, length - offset, sqlite3_int64(size))));
        } else if (rc != SQLITE_OK) {
            return {};
        }
        return bytes;
    }
    // The engine's own test for a save under way: a connection of this
    // program, or another program's, holds the reserved lock.
    bool reserved() const
    {
        int held = 0;
        return m_file && m_file->pMethods->xCheckReservedLock(m_file, &held) == SQLITE_OK && held;
    }
    // Whether another program holds the file whole, so that not even a
    // reader's lock can be had; asked of the engine's locks, which keep count
    // of this program's own.
    bool heldWhole() const
    {
        if (!m_file)
            return false;
        const int rc = m_file->pMethods->xLock(m_file, SQLITE_LOCK_SHARED);
        if (rc == SQLITE_OK)
            m_file->pMethods->xUnlock(m_file, SQLITE_LOCK_NONE);
        return (rc & 0xff) == SQLITE_BUSY;
    }

private:
    QByteArray m_name;
    sqlite3_vfs *m_vfs;
    std::unique_ptr<sqlite3_int64[]> m_space;
    sqlite3_file *m_file = nullptr;
};

// Whether the journal's first byte is not zero, as the engine reads it: one
// that cannot be read counts as not zero.
bool journalBegun(const QString &path)
{
    QFile journal(path);
    if (journal.size() == 0)
        return false;
    char first = 1;
    if (journal.open(QIODevice::ReadOnly) && !journal.getChar(&first))
        first = 0;
    return first != 0;
}

// Whether the engine, opening the empty file at path beside the database,
// would give it the database's permissions: it does so where it may.
bool modeWouldChange(const QString &path, const struct stat &database)
{
    struct stat st = {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_size == 0
        && (st.st_uid == geteuid() || geteuid() == 0) && (st.st_mode & 0777) != (database.st_mode & 0777);
}

QByteArray statSignature(const QString &path)
{
    struct stat st = {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArrayLiteral("-");
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':'
        + QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + ':' + QByteArray::number(qlonglong(st.st_ctim.tv_sec))
        + '.' + QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
}
} // namespace

QString engineFilePath(const QString &path)
{
    const QFileInfo info(path);
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.absoluteFilePath() : target;
}

QByteArray readDatabaseBytes(const QString &path, qint64 offset, int size)
{
    return EngineFile(path).read(offset, size);
}

ShopFileState observeShopFile(const QString &path)
{
    ShopFileState s;
    s.fileReadable = allowed(path, R_OK);
    const EngineFile file(path);
    const QByteArray header = file.read(0, 20);
    s.logging = header.size() == 20 && (header[18] == 2 || header[19] == 2);
    s.fileWritable = allowed(path, W_OK);
    s.folderWritable = allowed(QFileInfo(path).absolutePath(), W_OK);
    const QString log = path + QStringLiteral("-wal");
    s.log = QFileInfo::exists(log);
    s.logReadable = !s.log || allowed(log, R_OK);
    s.logWritable = s.log && allowed(log, W_OK);
    const QString shm = path + QStringLiteral("-shm");
    s.sharedMemory = QFileInfo::exists(shm);
    // Read (to its first commit, a killed writer's long log whole) only where
    // no shared memory indexes it, or an empty one would be made again.
    s.logCommits = s.log && (!s.sharedMemory || QFileInfo(shm).size() == 0) && logHoldsCommit(log);
    s.sharedMemoryReadable = !s.sharedMemory || allowed(shm, R_OK);
    s.sharedMemoryWritable = s.sharedMemory && allowed(shm, W_OK);
    // The engine's rule: a journal is hot when no connection holds the
    // file's reserved lock, the file has pages and the journal's first byte
    // is not zero. The lock is looked at again after the byte: a save begun
    // in between writes its journal under it.
    const QString journal = path + QStringLiteral("-journal");
    const bool journalLies = QFileInfo::exists(journal);
    s.journalReadable = !journalLies || allowed(journal, R_OK);
    s.journalWritable = journalLies && allowed(journal, W_OK);
    struct stat database = {};
    if (stat(QFile::encodeName(path).constData(), &database) == 0) {
        s.emptyLogModeDiffers = s.log && modeWouldChange(log, database);
        s.emptySharedMemoryModeDiffers = s.sharedMemory && modeWouldChange(shm, database);
    }
    s.heldWhole = file.heldWhole();
    s.saveUnderWay = file.reserved();
    if (journalLies && !s.saveUnderWay && QFileInfo(path).size() > 0 && journalBegun(journal)) {
        s.saveUnderWay = file.reserved();
        s.hotJournal = !s.saveUnderWay;
    }
    return s;
}

OpenChoice chooseOpening(const QString &path, const ShopFileState &s, bool readOnly)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const auto besideFile = [&](const char *suffix) {
        return QStringLiteral("“%1%2”").arg(info.fileName(), QLatin1String(suffix));
    };
    // Writing makes what is missing beside the file (the log, its shared
    // memory, the journal that changes it to logging) and removes a
    // journal it rolled back: that takes the folder.
    const bool folderNeeded = !s.log || !s.sharedMemory || !s.logging || s.hotJournal;
    // Everything that keeps it from being written, the folder first.
    QStringList blocked, shown;
    const auto unless = [&](bool ok, const QString &what, const QString &asShown) {
        if (!ok) {
            blocked << what;
            shown << asShown;
        }
    };
    unless(!folderNeeded || s.folderWritable, folder, QStringLiteral("这个文件夹"));
    for (const auto &[ok, suffix] : {std::pair{s.fileWritable, ""}, std::pair{!s.log || s.logWritable, "-wal"},
                                     std::pair{!s.sharedMemory || s.sharedMemoryWritable, "-shm"},
                                     std::pair{!s.hotJournal || s.journalWritable, "-journal"}})
        unless(ok, path + QLatin1String(suffix), besideFile(suffix));
    OpenChoice c;
    c.cannotWrite = blocked.value(0);
    const bool canWrite = c.cannotWrite.isEmpty();
    // The engine reads the log through a shared memory; without one, and
    // where this run may not make one, the file alone can be read. One beside
    // no log is stale (a writer keeps its log while it runs), and an empty one
    // the engine would change: both are made again.
    const bool logFile = s.logging || s.log;
    const bool indexed = s.sharedMemory && s.log && !s.emptySharedMemoryModeDiffers;

    enum { None, Log, Journal } leftover = None;
    if ((s.hotJournal || !readOnly) && canWrite) {
        c.way = OpenWay::Write;
    } else if (s.hotJournal) {
        leftover = Journal;
    } else if (logFile && !indexed && s.heldWhole) {
        // A writer that keeps its log's index to itself holds the file whole.
        c.way = OpenWay::Wait;
    } else if (logFile && !indexed && s.logCommits) {
        // The engine makes the shared memory (with the file's permissions)
        // only where this run may keep it.
        if (canWrite)
            c.way = OpenWay::ReadInPlace;
        else
            leftover = Log;
    } else if (logFile && (!indexed || s.emptyLogModeDiffers)) {
        c.way = OpenWay::ReadAsItStands;
    } else {
        c.way = OpenWay::ReadInPlace;
    }

    // What the way reads must be readable: the file, the log and shared
    // memory unless read as it stands (a log refused is read too), a
    // journal that puts the file back.
    QStringList unreadable;
    const bool inPlace = c.way != OpenWay::ReadAsItStands && c.way != OpenWay::Wait;
    for (const auto &[ok, suffix] : {std::pair{s.fileReadable, ""}, std::pair{!inPlace || s.logReadable, "-wal"},
                                     std::pair{!inPlace || s.sharedMemoryReadable, "-shm"},
                                     std::pair{!s.hotJournal || s.journalReadable, "-journal"}})
        if (!ok)
            unreadable << besideFile(suffix);

    const QString where = QStringLiteral("文件夹“%1”中").arg(QDir::toNativeSeparators(folder));
    if (leftover != None) {
        for (const QString &name : unreadable)
            if (!shown.contains(name))
                shown << name;
        const QString made = unreadable.isEmpty() ? QStringLiteral("可写") : QStringLiteral("可读写");
        const QString what = leftover == Journal
            ? QStringLiteral("是一次没有完成的保存。请把%1设为%2，好让本系统用它把数据库文件恢复到那次保存之前。")
            : QStringLiteral("存有已经保存、但还没有写进数据库文件的数据。请把%1设为%2，好让本系统把这些数据写进数据库文件。");
        c.way = OpenWay::Refuse;
        c.refusal = where
            + QStringLiteral("数据库文件“%1”旁的%2").arg(info.fileName(), besideFile(leftover == Journal ? "-journal" : "-wal"))
            + what.arg(names(shown), made);
    } else if (!unreadable.isEmpty()) {
        const QString subject = unreadable.first() == besideFile("")
            ? QStringLiteral("数据库文件%1").arg(names(unreadable))
            : QStringLiteral("数据库文件“%1”旁的%2").arg(info.fileName(), names(unreadable));
        // Where nothing else keeps the file from being written, they are
        // to be written too.
        bool writesOnce = true;
        for (const QString &name : shown)
            writesOnce = writesOnce && unreadable.contains(name);
        c.way = OpenWay::Refuse;
        c.refusal = where + subject
            + QStringLiteral("不能读取。请把%1设为%2，好让本系统读取数据库。")
                  .arg(names(unreadable), writesOnce ? QStringLiteral("可读写") : QStringLiteral("可读"));
    }
    return c;
}

QByteArray shopFilesSignature(const QString &path)
{
    QByteArray signature = statSignature(path) + '|' + readDatabaseBytes(path, 24, 4).toHex();
    const QString log = path + QStringLiteral("-wal");
    signature += '|' + statSignature(log);
    QFile f(log);
    if (f.open(QIODevice::ReadOnly))
        signature += f.read(32).toHex();
    for (const char *beside : {"-shm", "-journal"})
        signature += QFileInfo::exists(path + QLatin1String(beside)) ? "|+" : "|-";
    return signature;
}
