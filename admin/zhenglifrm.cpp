#include "admin/zhenglifrm.h"
#include "admin/datamaintenance.h"
#include "platform/guard.h"
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tzhengli *zhengli = nullptr;

Tzhengli::Tzhengli(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("zhengli"));
    setWindowTitle(QStringLiteral("历史数据删除"));
    auto *heading = new QLabel(QStringLiteral("历史数据删除（请谨慎操作）"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto *warning = new QLabel(QStringLiteral("删除之前必须进行数据库备份"), this);
    warning->setObjectName(QStringLiteral("Label4"));
    warning->setStyleSheet(QStringLiteral("color: red;"));
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("退出"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("删除"), this));
    line->addWidget(DateTimePicker1);
    line->addWidget(new QLabel(QStringLiteral("之前的历史流水数据"), this));
    line->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *col = new QVBoxLayout(this);
    col->addWidget(heading);
    col->addLayout(line);
    col->addWidget(warning);
    col->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tzhengli::BitBtn1Click()
{
    DeleteHistoryBefore(DateTimePicker1->date());
}
