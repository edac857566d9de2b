#pragma once
#include <QString>
#include <QStringList>
#include "platform/apperror.h"

class Database;
class WorkProgress;

// What stands in the way of working on a shop's database file.
enum class ShopFileFault {
    Missing,
    // Held by another program.
    Locked,
    DiskFull,
    // The engine finds the file damaged, or it has the make of a database
    // whose first page the engine cannot read.
    Damaged,
    // Not a shop's database: another program's file, or a look-alike.
    Foreign,
    // A shop's database from a newer version of the program.
    TooNew,
    // Anything else; the message says what.
    Failed,
};

// A shop database file that cannot be used. The message says what is wrong in
// the operator's words; the engine's own words, if any, are in the details.
class ShopFileError : public AppError {
public:
    ShopFileError(ShopFileFault fault, const QString &message, const QString &details = {})
        : AppError(message, details), m_fault(fault)
    {
    }
    ShopFileFault fault() const { return m_fault; }

private:
    ShopFileFault m_fault;
};

// The kind of a failure met while reading or copying a database file (path).
ShopFileFault shopFileFault(const std::exception &e, const QString &path);
// What the operator reads when the shop's file (path) cannot be opened.
QString shopFileFaultText(ShopFileFault fault, const QString &path);
// A failure met while opening the shop's file, as ShopFileError in those words
// (one that is already goes on as it is).
ShopFileError shopFileError(const std::exception &e, const QString &path);
// Everything the error says, for the details of a box.
QString technicalText(const std::exception &e);

// Whether a file has the make of a database of the engine's: its header, or
// pages after the first laid out as the engine lays them out. A file that the
// engine cannot read but has the make of one is damaged, not foreign.
bool looksLikeDatabase(const QString &path);

// The sentence that names the newest backup in the backup folder that passed
// its check when made, or says there is none.
QString lastGoodBackupText();

// Copies a chosen backup into incoming through the engine and checks the copy
// as a file this program may take in: it passes the engine's full integrity
// check, is at a version this program opens or upgrades (an older copy is
// upgraded in place), holds every table and column of the shop's schema, and
// holds the administrator. Throws ShopFileError for what is wrong with the
// chosen file; any other error is the copy's own (a full disk). With
// progress, the copy and the check fill its current part and stop
// (WorkStopped) when the operator asks.
void takeInBackup(const QString &source, const QString &incoming, const QString &administrator,
                  WorkProgress *progress = nullptr);
// The check alone, of a copy made already.
void checkShopDatabase(const QString &copy, const QString &administrator, WorkProgress *progress = nullptr);

// Every table of the shop's schema with its columns, as "table.column".
const QStringList &schemaColumns();
// What of them a file on an open connection lacks, as the operator reads it;
// empty when it lacks nothing.
QString missingSchemaColumns(Database &db);
