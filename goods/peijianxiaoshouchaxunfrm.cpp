/*
 * Sets up the accessory sales query on SalesHistoryForm with the Accessory kind. It filters by
 * customer name rather than carrier. The base form's filter box and show-all tick box are exposed
 * as ComboBox4 and CheckBox2 and placed in a 顾客名称条件 group of their own. That group sits beside the
 * two-date group, followed by the menu button.
 */
#include "goods/peijianxiaoshouchaxunfrm.h"
#include "platform/formwidgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

Tpeijianxiaoshouchaxun *peijianxiaoshouchaxun = nullptr;

Tpeijianxiaoshouchaxun::Tpeijianxiaoshouchaxun(QWidget *parent)
    : SalesHistoryForm({SalesKind::Accessory, QStringLiteral("配件销售情况查询"), QStringLiteral("配件销售明细"),
                        QStringLiteral("毛利："), QStringLiteral("顾客名称"), QStringLiteral("ComboBox4"),
                        QStringLiteral("CheckBox2"), QStringLiteral("显示全部顾客"), QStringLiteral("显示2"),
                        QStringLiteral("配件销售历史记录")},
                       parent)
{
    setObjectName(QStringLiteral("peijianxiaoshouchaxun"));
    ComboBox4 = filterBox();
    CheckBox2 = allBox();
    GroupBox1 = makeInputBox(this, QStringLiteral("日期条件"),
                             {new QLabel(QStringLiteral("从"), this), DateTimePicker1,
                              new QLabel(QStringLiteral("到"), this), DateTimePicker2});
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox2 = makeInputBox(this, QStringLiteral("顾客名称条件"), {ComboBox4, CheckBox2});
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    topRow()->addWidget(GroupBox1);
    // Only the customer group gets stretch factor 1, so spare width widens it while the date group
    // keeps its natural size.
    topRow()->addWidget(GroupBox2, 1);
    topRow()->addWidget(RzMenuButton1, 0, Qt::AlignBottom);
}
