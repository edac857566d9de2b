#pragma once
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

// The history database named on the command line, copied into a fresh program
// folder (SHOUJI_HOME points there), so that the file given stays as it was
// made. Returns the copy's path, or nothing after saying why.
inline QString copyIntoProgramFolder(const char *program, int argc, char **argv, const QTemporaryDir &dir)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <history.db>\n", program);
        return {};
    }
    const QString path = dir.filePath(QStringLiteral("shouji.db"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), path)) {
        std::fprintf(stderr, "%s: cannot copy %s\n", program, argv[1]);
        return {};
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("SHOUJI_HOME", dir.path().toLocal8Bit());
    return path;
}
