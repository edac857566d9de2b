#pragma once
#include "platform/apperror.h"
#include "platform/messagebox.h"
#include <QObject>
#include <QString>

// Runs a handler; an error it does not catch goes to the standard error box and
// the program carries on.
template <class F>
bool guard(F &&f)
{
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        Msg::standardError(e);
    }
    return false;
}

// Connects a signal to a handler of the receiver that takes no arguments; what
// the handler throws goes to the standard error box.
template <class Sender, class Signal, class Receiver>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver, void (Receiver::*handler)())
{
    return QObject::connect(sender, signal, receiver, [receiver, handler] { guard([&] { (receiver->*handler)(); }); });
}
