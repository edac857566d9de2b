/*
 * Builds the input form shared by the member dialogs derived from MemberDialog, and holds the
 * checks they run before saving. The constructor creates the shared widgets and wires the
 * birthday-kind group and both buttons. build, called later by the derived dialog with its own
 * address input, lays them out and sets the Enter order. FormShow and BitBtn1Click are pure
 * virtual, so they reach the derived dialog's code. The check helpers move the focus themselves: a
 * caller only stops when confirmRepeatedId returns false or refuseTakenCard returns true.
 */
#include "services/memberdialog.h"
#include "screenkit/screenroutines.h"
#include "platform/formwidgets.h"
#include "platform/formshow.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "data/dm1frm.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Focus leaving an input for another input of the same window, as the
// operator moves on; focus taken by a message box or another window is not.
class LeaveWatcher : public QObject {
public:
    // Parented to the input, the watcher is deleted with it and filters only that input's events.
    LeaveWatcher(QWidget *input, std::function<void()> handler)
        : QObject(input), m_handler(std::move(handler))
    {
        input->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // m_running drops focus-outs raised while the handler runs, as when it opens a message
        // box, so the handler never re-enters itself.
        if (event->type() != QEvent::FocusOut || m_running)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another window's activation or to a popup is not the operator leaving the
        // input.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        m_running = true;
        guard(m_handler);
        m_running = false;
        // The event is passed on in every case, so the input still handles its own focus-out.
        return false;
    }

private:
    std::function<void()> m_handler;
    bool m_running = false;
};

// The dialog's inputs and buttons share a width.
const Width kInputWidth = Width::atLeast(170);
const Width kButtonWidth = Width::atLeast(90);

} // namespace

MemberDialog::MemberDialog(const QString &instance, const QString &caption, QWidget *parent) : QDialog(parent)
{
    setObjectName(instance);
    setWindowTitle(caption);
    Edit1 = makeEdit(this, "Edit1", kInputWidth);
    Edit2 = makeEdit(this, "Edit2", kInputWidth);
    ComboBox2 = makeCombo(this, "ComboBox2");
    Edit3 = makeEdit(this, "Edit3", kInputWidth);
    Edit5 = makeEdit(this, "Edit5", kInputWidth);
    Edit6 = makeEdit(this, "Edit6", kInputWidth);
    DateTimePicker2 = makeDateEdit(this, "DateTimePicker2");
    Edit7 = makeEdit(this, "Edit7", kInputWidth);
    new NumericKeyFilter(Edit7, true);
    RadioGroup1 = new BirthdayKindGroup(QStringLiteral("会员生日管理"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    DateTimePicker1 = makeDateEdit(this, "DateTimePicker1");
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"), kButtonWidth);
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"), kButtonWidth);

    connectGuarded(RadioGroup1, &BirthdayKindGroup::picked, this, &MemberDialog::RadioGroup1Click);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &MemberDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The show hook is a lambda, so FormShow is called at showing through the derived override and
    // never during this constructor.
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void MemberDialog::build(QWidget *address)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Pair `col` of a row takes grid columns col*2 (label) and col*2+1 (input); put(2, 1, ...)
    // puts 固定电话 in column 2 and Edit5 in column 3.
    auto put = [this, grid](int row, int col, const QString &label, QWidget *input) {
        auto *l = new QLabel(label, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, col * 2);
        grid->addWidget(input, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("会员卡号"), Edit1);
    put(0, 1, QStringLiteral("会员姓名"), Edit2);
    put(1, 0, QStringLiteral("会员性别"), ComboBox2);
    put(1, 1, QStringLiteral("身份证号"), Edit3);
    put(2, 0, QStringLiteral("地址"), address);
    put(2, 1, QStringLiteral("固定电话"), Edit5);
    put(3, 0, QStringLiteral("手机号码"), Edit6);
    put(3, 1, QStringLiteral("起用日期"), DateTimePicker2);
    put(4, 0, QStringLiteral("现有积分"), Edit7);
    // Columns 1 and 3 hold the inputs, so extra width goes to them, not to the labels.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *birthday = new QHBoxLayout;
    birthday->addWidget(new QLabel(QStringLiteral("会员生日"), this));
    birthday->addWidget(DateTimePicker1);
    birthday->addStretch();
    // The birthday row goes inside the kind group's own layout, which must be a QBoxLayout or
    // kindLayout is null.
    auto *kindLayout = qobject_cast<QBoxLayout *>(RadioGroup1->layout());
    kindLayout->addSpacing(16);
    kindLayout->addLayout(birthday);

    auto *col = new QVBoxLayout(this);
    col->addLayout(grid);
    col->addWidget(RadioGroup1);
    col->addLayout(makeButtonRow({BitBtn1, BitBtn2}));

    // The chain ends at the kind group because RadioGroup1Click moves the focus on; the picker has
    // its own chain ending at 保存.
    FocusNextOnEnter::chain({Edit1, Edit2, ComboBox2, Edit3, address, Edit5, Edit6, DateTimePicker2, Edit7, RadioGroup1});
    FocusNextOnEnter::chain({DateTimePicker1}, BitBtn1, false);
}

void MemberDialog::onLeaving(QWidget *input, std::function<void()> handler)
{
    new LeaveWatcher(input, std::move(handler));
}

void MemberDialog::showKind(BirthdayKind kind)
{
    RadioGroup1->setKind(kind);
    DateTimePicker1->setEnabled(kind != BirthdayKind::None);
}

void MemberDialog::RadioGroup1Click()
{
    const BirthdayKind kind = RadioGroup1->kind();
    showKind(kind);
    // With None the picker is disabled, so the focus skips to 保存.
    if (kind == BirthdayKind::None)
        BitBtn1->setFocus();
    else
        DateTimePicker1->setFocus();
}

bool MemberDialog::readPoints(double *points)
{
    return readTypedNumber(Edit7, points);
}

QString MemberDialog::sexText() const { return ComboBox2->currentText(); }

bool MemberDialog::confirmRepeatedId()
{
    if (Msg::question(QStringLiteral("提示"),
                      QStringLiteral("该身份证号码已经存在，继续用此身份证号码请点“确定”！否则请点“取消”后重新输入身份证号码！")))
        return true;
    Edit3->setFocus();
    return false;
}

bool MemberDialog::refuseTakenCard(const QString &own, const QString &message)
{
    // The typed card is found only if it is neither `own` nor empty. With own "A001", retyping
    // A001 or leaving the box empty gives no row, while a card stored for another member is
    // returned.
    const QString taken = DM1->ADOConnection1.scalar(
        QStringLiteral("select 会员卡号 from 会员卡信息 where 会员卡号=? and 会员卡号<>? and 会员卡号<>'' limit 1"),
        {Edit1->text(), own});
    // No row comes back as an empty string, meaning the card is free.
    if (taken.isEmpty())
        return false;
    Msg::error(QStringLiteral("提示"), message);
    Edit1->clear();
    Edit1->setFocus();
    return true;
}
