/*
 * Reads and writes the shop's one settings section through an IniFile opened afresh for each call.
 * settleSwitches reads every purchase-price switch and writes them all back as 1 or 0.
 */
#include "data/shopsettings.h"
#include "data/database.h"
#include "data/programfolder.h"

namespace ShopSettings {

IniFile open()
{
    IniFile ini(settingsPath());
    // A settings file this opening creates is given permissions taken from the database file's
    // path.
    ini.setPermissionsWhenCreated(permissionsLike(databasePath()));
    return ini;
}

QString read(const QString &key, const QString &def) { return open().readString(kSection, key, def); }

// The default true makes a missing key read as on.
bool readSwitch(const QString &key) { return open().readBool(kSection, key, true); }

void writeSwitch(const QString &key, bool on)
{
    IniFile ini = open();
    ini.writeBool(kSection, key, on);
}

} // namespace ShopSettings

namespace ShopSettings {

const QStringList &switchKeys()
{
    static const QStringList keys = {
        QStringLiteral("显示"), QStringLiteral("显示1"), QStringLiteral("显示2"), QStringLiteral("显示3"),
        QStringLiteral("显示10"), QStringLiteral("显示101"), QStringLiteral("显示102")};
    return keys;
}

void settleSwitches()
{
    IniFile ini = open();
    QList<QPair<QString, QString>> values;
    for (const QString &key : switchKeys())
        values.append({key, ini.readBool(kSection, key, true) ? QStringLiteral("1") : QStringLiteral("0")});
    // One write for every switch, so a missing or unreadable one is stored as 1.
    ini.writeStrings(kSection, values);
}

} // namespace ShopSettings
