/*
 * Edits one handset in stock. On show, the inputs are loaded from the current row of
 * DM1->ADOQuery26 and the IMEI is captured as read-only. Saving reads both prices, gathers the
 * trimmed choices into a HandsetCorrection and writes it through correctHandset in a transaction.
 * It then reopens the stock list and closes. The six lists are filled once, at construction, with
 * the distinct values the stock held at that moment.
 */
#include "handset/kucunxiugaifrm.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "handset/kucunchaxunfrm.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/handsetstock.h"
#include "screenkit/screenroutines.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

Tkucunxiugai *kucunxiugai = nullptr;

Tkucunxiugai::Tkucunxiugai(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("kucunxiugai"));
    setWindowTitle(QStringLiteral("库存商品信息修改"));

    auto *box = makeGroup(this, "GroupBox1", QString());
    const QString yuan = QStringLiteral("元");
    // Each InputRow pairs a caption with its input, and 进价 and 底价 also carry the 元 unit. The same
    // row order feeds the Enter-key chain below.
    const QList<InputRow> rows = {
        {QStringLiteral("串码"), Edit1 = makeEdit(box, "Edit1", Width::atLeast(180))},
        {QStringLiteral("型号"), ComboBox1 = makeCombo(box, "ComboBox1", Width::atLeast(180))},
        {QStringLiteral("进价"), Edit2 = makeEdit(box, "Edit2"), yuan},
        {QStringLiteral("底价"), Edit3 = makeEdit(box, "Edit3"), yuan},
        {QStringLiteral("配件"), ComboBox2 = makeCombo(box, "ComboBox2")},
        {QStringLiteral("颜色"), ComboBox3 = makeCombo(box, "ComboBox3")},
        {QStringLiteral("供应商"), ComboBox4 = makeCombo(box, "ComboBox4")},
        {QStringLiteral("入库日期"), DateTimePicker1 = makeDateEdit(box, "DateTimePicker1")},
        {QStringLiteral("入库原因"), ComboBox5 = makeCombo(box, "ComboBox5")},
        {QStringLiteral("当前库"), ComboBox6 = makeCombo(box, "ComboBox6")}};
    // The IMEI identifies the row being corrected, so it is shown but cannot be edited; m_imei
    // carries it to the save.
    Edit1->setReadOnly(true);
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));
    box->setLayout(makeGridRows(box, rows));
    placeAboveButtons(this, box, {BitBtn1, BitBtn2});
    QList<QWidget *> chain;
    for (const InputRow &row : rows)
        chain << row.input;

    // The lists offer what the stock holds now.
    const std::pair<QComboBox *, const char *> lists[] = {{ComboBox1, "机型"}, {ComboBox2, "配件"},
                                                          {ComboBox3, "颜色"}, {ComboBox4, "供应商"},
                                                          {ComboBox5, "入库原因"}, {ComboBox6, "当前库"}};
    for (const auto &[combo, column] : lists) {
        const QString name = QString::fromUtf8(column);
        // The column names come only from the fixed table above, so each statement reads one of
        // six known columns of 库存资料.
        FillComboFromQuery(combo, QStringLiteral("select distinct ") + name + QStringLiteral(" from 库存资料"), name);
    }
    FocusNextOnEnter::chain(chain, BitBtn1, false);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tkucunxiugai::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tkucunxiugai::FormShow()
{
    Dataset *q = DM1->ADOQuery26;
    // With no open list or no current row, every field loads empty, so the dialog still opens with
    // blank inputs and today's date.
    const bool any = q->isActive() && !q->eof();
    auto field = [&](const char *name) { return any ? q->fieldAsString(QString::fromUtf8(name)) : QString(); };
    m_imei = field("串码");
    Edit1->setText(m_imei);
    ComboBox1->setEditText(field("机型"));
    Edit2->setText(field("进价"));
    Edit3->setText(field("底价"));
    ComboBox2->setEditText(field("配件"));
    ComboBox3->setEditText(field("颜色"));
    ComboBox4->setEditText(field("供应商"));
    ComboBox5->setEditText(field("入库原因"));
    ComboBox6->setEditText(field("当前库"));
    ComboBox1->setFocus();
    // A stored day that is not a day is reported; the picker shows today and the rest is loaded.
    const QString day = field("入库日期");
    const QDate stored = parseDay(day);
    DateTimePicker1->setDate(stored.isValid() ? stored : QDate::currentDate());
    // For example, a stored 入库日期 of "abc" fails to parse, so the picker shows today and the error
    // is reported. An empty stored day also falls back to today, but without a message.
    if (!day.isEmpty() && !stored.isValid())
        Msg::standardError(QStringLiteral("“%1”不是正确的日期").arg(day));
}

void Tkucunxiugai::BitBtn1Click()
{
    // Blank prices become 0 first, so an empty box saves as zero instead of failing the number
    // check.
    for (QLineEdit *price : {Edit2, Edit3})
        if (price->text().trimmed().isEmpty())
            price->setText(QStringLiteral("0"));
    HandsetCorrection c;
    // If either price does not read as a number, the save stops before anything is gathered or
    // written.
    if (!readTypedNumber(Edit2->text().trimmed(), Edit2, &c.cost)
        || !readTypedNumber(Edit3->text().trimmed(), Edit3, &c.floor))
        return;
    c.imei = m_imei;
    c.model = ComboBox1->currentText().trimmed();
    c.kit = ComboBox2->currentText().trimmed();
    c.colour = ComboBox3->currentText().trimmed();
    c.supplier = ComboBox4->currentText().trimmed();
    c.reason = ComboBox5->currentText().trimmed();
    c.warehouse = ComboBox6->currentText().trimmed();
    c.day = dayText(DateTimePicker1->date());
    // If the transaction fails, the dialog stays open with its edits and the list is not reopened.
    if (!writeInTransaction([&](Database &db) { correctHandset(db, c); }))
        return;
    reopenHandsetList();
    accept();
    Msg::information(QStringLiteral("提示"), QStringLiteral("手机库存信息修改成功！与之对应的入库明细也相应改动完毕！"));
}
