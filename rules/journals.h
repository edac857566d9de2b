#pragma once
#include <QString>

class Database;

// One row of the money journal 收支记录, dated now, or at the day and time
// given (yyyy-MM-dd, HH:mm:ss) when a caller writes it beside another row.
void AddCashEntry(Database &db, double amount, const QString &category, const QString &operatorName);
void AddCashEntry(Database &db, double amount, const QString &category, const QString &operatorName,
                  const QString &day, const QString &time);

// Adds points to a card or takes them off (points as given, add chooses the
// sign), and when asked writes the journal row 流水记录 with the signed points.
// Returns the cards changed by the update.
int AddPointsEntry(Database &db, const QString &card, const QString &name, const QString &phone,
                   double points, bool add, const QString &reason, const QString &note,
                   const QString &operatorName, bool writeJournal = true);
