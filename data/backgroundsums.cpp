#include "data/backgroundsums.h"
#include "data/backgroundreader.h"
#include "data/database.h"
#include <mutex>

// Where the worker leaves its result for the window's thread.
struct BackgroundSums::Slot {
    std::mutex mutex;
    bool done = false;
    Delivery delivery;   // none when the reader had no connection
};

BackgroundSums::BackgroundSums(Database &db, QObject *parent) : QObject(parent), m_db(db) {}

BackgroundSums::~BackgroundSums() { cancel(); }

void BackgroundSums::startWork(Work work)
{
    cancel();
    // Rows written and not yet committed are seen on this connection only.
    if (m_db.inTransaction()) {
        work(m_db)();
        return;
    }
    std::shared_ptr<BackgroundReader> reader = m_db.backgroundReader();
    auto slot = std::make_shared<Slot>();
    m_work = work;
    m_slot = slot;
    m_mark = m_db.changeMark();
    m_reader = reader;
    m_task = reader->post([this, slot, work = std::move(work)](Database *db, const std::atomic<bool> &cancelled) {
        Delivery delivery = db ? work(*db) : Delivery();
        if (cancelled)
            return;
        {
            std::lock_guard lock(slot->mutex);
            slot->delivery = std::move(delivery);
            slot->done = true;
        }
        // This object lives until the work ends: going, it cancels the work first.
        QMetaObject::invokeMethod(this, [this] { arrived(); }, Qt::QueuedConnection);
    });
}

void BackgroundSums::arrived()
{
    // A call for a request dropped since finds a newer one, not yet done
    // or done and then handed over here: a result only ever leaves its slot.
    if (!m_slot)
        return;
    Delivery delivery;
    {
        std::lock_guard lock(m_slot->mutex);
        if (!m_slot->done)
            return;
        delivery = std::move(m_slot->delivery);
    }
    const Work work = std::move(m_work);
    const bool current = m_mark == m_db.changeMark();
    cancel();
    if (!delivery) {
        // The reader could not open the file: the program's own connection does the work.
        work(m_db)();
    } else if (!current) {
        // A write since the request may or may not be in what the worker read.
        startWork(work);
    } else {
        delivery();
    }
}

void BackgroundSums::cancel()
{
    if (m_task)
        if (std::shared_ptr<BackgroundReader> reader = m_reader.lock())
            reader->cancel(m_task);
    m_task = 0;
    m_reader.reset();
    m_slot.reset();
    m_work = nullptr;
}

void BackgroundSums::wait()
{
    // A write since the request starts the work again; each turn waits for it.
    while (m_slot) {
        if (std::shared_ptr<BackgroundReader> reader = m_reader.lock())
            reader->wait(m_task);
        {
            // A reader that ended with its connection left no result: the
            // program's own connection does the work then.
            std::lock_guard lock(m_slot->mutex);
            m_slot->done = true;
        }
        arrived();
    }
}
