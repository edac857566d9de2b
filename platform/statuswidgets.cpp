/*
 * Two status-bar widgets, each driven by its own QTimer started in the constructor: ClockLabel
 * rewrites its text once a second, and MarqueeLabel moves its text two pixels left every 60 ms.
 */
#include "platform/statuswidgets.h"
#include <QDateTime>
#include <QLocale>
#include <QPainter>

ClockLabel::ClockLabel(QWidget *parent) : QLabel(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &ClockLabel::tick);
    m_timer.start(1000);
    // Fills the label at once, so it does not stay blank for the first second.
    tick();
}

void ClockLabel::tick()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale zh(QLocale::Chinese, QLocale::China);
    setText(zh.toString(now.date(), QLocale::LongFormat) + QLatin1Char(' ')
            + now.time().toString(QStringLiteral("HH:mm:ss")));
}

MarqueeLabel::MarqueeLabel(QWidget *parent) : QWidget(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &MarqueeLabel::step);
    m_timer.start(60);
    setMinimumWidth(200);
}

void MarqueeLabel::setText(const QString &text)
{
    m_text = text;
    m_offset = 0;
    update();
}

QSize MarqueeLabel::sizeHint() const
{
    return QSize(300, fontMetrics().height() + 4);
}

void MarqueeLabel::step()
{
    const int textWidth = fontMetrics().horizontalAdvance(m_text);
    m_offset += 2;
    // The offset wraps only once the text has fully left the widget: with width 300 and text 100
    // wide, it wraps past 400, where x is −100 and the text ends at 0.
    if (m_offset > width() + textWidth)
        m_offset = 0;
    update();
}

void MarqueeLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int x = width() - m_offset;
    p.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(m_text) + 10, height()),
               Qt::AlignVCenter | Qt::AlignLeft, m_text);
}
