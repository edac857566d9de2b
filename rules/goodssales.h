#pragma once
#include <QList>
#include <QString>
#include "rules/lineerror.h"

class Database;

// The writes of the accessory and SIM-card sale sheets. They run inside the
// caller's transaction, under the next number of their table, and throw
// LineError naming the line that stops them.

struct AccessorySaleLine {
    int row = 0; // on the screen
    QString name, unit, note;
    double price = 0, quantity = 0;
    // 售价 x 数量, as the sheet shows numbers (15 significant digits).
    double amount() const;
};

struct AccessorySale {
    QString customer, phone, operatorName;
    QList<AccessorySaleLine> lines;
    // The sum of the lines' amounts: what the journal and the receipt carry.
    double total() const;
};

// Takes each line's quantity off the stock row of its name and unit (stock
// may go below zero; the row must exist and have a purchase price), writes
// one 配件销售记录 line each with the purchase price read now, and journals
// the total as "配件销售". Returns the sale's number.
QString writeAccessorySale(Database &db, const AccessorySale &sale);

struct SimSaleLine {
    int row = 0; // on the screen
    QString number, note, buyer, address, agent, carrier, card;
    double price = 0, commission = 0;
};

struct SimSale {
    QString operatorName; // of the journal row; each line carries its own agent
    QList<SimSaleLine> lines;
    double total() const; // the sum of the sale prices
};

// Refuses a number twice on the sale (case-blind); deletes every stock row of
// each number (at least one must go), writes one 号卡销售记录 line each with
// the purchase price read before, and journals the total as "号卡销售".
// Returns the sale's number.
QString writeSimSale(Database &db, const SimSale &sale);
