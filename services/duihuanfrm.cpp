/*
 * Takes points off a member. Each showing copies card, name, phone and points of DM1->ADOQuery34's
 * current row into read-only fields; 保存 reads the points to redeem into a Redemption, passes it to
 * redeemPoints inside one transaction, then reopens the member list and closes the dialog. A
 * refusal for too many points keeps the dialog open with the focus on the points.
 */
#include "services/duihuanfrm.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/pointsbook.h"
#include "screenkit/screenroutines.h"
#include "services/xinhuiyuanfrm.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tduihuan *duihuan = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");

// Puts the unit 分 after an edit with no margins, so the edit lines up with the other form rows.
QWidget *withUnit(QWidget *parent, QLineEdit *edit)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit);
    row->addWidget(new QLabel(QStringLiteral("分"), box));
    return box;
}
} // namespace

Tduihuan::Tduihuan(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("duihuan"));
    setWindowTitle(QStringLiteral("积分兑换"));

    const Width width = Width::atLeast(180);
    QGroupBox *member = makeGroup(this, "GroupBox1", QStringLiteral("会员信息"));
    Edit1 = makeEdit(member, "Edit1", width);
    Edit2 = makeEdit(member, "Edit2", width);
    Edit3 = makeEdit(member, "Edit3", width);
    Edit4 = makeEdit(member, "Edit4", width);
    // All four member fields are read-only; only the points and the note are typed.
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4})
        e->setReadOnly(true);
    auto *memberForm = new QFormLayout(member);
    memberForm->addRow(QStringLiteral("会员卡号"), Edit1);
    memberForm->addRow(QStringLiteral("会员姓名"), Edit2);
    memberForm->addRow(QStringLiteral("手机"), Edit3);
    memberForm->addRow(QStringLiteral("现有积分"), withUnit(member, Edit4));

    QGroupBox *redeem = makeGroup(this, "GroupBox2", QStringLiteral("兑换信息"));
    Edit5 = makeEdit(redeem, "Edit5", width);
    new NumericKeyFilter(Edit5, false);
    Memo1 = new QPlainTextEdit(redeem);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedHeight(70);
    auto *redeemForm = new QFormLayout(redeem);
    redeemForm->addRow(QStringLiteral("兑换积分"), withUnit(redeem, Edit5));
    redeemForm->addRow(QStringLiteral("兑换说明"), Memo1);

    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));
    auto *col = new QVBoxLayout(this);
    col->addWidget(member);
    col->addWidget(redeem);
    col->addLayout(makeButtonRow({BitBtn1, BitBtn2}));

    // Enter walks from the points to the note, then to 保存.
    FocusNextOnEnter::chain({Edit5, Memo1}, BitBtn1, false);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tduihuan::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tduihuan::FormShow()
{
    Dataset *members = DM1->ADOQuery34;
    // With no current row (eof) all four fields are emptied, which later stops 保存 at the empty
    // card check.
    const bool any = !members->eof();
    auto field = [&](const char *name) { return any ? members->fieldAsString(QString::fromUtf8(name)) : QString(); };
    Edit1->setText(field("会员卡号"));
    Edit2->setText(field("会员姓名"));
    Edit3->setText(field("手机"));
    Edit4->setText(field("积分"));
    Edit5->clear();
    Memo1->clear();
    Edit5->setFocus();
}

void Tduihuan::BitBtn1Click()
{
    const QString card = Edit1->text().trimmed();
    // As Edit1 is read-only, the card is empty only when the list had no current row at showing.
    if (card.isEmpty()) {
        Msg::error(kCaption, QStringLiteral("会员卡号不能为空！"));
        Edit1->setFocus();
        return;
    }
    if (Edit5->text().trimmed().isEmpty()) {
        Msg::error(kCaption, QStringLiteral("本次兑换积分不能为空！"));
        Edit5->setFocus();
        return;
    }
    Redemption r;
    // The trimmed text is parsed into r.points; on false the handler stops with nothing written.
    if (!readTypedNumber(Edit5->text().trimmed(), Edit5, &r.points))
        return;
    r.card = card;
    r.name = Edit2->text().trimmed();
    r.phone = Edit3->text().trimmed();
    r.note = Memo1->toPlainText().trimmed();
    // The operator name comes from xinhuiyuan's Edit1 when that dialog exists, otherwise it is
    // empty.
    r.operatorName = xinhuiyuan ? xinhuiyuan->Edit1->text() : QString();
    try {
        Database &db = DM1->ADOConnection1;
        Transaction transaction(db);
        redeemPoints(db, r);
        transaction.commit();
    } catch (const TooManyPoints &e) {
        Msg::error(kCaption, e.message());
        Edit5->setFocus();
        return;
    } catch (const std::exception &e) {
        Msg::plain(e);
        return;
    }
    Msg::information(kCaption, QStringLiteral("积分兑换成功！"));
    // The member list is reopened before accept closes this dialog, so the list no longer shows
    // the points from before the redemption.
    reopenMemberList();
    accept();
}
