#pragma once
#include <QList>
#include <QString>
#include <optional>

class Database;

// 串码 compares case-blind in the database (ASCII letters only), so two
// spellings differing only in case name the same handset.
QString imeiKey(const QString &imei);

// The writes of the handset stock-in and sale slips. They run inside the
// caller's transaction and throw LineError naming the line that stops them.

struct StockInLine {
    int row = 0; // on the screen
    QString imei, model, kit, colour, supplier, day, reason;
    double cost = 0, floor = 0;
};

struct StockInSlip {
    QString warehouse, operatorName, day;
    QList<StockInLine> lines;
};

// Writes the stock rows, the slip's lines and its header (totals from the
// lines) under the next 入库单 number, which it returns.
QString writeStockIn(Database &db, const StockInSlip &slip);

struct SaleLine {
    int row = 0; // on the screen
    QString imei, warehouse, note, model, kit, colour, supplier, reason;
    std::optional<double> cost; // an empty purchase price stays empty
    double price = 0, floor = 0;
};

struct SaleSlip {
    QString card; // trimmed; empty for a sale without a member
    QString customer, phone, day, operatorName;
    double pointsRatio = 1;
    QList<SaleLine> lines;
};

struct SaleTotals {
    QString number;
    double cost = 0, price = 0, floor = 0, points = 0;
};

// Takes each handset out of stock (exactly one row each), writes the header
// and lines under the next 出库单 number, the cash row and, with a card, the
// member's points and their journal row.
SaleTotals writeSale(Database &db, const SaleSlip &slip);

// The points ratio as stored; 0 when missing or not a number.
double pointsRatio(Database &db);
