#pragma once
#include <QString>
#include <optional>

class Database;

// The writes of the stock query's three dialogs. They run inside the caller's
// transaction; a handset no longer in stock throws AppError naming it.

// The corrected fields of a handset in stock.
struct HandsetCorrection {
    QString imei;   // selects the rows; not changed
    QString model, kit, colour, supplier, reason, warehouse, day;
    double cost = 0, floor = 0;
};
// Rewrites the stock row of the IMEI (exactly one) and every stock-in line
// of it alike; the stock-in slips' headers stay.
void correctHandset(Database &db, const HandsetCorrection &c);

// Moves the handset to another warehouse (any text, also empty or the same);
// its stock-in lines keep the warehouse they were received into.
void moveHandset(Database &db, const QString &imei, const QString &warehouse);

// A handset taken out of stock as a sale of its own.
struct DirectStockOut {
    QString imei, model, colour, kit, supplier, reason, day, operatorName;
    std::optional<double> cost; // an empty purchase price stays empty
    double floor = 0, price = 0;
};
// Draws the next 出库单 number, writes the header, takes the handset out of
// stock (exactly one row), writes the sale line and the cash row "手机销售"
// dated today. Returns the number.
QString writeDirectStockOut(Database &db, const DirectStockOut &s);

// "库存中已没有此串码：…！"
QString notInStockMessage(const QString &imei);
