#pragma once
#include <QDate>
#include <QString>
#include <QTime>

// Days are stored and shown as yyyy-MM-dd, times as HH:mm:ss.
inline const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
inline const QString kTimeFormat = QStringLiteral("HH:mm:ss");

inline QString dayText(const QDate &day) { return day.toString(kDayFormat); }
inline QString timeText(const QTime &time) { return time.toString(kTimeFormat); }
// An invalid date for text that is not a day.
inline QDate parseDay(const QString &text) { return QDate::fromString(text, kDayFormat); }
// The local day and time, never the engine's clock (which is UTC).
inline QString today() { return dayText(QDate::currentDate()); }
inline QString timeNow() { return timeText(QTime::currentTime()); }
