/*
 * Builds the shared frame of the stock edit dialogs. The constructor makes the two buttons. A
 * subclass passes its labelled inputs to build, marks its numeric inputs with takeNumbers, and in
 * its save slot checks required inputs with filled before it writes.
 */
#include "goods/stockeditdialog.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "screenkit/screenroutines.h"
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

StockEditDialog::StockEditDialog(const QString &instance, const QString &caption, QWidget *parent) : QDialog(parent)
{
    setObjectName(instance);
    setWindowTitle(caption);
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("保存修改"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("退出"));
    // Saving goes through the pure virtual BitBtn2Click that each subclass supplies; 退出 only
    // rejects the dialog.
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &StockEditDialog::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void StockEditDialog::build(const QList<InputRow> &inputs)
{
    placeAboveButtons(this, makeGridRows(this, inputs), {BitBtn2, BitBtn1});
    QList<QWidget *> chain;
    for (const InputRow &row : inputs)
        chain << row.input;
    FocusNextOnEnter::chain(chain, BitBtn2, false);
}

void StockEditDialog::takeNumbers(const QList<QLineEdit *> &inputs)
{
    for (QLineEdit *e : inputs)
        new NumericKeyFilter(e, true);
}

bool StockEditDialog::filled(QWidget *input, const QString &text, const QString &message)
{
    // The text is tested exactly as the caller passed it, so only an empty string is refused.
    if (!text.isEmpty())
        return true;
    Msg::error(QStringLiteral("提示"), message);
    input->setFocus();
    return false;
}
