#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "data/cellstore.h"
#include "data/rowwindow.h"
#include "platform/exporttable.h"
#include "platform/rowsource.h"

class BackgroundReader;
class Database;
class ListStatement;
class RowIds;
class SortOrder;
struct sqlite3_stmt;

// A query on the shared connection, as the screens use it: a statement with
// bound values, opened into rows with a current row and an end-of-data flag,
// fields read by name as text, and the current row deletable.
//
// What a list holds costs what its screen shows, not the history behind it:
// - a short list (up to batchSize rows) is read whole when it opens;
// - a long list of one table's rows holds only a window of them (rowwindow.h),
//   read from the engine as they are shown or asked for; it is counted and
//   sorted by the engine (listorder.h) on the database's reading connection
//   (backgroundreader.h), beside the window. It shows one set of rows: its
//   count, footers, order and finds are of the rows it shows. Once the
//   database changed, the next of them to be read (a page, a sort, a find,
//   the footers) reads the list again as the database stands; until the new
//   count and order are known the rows held stay and no other is read;
// - any other statement (a grouping, a join) is read from its start as far as
//   it is asked for, and what was read is held.
//
// A column named _rowid_ (select rowid as _rowid_, ...) is kept out of the
// grids and addresses the current row for deleteCurrent().
class Dataset : public RowSource {
    Q_OBJECT
public:
    Dataset(Database *db, const QString &name, QObject *parent = nullptr);
    ~Dataset() override;

    Database *database() const { return m_db; }

    // The statement, kept until replaced.
    void close();
    void clearSql();
    void setSql(const QString &sql, const QVariantList &params = {});
    void addSql(const QString &line);
    void setParams(const QVariantList &params) { m_params = params; }
    QString sql() const { return m_sql; }
    QVariantList params() const { return m_params; }

    void open();
    void reopen() { close(); open(); }
    // Runs the statement as one that changes rows; returns the rows changed.
    int execSql();
    int rowsAffected() const { return m_rowsAffected; }
    bool isActive() const { return m_active; }
    // Whether the list holds only a window of its rows.
    bool isWindowed() const { return m_windowed; }

    // Navigation.
    bool eof();
    bool bof() const { return m_bof; }
    int recordCount();
    void first();
    void next();
    void prior();
    void last();
    int recNo() const { return m_pos; }
    void moveTo(int row);

    // Fields of the current row.
    QStringList fieldNames() const { return m_columns; }
    int fieldIndex(const QString &name) const;
    QString fieldAsString(const QString &name);
    double fieldAsDouble(const QString &name);
    QString value(int row, const QString &name);

    // Deletes the current row from its table, addressed by its rowid.
    void deleteCurrent();
    // Lets go of the row with this rowid after the caller deleted it from
    // its table; the database is not touched. False when no row holds it.
    bool dropRow(qint64 rowid);

    // Knows every row: reads the rest of a list read from its start, counts a
    // long list.
    void fetchAll();

    // Every row of the list in its current order, as a list of the named
    // columns (a name the list lacks gives empty cells) that knows the sums of
    // the `summed` ones. It keeps the rows as they are now: reopening, sorting
    // or deleting from the dataset later, or writing to the database, does not
    // reach it. For printing a list: a long list's rows are read as the pages
    // ask for them, from a reading of the database of their own.
    std::shared_ptr<const ExportTable> heldRows(const QStringList &fields, const QStringList &summed = {});
    // A long list's columns as one reading of the database gives them, for
    // an export: the rows the list shows once read again; null for a list
    // held whole, whose rows are read as they are.
    std::shared_ptr<const ExportTable> rowsAsRead(const QVector<int> &columns) override;

    // RowSource
    int loadedRows() const override;
    bool canFetchMore() const override;
    void fetchMore() override;
    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int column) const override { return m_columns.value(column); }
    bool isInternalColumn(int column) const override { return column == m_rowidColumn; }
    QString cellText(int row, int column) const override;
    bool isNumericColumn(int column) const override;
    int currentRow() const override { return m_pos; }
    void setCurrentRow(int row) override;
    // Rows equal on the keys keep the list's own order; the first row of the
    // new order is current. A long list is sorted by the engine beside the
    // window: the order arrives later (rowsReordered), and a newer sort or
    // query cancels it.
    void sortRows(const QList<QPair<int, bool>> &keys) override;
    // Counted and summed by SQLite over the statement, so a long list need not
    // be read; by the rows held once a short list is held whole or the
    // database changed since it opened.
    RowTotals totals(const QVector<int> &sumColumns) override;
    // A list held whole (up to heldTotalsLimit rows) adds up the rows it holds;
    // any other is counted and summed on the database's reading connection and
    // the result comes back here, to every grid that asked.
    bool requestTotals(const QVector<int> &sumColumns, RowTotals &now,
                       std::function<void(const RowTotals &)> ready) override;
    void waitForTotals() override;
    // A long list is searched by the engine beside the window, in its order.
    bool findRow(const RowFind &find, int &found, std::function<void(int)> ready) override;
    void waitForRows() override;
    void readRow(int row) override;
    // Rows held in memory now (a long list holds a window of them).
    int rowsHeld() const;

    static int batchSize;
    static int heldTotalsLimit;
    // Test seam: called once an opened list has read its first rows.
    static std::function<void()> afterFirstRows;

private:
    struct Job;
    class Snapshot;
    class HeldTable;
    struct Feed;
    struct PendingFind;

    // ---- rows held (a short list, or a statement read from its start)
    void fetch(int rows);
    void finishStatement();
    RowTotals loadedTotals(const QVector<int> &sumColumns);
    void sortHeld(const QList<QPair<int, bool>> &keys);
    void releaseFeed();

    // ---- a long list's window
    void readFirstRows(const std::shared_ptr<const ListStatement> &list);
    // The row's cells readable now; false while they wait for the order.
    bool ensureRow(int row) const;
    // Reads the row, waiting for the order when it must.
    void requireRow(int row);
    void requireCount();
    void requestCount();
    void countArrived(Job &job);
    void setCount(int count);
    void requestNaturalOrder() const;
    void endRunSoon() const;
    QByteArray rowCell(int row, int column) const;
    qint64 rowRowid(int row) const;
    // The current row's rowid when it is known without reading; 0 otherwise.
    qint64 currentRowid() const;
    bool orderKnown() const;
    bool sorted() const { return m_sortShown != nullptr; }

    // ---- following the database
    // Reads the list again when the database changed since it was read,
    // unless a reading is under way: that one finishes first.
    void followDatabase() const;
    void refresh();
    bool readingUnderWay() const { return m_refreshing || m_sortJob; }
    // Waits until the list shows the database as it stands.
    void settle();
    // Starts what waited for the list to be read again: when the database
    // changed since, a reading that answers it.
    void resumeWaiting();
    // One reading of the list on the reading connection: its count, the
    // order asked for, the rows to show first, the footers and a find
    // waiting, all of one state of the database.
    void postReading();
    void firstRowsArrived(quint64 job, const std::shared_ptr<RowIds> &first, int rows,
                          const std::shared_ptr<RowWindow> &pages);
    void readingArrived(Job &job);
    void postFind();
    // A long list read on a connection of its own (a print, an export), in
    // one reading that lasts as long as the rows are read: its count and
    // sums, and its order as rowids (null: in its own order, stepped).
    struct OwnReading {
        std::unique_ptr<Database> db;
        std::shared_ptr<const RowIds> ids;
        RowTotals totals;
    };
    OwnReading ownReading(const QVector<int> &sumColumns);
    // Whether the database is as the list read it, another program's commit
    // included, as far as this connection can tell now.
    bool showsDatabaseNow();

    // ---- work on the reading connection
    Job *post(const std::function<void(Database &, const std::atomic<bool> &, Job &)> &work,
              const std::function<void(Job &)> &done);
    void cancelJobs();
    void cancelJob(Job *&job);
    void finishJob(Job *job);
    void waitFor(Job *job);

    // ---- totals
    std::optional<QString> totalsStatement(const QVector<int> &sumColumns) const;
    Job *postTotals(const QVector<int> &sumColumns);
    void deliverTotals(const Job &job, const QVector<int> &columns);
    void handOverTotals(const QVector<int> &columns, const RowTotals &totals);
    // Counted and summed on this connection, of the rows the list shows.
    RowTotals totalsHere(const QVector<int> &sumColumns);
    // The database as it stands now, another program's last commit included.
    QPair<qint64, qint64> databaseMark() const;

    Database *m_db;
    QString m_sql;
    QVariantList m_params;
    bool m_active = false;
    int m_rowsAffected = 0;

    QStringList m_columns;
    QString m_table;
    int m_rowidColumn = -1;
    std::vector<char> m_numeric;

    // Rows held: in the statement's order, and the order shown.
    CellStore m_cells;
    std::vector<int> m_order;   // display position -> held row
    sqlite3_stmt *m_stmt = nullptr;
    std::weak_ptr<Feed> m_feed;

    // A long list.
    bool m_windowed = false;
    std::shared_ptr<const ListStatement> m_list;
    mutable RowWindow m_window;
    int m_count = -1;            // its rows; -1 until counted
    int m_firstRows = 0;         // rows shown until counted
    // Its order as rowids: null while in the statement's own order and not
    // read yet; complete once m_idsWhole (a sort gives its first rows first).
    std::shared_ptr<RowIds> m_ids;
    bool m_idsWhole = false;
    // The sort the rows are shown in (null: the list's own order), and the one
    // asked for (being read, or read again); the first row of one asked for
    // and not shown yet is current.
    std::shared_ptr<const SortOrder> m_sortShown;
    std::shared_ptr<const SortOrder> m_sortWanted;
    bool m_sortFromTop = false;
    mutable bool m_endRunScheduled = false;

    // The database as the rows shown were read (a long list), or as the
    // list was opened: taken in the same reading as the rows.
    QPair<qint64, qint64> m_dbMark{-1, -1};
    // The database changed and the list is being read again.
    bool m_refreshing = false;
    // Counts every change of the rows shown (other rows, another order).
    quint64 m_generation = 0;
    // A reading is being shown: what asks for the list meanwhile is answered
    // by it, not by another reading.
    bool m_adopting = false;
    // The reading whose first rows are shown while its whole order is read.
    quint64 m_firstRowsOf = 0;
    // The row a screen waits for, shown first by a reading begun meanwhile.
    int m_readAt = -1;
    // Footers asked of the list: summed with every reading of it in its own
    // order after a change.
    std::vector<QVector<int>> m_sumsAsked;

    std::vector<std::unique_ptr<Job>> m_jobs;
    mutable Job *m_orderJob = nullptr; // the list's own order
    Job *m_sortJob = nullptr;
    Job *m_countJob = nullptr;
    Job *m_findJob = nullptr;
    std::shared_ptr<PendingFind> m_pendingFind;
    struct TotalsWait {
        QVector<int> columns;
        std::vector<std::function<void(const RowTotals &)>> ready;
        Job *job = nullptr;
    };
    std::vector<TotalsWait> m_totals;

    int m_pos = 0;
    bool m_bof = true;
};
