/*
 * Sets up the SIM-card sales query on SalesHistoryForm with the Sim kind, its titles, profit label
 * and the names of its filter widgets. The carrier box and the all-carriers tick box come from the
 * base form and are only exposed here. Both date pickers, the carrier box and the tick box go into
 * one 查询条件 group, and the menu button sits beside it. An added export button sends the base form's
 * list out through exportList.
 */
#include "goods/haokaxiaoshouchaxunfrm.h"
#include "goods/saleshistorylist.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

Thaokaxiaoshouchaxun *haokaxiaoshouchaxun = nullptr;

Thaokaxiaoshouchaxun::Thaokaxiaoshouchaxun(QWidget *parent)
    : SalesHistoryForm({SalesKind::Sim, QStringLiteral("号卡销售情况查询"), QStringLiteral("号卡销售明细"),
                        QStringLiteral("毛利"), QStringLiteral("运营商"), QStringLiteral("ComboBox1"),
                        QStringLiteral("CheckBox1"), QStringLiteral("查询全部运营商"), QStringLiteral("显示3"),
                        QStringLiteral("号卡销售明细")},
                       parent)
{
    setObjectName(QStringLiteral("haokaxiaoshouchaxun"));
    ComboBox1 = filterBox();
    CheckBox1 = allBox();
    GroupBox1 = makeInputBox(this, QStringLiteral("查询条件"),
                             {new QLabel(QStringLiteral("日期从"), this), DateTimePicker1,
                              new QLabel(QStringLiteral("到"), this), DateTimePicker2,
                              new QLabel(QStringLiteral("运营商"), this), ComboBox1, CheckBox1});
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // Stretch factor 1 lets the condition group take the spare width, while the menu button keeps
    // its size at the bottom edge.
    topRow()->addWidget(GroupBox1, 1);
    topRow()->addWidget(RzMenuButton1, 0, Qt::AlignBottom);
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("导出到EXCEL"));
    // Inserting at BitBtn2's current index places the export button immediately to its left.
    bottomRow()->insertWidget(bottomRow()->indexOf(BitBtn2), BitBtn3);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Thaokaxiaoshouchaxun::BitBtn3Click);
}

void Thaokaxiaoshouchaxun::BitBtn3Click() { list()->exportList(); }
