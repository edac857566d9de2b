#include "goods/peijianxiaoshouchaxunfrm.h"
#include "goods/saleshistorylist.h"
#include "platform/datagrid.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "screenkit/screenroutines.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tpeijianxiaoshouchaxun *peijianxiaoshouchaxun = nullptr;

Tpeijianxiaoshouchaxun::Tpeijianxiaoshouchaxun(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("peijianxiaoshouchaxun"));
    setWindowTitle(QStringLiteral("配件销售情况查询"));
    resize(1000, 620);

    Edit11 = makeEdit(this, "Edit11");
    Edit11->hide();

    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("日期条件"));
    DateTimePicker1 = makeDateEdit(GroupBox1, "DateTimePicker1");
    DateTimePicker2 = makeDateEdit(GroupBox1, "DateTimePicker2");
    auto *days = new QHBoxLayout(GroupBox1);
    days->addWidget(new QLabel(QStringLiteral("从"), GroupBox1));
    days->addWidget(DateTimePicker1);
    days->addWidget(new QLabel(QStringLiteral("到"), GroupBox1));
    days->addWidget(DateTimePicker2);

    GroupBox2 = makeGroup(this, "GroupBox2", QStringLiteral("顾客名称条件"));
    ComboBox4 = makeCombo(GroupBox2, "ComboBox4", Width::atLeast(140));
    CheckBox2 = new QCheckBox(QStringLiteral("显示全部顾客"), GroupBox2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto *customer = new QHBoxLayout(GroupBox2);
    customer->addWidget(ComboBox4, 1);
    customer->addWidget(CheckBox2);

    RzMenuButton1 = makeButton(this, "RzMenuButton1", QStringLiteral("查询方式"));
    Edit1 = makeEdit(this, "Edit1", Width::exactly(100));
    CheckBox5 = new QCheckBox(QStringLiteral("表格中显示进价"), this);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("删除记录"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));

    GroupBox3 = makeGroup(this, "GroupBox3", QStringLiteral("配件销售明细"));
    DBGridEh1 = new DataGrid(GroupBox3);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    auto *listLayout = new QVBoxLayout(GroupBox3);
    listLayout->addWidget(DBGridEh1);

    auto *top = new QHBoxLayout;
    top->addWidget(GroupBox1);
    top->addWidget(GroupBox2, 1);
    top->addWidget(RzMenuButton1, 0, Qt::AlignBottom);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("毛利："), this));
    bottom->addWidget(Edit1);
    bottom->addSpacing(12);
    bottom->addWidget(CheckBox5);
    bottom->addStretch(1);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);
    auto *col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addWidget(GroupBox3, 1);
    col->addLayout(bottom);

    SalesHistoryList::Setup setup;
    setup.grid = DBGridEh1;
    setup.profit = Edit1;
    setup.from = DateTimePicker1;
    setup.to = DateTimePicker2;
    setup.filter = [this] {
        return SalesFilter{!CheckBox2->isChecked(), QStringLiteral("顾客名称"), ComboBox4->currentText()};
    };
    setup.exportName = QStringLiteral("配件销售历史记录");
    setup.saveDialog = &SaveDialog1;
    m_list = new AccessorySalesList(setup, this);
    m_list->attachPeriodMenu(RzMenuButton1);
    m_priceSwitch = new ShowPurchasePrice(CheckBox5, QStringLiteral("显示2"),
                                          [this](bool shown) { m_list->showPurchasePrice(shown); });

    FillComboFromQuery(ComboBox4, QStringLiteral("select distinct 顾客名称 from 配件销售记录"),
                       QStringLiteral("顾客名称"));
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tpeijianxiaoshouchaxun::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tpeijianxiaoshouchaxun::FormShow()
{
    CheckBox2->setChecked(true);
    ComboBox4->clear();
    ComboBox4->setEditText(QString());
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    m_list->clearProfit();
    m_priceSwitch->refreshEnabled(Edit11->text());
    m_list->runPeriod(Period::Today);
}

void Tpeijianxiaoshouchaxun::BitBtn1Click() { m_list->cancelCurrent(Edit11->text()); }
