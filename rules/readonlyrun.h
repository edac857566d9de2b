#pragma once

class Database;

// A run that cannot keep a change refuses it at once, before any question,
// dialog, file choice or copy, so that nothing in the program's folder
// changes. The refusal is a DbError in the engine's words for a file that
// cannot be written, told wherever the command tells a database error.

// Throws when the connection only reads: the database file or its folder
// cannot be written.
void requireWritableDatabase(const Database &db);
// Throws when the program's folder cannot be written: the settings file and
// a restored database are written there whole, beside the old file, first.
void requireWritableProgramFolder();
