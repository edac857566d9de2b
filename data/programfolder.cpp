#include "data/programfolder.h"
#include "data/shopfilestate.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <memory>

QString programFolder()
{
    const QString home = qEnvironmentVariable("SHOUJI_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString programFile(const QString &name)
{
    return QDir(programFolder()).filePath(name);
}

// Where the engine finds it: the target of a link, with what lies beside it.
QString databasePath() { return engineFilePath(programFile(QStringLiteral("shouji.db"))); }
QString settingsPath() { return programFile(QStringLiteral("myini.ini")); }
QString backupFolder() { return programFile(QStringLiteral("backup")); }

namespace {
std::unique_ptr<QLockFile> &heldLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}
} // namespace

bool programFolderWritable()
{
    // Tried, not read from the permission bits: they say nothing of a
    // read-only disk, and an administrator's account passes them anyway.
    QTemporaryFile probe(programFile(QStringLiteral(".shouji-probe-XXXXXX")));
    return probe.open();
}

FolderClaim claimProgramFolder()
{
    releaseProgramFolder();
    // Two copies on a read-only folder can write nothing, so need no lock.
    if (!programFolderWritable())
        return FolderClaim::ReadOnly;
    auto lock = std::make_unique<QLockFile>(programFile(QStringLiteral("shouji.lock")));
    // Held for the whole run, however long: only a dead holder's lock is stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        heldLock() = std::move(lock);
        return FolderClaim::Claimed;
    }
    return lock->error() == QLockFile::LockFailedError ? FolderClaim::Taken : FolderClaim::Claimed;
}

void releaseProgramFolder() { heldLock().reset(); }

void removeLeftoverCopies(const QString &folder)
{
    // The database's copies are named after it (a link's target may have a
    // name of its own); in a folder not the program's, only those are ours.
    const QString database = QRegularExpression::escape(QFileInfo(databasePath()).fileName());
    const bool programs = engineFilePath(folder) == engineFilePath(programFolder())
        || engineFilePath(folder) == engineFilePath(backupFolder());
    const QRegularExpression ours(
        QStringLiteral("^(%1)\\.part(-journal|-wal|-shm)?$")
            .arg(programs ? QStringLiteral("shouji\\.db.*|%1.*|.*\\.bak").arg(database) : database + QStringLiteral(".*")),
        QRegularExpression::CaseInsensitiveOption);
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        if (ours.match(name).hasMatch())
            dir.remove(name);
}
