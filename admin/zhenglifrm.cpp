/*
 * Dialog that asks for a cut-off date and passes it to deleteHistoryBefore when 确定 is clicked,
 * while 退出 rejects the dialog. The middle row reads as one sentence: a label, the date picker,
 * then another label. The date therefore sits inside the text "删除 … 之前的历史流水数据", with the red
 * backup warning beneath it.
 */
#include "admin/zhenglifrm.h"
#include "admin/datamaintenance.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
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
    QLabel *heading = makeLabel(this, "Label1", QStringLiteral("历史数据删除（请谨慎操作）"));
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);
    DateTimePicker1 = makeDateEdit(this, "DateTimePicker1");
    QLabel *warning = makeLabel(this, "Label4", QStringLiteral("删除之前必须进行数据库备份"));
    warning->setStyleSheet(QStringLiteral("color: red;"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));

    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("删除"), this));
    line->addWidget(DateTimePicker1);
    line->addWidget(new QLabel(QStringLiteral("之前的历史流水数据"), this));
    line->addStretch();
    auto *col = new QVBoxLayout(this);
    col->addWidget(heading);
    col->addLayout(line);
    col->addWidget(warning);
    col->addLayout(makeButtonRow({BitBtn1, BitBtn2}));

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tzhengli::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The dialog stays open after the call because nothing here accepts or rejects it, so a second
// click runs the deletion again with the same date.
void Tzhengli::BitBtn1Click()
{
    deleteHistoryBefore(DateTimePicker1->date());
}
