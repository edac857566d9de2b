#include "handset/rubudafrm.h"
#include "app/screenroutines.h"
#include "handset/rukudanfrm.h"
#include "platform/guard.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

Trubuda *rubuda = nullptr;

Trubuda::Trubuda(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("rubuda"));
    setWindowTitle(QStringLiteral("入库单补打"));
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
    line->addWidget(new QLabel(QStringLiteral("入库单号"), this));
    line->addWidget(Edit1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 12);
    col->addLayout(line);
    col->addSpacing(8);
    col->addLayout(buttons);
    setMinimumWidth(300);

    FocusNextOnEnter::chain({Edit1}, BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Trubuda::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Trubuda::FormShow()
{
    Edit1->clear();
    Edit1->setFocus();
}

void Trubuda::BitBtn1Click() { rukudan->PreviewSlip(Edit1->text(), this); }
