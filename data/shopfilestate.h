#pragma once
#include <QString>

// What lies beside a database file, seen without opening it through the
// engine: the engine recovers leftovers (a log's commits, a save cut short)
// and makes its shared memory as it opens, so whether it may is settled first.
// Writable means writable by this program's user, permissions obeyed.
struct ShopFileState {
    // The header keeps a write-ahead log.
    bool logging = false;
    bool log = false;
    // The log holds a commit the file does not: the engine reads it in.
    bool logCommits = false;
    bool logWritable = false;
    bool sharedMemory = false;
    bool sharedMemoryWritable = false;
    bool journal = false;
    // A save cut short: the engine puts the file back before it reads it.
    bool hotJournal = false;
    bool journalWritable = false;
    bool fileWritable = false;
    bool folderWritable = false;
};

ShopFileState observeShopFile(const QString &path);

enum class OpenWay {
    Write,
    // Through the engine's locks, log and shared memory, making none of them.
    ReadInPlace,
    // The file alone, with no lock: only while nothing with data lies beside it.
    ReadAsItStands,
    Refuse,
};

struct OpenChoice {
    OpenWay way = OpenWay::Refuse;
    // What keeps the file from being written (it, its folder, or the log,
    // shared memory or journal beside it); empty when nothing does.
    QString cannotWrite;
    // Why it is refused, as the operator reads it.
    QString refusal;
};

// The one way of opening the file at path in that state. A connection asked
// only to read still rolls back a save cut short when everything may be
// written (way Write); one beside a writer reads in place, to see its commits.
OpenChoice chooseOpening(const QString &path, const ShopFileState &state, bool readOnly);
