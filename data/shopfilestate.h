#pragma once
#include <QByteArray>
#include <QString>

// The file the engine opens for path: a symbolic link at any level is
// followed to its target, beside which the engine keeps its log, shared
// memory and journal. A path that leads nowhere is given back as it is.
QString engineFilePath(const QString &path);

// What lies beside a database file, seen without opening it through the
// engine: the engine recovers leftovers (a log's commits, a save cut short)
// and makes its shared memory as it opens, so whether it may is settled first.
// Readable and writable mean by this program's user, permissions obeyed.
struct ShopFileState {
    bool fileReadable = true;
    // The header keeps a write-ahead log.
    bool logging = false;
    bool log = false;
    bool logReadable = true;
    // The log holds a commit the file does not, which the engine reads in as
    // it opens: looked for only where no shared memory of size indexes it.
    bool logCommits = false;
    bool logWritable = false;
    bool sharedMemory = false;
    bool sharedMemoryReadable = true;
    bool sharedMemoryWritable = false;
    bool journalReadable = true;
    // A save cut short: the engine puts the file back before it reads it.
    bool hotJournal = false;
    bool journalWritable = false;
    // Another connection holds the file's reserved lock: a save is under way
    // (its journal is no save cut short).
    bool saveUnderWay = false;
    // Another program holds the file whole: a save spilling into it, or a
    // writer that keeps its log's index to itself.
    bool heldWhole = false;
    // An empty log, or an empty shared memory, that this user may change and
    // whose permissions are not the file's: the engine gives it the file's as
    // it opens it.
    bool emptyLogModeDiffers = false;
    bool emptySharedMemoryModeDiffers = false;
    bool fileWritable = false;
    bool folderWritable = false;
};

// Looks beside the file at path (as engineFilePath gives it).
ShopFileState observeShopFile(const QString &path);

enum class OpenWay {
    Write,
    // Through the engine's locks, log and shared memory, making none of them.
    ReadInPlace,
    // The file alone, with no lock: only a file in write-ahead logging with no
    // shared memory beside it, which this run may not make, or beside whose
    // empty log the engine would change a permission.
    ReadAsItStands,
    // Another program holds the file while nothing can be read beside it.
    Wait,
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

// What another program's commit or change moves in the files a reader without
// the engine's shared memory sees: the file's identity, length, times and
// change counter, the log's length and header, and whether a log, shared
// memory or journal lies beside it. Read without dropping the locks this
// program's connections hold on the file.
QByteArray shopFilesSignature(const QString &path);

// Bytes of a database file read through the engine's own file layer: a plain
// handle closed on the file would let go of every lock this program's
// connections hold on it.
QByteArray readDatabaseBytes(const QString &path, qint64 offset, int size);
