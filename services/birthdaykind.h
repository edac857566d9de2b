#pragma once
#include "platform/daytext.h"
#include <QDate>
#include <QGroupBox>
#include <QList>
#include <QString>

class QButtonGroup;
class QRadioButton;

// The member dialogs' birthday kind: 不管理生日, 公历生日, 农历生日, stored as
// 生日类型 "无", "公历", "农历".
enum class BirthdayKind { None = 0, Solar = 1, Lunar = 2 };

QString birthdayType(BirthdayKind kind);
// Anything but "公历" or "农历" counts as not kept.
BirthdayKind birthdayKindOf(const QString &type);

// A group of three radio buttons picked by index, as the dialogs use it.
// Enter and the focus reach the picked button through the group.
class BirthdayKindGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit BirthdayKindGroup(const QString &title, QWidget *parent = nullptr);

    BirthdayKind kind() const;
    // Sets the kind without counting as the operator's pick.
    void setKind(BirthdayKind kind);
    QRadioButton *button(BirthdayKind kind) const;

signals:
    // The operator picked a kind (a click or an arrow key).
    void picked(BirthdayKind kind);

private:
    void followChecked();
    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
};

// The birthday carried by an ID-card number: characters 7 to 14 of an
// 18-character number (yyyyMMdd) or 7 to 12 of a 15-character one (yyMMdd,
// the year in the hundred years that begin fifty years before currentYear).
struct IdBirthday {
    enum Status { NotAnId, Valid, Invalid };
    Status status = NotAnId;
    QDate date;       // Valid only
    QString text;     // the parts joined as year-month-day
};
IdBirthday birthdayFromIdNumber(const QString &id, int currentYear);
// The refusal of a date that does not convert.
QString notADateMessage(const QString &text);

// 会员生日 as the member rows store it: month-day without leading zeros
// (生日 and 起用日期 are days as everywhere, dayText).
QString monthDayText(const QDate &day);
// Reads a stored day (yyyy-MM-dd, leading zeros optional).
bool readDay(const QString &text, QDate *day);
