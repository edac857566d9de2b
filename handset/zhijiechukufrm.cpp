/*
 * Takes one handset out of stock as a direct sale. The stock list fills the read-only fields.
 * FormShow keeps the IMEI and resets the price, date and reasons. BitBtn1Click checks the price,
 * builds a DirectStockOut from the fields and writes it in one transaction. Only a successful
 * write reopens the handset list, accepts the dialog and confirms.
 */
#include "handset/zhijiechukufrm.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "handset/kucunchaxunfrm.h"
#include "handset/slipcommon.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/numbertext.h"
#include "rules/handsetstock.h"
#include "screenkit/screenroutines.h"
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tzhijiechuku *zhijiechuku = nullptr;

namespace {
// A price the stock list handed over, as stored; empty is 0.
double storedPrice(const QLineEdit *field)
{
    // Starts at 0 and the parse result is not checked, so the caller gets 0 whenever parseNumber
    // leaves the value unset.
    double value = 0;
    parseNumber(field->text(), &value);
    return value;
}
} // namespace

Tzhijiechuku::Tzhijiechuku(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("zhijiechuku"));
    setWindowTitle(QStringLiteral("出库"));

    auto *box = makeGroup(this, "GroupBox1", QStringLiteral("手机信息"));
    auto *grid = new QGridLayout(box);
    QLineEdit **shown[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
    const char *const labels[] = {"串码", "机型", "颜色", "配件", "供应商", "底价"};
    for (int i = 0; i < 6; ++i) {
        *shown[i] = makeEdit(box, QStringLiteral("Edit%1").arg(i + 1), Width::atLeast(160));
        (*shown[i])->setReadOnly(true);
        // Six fields fill three rows of two label and field pairs. For i = 3 (配件): row 3 / 2 = 1,
        // label in column 2, field in column 3.
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), box), i / 2, (i % 2) * 2);
        grid->addWidget(*shown[i], i / 2, (i % 2) * 2 + 1);
    }
    Edit7 = makeEdit(this, "Edit7");
    ComboBox1 = makeCombo(this, "ComboBox1");
    DateTimePicker1 = makeDateEdit(this, "DateTimePicker1");
    Edit8 = makeEdit(this, "Edit8");
    Edit9 = makeEdit(this, "Edit9");
    Label18 = makeLabel(this, "Label18", QString());
    // These carry values set by the opener and are read at save, never typed.
    Edit8->hide();
    Edit9->hide();
    Label18->hide();
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));

    auto *inputs = new QGridLayout;
    inputs->addWidget(new QLabel(QStringLiteral("售价"), this), 0, 0);
    inputs->addWidget(Edit7, 0, 1);
    inputs->addWidget(new QLabel(QStringLiteral("出库原因"), this), 1, 0);
    inputs->addWidget(ComboBox1, 1, 1);
    inputs->addWidget(new QLabel(QStringLiteral("出库日期"), this), 2, 0);
    inputs->addWidget(DateTimePicker1, 2, 1);
    auto *col = new QVBoxLayout(this);
    col->addWidget(box);
    col->addLayout(inputs);
    col->addLayout(makeButtonRow({BitBtn1, BitBtn2}));

    new NumericKeyFilter(Edit7, false);
    // Enter moves from price to reason to date and then on to the save button.
    FocusNextOnEnter::chain({Edit7, ComboBox1, DateTimePicker1}, BitBtn1, false);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tzhijiechuku::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tzhijiechuku::FormShow()
{
    // Taken at show, so the IMEI written is the one the dialog opened with.
    m_imei = Edit1->text();
    Edit7->clear();
    DateTimePicker1->setDate(QDate::currentDate());
    Slip::fillList(ComboBox1, QStringLiteral("select 出库原因 from 出库原因"), QStringLiteral("出库原因"));
    Edit7->setFocus();
}

void Tzhijiechuku::BitBtn1Click()
{
    if (Edit7->text().isEmpty()) {
        Msg::plain(QStringLiteral("售价不能为空!"));
        Edit7->setFocus();
        return;
    }
    DirectStockOut s;
    // The field takes no minus: a pasted one is refused like any other non-number.
    if (!readTypedNumber(Edit7->text().startsWith(QLatin1Char('-')) ? QString() : Edit7->text(), Edit7, &s.price))
        return;
    s.imei = m_imei;
    s.model = Edit2->text();
    s.colour = Edit3->text();
    s.kit = Edit4->text();
    s.supplier = Edit5->text();
    s.floor = storedPrice(Edit6);
    // Cost is set only when the hidden Edit8 carries text. Otherwise it keeps DirectStockOut's own
    // default.
    if (!Edit8->text().isEmpty())
        s.cost = storedPrice(Edit8);
    s.reason = ComboBox1->currentText();
    s.day = dayText(DateTimePicker1->date());
    s.operatorName = Edit9->text();
    // The text writeDirectStockOut returns goes to the hidden Label18. On failure the dialog stays
    // open with the input as typed.
    if (!writeInTransaction([&](Database &db) { Label18->setText(writeDirectStockOut(db, s)); }))
        return;
    // The handset is gone from stock: the list shows so.
    reopenHandsetList();
    // The dialog closes before the confirmation box appears.
    accept();
    Msg::plain(QStringLiteral("保存成功!"));
}
