#include "data/programfolder.h"
#include <QCoreApplication>
#include <QDir>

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

QString databasePath() { return programFile(QStringLiteral("shouji.db")); }
QString settingsPath() { return programFile(QStringLiteral("myini.ini")); }
