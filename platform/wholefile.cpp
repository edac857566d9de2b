/*
 * Writes files so that the target ends up holding either its old bytes or all of the new ones.
 * WholeFile creates a uniquely named temporary file beside the target and takes writes through
 * QIODevice, keeping the first errno. On commit it syncs, closes and renames the temporary over
 * the target, then syncs the folder. Each failure becomes an AppError worded by writeFailureText;
 * writeWholeFile and copyWholeFile each wrap one WholeFile, and syncAndRename does the last steps
 * for a file written elsewhere.
 */
#include "platform/wholefile.h"
#include "platform/apperror.h"
#include "platform/workprogress.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const QString kWritingOut = QStringLiteral("正在把数据写入磁盘…");
const QString kRemovingCopy = QStringLiteral("正在删除临时文件…");

namespace {
// Copies read at most 1 MiB at a time, so a large source is never held whole in memory.
constexpr qint64 kCopyChunk = 1 << 20;

QByteArray nativeName(const QString &path) { return QFile::encodeName(path); }

[[noreturn]] void throwWriteFailure(int errorNumber, const QString &path, bool targetKept)
{
    throw AppError(writeFailureText(errorNumber, path, targetKept), QString::fromLocal8Bit(std::strerror(errorNumber)));
}

// The rename itself is kept by the folder: synced too, where the system lets
// it. The new bytes are in place either way, so a failure here changes nothing.
void syncFolderOf(const QString &path)
{
    // O_DIRECTORY makes the open fail on anything but a folder; a folder that cannot be opened is
    // simply not synced.
    const int fd = ::open(nativeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// rename() replaces the old file in one step.
void renameOver(const QString &from, const QString &to, bool targetKept)
{
    if (std::rename(nativeName(from).constData(), nativeName(to).constData()) != 0)
        throwWriteFailure(errno, to, targetKept);
    syncFolderOf(to);
}
} // namespace

QString writeFailureText(int errorNumber, const QString &path, bool targetKept)
{
    QString why;
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        why = QStringLiteral("磁盘已满，不能写入文件“%1”。");
        break;
    case EFBIG:
        why = QStringLiteral("文件超出了磁盘所允许的大小，不能写入文件“%1”。");
        break;
    case EROFS:
        why = QStringLiteral("磁盘是只读的，不能写入文件“%1”。");
        break;
    case EACCES:
    case EPERM:
        why = QStringLiteral("没有写入文件“%1”的权限。");
        break;
    case ENOENT:
    case ENOTDIR:
        why = QStringLiteral("文件“%1”所在的文件夹不存在。");
        break;
    case EISDIR:
        why = QStringLiteral("“%1”是一个文件夹，不能写入。");
        break;
    default:
        why = QStringLiteral("写入文件“%1”时出错。");
    }
    why = why.arg(QDir::toNativeSeparators(path));
    // Added when the caller says the old file still stands, so the operator knows nothing of it
    // was lost.
    if (targetKept)
        why += QStringLiteral("原来的文件没有改动。");
    return why;
}

WholeFile::WholeFile(const QString &path, std::optional<QFileDevice::Permissions> whenNew)
{
    // A link is followed: the file it names gets the new bytes.
    const QFileInfo info(path);
    // symLinkTarget gives the path the link points to, so the rename replaces that file and the
    // link itself stays a link.
    m_path = info.isSymLink() ? info.symLinkTarget() : path;
    struct stat old = {};
    m_existed = ::stat(nativeName(m_path).constData(), &old) == 0;
    // A random eight-hex-digit suffix may clash with an existing file; O_EXCL then fails with
    // EEXIST and a new name is tried, up to about a hundred clashes before giving up.
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temp
            = m_path + QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // Until it has the old file's permissions, nobody else reads it.
        m_fd = ::open(nativeName(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_existed ? 0600 : 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt > 100)) {
            const int failure = errno;
            m_temp.clear();
            throwWriteFailure(failure, m_path, m_existed);
        }
    }
    // An existing target's mode bits, setuid and sticky included, go onto the temporary before any
    // byte is written; a new file gets whenNew, or the 0666 asked for by open less the umask.
    if (m_existed)
        ::fchmod(m_fd, old.st_mode & 07777);
    else if (whenNew)
        QFile::setPermissions(m_temp, *whenNew);
    // Unbuffered sends every QIODevice write straight to writeData, so a failure is recorded at
    // once rather than at a later flush.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

WholeFile::~WholeFile() { discard(); }

void WholeFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.isEmpty())
        ::unlink(nativeName(m_temp).constData());
    m_temp.clear();
}

qint64 WholeFile::writeData(const char *data, qint64 len)
{
    // After one failure every later write fails too, so commit reports the first errno met.
    if (m_errno)
        return -1;
    qint64 done = 0;
    while (done < len) {
        const ssize_t n = ::write(m_fd, data + done, size_t(len - done));
        // A write interrupted by a signal is retried, a short write loops for the rest, and a zero
        // return counts as EIO so the loop cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_errno = n < 0 ? errno : EIO;
            return -1;
        }
        done += n;
    }
    return done;
}

bool WholeFile::seek(qint64 pos) { return m_fd >= 0 && ::lseek(m_fd, pos, SEEK_SET) == pos && QIODevice::seek(pos); }

void WholeFile::append(const QByteArray &bytes)
{
    if (write(bytes) != bytes.size())
        fail();
}

void WholeFile::fail() const { throwWriteFailure(m_errno ? m_errno : EIO, m_path, m_existed); }

void WholeFile::commit()
{
    if (m_errno || m_fd < 0)
        fail();
    // Written to the disk before it takes the old file's place: a failure of
    // the last buffered write shows here, while the old file still stands.
    if (::fsync(m_fd) != 0)
        m_errno = errno;
    // The first error is kept: a close failure after a sync failure does not replace it.
    if (::close(m_fd) != 0 && !m_errno)
        m_errno = errno;
    m_fd = -1;
    if (m_errno)
        fail();
    // If the rename throws, m_temp is still set, so the destructor removes the temporary.
    renameOver(m_temp, m_path, m_existed);
    m_temp.clear();
    QIODevice::close();
}

void writeWholeFile(const QString &path, const QByteArray &bytes, std::optional<QFileDevice::Permissions> whenNew)
{
    WholeFile file(path, whenNew);
    file.append(bytes);
    file.commit();
}

void copyWholeFile(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法读取文件“%1”。").arg(QDir::toNativeSeparators(from)), in.errorString());
    WholeFile out(to);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            throw AppError(QStringLiteral("无法读取文件“%1”。").arg(QDir::toNativeSeparators(from)), in.errorString());
        out.append(chunk);
    }
    out.commit();
}

void syncAndRename(const QString &made, const QString &target, WorkProgress *progress)
{
    const bool targetKept = QFileInfo::exists(target);
    const int fd = ::open(nativeName(made).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwWriteFailure(errno, target, targetKept);
    int synced;
    {
        const WorkProgress::Busy busy(progress, kWritingOut);
        synced = ::fsync(fd) == 0 ? 0 : errno;
    }
    ::close(fd);
    if (synced)
        throwWriteFailure(synced, target, targetKept);
    // The replaced file's space goes back to the disk inside the rename.
    const WorkProgress::Busy busy(progress, targetKept ? QStringLiteral("正在替换原来的文件…") : kWritingOut);
    renameOver(made, target, targetKept);
}
