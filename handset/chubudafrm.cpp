#include "handset/chubudafrm.h"
#include "app/screenroutines.h"
#include "data/shopsettings.h"
#include "handset/chukufrm.h"
#include "platform/guard.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

Tchubuda *chubuda = nullptr;

Tchubuda::Tchubuda(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("chubuda"));
    setWindowTitle(QStringLiteral("出库单补打"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(160);
    BitBtn1 = new QPushButton(QStringLiteral("补打"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("退出"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("出库单号"), this));
    line->addWidget(Edit1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *col = new QVBoxLayout(this);
    col->addLayout(line);
    col->addLayout(buttons);

    FocusNextOnEnter::chain({Edit1}, BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tchubuda::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tchubuda::FormShow()
{
    Edit1->clear();
    Edit1->setFocus();
}

// The switch is read from the file at every reprint; the number is not
// looked up first, so one without lines prints a slip without lines.
void Tchubuda::BitBtn1Click()
{
    if (chuku)
        chuku->PreviewSlip(Edit1->text(), ShopSettings::readSwitch(QStringLiteral("显示")), this);
}
