/*
 * Registry of forms by instance name, kept in a function-local static list in insertion order.
 * Entries hold QPointer, so a destroyed form turns into nullptr. find returns the first entry
 * whose name matches.
 */
#include "app/forms.h"
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

namespace Forms {
namespace {
QList<QPair<QString, QPointer<QWidget>>> &registry()
{
    static QList<QPair<QString, QPointer<QWidget>>> r;
    return r;
}
} // namespace

void add(const QString &instance, QWidget *form)
{
    registry().append({instance, form});
}

QWidget *find(const QString &instance)
{
    for (const auto &e : registry())
        if (e.first == instance)
            return e.second;
    return nullptr;
}

QStringList names()
{
    QStringList out;
    for (const auto &e : registry())
        out << e.first;
    return out;
}

void clear() { registry().clear(); }

} // namespace Forms
