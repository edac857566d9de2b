/*
 * Holds the table of form-instance and field names that show the logged-in operator, and writes a
 * name into each of them. Forms are found through Forms::find and fields by object name as
 * QLineEdit children. A table row therefore never needs the form's class.
 */
#include "app/currentoperator.h"
#include "app/forms.h"
#include <QLineEdit>

namespace CurrentOperator {
namespace {
// Form instance and field, in the order the login writes them; forms not
// made (yet) are passed over.
const Carrier kCarriers[] = {
    {"main", "Edit1"},
    {"rukudan", "Edit2"},
    {"chuku", "Edit2"},
    {"peijianxiaoshou", "Edit2"},
    {"xiugaimima", "Edit1"},
    {"haokaxiaoshou", "Edit2"},
    {"chichu", "Edit3"},
    {"haokaruku", "Edit1"},
    {"peijianruku", "Edit1"},
    {"chuku", "Edit5"},
    {"zhijiechuku", "Edit9"},
    {"songxiu", "Edit5"},
    {"qujidengji", "Edit5"},
    {"haokakucun", "Edit1"},
    {"haokarukuchaxun", "Edit1"},
    {"chukulinghuochaxun", "Edit11"},
    {"peijianxiaoshouchaxun", "Edit11"},
    {"haokaxiaoshouchaxun", "Edit11"},
    {"kucunchaxun", "Edit6"},
    {"peijiankucun", "Edit3"},
    {"peijianrukuchaxun", "Edit1"},
    {"rukumingxi", "Edit1"},
    {"xinhuiyuan", "Edit1"},
    {"huizong", "Edit11"},
    {"caituihuan", "Edit3"},
    {"xiaoshoutuihuan", "Edit2"},
    {"daoru", "Edit3"},
    {"quji", "Edit11"},
    {"weixiulishi", "Edit11"},
};
} // namespace

// Builds one "form.field" string per row, in table order. For example, {"chuku", "Edit5"} gives
// "chuku.Edit5". chuku appears twice, so both of its fields are listed.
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
        // A form that is not registered, or a field that the form lacks, is skipped without error.
        if (!form)
            continue;
        if (auto *edit = form->findChild<QLineEdit *>(QString::fromLatin1(c.field)))
            edit->setText(name);
    }
}

} // namespace CurrentOperator
