#include "app/currentoperator.h"
#include "app/forms.h"
#include <QLineEdit>

namespace CurrentOperator {
namespace {
// Form instance and field, in the order the login writes them.
const Carrier kCarriers[] = {
    {"main", "Edit1"},
    {"rukudan", "Edit2"},
    {"chuku", "Edit2"},
    {"xiugaimima", "Edit1"},
    {"chuku", "Edit5"},
    {"xinhuiyuan", "Edit1"},
    {"caituihuan", "Edit3"},
};
} // namespace

QStringList carrierNames()
{
    QStringList out;
    for (const Carrier &c : kCarriers)
        out << QString::fromLatin1(c.form) + QLatin1Char('.') + QString::fromLatin1(c.field);
    return out;
}

void writeCarriers(const QString &name)
{
    for (const Carrier &c : kCarriers) {
        QWidget *form = Forms::find(QString::fromLatin1(c.form));
        if (!form)
            continue;
        if (auto *edit = form->findChild<QLineEdit *>(QString::fromLatin1(c.field)))
            edit->setText(name);
    }
}

} // namespace CurrentOperator
