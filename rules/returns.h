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

// The sale line a sales return or exchange acts on, captured when its dialog
// opened: its 编号 (never reused) and the IMEI it then held, for messages.
struct SaleLineKey {
    qint64 number = -1;
    QString imei;
};

struct SalesReturn {
    SaleLineKey line;
    QString note;
    QString operatorName;
    double pointsRatio = 0;   // above zero
};

// The handset the customer takes instead, from stock (texts already trimmed).
struct SalesReplacement : ReplacementHandset {
    double price = 0;
};

struct SalesExchange {
    SaleLineKey line;
    SalesReplacement replacement;
    QString note;
    QString operatorName;
    double pointsRatio = 0;   // above zero
};

// Puts the handset back in stock (the line's warehouse, today, "销售退货"),
// records the return, takes the points of its price off the line's card and
// deletes the line.
void writeSalesReturn(Database &db, const SalesReturn &r);
// Turns the new handset's stock row into the returned one (its prices and
// sale price, today, "销售换货", keeping the row's warehouse), records the
// exchange, rewrites the line as the new handset sold today, and moves the
// points from the old price to the new one.
// Both refuse, before writing, a line whose sale price is empty or not a number.
void writeSalesExchange(Database &db, const SalesExchange &x);

// "库存中已没有此串码：…！"
QString goneFromStockMessage(const QString &imei);
// "对不起！积分比例必须大于零，请先设置积分比例！"
extern const QString kBadPointsRatioMessage;
