/*
 * Sets up the shared data module and opens shop database files. The module owns one connection,
 * two scratch datasets and forty-seven numbered datasets, all created as its Qt children, with a
 * few given starting statements. The free functions all go through openShopDatabase, which throws
 * ShopFileError and closes the connection when the file is missing, lacks schema columns, or fails
 * with any std::exception. The other three functions use it to read the schema version, to open
 * the program's connection with its reader, or to test a file quietly.
 */
#include "data/dm1frm.h"
#include "data/schemaupgrade.h"
#include "data/shopfilecheck.h"
#include <QFileInfo>

TDM1 *DM1 = nullptr;

TDM1::TDM1(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM1"));
    ADOall = new Dataset(&ADOConnection1, QStringLiteral("ADOall"), this);
    ADO123 = new Dataset(&ADOConnection1, QStringLiteral("ADO123"), this);
    Dataset **numbered[] = {
        &ADOQuery1, &ADOQuery2, &ADOQuery3, &ADOQuery4, &ADOQuery5, &ADOQuery6, &ADOQuery7,
        &ADOQuery8, &ADOQuery9, &ADOQuery10, &ADOQuery11, &ADOQuery12, &ADOQuery13, &ADOQuery14,
        &ADOQuery15, &ADOQuery16, &ADOQuery17, &ADOQuery18, &ADOQuery19, &ADOQuery20, &ADOQuery21,
        &ADOQuery22, &ADOQuery23, &ADOQuery24, &ADOQuery25, &ADOQuery26, &ADOQuery27, &ADOQuery28,
        &ADOQuery29, &ADOQuery30, &ADOQuery31, &ADOQuery32, &ADOQuery33, &ADOQuery34, &ADOQuery35,
        &ADOQuery36, &ADOQuery37, &ADOQuery38, &ADOQuery39, &ADOQuery40, &ADOQuery41, &ADOQuery42,
        &ADOQuery43, &ADOQuery44, &ADOQuery45, &ADOQuery46, &ADOQuery47};
    // The array lists the slots in numeric order, so each dataset's object name carries its own
    // number and query() can find it by that name.
    int n = 1;
    for (Dataset **slot : numbered)
        *slot = new Dataset(&ADOConnection1, QStringLiteral("ADOQuery%1").arg(n++), this);

    // Statements held until a screen replaces them.
    ADOQuery8->setSql(QStringLiteral("SELECT  *  FROM   日常支出记录"));
    ADOQuery9->setSql(QStringLiteral("SELECT   经手人,sum(金额) as 总金额  FROM   收支记录 group by 经手人 "));
    ADOQuery10->setSql(QStringLiteral("SELECT  *  FROM   收支记录 "));
    ADOQuery11->setSql(QStringLiteral("SELECT  sum(金额) as jine  FROM   收支记录 "));
    ADOQuery26->setSql(QStringLiteral("select *  from 库存资料"));
    ADOQuery27->setSql(QStringLiteral("select *  from 入库明细"));
    ADOQuery28->setSql(QStringLiteral("select 出库单号,经手人,出库日期,串码,机型,进价 ,售价 as shoujia,配件,颜色,"
                                      "供应商,出库原因,底价 as dijia ,顾客名称,联系电话 from 出库明细"));
    ADOQuery29->setSql(QStringLiteral("select * from 号卡销售记录"));
    ADOQuery30->setSql(QStringLiteral("select *  from 返修记录"));
    ADOQuery31->setSql(QStringLiteral("select * from 配件销售记录"));
}

TDM1::~TDM1()
{
    // The datasets read through the connection, so they go first.
    qDeleteAll(findChildren<Dataset *>(QString(), Qt::FindDirectChildrenOnly));
    ADOConnection1.close();
}

Dataset *TDM1::query(int number) const
{
    // Searches direct children only, so it gives nullptr for any number outside 1 to 47.
    return findChild<Dataset *>(QStringLiteral("ADOQuery%1").arg(number), Qt::FindDirectChildrenOnly);
}

void openShopDatabase(Database &db, const QString &path, bool readOnly)
{
    // Checked before opening, so a missing path or a directory is reported as Missing and the
    // connection is never opened.
    if (!QFileInfo(path).isFile())
        throw ShopFileError(ShopFileFault::Missing, shopFileFaultText(ShopFileFault::Missing, path));
    try {
        db.open(path, readOnly);
        const QString missing = missingSchemaColumns(db);
        if (!missing.isEmpty())
            throw ShopFileError(ShopFileFault::Foreign, shopFileFaultText(ShopFileFault::Foreign, path), missing);
    } catch (const ShopFileError &) {
        db.close();
        throw;
    } catch (const std::exception &e) {
        db.close();
        throw shopFileError(e, path);
    }
}

int readShopFileVersion(const QString &path)
{
    Database db;
    openShopDatabase(db, path, true);
    int version = 0;
    try {
        version = schemaVersion(db);
    } catch (const std::exception &e) {
        throw shopFileError(e, path);
    }
    // For example, a file reporting version 6 when the program knows at most 5 is refused as
    // TooNew.
    if (version > latestSchemaVersion())
        throw ShopFileError(ShopFileFault::TooNew, schemaTooNewText(path, version));
    return version;
}

void connectShopDatabase(Database &db, const QString &path)
{
    openShopDatabase(db, path);
    try {
        // If the reader fails, the main connection is closed too, so the caller never keeps half
        // of the pair.
        db.backgroundReader();
    } catch (...) {
        db.close();
        throw;
    }
}

bool isShopDatabase(const QString &path)
{
    try {
        Database probe;
        // Opened read-only, so only the check runs; any std::exception means the file is not a
        // shop database.
        openShopDatabase(probe, path, true);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
