#pragma once
#include <QObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include "platform/exporttable.h"

// The row count and column sums of a whole list, as footers show them.
struct RowTotals {
    int rows = 0;
    QVector<double> sums;   // one per column asked for, in the order asked
};

// A search of a list's cells as shown: the first row after `after` (wrapping
// round to the start) with a cell in one of the columns that holds the text.
struct RowFind {
    enum Match { Contains, Whole, Start };
    QVector<int> columns;
    QString text;
    Match match = Contains;
    bool caseSensitive = false;
    int after = -1;
    // Whether a cell's text matches.
    bool matches(const QString &cell) const
    {
        const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        return match == Whole ? cell.compare(text, cs) == 0 : match == Start ? cell.startsWith(text, cs) : cell.contains(text, cs);
    }
};

// A list of rows as the grids see it: rows in display order, cells as text,
// a current row, and rows that may still be arriving.
class RowSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int loadedRows() const = 0;
    virtual bool canFetchMore() const = 0;
    virtual void fetchMore() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // Columns the source keeps for itself (row keys); grids never show them.
    virtual bool isInternalColumn(int column) const = 0;
    virtual QString cellText(int row, int column) const = 0;
    // Whether the column's cells are numbers (sorting, alignment).
    virtual bool isNumericColumn(int column) const = 0;
    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;
    // Reorders the rows; each key is a column and whether it ascends.
    virtual void sortRows(const QList<QPair<int, bool>> &keys) = 0;

    // Counts every row of the list (not only those loaded yet) and sums the
    // given columns; cells that are not numbers count as 0. This reads the
    // whole list once; a source that can ask its database should.
    virtual RowTotals totals(const QVector<int> &sumColumns);
    // The same totals without holding up the window: given at once (true,
    // in now), or begun elsewhere and handed to ready later on this object's
    // thread, unless another request or closing the list came first.
    virtual bool requestTotals(const QVector<int> &sumColumns, RowTotals &now,
                               std::function<void(const RowTotals &)> ready)
    {
        Q_UNUSED(ready);
        now = totals(sumColumns);
        return true;
    }
    // Waits for totals under way and hands them over now (tests, benches).
    virtual void waitForTotals() {}

    // The row a search finds (-1: none), given at once (true, in found) or
    // handed to ready later on this object's thread unless the list changed
    // first. Reads every row.
    virtual bool findRow(const RowFind &find, int &found, std::function<void(int)> ready)
    {
        Q_UNUSED(ready);
        found = findLoaded(find);
        return true;
    }
    // Makes the row's cells readable now, whatever that takes (an export
    // writing every row); cellText() gives what can be read at once.
    virtual void readRow(int row) { Q_UNUSED(row); }
    // The columns' rows as one reading takes them in one go (an export), when
    // the source has such a reading; null when its rows are read as above.
    virtual std::shared_ptr<const ExportTable> rowsAsRead(const QVector<int> &columns)
    {
        Q_UNUSED(columns);
        return nullptr;
    }
    // Waits for anything under way that changes what the rows show (an
    // order, a count, a search) and applies it now (tests, benches).
    virtual void waitForRows() {}

signals:
    void reset();
    void rowsAppended(int first, int last);
    void rowRemoved(int row);
    void currentRowChanged(int row);
    // The same rows in another order.
    void rowsReordered();
    // Rows whose cells could not be read when asked for can be now.
    void rowsChanged(int first, int last);
    // The list was read again as its database now stands: its length, cells
    // and totals may all have changed; currentRow() is where the current row
    // now is.
    void rowsRefreshed();

protected:
    int findLoaded(const RowFind &find);
};

inline RowTotals RowSource::totals(const QVector<int> &sumColumns)
{
    while (canFetchMore()) {
        const int before = loadedRows();
        fetchMore();
        if (loadedRows() == before && canFetchMore())
            break;
    }
    RowTotals t;
    t.rows = loadedRows();
    t.sums.fill(0.0, sumColumns.size());
    for (int r = 0; r < t.rows; ++r)
        for (int i = 0; i < sumColumns.size(); ++i)
            t.sums[i] += cellText(r, sumColumns[i]).toDouble();
    return t;
}

inline int RowSource::findLoaded(const RowFind &find)
{
    while (canFetchMore()) {
        const int before = loadedRows();
        fetchMore();
        if (loadedRows() == before && canFetchMore())
            break;
    }
    const int n = loadedRows();
    // From past the last row the search starts at the top.
    const int after = find.after < n ? find.after : -1;
    for (int i = 0; i < n; ++i) {
        const int row = (after + 1 + i) % n;
        for (int c : find.columns)
            if (find.matches(cellText(row, c)))
                return row;
    }
    return -1;
}
