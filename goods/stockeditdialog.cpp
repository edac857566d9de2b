#include "goods/stockeditdialog.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "screenkit/screenroutines.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

StockEditDialog::StockEditDialog(const QString &instance, const QString &caption, QWidget *parent) : QDialog(parent)
{
    setObjectName(instance);
    setWindowTitle(caption);
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("保存修改"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("退出"));
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &StockEditDialog::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void StockEditDialog::build(const QList<std::pair<QString, QWidget *>> &inputs, const QList<QLineEdit *> &amounts,
                            const QList<QLineEdit *> &quantities)
{
    auto *grid = new QGridLayout;
    QList<QWidget *> chain;
    for (int r = 0; r < inputs.size(); ++r) {
        QWidget *input = inputs[r].second;
        grid->addWidget(new QLabel(inputs[r].first, this), r, 0);
        grid->addWidget(input, r, 1);
        if (amounts.contains(input))
            grid->addWidget(new QLabel(QStringLiteral("元"), this), r, 2);
        chain << input;
    }
    for (QLineEdit *e : amounts + quantities)
        new NumericKeyFilter(e, true);
    FocusNextOnEnter::chain(chain, BitBtn2, false);
    auto *col = new QVBoxLayout(this);
    col->addLayout(grid);
    col->addLayout(makeButtonRow({BitBtn2, BitBtn1}));
}

bool StockEditDialog::filled(QWidget *input, const QString &text, const QString &message)
{
    if (!text.isEmpty())
        return true;
    Msg::error(QStringLiteral("提示"), message);
    input->setFocus();
    return false;
}
