#pragma once
#include <QtGlobal>

class Database;

// Undoing one stock-in line of the accessory and SIM-card stock-in histories,
// addressed by its rowid, inside the caller's transaction. The line is
// deleted even when its stock is gone; the result says whether the stock
// changed. Both throw AppError(kLineGone) when the line itself is gone.

// The line's quantity comes off the stock row of its name and unit (it may go
// below zero); prices stay.
bool undoAccessoryStockIn(Database &db, qint64 line);
// Every stock row of the line's number goes, whichever stock-in it came from.
bool undoSimStockIn(Database &db, qint64 line);
