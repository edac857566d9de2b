#pragma once
#include <QApplication>

// Shows an error that no handler caught in the standard error box and carries on.
class ShopApplication : public QApplication {
public:
    ShopApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Sets the application's title and loads the Chinese texts of Qt's own buttons.
void prepareApplication();
// Reads the shop's database before anything else opens it, writing nothing
// but the putting back of a save cut short where the file and its folder can
// be written, and only then brings a file it can write up to the program's schema (a copy
// of the older file stays beside it). False when the program must end: a file
// that cannot be opened (missing, held by another program and not tried again,
// on a full disk, damaged, not a shop's, or with a log's commits or a save cut
// short beside it that only writing could take in), a file newer than the program, or an
// upgrade that failed (the operator has been told, and that the program ends).
bool prepareDatabase();
// Creates every form once, hidden, in the fixed order, and opens the data
// module's connection and its reading connection right after the data module.
// False, with every form freed again, when those cannot be opened (said as
// prepareDatabase says it).
bool createForms();
// Frees them again (tests).
void destroyForms();
// Claims the program's folder for this run, tidies what interrupted copies
// left there, prepares the database, creates the forms and settles the
// switches in the settings. A read-only folder or database file (or a log or
// shared memory beside it) is said once, with what of the run cannot be saved; then nothing is written at start.
// False when another copy runs on the folder (said, and nothing touched), the
// database could not be prepared or the program's connections opened.
bool startShop();
// Frees the forms and lets the folder go.
void endShop();
int runProgram(int argc, char **argv);
