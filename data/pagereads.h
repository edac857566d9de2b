#pragma once
#include <QString>

struct sqlite3;
struct PageTally;
class WorkProgress;

// The engine's integrity check is one long step that reports nothing while it
// runs. Every database file is opened through a thin file layer of ours that
// counts, for a thread that asks, the pages it reads: the check's first pass
// walks every page once, its second (the cross-check of indexes against
// their tables) walks them again, and the pages seen in each tell how far it
// has come. The layer also stops the check when the operator asks.

// Puts the layer under every connection opened after it; once is enough.
void installPageReadCounting();

// The cause the system gave (errno) when this thread's last sync of a file
// through the layer failed, 0 when it went through: the engine keeps no cause
// of a failed sync.
int lastSyncFailure();

// For its lifetime, reports the progress of one check on db (a connection of
// the calling thread) as the current part of progress. firstPassShare: the
// share of the check's time its first pass takes.
class IntegrityCheckProgress {
public:
    IntegrityCheckProgress(sqlite3 *db, WorkProgress *progress, double firstPassShare);
    ~IntegrityCheckProgress();
    IntegrityCheckProgress(const IntegrityCheckProgress &) = delete;
    IntegrityCheckProgress &operator=(const IntegrityCheckProgress &) = delete;

private:
    struct PageTally *m_tally = nullptr;
};

// For its lifetime, reports as the current part of progress how many of
// expectedPages distinct pages of the main file this thread has read: work
// that walks the file a page at a time in one step of the engine (emptying
// a whole table) tells how far it has come.
class PagesReadProgress {
public:
    PagesReadProgress(sqlite3 *db, WorkProgress *progress, long long expectedPages);
    ~PagesReadProgress();
    PagesReadProgress(const PagesReadProgress &) = delete;
    PagesReadProgress &operator=(const PagesReadProgress &) = delete;

private:
    struct PageTally *m_tally = nullptr;
};

// For its lifetime, reports as the current part of progress how many of
// expectedPages pages this thread has written into a main file (a
// checkpoint copying the log into the file); once this thread syncs a main
// file, the part shows as a step without a length (syncText) until it ends.
class PagesWrittenProgress {
public:
    PagesWrittenProgress(WorkProgress *progress, long long expectedPages, const QString &syncText);
    ~PagesWrittenProgress();
    PagesWrittenProgress(const PagesWrittenProgress &) = delete;
    PagesWrittenProgress &operator=(const PagesWrittenProgress &) = delete;

private:
    struct WriteTally *m_tally = nullptr;
};
