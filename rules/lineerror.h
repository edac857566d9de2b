#pragma once
#include "platform/apperror.h"

// An error of one line of a slip or sheet, by the line's row on the screen.
class LineError : public AppError {
public:
    LineError(int row, const QString &message, const QString &details = {}) : AppError(message, details), row(row) { }
    int row;
};
