#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// The forms made once at start-up, by instance name ("main", "rukudan"), so
// the main window and the login reach them without knowing their classes.
namespace Forms {
void add(const QString &instance, QWidget *form);
QWidget *find(const QString &instance);
QStringList names();
void clear();
} // namespace Forms
