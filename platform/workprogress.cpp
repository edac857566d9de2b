#include "platform/workprogress.h"
#include <algorithm>

void WorkProgress::setPart(double from, double to)
{
    m_from = from;
    m_to = to;
    setPartDone(0);
}

void WorkProgress::setPartDone(double fraction)
{
    const double whole = m_from + (m_to - m_from) * std::clamp(fraction, 0.0, 1.0);
    // Never backwards: a part that starts over does not move the bar back.
    const int value = int(whole * 1000);
    int seen = m_permille.load();
    while (value > seen && !m_permille.compare_exchange_weak(seen, value)) {
    }
}

void WorkProgress::checkStop() const
{
    if (stopAsked())
        throw WorkStopped();
}
