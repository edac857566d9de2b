#pragma once
#include <QString>
#include <QStringList>
#include "platform/inifile.h"

// The settings file myini.ini and its one section.
namespace ShopSettings {
inline const QString kSection = QStringLiteral("程序参数");
inline const QString kShopName = QStringLiteral("店铺名称");
inline const QString kSlogan = QStringLiteral("广告语");
inline const QString kAddressLine = QStringLiteral("地址电话");

IniFile open();
QString read(const QString &key, const QString &def);
// A display switch: on unless the key holds 0 (missing or not a number reads as on).
bool readSwitch(const QString &key);
void writeSwitch(const QString &key, bool on);
} // namespace ShopSettings

namespace ShopSettings {
// The seven purchase-price switches of the screens that keep one.
const QStringList &switchKeys();
// Writes each switch back as read (missing or unreadable reads as on, so it is
// written as 1), as the screens' check boxes do when they are made.
void settleSwitches();
} // namespace ShopSettings
