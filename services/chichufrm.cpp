/*
 * Records one income or expense. The radio buttons choose the kind, which relabels and empties the
 * fields; 保存 checks amount and person, signs the amount by kind and writes it with
 * writeCashBookEntry inside one transaction on DM1's connection. Each showing resets to 收入 with
 * the focus on the amount, and a successful save empties the entry for the next one while the kind
 * and 经手人 stay.
 */
#include "services/chichufrm.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/pointsbook.h"
#include "screenkit/screenroutines.h"
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Tchichu *chichu = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");
}

Tchichu::Tchichu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("chichu"));
    setWindowTitle(QStringLiteral("日常收支管理"));

    RadioGroup1 = makeGroup(this, "RadioGroup1", QStringLiteral("请选择"));
    kinds = new QButtonGroup(this);
    auto *income = new QRadioButton(QStringLiteral("收入"), RadioGroup1);
    auto *expense = new QRadioButton(QStringLiteral("支出"), RadioGroup1);
    kinds->addButton(income, 0);
    kinds->addButton(expense, 1);
    auto *radios = new QHBoxLayout(RadioGroup1);
    radios->addWidget(income);
    radios->addWidget(expense);

    const Width width = Width::atLeast(220);
    Label1 = makeLabel(this, "Label1", QStringLiteral("收入金额"));
    Edit1 = makeEdit(this, "Edit1", width);
    new NumericKeyFilter(Edit1, false);
    Label2 = makeLabel(this, "Label2", QStringLiteral("交款人"));
    Edit2 = makeEdit(this, "Edit2", width);
    // 经手人 is read-only here; its text goes into the entry as it stands.
    Edit3 = makeEdit(this, "Edit3", width);
    Edit3->setReadOnly(true);
    Label4 = makeLabel(this, "Label4", QStringLiteral("收入说明"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedHeight(80);
    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("经手人"), this), 2, 0);
    fields->addWidget(Edit3, 2, 1);
    fields->addWidget(Label4, 3, 0, Qt::AlignTop);
    fields->addWidget(Memo1, 3, 1);

    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));
    auto *col = new QVBoxLayout(this);
    col->addWidget(RadioGroup1);
    col->addLayout(fields);
    col->addLayout(makeButtonRow({BitBtn1, BitBtn2}));

    // Enter moves from amount to person to 经手人 to explanation, then to 保存.
    FocusNextOnEnter::chain({Edit1, Edit2, Edit3, Memo1}, BitBtn1);
    // idClicked comes only from the operator, so setKind relabels by calling RadioGroup1Click
    // itself.
    connect(kinds, &QButtonGroup::idClicked, this, [this] { guard([this] { RadioGroup1Click(); }); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tchichu::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

// With no checked button (id −1) the kind counts as income, like id 0.
int Tchichu::kind() const { return kinds->checkedId() == 1 ? 1 : 0; }

void Tchichu::setKind(int k)
{
    kinds->button(k)->setChecked(true);
    RadioGroup1Click();
}

void Tchichu::FormShow()
{
    setKind(0);
    Edit1->setFocus();
}

void Tchichu::RadioGroup1Click()
{
    const bool income = kind() == 0;
    Label1->setText(income ? QStringLiteral("收入金额") : QStringLiteral("支出金额"));
    Label2->setText(income ? QStringLiteral("交款人") : QStringLiteral("提款人"));
    Label4->setText(income ? QStringLiteral("收入说明") : QStringLiteral("支出说明"));
    // Switching kind empties amount, person and explanation but keeps 经手人.
    Edit1->clear();
    Edit2->clear();
    Memo1->clear();
}

void Tchichu::BitBtn1Click()
{
    // Both checks test the raw text, so a field of spaces passes here; the amount must still parse
    // in readTypedNumber, which stops the save on false.
    if (Edit1->text().isEmpty()) {
        Msg::error(kCaption, QStringLiteral("请填写金额！"));
        return;
    }
    if (Edit2->text().isEmpty()) {
        Msg::error(kCaption, QStringLiteral("请填写提款人/交款人！"));
        return;
    }
    double amount = 0;
    if (!readTypedNumber(Edit1, &amount))
        return;
    // An expense is stored negative, 50 becoming −50; zero is left as it is, so no negative zero
    // is written.
    if (kind() == 1 && amount != 0)
        amount = -amount;
    try {
        Database &db = DM1->ADOConnection1;
        // commit is reached only once the write returns; an exception skips it, shows the error
        // and leaves the fields as typed.
        Transaction transaction(db);
        writeCashBookEntry(db, amount, Edit2->text(), Edit3->text(), Memo1->toPlainText());
        transaction.commit();
    } catch (const std::exception &e) {
        Msg::plain(e);
        return;
    }
    Msg::information(kCaption, QStringLiteral("日常收入/支出保存成功！"));
    Edit1->clear();
    Edit2->clear();
    Memo1->clear();
    Edit1->setFocus();
}
