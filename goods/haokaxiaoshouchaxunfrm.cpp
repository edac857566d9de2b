#include "goods/haokaxiaoshouchaxunfrm.h"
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

Thaokaxiaoshouchaxun *haokaxiaoshouchaxun = nullptr;

Thaokaxiaoshouchaxun::Thaokaxiaoshouchaxun(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("haokaxiaoshouchaxun"));
    setWindowTitle(QStringLiteral("号卡销售情况查询"));
    resize(1000, 620);

    Edit11 = makeEdit(this, "Edit11");
    Edit11->hide();

    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("查询条件"));
    DateTimePicker1 = makeDateEdit(GroupBox1, "DateTimePicker1");
    DateTimePicker2 = makeDateEdit(GroupBox1, "DateTimePicker2");
    ComboBox1 = makeCombo(GroupBox1, "ComboBox1", Width::atLeast(120));
    CheckBox1 = new QCheckBox(QStringLiteral("查询全部运营商"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *conditions = new QHBoxLayout(GroupBox1);
    conditions->addWidget(new QLabel(QStringLiteral("日期从"), GroupBox1));
    conditions->addWidget(DateTimePicker1);
    conditions->addWidget(new QLabel(QStringLiteral("到"), GroupBox1));
    conditions->addWidget(DateTimePicker2);
    conditions->addSpacing(12);
    conditions->addWidget(new QLabel(QStringLiteral("运营商"), GroupBox1));
    conditions->addWidget(ComboBox1, 1);
    conditions->addWidget(CheckBox1);

    RzMenuButton1 = makeButton(this, "RzMenuButton1", QStringLiteral("查询方式"));
    Edit1 = makeEdit(this, "Edit1", Width::exactly(100));
    CheckBox5 = new QCheckBox(QStringLiteral("表格中显示进价"), this);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("删除记录"));
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("导出到EXCEL"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));

    GroupBox3 = makeGroup(this, "GroupBox3", QStringLiteral("号卡销售明细"));
    DBGridEh1 = new DataGrid(GroupBox3);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    auto *listLayout = new QVBoxLayout(GroupBox3);
    listLayout->addWidget(DBGridEh1);

    auto *top = new QHBoxLayout;
    top->addWidget(GroupBox1, 1);
    top->addWidget(RzMenuButton1, 0, Qt::AlignBottom);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("毛利"), this));
    bottom->addWidget(Edit1);
    bottom->addSpacing(12);
    bottom->addWidget(CheckBox5);
    bottom->addStretch(1);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn3);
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
        return SalesFilter{!CheckBox1->isChecked(), QStringLiteral("运营商"), ComboBox1->currentText()};
    };
    setup.exportName = QStringLiteral("号卡销售明细");
    setup.saveDialog = &SaveDialog1;
    m_list = new SimSalesList(setup, this);
    m_list->attachPeriodMenu(RzMenuButton1);
    m_priceSwitch = new ShowPurchasePrice(CheckBox5, QStringLiteral("显示3"),
                                          [this](bool shown) { m_list->showPurchasePrice(shown); });

    FillComboFromQuery(ComboBox1, QStringLiteral("select distinct 运营商 from 号卡销售记录"), QStringLiteral("运营商"));
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Thaokaxiaoshouchaxun::BitBtn1Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Thaokaxiaoshouchaxun::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Thaokaxiaoshouchaxun::FormShow()
{
    CheckBox1->setChecked(true);
    ComboBox1->clear();
    ComboBox1->setEditText(QString());
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    m_list->clearProfit();
    m_priceSwitch->refreshEnabled(Edit11->text());
    m_list->runPeriod(Period::Today);
}

void Thaokaxiaoshouchaxun::BitBtn1Click() { m_list->cancelCurrent(Edit11->text()); }

void Thaokaxiaoshouchaxun::BitBtn3Click() { m_list->exportList(); }
