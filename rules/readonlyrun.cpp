/*
 * Both checks share one refusal: an engineError made from SQLITE_READONLY with no text, thrown
 * before any work begins.
 */
#include "rules/readonlyrun.h"
#include "data/database.h"
#include "data/programfolder.h"
#include <sqlite3.h>

namespace {
[[noreturn]] void refuse() { throw engineError(SQLITE_READONLY, QString()); }
} // namespace

void requireWritableDatabase(const Database &db)
{
    if (db.isReadOnly())
        refuse();
}

void requireWritableProgramFolder()
{
    if (!programFolderWritable())
        refuse();
}
