#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "platform/exporttable.h"
#include "platform/rowsource.h"

class BackgroundReader;
class Database;
struct sqlite3_stmt;

// A query on the shared connection, as the screens use it: a statement with
// bound values, opened into rows with a current row and an end-of-data flag,
// fields read by name as text, and the current row deletable. Rows arrive in
// batches so that a long list shows its first screen at once; the rest is read
// while the program is idle, or at once when something needs it.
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

    // Reads every remaining row now.
    void fetchAll();

    // Every row of the list in its current order, as a list of the named
    // columns (a name the list lacks gives empty cells) that knows the sums of
    // the `summed` ones. It shares the cells the dataset holds rather than
    // copying them, and keeps them as they are now: reopening, sorting or
    // deleting from the dataset later does not reach it. For printing a list.
    //
    // A list still reading its rows is counted and summed by SQL over its
    // statement and not read further: the rows past those held are read when
    // asked for, into the list while it keeps its statement, and into the
    // table itself once the list is closed or reopened.
    std::shared_ptr<const ExportTable> heldRows(const QStringList &fields, const QStringList &summed = {});

    // RowSource
    int loadedRows() const override { return int(m_order.size()); }
    bool canFetchMore() const override { return m_stmt != nullptr; }
    void fetchMore() override;
    int columnCount() const override { return m_columns.size(); }
    QString columnName(int column) const override { return m_columns.value(column); }
    bool isInternalColumn(int column) const override { return column == m_rowidColumn; }
    QString cellText(int row, int column) const override;
    bool isNumericColumn(int column) const override;
    int currentRow() const override { return m_pos; }
    void setCurrentRow(int row) override;
    void sortRows(const QList<QPair<int, bool>> &keys) override;
    // Counted and summed by SQLite over the statement, so a long list need not
    // be read; by the rows held once every row is held or the database changed
    // since the list opened.
    RowTotals totals(const QVector<int> &sumColumns) override;
    // A list read whole (a short search result; up to heldTotalsLimit rows)
    // adds up the rows it holds; a longer one is counted and summed on the
    // database's background reader, its own connection on a worker thread,
    // and the result comes back here. Both give what totals() gives: SQL's
    // count(*) and total(), cells read as numbers the way SQLite reads them.
    bool requestTotals(const QVector<int> &sumColumns, RowTotals &now,
                       std::function<void(const RowTotals &)> ready) override;
    void waitForTotals() override;

    static int batchSize;
    static int heldTotalsLimit;

private:
    void fetch(int rows);
    void finishStatement();
    void scheduleIdleFetch();
    static void idleTurn();
    QByteArray cellBytes(int storedRow, int column) const;
    RowTotals loadedTotals(const QVector<int> &sumColumns);
    std::optional<QString> totalsStatement(const QVector<int> &sumColumns) const;
    void cancelTotals();
    // Delivers the totals of request `ticket` unless a newer one came first.
    void totalsArrived(int ticket);
    // Changes made on the connection and by other connections, to tell
    // whether the statement would still return the rows held.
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
    // Compact store: the cells of a run of rows in one buffer, UTF-8. Runs
    // of a fixed length let a long list grow without copying what it holds.
    // Both parts are implicitly shared, so heldRows() copies no cell.
    struct Chunk {
        QByteArray arena;
        QList<quint32> offsets;   // per row, per column: start in arena
    };
    class HeldRows;
    // The reading of a list's rows shared with the tables heldRows() made
    // before it read them all.
    struct Feed;
    static QByteArray cellIn(const std::vector<Chunk> &chunks, int columns, int storedRow, int column);
    // Stores the statement's current row after the others.
    static void storeRow(std::vector<Chunk> &chunks, int stored, sqlite3_stmt *stmt, int columns,
                         std::vector<char> *numeric);
    // Hands the rows read and the statement to the tables still reading them.
    void releaseFeed();
    static constexpr int kChunkShift = 12;
    static constexpr int kChunkRows = 1 << kChunkShift;
    std::vector<Chunk> m_chunks;
    int m_stored = 0;                 // rows read, deleted ones included
    std::vector<int> m_order;         // display position -> stored row
    sqlite3_stmt *m_stmt = nullptr;
    bool m_idleScheduled = false;
    std::weak_ptr<Feed> m_feed;

    QPair<qint64, qint64> m_dbMark{-1, -1};

    // The footer totals under way on the background reader.
    struct TotalsResult;
    int m_totalsTicket = 0;
    quint64 m_totalsTask = 0;
    std::weak_ptr<BackgroundReader> m_totalsReader;
    std::shared_ptr<TotalsResult> m_totalsResult;
    QVector<int> m_totalsColumns;
    std::function<void(const RowTotals &)> m_totalsReady;

    int m_pos = 0;
    bool m_bof = true;
};
