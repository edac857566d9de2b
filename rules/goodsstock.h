#pragma once
#include <QList>
#include <QString>

class Database;

// The writes of the accessory and SIM-card stock: stock-in sheets, the SIM-card
// import and the corrections of one stock row. Each runs inside the caller's
// transaction; a line that fails throws LineError naming it, an item that is
// gone throws AppError naming it.

// One accessory line of the stock-in sheet; row is its number on the sheet.
struct AccessoryStockInLine {
    int row = 0;
    QString name, unit;
    double cost = 0, price = 0, quantity = 0;
    QString note;
};

// Adds each line's quantity to the stock row of its name and unit (made when
// there is none; the prices are replaced) and logs the line in 配件入库记录.
// Lines are written in order, so a later line sees what an earlier one wrote.
void writeAccessoryStockIn(Database &db, const QList<AccessoryStockInLine> &lines, const QString &day,
                           const QString &operatorName);

// One SIM card to stock; row is its number on the sheet or worksheet.
struct SimCardLine {
    int row = 0;
    QString number, card, carrier, note;
    double cost = 0, price = 0, commission = 0;
};

// Inserts one 号卡管理 row and one 号卡入库记录 line per card; a number already
// in stock is stocked again. rowName names a line in an error ("第3行").
void writeSimStockIn(Database &db, const QList<SimCardLine> &cards, const QString &day,
                     const QString &operatorName, const QString &rowName = QStringLiteral("第%1行"));

// What picking an accessory name fills into its sheet line.
struct AccessoryPick {
    QString name, unit, cost, price;
    bool found = false;
};
// Unit and prices for a picked name: of its newest stock-in line (the later
// written of one day), else of its stock row; found is false when neither exists.
AccessoryPick accessoryPickFor(Database &db, const QString &name);

// Sets prices and quantity of one accessory stock row, addressed by rowid.
// Throws "配件“…”已不存在！" unless exactly that row changed.
void updateAccessoryStock(Database &db, qint64 rowid, const QString &name, double cost, double price,
                          double quantity);

// A SIM card's corrected values.
struct SimCardEdit {
    QString number;   // as stored: it selects the rows
    QString card, carrier, note;
    double cost = 0, price = 0, commission = 0;
};
// Rewrites the stock rows of the number and, alike, its stock-in lines (none
// is fine). Throws "号码“…”已不存在！" when no stock row changed.
void updateSimStock(Database &db, const SimCardEdit &edit);
