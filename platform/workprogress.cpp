#include "platform/workprogress.h"
#include <algorithm>

// Parts nest by narrowing the from–to range that setPartDone maps fractions into, and they restore
// it when they end; Busy swaps the shown step text under a mutex because the window's thread reads
// it.
WorkProgress::Part::Part(WorkProgress *p, double from, double to) : m_p(p)
{
    if (!m_p)
        return;
    m_from = m_p->m_from;
    m_to = m_p->m_to;
    const double span = m_to - m_from;
    m_p->m_from = m_from + span * from;
    // For example, inside a part covering 0.5 to 1, Part(p, 0, 0.4) sets the range to 0.5 to 0.7.
    m_p->m_to = m_from + span * to;
    m_p->setPartDone(0);
}

WorkProgress::Part::~Part()
{
    if (!m_p)
        return;
    m_p->setPartDone(1);
    m_p->m_from = m_from;
    m_p->m_to = m_to;
}

void WorkProgress::setPartDone(double fraction)
{
    const double whole = m_from + (m_to - m_from) * std::clamp(fraction, 0.0, 1.0);
    // Never backwards: a part that starts over does not move the bar back.
    const int value = int(whole * 1000);
    int seen = m_permille.load();
    // compare_exchange_weak reloads seen when it fails, so the loop ends only once the stored
    // value is at least this one.
    while (value > seen && !m_permille.compare_exchange_weak(seen, value)) {
    }
}

void WorkProgress::checkStop() const
{
    if (stopAsked())
        throw WorkStopped();
}

WorkProgress::Busy::Busy(WorkProgress *p, const QString &text) : m_p(p)
{
    if (!m_p)
        return;
    const std::lock_guard<std::mutex> lock(m_p->m_busyLock);
    m_before = m_p->m_busyText;
    m_p->m_busyText = text;
}

WorkProgress::Busy::~Busy()
{
    if (!m_p)
        return;
    const std::lock_guard<std::mutex> lock(m_p->m_busyLock);
    m_p->m_busyText = m_before;
}

QString WorkProgress::busyText() const
{
    const std::lock_guard<std::mutex> lock(m_busyLock);
    return m_busyText;
}
