#pragma once
#include <QObject>
#include "data/database.h"
#include "data/dataset.h"

// The data module: the one shared connection, which also carries every
// transaction, the scratch queries and the numbered queries that screens fill
// and bind their grids and printed reports to.
class TDM1 : public QObject {
    Q_OBJECT
public:
    explicit TDM1(QObject *parent = nullptr);
    ~TDM1() override;

    Database ADOConnection1;
    Dataset *ADOall;
    Dataset *ADO123;
    Dataset *ADOQuery1, *ADOQuery2, *ADOQuery3, *ADOQuery4, *ADOQuery5, *ADOQuery6,
        *ADOQuery7, *ADOQuery8, *ADOQuery9, *ADOQuery10, *ADOQuery11, *ADOQuery12,
        *ADOQuery13, *ADOQuery14, *ADOQuery15, *ADOQuery16, *ADOQuery17, *ADOQuery18,
        *ADOQuery19, *ADOQuery20, *ADOQuery21, *ADOQuery22, *ADOQuery23, *ADOQuery24,
        *ADOQuery25, *ADOQuery26, *ADOQuery27, *ADOQuery28, *ADOQuery29, *ADOQuery30,
        *ADOQuery31, *ADOQuery32, *ADOQuery33, *ADOQuery34, *ADOQuery35, *ADOQuery36,
        *ADOQuery37, *ADOQuery38, *ADOQuery39, *ADOQuery40, *ADOQuery41, *ADOQuery42,
        *ADOQuery43, *ADOQuery44, *ADOQuery45, *ADOQuery46, *ADOQuery47;

    // ADOQuery1 .. ADOQuery47 by number.
    Dataset *query(int number) const;
};

extern TDM1 *DM1;

// Opens the shop's database file on a connection and checks that it is one
// (every table and column of the shop's schema). Throws ShopFileError saying
// what stands in the way: the file missing, held by another program, a full
// disk, damage (naming the last good backup), or a file that is not a shop's
// database.
void openShopDatabase(Database &db, const QString &path, bool readOnly = false);
// The start-up's look at the file before anything writes to it, on a
// connection that only reads: its schema version. Throws as openShopDatabase
// does, and for a file newer than the program.
int readShopFileVersion(const QString &path);
// Opens the program's own connection as openShopDatabase does, and proves its
// reading connection (Database::backgroundReader): both or neither.
void connectShopDatabase(Database &db, const QString &path);
// Whether a file is a shop database (for restores).
bool isShopDatabase(const QString &path);
