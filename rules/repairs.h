#pragma once
#include "platform/apperror.h"
#include <QString>

inline const QString kRepairInProgress = QStringLiteral("对不起，该手机正在维修！");

// The handset has an open repair job.
class RepairInProgress : public AppError {
public:
    RepairInProgress() : AppError(kRepairInProgress) {}
};

class Database;

// The repair jobs of 返修记录: open while 取机日期 is empty (标志 "N"),
// picked up once it is set (标志 "Y").

bool hasOpenRepair(Database &db, const QString &imei);

struct RepairIntake {
    QString imei, day, model, colour, supplier, kit, customer, phone, fault, note, operatorName;
};

// Refuses a handset with an open job, then writes the job under the next
// number, which it returns; inside the caller's transaction.
QString writeRepairIntake(Database &db, const RepairIntake &job);

struct RepairPickup {
    QString number, day, cause, operatorName, note, customer, phone;
};

// Closes exactly the open job of that number; otherwise throws.
void writeRepairPickup(Database &db, const RepairPickup &pickup);

// Deletes the job of that number; throws when there is none.
void deleteRepairJob(Database &db, const QString &number);

