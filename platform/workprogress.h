#pragma once
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <exception>
#include <mutex>

// How far a long piece of work on a worker thread has come, and whether the
// operator asked it to stop. The worker reports; the window's thread reads.
//
// The work is cut into parts, each a share of the whole (a copy, then its
// check); the worker says how far the current part is.
class WorkProgress {
public:
    explicit WorkProgress(bool stoppable = false) : m_stoppable(stoppable) {}
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    // How far the current part is, 0 to 1.
    void setPartDone(double fraction);
    // How far the whole is, in thousandths.
    int permille() const { return m_permille.load(); }

    void requestStop() { m_stopAsked = true; }
    // True while a stop asked for now would be heeded.
    bool canStop() const { return m_stoppable && m_noStopping.load() == 0; }
    // A stop was asked for and may be heeded now.
    bool stopAsked() const { return m_stopAsked.load() && canStop(); }
    // Throws WorkStopped when stopAsked().
    void checkStop() const;

    // While one lives, the reports fill a share of the part around it (the
    // whole, when there is none), from and to as fractions of that part.
    class Part {
    public:
        Part(WorkProgress *p, double from, double to);
        ~Part();
        Part(const Part &) = delete;
        Part &operator=(const Part &) = delete;
    private:
        WorkProgress *m_p;
        double m_from = 0;
        double m_to = 1;
    };

    // While one lives, the step under way has no length to tell (a sync, a
    // file let go): the window shows a moving bar and the step's own text in
    // place of a percentage that would stand still.
    class Busy {
    public:
        Busy(WorkProgress *p, const QString &text);
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;
    private:
        WorkProgress *m_p;
        QString m_before;
    };
    // The text of the step under way that has no length; empty when none.
    QString busyText() const;

    // While one lives, a stop asked for waits: the steps inside must not be
    // left half done (a copy taking its name).
    class NoStopping {
    public:
        explicit NoStopping(WorkProgress *p) : m_p(p) { if (m_p) ++m_p->m_noStopping; }
        ~NoStopping() { if (m_p) --m_p->m_noStopping; }
        NoStopping(const NoStopping &) = delete;
        NoStopping &operator=(const NoStopping &) = delete;
    private:
        WorkProgress *m_p;
    };

private:
    const bool m_stoppable;
    double m_from = 0;
    double m_to = 1;
    std::atomic<int> m_permille{0};
    std::atomic<bool> m_stopAsked{false};
    std::atomic<int> m_noStopping{0};
    mutable std::mutex m_busyLock;
    QString m_busyText;
};

// Thrown by work that stopped because the operator asked it to; whatever it
// had begun is undone.
class WorkStopped : public std::exception {
public:
    const char *what() const noexcept override { return "stopped"; }
};
