#include "data/backgroundreader.h"
#include "data/shopfilecheck.h"
#include <chrono>
#include <sqlite3.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// A cancelled read stops at the engine's next step, not at its end.
int stopWhenCancelled(void *flag) { return static_cast<const std::atomic<bool> *>(flag)->load() ? 1 : 0; }

// Waits on a busy file as the program's connection does, but gives up at once
// when the read is cancelled: the window may be waiting for it to end.
int retryUnlessCancelled(void *flag, int tries)
{
    if (static_cast<const std::atomic<bool> *>(flag)->load() || tries >= 1500)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return 1;
}

} // namespace

BackgroundReader::BackgroundReader(const QString &path)
{
    // Opened here, not on the worker: a reading connection that cannot be had
    // is said to whoever asked for it, rather than each read coming back empty.
    try {
        m_db.open(path, true);
        // A read-only connection meets damage at its first read only.
        m_db.scalar(QStringLiteral("PRAGMA schema_version"));
    } catch (const std::exception &e) {
        throw shopFileError(e, path);
    }
    m_thread = std::thread([this] { run(); });
}

BackgroundReader::~BackgroundReader()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_queue.clear();
        if (m_running.cancelled)
            m_running.cancelled->store(true);
    }
    m_changed.notify_all();
    m_thread.join();
}

quint64 BackgroundReader::post(Work work)
{
    std::lock_guard lock(m_mutex);
    const quint64 id = m_nextId++;
    m_queue.push_back({id, std::move(work), std::make_shared<std::atomic<bool>>(false)});
    m_changed.notify_all();
    return id;
}

bool BackgroundReader::pending(quint64 id) const
{
    if (m_running.id == id)
        return true;
    for (const Task &t : m_queue)
        if (t.id == id)
            return true;
    return false;
}

void BackgroundReader::cancel(quint64 id)
{
    std::unique_lock lock(m_mutex);
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
        if (it->id == id) {
            m_queue.erase(it);
            return;
        }
    if (m_running.id == id && m_running.cancelled) {
        m_running.cancelled->store(true);
        m_changed.wait(lock, [&] { return m_running.id != id; });
    }
}

void BackgroundReader::wait(quint64 id)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return !pending(id); });
}

void BackgroundReader::run()
{
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                break;
            task = std::move(m_queue.front());
            m_queue.pop_front();
            m_running.id = task.id;
            m_running.cancelled = task.cancelled;
        }
        std::atomic<bool> &cancelled = *task.cancelled;
        sqlite3_progress_handler(m_db.handle(), 1000, stopWhenCancelled, &cancelled);
        sqlite3_busy_handler(m_db.handle(), retryUnlessCancelled, &cancelled);
        try {
            task.work(&m_db, cancelled);
        } catch (...) {
            // The work reports its own failures; nothing may escape the thread.
        }
        sqlite3_progress_handler(m_db.handle(), 0, nullptr, nullptr);
        sqlite3_busy_handler(m_db.handle(), nullptr, nullptr);
#ifdef __GLIBC__
        // What a long read took (a sort's keys, the engine's sorting) goes
        // back to the system rather than staying with this thread.
        malloc_trim(0);
#endif
        {
            std::lock_guard lock(m_mutex);
            m_running = Task();
        }
        m_changed.notify_all();
    }
}
