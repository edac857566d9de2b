#pragma once
#include <QString>
#include <functional>

// A list as the export writers see it: titles first, then every row, cells as
// text, only the columns to be written.
class ExportTable {
public:
    virtual ~ExportTable() = default;
    virtual int columnCount() const = 0;
    virtual QString title(int column) const = 0;
    virtual int rowCount() const = 0;
    virtual QString cell(int row, int column) const = 0;
    // Whether the column holds numbers (written as numbers where the format has them).
    virtual bool isNumeric(int column) const { Q_UNUSED(column); return false; }
    // The sum of a column's cells when the table knows it without reading
    // every row (a list counted and summed by its database); false otherwise.
    virtual bool knownSum(int column, double *sum) const { Q_UNUSED(column); Q_UNUSED(sum); return false; }
};

// Reports progress of a long write; returning false cancels it.
using ExportProgress = std::function<bool(int done, int total)>;
