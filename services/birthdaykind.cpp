/*
 * Maps the birthday kind to and from its stored text, offers it as a group of three radio buttons,
 * and reads birthdays out of ID-card numbers and stored day texts. The buttons' ids 0, 1, 2 equal
 * the enum's values, so ids and kinds convert by a plain cast both ways.
 */
#include "services/birthdaykind.h"
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QStringList>

QString birthdayType(BirthdayKind kind)
{
    switch (kind) {
    case BirthdayKind::Solar: return QStringLiteral("公历");
    case BirthdayKind::Lunar: return QStringLiteral("农历");
    // None and any value outside the enum fall through to "无".
    case BirthdayKind::None: break;
    }
    return QStringLiteral("无");
}

BirthdayKind birthdayKindOf(const QString &type)
{
    if (type == QStringLiteral("公历"))
        return BirthdayKind::Solar;
    if (type == QStringLiteral("农历"))
        return BirthdayKind::Lunar;
    return BirthdayKind::None;
}

BirthdayKindGroup::BirthdayKindGroup(const QString &title, QWidget *parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 6);
    const QStringList texts = {QStringLiteral("不管理生日"), QStringLiteral("公历生日"), QStringLiteral("农历生日")};
    // Button i gets id i and index i in m_buttons, which button() relies on.
    for (int i = 0; i < texts.size(); ++i) {
        auto *b = new QRadioButton(texts[i], this);
        b->setObjectName(QStringLiteral("RadioButton%1").arg(i));
        m_group->addButton(b, i);
        m_buttons << b;
        row->addWidget(b);
    }
    row->addStretch();
    // Checking the first button happens before the connections, so followChecked is called by hand
    // to set the focus proxy from the start.
    m_buttons.first()->setChecked(true);
    followChecked();
    // idToggled fires for the button going off and the one coming on, and only the latter moves
    // the proxy; setKind lands here too, while picked follows idClicked, the operator's own
    // action.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            followChecked();
    });
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { emit picked(BirthdayKind(id)); });
}

BirthdayKind BirthdayKindGroup::kind() const
{
    const int id = m_group->checkedId();
    return id < 0 ? BirthdayKind::None : BirthdayKind(id);
}

void BirthdayKindGroup::setKind(BirthdayKind kind) { button(kind)->setChecked(true); }

// The kind must be 0 to 2, the indexes of m_buttons.
QRadioButton *BirthdayKindGroup::button(BirthdayKind kind) const { return m_buttons.at(int(kind)); }

void BirthdayKindGroup::followChecked()
{
    // Focusing the group focuses the picked button, which hands Enter back to the group.
    if (QAbstractButton *b = m_group->checkedButton())
        setFocusProxy(b);
}

namespace {
bool allDigits(const QString &s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}
} // namespace

IdBirthday birthdayFromIdNumber(const QString &id, int currentYear)
{
    IdBirthday out;
    QString year, month, day;
    if (id.size() == 18) {
        year = id.mid(6, 4);
        month = id.mid(10, 2);
        day = id.mid(12, 2);
    } else if (id.size() == 15) {
        year = id.mid(6, 2);
        month = id.mid(8, 2);
        day = id.mid(10, 2);
    } else {
        return out;
    }
    // The text is built before the digit check, so an Invalid result still shows the parts as
    // read.
    out.text = year + QLatin1Char('-') + month + QLatin1Char('-') + day;
    out.status = IdBirthday::Invalid;
    if (!allDigits(year) || !allDigits(month) || !allDigits(day))
        return out;
    // Two-digit years fall in the hundred years from currentYear − 50: with currentYear 2010 the
    // start is 1960 and the base 1900, so 85 gives 1985, and 05 gives 1905, below 1960, so 2005.
    int y = year.toInt();
    if (year.size() == 2) {
        const int start = currentYear - 50;
        y += start - start % 100;
        if (y < start)
            y += 100;
    }
    // QDate refuses impossible days such as month 13 or 30 February, leaving the status Invalid.
    const QDate date(y, month.toInt(), day.toInt());
    if (!date.isValid())
        return out;
    out.status = IdBirthday::Valid;
    out.date = date;
    return out;
}

QString notADateMessage(const QString &text) { return QStringLiteral("“%1”不是有效的日期").arg(text); }

QString monthDayText(const QDate &day) { return day.toString(QStringLiteral("M-d")); }

bool readDay(const QString &text, QDate *day)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    // The year needs exactly four characters and month and day one or two, so padded and bare
    // forms both pass; any other count of dashes fails.
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() > 2 || parts[2].size() > 2)
        return false;
    for (const QString &p : parts)
        if (!allDigits(p))
            return false;
    const QDate d(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    if (!d.isValid())
        return false;
    *day = d;
    return true;
}
