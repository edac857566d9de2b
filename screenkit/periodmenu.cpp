/*
 * Builds the five-item period menu on a button and connects each item to run with its Period. Both
 * the menu and the connections hang on the button, so they end with it.
 */
#include "screenkit/periodmenu.h"
#include "platform/guard.h"
#include <QAction>
#include <QMenu>
#include <QPushButton>

QList<QAction *> attachPeriodMenu(QPushButton *button, const QStringList &texts, std::function<void(Period)> run)
{
    static const Period periods[] = {Period::Today, Period::ThisMonth, Period::ThisYear, Period::Range, Period::All};
    auto *menu = new QMenu(button);
    QList<QAction *> items;
    for (int i = 0; i < 5; ++i) {
        // texts[i] captions periods[i]; a missing text gives an empty caption.
        QAction *a = menu->addAction(texts.value(i));
        a->setObjectName(QStringLiteral("N%1").arg(i + 1));
        const Period p = periods[i];
        // run and p are captured by copy, so each item keeps its own period.
        QObject::connect(a, &QAction::triggered, button, [run, p] { guard([&] { run(p); }); });
        items << a;
    }
    button->setMenu(menu);
    return items;
}
