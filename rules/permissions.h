#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

inline const QString kAdministratorName = QStringLiteral("系统管理员");

// The administrator's initial password, a build setting.
QString initialAdminPassword();

// A right and the main-window commands (by object name) it enables.
struct PermissionRule {
    QString name;
    QStringList commands;
};

// The rights the login tests, in the order it tests them.
const QVector<PermissionRule> &permissionRules();
// Every command governed by a right.
QStringList governedCommands();

bool IsAdministrator(const QString &operatorName);
// Whether 权限清单 holds the right for the operator (on DM1's scratch query).
bool HasPermission(const QString &operatorName, const QString &permission);
