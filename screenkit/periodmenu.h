#pragma once
#include <QList>
#include <QStringList>
#include <functional>
#include "rules/periods.h"

class QAction;
class QPushButton;

// The drop-down button "查询方式" of the period lists: five items, named N1 to
// N5, for today, this month, this year, the screen's two days and everything,
// captioned with the given texts. Choosing one runs the list; what it throws
// goes to the standard error box. Returns the items in that order.
QList<QAction *> attachPeriodMenu(QPushButton *button, const QStringList &texts, std::function<void(Period)> run);
