#pragma once
#include <QObject>
#include <QPair>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

class BackgroundReader;
class Database;

// Sums a screen shows beside its lists (figures, a profit, totals per
// operator), worked out on the database's reading connection
// (BackgroundReader) while the window goes on, and handed back on the
// window's thread. One object per set of fields, a child of its screen: a
// newer request drops and stops the one under way, and nothing arrives once
// the object is gone.
//
// As the lists' footers do, the work runs on the program's own connection
// inside a transaction (rows not yet committed are seen there alone), and
// again when the database changed before its result arrived, since that
// result may or may not hold the change.
class BackgroundSums : public QObject {
    Q_OBJECT
public:
    BackgroundSums(Database &db, QObject *parent);
    ~BackgroundSums() override;

    // Runs compute(connection) and hands its result to ready on the window's
    // thread, or what compute or ready threw to failed (which throws
    // nothing); inside a transaction, before start returns. compute runs on
    // a worker: it may use only the connection and what it holds by value.
    template <class Compute, class Ready, class Failed>
    void start(Compute compute, Ready ready, Failed failed);
    // Drops the request under way.
    void cancel();
    bool pending() const { return m_slot != nullptr; }
    // Waits for the request under way and hands its result over now
    // (printing, tests, benches).
    void wait();

private:
    // What the window's thread does with a result; worked out by a Work.
    using Delivery = std::function<void()>;
    using Work = std::function<Delivery(Database &)>;
    struct Slot;

    void startWork(Work work);
    void arrived();

    Database &m_db;
    Work m_work;
    std::shared_ptr<Slot> m_slot;
    QPair<qint64, qint64> m_mark;
    std::weak_ptr<BackgroundReader> m_reader;
    quint64 m_task = 0;
};

template <class Compute, class Ready, class Failed>
void BackgroundSums::start(Compute compute, Ready ready, Failed failed)
{
    using Result = std::invoke_result_t<Compute &, Database &>;
    startWork([compute = std::move(compute), ready = std::move(ready),
               failed = std::move(failed)](Database &db) -> Delivery {
        try {
            return [ready, failed, result = std::make_shared<const Result>(compute(db))] {
                try {
                    ready(*result);
                } catch (const std::exception &e) {
                    failed(e);
                }
            };
        } catch (const std::exception &) {
            return [failed, error = std::current_exception()] {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception &e) {
                    failed(e);
                }
            };
        }
    });
}
