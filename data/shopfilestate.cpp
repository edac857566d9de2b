#include "data/shopfilestate.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

namespace {
bool writable(const QString &path)
{
    // As the system judges this program's user: a read-only disk, the
    // permissions, and an administrator who passes them.
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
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
// transaction. A log it cannot read is taken to hold one.
bool logHoldsCommit(const QString &log)
{
    QFile f(log);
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
} // namespace

ShopFileState observeShopFile(const QString &path)
{
    ShopFileState s;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray header = file.read(20);
        s.logging = header.size() == 20 && (header[18] == 2 || header[19] == 2);
    }
    s.fileWritable = writable(path);
    s.folderWritable = writable(QFileInfo(path).absolutePath());
    const QString log = path + QStringLiteral("-wal");
    s.log = QFileInfo::exists(log);
    s.logCommits = s.log && logHoldsCommit(log);
    s.logWritable = s.log && writable(log);
    const QString shm = path + QStringLiteral("-shm");
    s.sharedMemory = QFileInfo::exists(shm);
    s.sharedMemoryWritable = s.sharedMemory && writable(shm);
    // The engine's rule: a journal is hot when its first byte is not zero
    // (or it cannot be read) beside a file that has pages. A journal a live
    // writer holds looks hot too; that writer is another program's.
    QFile journal(path + QStringLiteral("-journal"));
    s.journal = journal.exists();
    if (s.journal && journal.size() > 0 && file.size() > 0) {
        char first = 1;
        if (journal.open(QIODevice::ReadOnly))
            journal.getChar(&first);
        s.hotJournal = first != 0;
    }
    s.journalWritable = s.journal && writable(journal.fileName());
    return s;
}

OpenChoice chooseOpening(const QString &path, const ShopFileState &s, bool readOnly)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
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
        unless(ok, path + QLatin1String(suffix), QStringLiteral("“%1%2”").arg(info.fileName(), QLatin1String(suffix)));
    OpenChoice c;
    c.cannotWrite = blocked.value(0);
    const bool canWrite = c.cannotWrite.isEmpty();

    if ((s.hotJournal || !readOnly) && canWrite) {
        c.way = OpenWay::Write;
    } else if (s.logCommits && !s.hotJournal && (s.sharedMemory || canWrite)) {
        // The engine reads the log through its shared memory, and makes that
        // (with the file's permissions) only where this run may keep it.
        c.way = OpenWay::ReadInPlace;
    } else if (!s.logCommits && !s.hotJournal) {
        // Beside a writer, or a file in rollback journalling that nothing lies
        // beside, the engine makes nothing; otherwise the file alone holds
        // the data.
        const bool besideWriter = canWrite && s.log && s.sharedMemory;
        c.way = besideWriter || (!s.logging && !s.log && !s.journal) ? OpenWay::ReadInPlace : OpenWay::ReadAsItStands;
    } else {
        const QString leftover = info.fileName() + (s.hotJournal ? QStringLiteral("-journal") : QStringLiteral("-wal"));
        const QString what = s.hotJournal
            ? QStringLiteral("是一次没有完成的保存。请把%1设为可写，好让本系统用它把数据库文件恢复到那次保存之前。")
            : QStringLiteral("存有已经保存、但还没有写进数据库文件的数据。请把%1设为可写，好让本系统把这些数据写进数据库文件。");
        c.refusal = QStringLiteral("文件夹“%1”中数据库文件“%2”旁的“%3”")
                        .arg(QDir::toNativeSeparators(folder), info.fileName(), leftover)
            + what.arg(names(shown));
    }
    return c;
}
