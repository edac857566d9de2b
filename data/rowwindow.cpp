/*
 * Holds pages of a list's rows in a map keyed by page index. Each page has its cells, its rowids
 * and a use stamp from m_clock. keep() stores a page and evicts the least recently used pages
 * beyond pagesKept. ensure() chooses how to read a missing page: by rowids, by continuing or
 * starting a run that steps the statement, or by reading the list backwards from its end. A run
 * stays open between calls so that consecutive pages go on where it stopped. It is registered as a
 * pending reader so the database can end it before a write.
 */
#include "data/rowwindow.h"
#include "data/database.h"
#include "data/listorder.h"
#include "data/liststatement.h"
#include <QHash>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

// Defaults shared by every window. reset() uses pageRows only when it is given no row count of its
// own.
int RowWindow::pageRows = 256;
int RowWindow::pagesKept = 24;
int RowWindow::offsetReach = 10000;

RowWindow::~RowWindow() { endRun(); }

void RowWindow::reset(Database *db, std::shared_ptr<const ListStatement> list, int columns, int rows)
{
    clear();
    m_db = db;
    m_list = std::move(list);
    m_columns = columns;
    m_pageRows = rows > 0 ? rows : pageRows;
}

void RowWindow::clear()
{
    endRun();
    m_pages.clear();
    m_last = nullptr;
}

void RowWindow::endRun()
{
    if (!m_run)
        return;
    sqlite3_finalize(m_run);
    m_run = nullptr;
    if (m_db)
        m_db->removePendingReader(this);
}

void RowWindow::takePages(RowWindow &from)
{
    from.endRun();
    // Pages only line up when both windows cut rows into pages of the same size; otherwise the
    // other window's pages are dropped.
    if (from.m_pageRows == m_pageRows)
        for (auto &[index, page] : from.m_pages)
            keep(index, std::move(page));
    from.m_pages.clear();
    from.m_last = nullptr;
}

const RowWindow::Page *RowWindow::pageOf(int row) const
{
    if (row < 0)
        return nullptr;
    // With 256-row pages, row 700 lies on page 2 at offset 188.
    const int index = row / m_pageRows;
    // Cells are mostly asked for a row at a time, a page after another.
    if (m_last && m_lastIndex == index)
        return row % m_pageRows < m_last->cells.rowCount() ? m_last : nullptr;
    const auto it = m_pages.find(index);
    if (it == m_pages.end() || row % m_pageRows >= it->second.cells.rowCount())
        return nullptr;
    m_last = &it->second;
    m_lastIndex = index;
    return m_last;
}

bool RowWindow::holds(int row) const { return pageOf(row) != nullptr; }

int RowWindow::rowsHeld() const
{
    int rows = 0;
    for (const auto &p : m_pages)
        rows += p.second.cells.rowCount();
    return rows;
}

QByteArray RowWindow::cell(int row, int column) const
{
    const Page *p = pageOf(row);
    if (!p)
        return QByteArray();
    // A read stamps the page as used, so the eviction in keep() sees it as recent.
    const_cast<Page *>(p)->used = ++const_cast<RowWindow *>(this)->m_clock;
    return p->cells.cell(row % m_pageRows, column);
}

qint64 RowWindow::rowid(int row) const
{
    const Page *p = pageOf(row);
    // Zero when the row is not held.
    return p ? p->rowids.value(row % m_pageRows) : 0;
}

void RowWindow::keep(int index, Page page)
{
    page.used = ++m_clock;
    // The cached page may be the one replaced or evicted below, so the cache is dropped.
    m_last = nullptr;
    m_pages[index] = std::move(page);
    // At least one page is kept even when pagesKept is below 1. The oldest page is found by a
    // linear scan for the smallest stamp.
    while (int(m_pages.size()) > std::max(1, pagesKept)) {
        auto oldest = m_pages.begin();
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it)
            if (it->second.used < oldest->second.used)
                oldest = it;
        m_pages.erase(oldest);
    }
}

void RowWindow::put(int firstRow, const CellStore &cells, const QVector<qint64> &rowids)
{
    // Rows are split at page boundaries. With 256-row pages, 300 rows put at row 0 fill page 0
    // with 256 rows and page 1 with 44.
    for (int r = 0; r < cells.rowCount();) {
        const int row = firstRow + r;
        const int index = row / m_pageRows;
        Page page;
        page.cells.clear(m_columns, m_pageRows);
        // A page holds rows from its start: a run that begins inside one is not put.
        if (row % m_pageRows != 0)
            return;
        for (; r < cells.rowCount() && (firstRow + r) / m_pageRows == index; ++r) {
            page.cells.appendCopy(cells, r);
            page.rowids << rowids.value(r);
        }
        keep(index, std::move(page));
    }
}

void RowWindow::storeRow(Page &page, sqlite3_stmt *stmt)
{
    page.cells.append(stmt);
    // The rowid is read from the column just after the shown ones, so the list's statements must
    // select it at index m_columns.
    page.rowids << sqlite3_column_int64(stmt, m_columns);
}

bool RowWindow::ensure(int row, int count, const RowIds *ids, bool natural)
{
    if (holds(row))
        return true;
    if (!m_db || !m_list || row < 0 || (count >= 0 && row >= count))
        return false;
    const int index = row / m_pageRows;
    const int first = index * m_pageRows;
    // The last page may be short. With 1000 rows and 256-row pages, page 3 starts at 768 and gets
    // 232 rows.
    const int rows = count >= 0 ? std::min(m_pageRows, count - first) : m_pageRows;
    Page page;
    if (ids) {
        // A page that lies beyond the rowids known so far cannot be read yet.
        if (first >= ids->size())
            return false;
        page = readByIds(ids->slice(first, rows));
    } else if (!natural) {
        return false;
    } else if (m_run && m_runAt == first) {
        page = readStepping(first, rows);
    } else if (count >= 0 && first >= count - offsetReach && first > offsetReach) {
        page = readBackwards(first, rows, count);
    } else if (first <= offsetReach) {
        page = readStepping(first, rows);
    } else {
        return false;
    }
    keep(index, std::move(page));
    // A read that returns fewer rows than expected may still leave the row missing.
    return holds(row);
}

RowWindow::Page RowWindow::readStepping(int first, int rows)
{
    if (!m_run || m_runAt != first) {
        endRun();
        m_run = m_db->prepare(m_list->rows(), m_list->rowParams(-1, first));
        m_runAt = first;
        // Before anything changes the database the statement is let go.
        m_db->addPendingReader(this, [this] { endRun(); });
    }
    Page page;
    page.cells.clear(m_columns, rows);
    int rc = SQLITE_ROW;
    while (page.cells.rowCount() < rows && (rc = sqlite3_step(m_run)) == SQLITE_ROW)
        storeRow(page, m_run);
    // m_runAt moves on so that the next page's ensure() finds the run at that page's start.
    m_runAt += page.cells.rowCount();
    // When the statement ends or fails, its error is taken before endRun() finalizes it and thrown
    // afterwards, so the run is not left open.
    if (rc != SQLITE_ROW) {
        std::optional<DbError> failure;
        if (rc != SQLITE_DONE)
            failure = m_db->failure(rc);
        endRun();
        if (failure)
            throw *failure;
    }
    return page;
}

void RowWindow::readAll(const QString &sql, const QVariantList &params, CellStore &cells, QVector<qint64> &rowids)
{
    sqlite3_stmt *stmt = m_db->prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rowids << sqlite3_column_int64(stmt, m_columns);
        cells.append(stmt);
    }
    std::optional<DbError> failure;
    if (rc != SQLITE_DONE)
        failure = m_db->failure(rc);
    sqlite3_finalize(stmt);
    if (failure)
        throw *failure;
}

RowWindow::Page RowWindow::readBackwards(int first, int rows, int count)
{
    // The last count - first rows come back in reverse, so back[n-1-(r-first)] is list row r. With
    // count 50000 and first 40192, n is 9808 and back[9807] is row 40192.
    CellStore back(m_columns, count - first);
    QVector<qint64> backIds;
    readAll(m_list->lastRows(), m_list->rowParams(count - first), back, backIds);
    // Read from the last row back: the row at `first` is the last read. The
    // pages after the one asked for were read on the way and are kept too.
    const int n = back.rowCount();
    Page asked;
    for (int start = first; start < first + n; start += m_pageRows) {
        Page page;
        // The asked page holds `rows` rows; the later pages are full except the last, which is cut
        // at n.
        const int size = std::min(start == first ? rows : m_pageRows, first + n - start);
        page.cells.clear(m_columns, size);
        for (int r = start; r < start + size; ++r) {
            page.cells.appendCopy(back, n - 1 - (r - first));
            page.rowids << backIds[n - 1 - (r - first)];
        }
        if (start == first)
            asked = std::move(page);
        else if (start % m_pageRows == 0 && !m_pages.count(start / m_pageRows))
            keep(start / m_pageRows, std::move(page));
    }
    return asked;
}

RowWindow::Page RowWindow::readByIds(const QVector<qint64> &ids)
{
    Page page;
    page.cells.clear(m_columns, int(ids.size()));
    if (ids.isEmpty())
        return page;
    CellStore found(m_columns, int(ids.size()));
    QVector<qint64> foundIds;
    readAll(m_list->rowsById(int(ids.size())), m_list->rowsByIdParams(ids), found, foundIds);
    // The statement may return rows in any order, so they are mapped by rowid and laid out in the
    // order of ids. An id that appears twice in ids gets the same row each time.
    QHash<qint64, int> at;
    for (int r = 0; r < foundIds.size(); ++r)
        at.insert(foundIds[r], r);
    // A row deleted since the order was read shows empty.
    for (qint64 id : ids) {
        const auto it = at.constFind(id);
        if (it == at.constEnd())
            page.cells.appendEmpty();
        else
            page.cells.appendCopy(found, it.value());
        page.rowids << id;
    }
    return page;
}
