#pragma once
#include <QByteArray>
#include <QVariantList>
#include <QVector>
#include <map>
#include <memory>
#include "data/cellstore.h"

class Database;
class ListStatement;
class RowIds;
struct sqlite3_stmt;

// The window of a long list's rows that is held: pages read from the engine
// as they are asked for, the least recently used let go once more than a few
// are held. A page is read
// - by its rows' rowids once the list's order is known as rowids (sorted, or
//   after a jump far into the list);
// - otherwise by stepping the list's statement from its start: on through a
//   run of pages read in one go (an export), or from an offset near the start;
// - or, near the end, by reading the statement backwards.
class RowWindow {
public:
    RowWindow() = default;
    ~RowWindow();
    RowWindow(const RowWindow &) = delete;
    RowWindow &operator=(const RowWindow &) = delete;

    // Forgets every page; rows come from this statement on this connection,
    // in pages of `rows` rows (pageRows when 0).
    void reset(Database *db, std::shared_ptr<const ListStatement> list, int columns, int rows = 0);
    void clear();

    // Reads the page holding the row unless held: false when that needs the
    // list's order as rowids first (`ids` null or too short). `count` is the
    // list's row count, -1 while not known; `natural` whether the list is in
    // its statement's own order (else only `ids` tell its rows).
    bool ensure(int row, int count, const RowIds *ids, bool natural = true);
    bool holds(int row) const;
    int rowsHeld() const;
    // A held row's cells and rowid.
    QByteArray cell(int row, int column) const;
    qint64 rowid(int row) const;
    // Puts rows read elsewhere (the first rows, read when the list opened).
    void put(int firstRow, const CellStore &cells, const QVector<qint64> &rowids);
    // Ends a run of pages read in one go: the statement let go.
    void endRun();
    // The statement of a run of pages under way, else null.
    sqlite3_stmt *run() const { return m_run; }
    // Takes the pages another window read (a reading on the reading
    // connection), in place of any it holds at the same rows.
    void takePages(RowWindow &from);

    static int pageRows;
    static int pagesKept;
    // How far into the list a page is still read by stepping from the start.
    static int offsetReach;

private:
    struct Page {
        CellStore cells;
        QVector<qint64> rowids;
        quint64 used = 0;
    };
    const Page *pageOf(int row) const;
    void keep(int index, Page page);
    Page readStepping(int first, int rows);
    Page readBackwards(int first, int rows, int count);
    Page readByIds(const QVector<qint64> &ids);
    void storeRow(Page &page, sqlite3_stmt *stmt);
    // Every row of a statement of the list's rows, with their rowids.
    void readAll(const QString &sql, const QVariantList &params, CellStore &cells, QVector<qint64> &rowids);

    Database *m_db = nullptr;
    std::shared_ptr<const ListStatement> m_list;
    int m_columns = 0;
    int m_pageRows = 256;
    std::map<int, Page> m_pages;   // by page index
    quint64 m_clock = 0;
    mutable const Page *m_last = nullptr;   // the page asked for last
    mutable int m_lastIndex = -1;
    // The statement stepped from its start, and the row it reads next.
    sqlite3_stmt *m_run = nullptr;
    int m_runAt = 0;
};
