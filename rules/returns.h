#pragma once
#include <QString>

class Database;

// The writes of the returns and exchanges. Each runs inside the caller's
// transaction and throws an error naming the handset when a row it must change
// is gone; nothing is committed here.

// The stock row a purchase return or exchange acts on, captured when its dialog
// opened: the row and the IMEI it then held, so that neither a re-run of the
// list nor a row reused since can redirect the save.
struct StockRowKey {
    qint64 rowid = -1;
    QString imei;
};

struct PurchaseReturn {
    StockRowKey handset;
    QString note;
    QString operatorName;
};

// The handset a supplier gives in exchange, as typed (texts already trimmed).
struct ReplacementHandset {
    QString imei, model, kit, colour, supplier;
    double cost = 0;
    double floor = 0;
};

struct PurchaseExchange {
    StockRowKey handset;
    ReplacementHandset replacement;
    QString note;
    QString operatorName;
};

// Takes the handset out of stock and records the return (类别 "采购退货").
void writePurchaseReturn(Database &db, const PurchaseReturn &r);
// Rewrites the stock row in place as the new handset, dated today with the
// reason "采购换货", keeping its warehouse and sale price, and records both.
void writePurchaseExchange(Database &db, const PurchaseExchange &x);

// "库存中已没有此串码：…！"
QString goneFromStockMessage(const QString &imei);
