#include "platform/progresswindow.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

namespace ProgressWindow {
namespace {

constexpr int kRefreshMs = 50;

// A stop is asked for by "取消", by Esc or by the window's close box; a window
// whose work cannot stop ignores them.
class Window : public QDialog {
public:
    Window(const QString &text, bool stoppable, WorkProgress &progress)
        : QDialog(QApplication::activeWindow()), m_progress(progress)
    {
        setWindowTitle(QStringLiteral("请稍候"));
        setWindowModality(Qt::ApplicationModal);
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
        if (!stoppable)
            setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(text, this));
        m_bar = new QProgressBar(this);
        m_bar->setRange(0, 1000);
        m_bar->setMinimumWidth(320);
        layout->addWidget(m_bar);
        // Room kept for a step without a length, so the window keeps its size.
        m_step = new QLabel(this);
        m_step->setMinimumHeight(m_step->fontMetrics().height());
        layout->addWidget(m_step);
        if (stoppable) {
            m_stop = new QPushButton(QStringLiteral("取消"), this);
            // An Enter meant for the box before must not stop the work.
            m_stop->setAutoDefault(false);
            connect(m_stop, &QPushButton::clicked, this, [this] { askStop(); });
            layout->addWidget(m_stop, 0, Qt::AlignRight);
        }
        setFixedSize(sizeHint());
    }

    void refresh()
    {
        const QString busy = m_progress.busyText();
        m_step->setText(busy);
        if (busy.isEmpty()) {
            m_bar->setRange(0, 1000);
            const int permille = m_progress.permille();
            m_bar->setValue(permille);
            // Tenths of a per cent: on years of history a whole one can take
            // seconds, and the bar would seem to stand still.
            m_bar->setFormat(QStringLiteral("%1%").arg(permille / 10.0, 0, 'f', 1));
        } else {
            m_bar->setRange(0, 0);
        }
        if (m_stop)
            m_stop->setEnabled(!m_stopping && m_progress.canStop());
    }

    void reject() override { askStop(); }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        e->ignore();
        askStop();
    }

private:
    void askStop()
    {
        // While the work cannot stop (a copy taking its name), nothing is asked.
        if (!m_stop || m_stopping || !m_progress.canStop())
            return;
        m_stopping = true;
        m_progress.requestStop();
        refresh();
    }

    WorkProgress &m_progress;
    QProgressBar *m_bar = nullptr;
    QLabel *m_step = nullptr;
    QPushButton *m_stop = nullptr;
    bool m_stopping = false;
};

} // namespace

bool run(const QString &text, bool stoppable, const std::function<void(WorkProgress &)> &work)
{
    WorkProgress progress(stoppable);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        try {
            work(progress);
        } catch (const WorkStopped &) {
            return false;
        }
        return true;
    }

    Window window(text, stoppable, progress);
    window.show();
    Watch *watch = Watch::current();
    if (watch) {
        watch->shown << text;
        watch->progress = &progress;
        if (watch->onShown)
            watch->onShown(&window);
    }

    QEventLoop loop;
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, &window, [&] { window.refresh(); });
    refresh.start(kRefreshMs);

    // Under the test seam the work waits for the loop's first turn, so the
    // test sees whether the loop turns while the work runs.
    std::atomic<bool> turned{false};
    if (watch)
        QTimer::singleShot(0, &loop, [&] { turned = true; });

    std::exception_ptr failure;
    bool stopped = false;
    std::thread worker([&] {
        if (watch) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!turned && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        try {
            work(progress);
        } catch (const WorkStopped &) {
            stopped = true;
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    try {
        loop.exec();
    } catch (...) {
        // The work is waited for whatever the loop met.
        worker.join();
        if (watch)
            watch->progress = nullptr;
        throw;
    }
    worker.join();
    if (watch) {
        watch->progress = nullptr;
        if (!turned)
            watch->loopTurnedWhileWorking = false;
    }
    window.hide();
    if (failure)
        std::rethrow_exception(failure);
    return !stopped;
}

void onWindowThread(const std::function<void()> &f)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        app,
        [&] {
            try {
                f();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ProgressWindow
