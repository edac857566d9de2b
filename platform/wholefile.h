#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <optional>

// A file written whole or not at all. The bytes go into a new file beside the
// target, which is synced to the disk and only then renamed over the target:
// the target holds either its old bytes or all of the new ones. Every write,
// the sync, the close and the rename are checked; a failure throws AppError
// saying why in the operator's words ("磁盘已满…"), with the system's own in
// its details, and the new file goes again. Writes through the device (a PDF
// writer's) that fail are remembered and make commit() fail.
class WholeFile : public QIODevice {
public:
    // A target that does not exist yet gets whenNew, or the usual permissions
    // of a new file; an existing target keeps its own.
    explicit WholeFile(const QString &path, std::optional<QFileDevice::Permissions> whenNew = {});
    // Without commit() the target stays as it was.
    ~WholeFile() override;
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    void append(const QByteArray &bytes);
    void commit();
    // Throws the first failure met so far, or the one of the last call.
    [[noreturn]] void fail() const;
    bool failed() const { return m_errno != 0; }
    // Keeps the file's own position with the device's.
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    void discard();
    QString m_path;
    QString m_temp;
    bool m_existed = false;
    int m_fd = -1;
    int m_errno = 0;
};

// The bytes of a whole file, written as above.
void writeWholeFile(const QString &path, const QByteArray &bytes, std::optional<QFileDevice::Permissions> whenNew = {});
// A file's bytes as they are, copied as above.
void copyWholeFile(const QString &from, const QString &to);
class WorkProgress;

// Puts a file another writer made beside its target (the engine's copy of a
// database) in place: synced, then renamed over the target. With progress,
// both show as steps without a length.
void syncAndRename(const QString &made, const QString &target, WorkProgress *progress = nullptr);

// What a step that only waits for the disk says.
extern const QString kWritingOut;
// What removing a copy left by a stop or a failure says.
extern const QString kRemovingCopy;

// Why writing a file failed, for the operator: the cause the system gave
// (errno) in Chinese, naming the file.
QString writeFailureText(int errorNumber, const QString &path, bool targetKept = false);
