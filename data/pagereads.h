#pragma once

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
