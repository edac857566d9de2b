#pragma once
#include <QString>
#include <QStringList>

class QLineEdit;

// The fields the login writes the operator's name into. Each screen that keeps
// the operator adds its row to the table in currentoperator.cpp.
namespace CurrentOperator {

struct Carrier {
    const char *form;
    const char *field;
};

QStringList carrierNames(); // "form.field", in the order written
// Writes the name into every carrier of the forms that exist.
void writeCarriers(const QString &name);

} // namespace CurrentOperator
