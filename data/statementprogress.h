#pragma once
#include <QString>
#include <QVariantList>

struct sqlite3;
class Database;
class WorkProgress;

// A long statement reports nothing until it ends. The engine calls back every
// few of its steps; counted against the steps the statement is expected to
// take, they fill the current part of the bar while it runs.

// The engine's steps a statement takes when each of its loops runs over rows
// rows: the lengths of its program's loops, counted from the program itself,
// plus the steps outside them.
double expectedSteps(Database &db, const QString &sql, const QVariantList &params, double rows);

// For its lifetime, reports the steps of the statements run on db (a
// connection of the calling thread) against expected as the current part of
// progress. stepInterval: how many steps between two reports.
class StatementProgress {
public:
    StatementProgress(sqlite3 *db, WorkProgress *progress, double expected, int stepInterval = 1000);
    ~StatementProgress();
    StatementProgress(const StatementProgress &) = delete;
    StatementProgress &operator=(const StatementProgress &) = delete;

    // The steps counted so far.
    double steps() const { return m_steps; }

private:
    static int onSteps(void *self);
    sqlite3 *m_db = nullptr;
    WorkProgress *m_progress = nullptr;
    double m_expected = 0;
    double m_steps = 0;
    int m_interval = 0;
};

// The write-ahead log's pages, waiting to be copied into the file itself.
long long logPages(Database &db);

// Copies the log of db (a connection of the calling thread) into the file
// and empties it, filling the current part of progress by the pages copied;
// the file's sync is a step without a length. A long transaction leaves the
// log as large as the data it changed, and copying it back takes as long as
// writing it did: a connection that will do this keeps the engine from doing
// it unseen at the commit (PRAGMA wal_autocheckpoint=0).
void copyLogIntoFile(Database &db, WorkProgress *progress);
