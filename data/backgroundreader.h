#pragma once
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include "data/database.h"

// A worker thread with a reading connection of its own to one database file,
// for long reads (footer sums) that must not hold up the window. Write-ahead
// logging lets it read beside the program's connection, which keeps writing.
// Work runs one at a time, in the order posted.
class BackgroundReader {
public:
    // Runs on the worker with its connection and the flag that cancel()
    // raises. It reaches objects of the window's thread only through queued
    // calls, and those only while it runs.
    using Work = std::function<void(Database *db, const std::atomic<bool> &cancelled)>;

    // Opens its connection before it starts: a file it cannot read throws
    // ShopFileError saying why, with the engine's words in the details.
    explicit BackgroundReader(const QString &path);
    ~BackgroundReader();
    BackgroundReader(const BackgroundReader &) = delete;
    BackgroundReader &operator=(const BackgroundReader &) = delete;

    quint64 post(Work work);
    // Takes the work off the queue, or stops it and waits for it: once this
    // returns the work has ended or will never run.
    void cancel(quint64 id);
    // Waits until the work has ended (or was cancelled).
    void wait(quint64 id);

private:
    struct Task {
        quint64 id = 0;
        Work work;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };
    void run();
    bool pending(quint64 id) const;

    Database m_db;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Task> m_queue;
    Task m_running;
    quint64 m_nextId = 1;
    bool m_stop = false;
    std::thread m_thread;
};
