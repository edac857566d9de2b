#pragma once
#include <QLabel>
#include <QTimer>

// A status pane showing the long date and the time, ticking each second.
class ClockLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClockLabel(QWidget *parent = nullptr);
private:
    void tick();
    QTimer m_timer;
};

// A status pane that scrolls its text from right to left.
class MarqueeLabel : public QWidget {
    Q_OBJECT
public:
    explicit MarqueeLabel(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
protected:
    void paintEvent(QPaintEvent *) override;
private:
    void step();
    QString m_text;
    int m_offset = 0;
    QTimer m_timer;
};
