// The rows a printed list reads: a dataset's rows as they are when the
// report is made, whatever becomes of the dataset afterwards.
#include "data/backgroundreader.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/listorder.h"
#include "data/liststatement.h"
#include <QHash>
#include <limits>
#include <optional>
#include <sqlite3.h>

// The reading of a list's rows shared with the tables heldRows() made before
// it read them all.
struct Dataset::Feed {
    Dataset *list = nullptr;       // reading into its own rows while it keeps its statement
    // Once the list let them go: the rows it had read, the statement and those read since.
    CellStore cells;
    sqlite3_stmt *stmt = nullptr;
    Database *db = nullptr;

    ~Feed() { finish(); }

    void finish()
    {
        if (!stmt)
            return;
        sqlite3_finalize(stmt);
        stmt = nullptr;
        db->removePendingReader(this);
        cells.squeeze();
    }

    // Reads until the row is held or the statement ends.
    void readTo(int row)
    {
        if (list) {
            while (row >= list->m_cells.rowCount() && list->m_stmt)
                list->fetch(std::max(batchSize, row + 1 - list->m_cells.rowCount()));
            return;
        }
        while (row >= cells.rowCount() && stmt) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                cells.append(stmt);
                continue;
            }
            std::optional<DbError> failure;
            if (rc != SQLITE_DONE)
                failure = db->failure(rc);
            finish();
            if (failure)
                throw *failure;
        }
    }

    // A row in the statement's order; empty past the rows it gave.
    QByteArray cell(int row, int column) const { return (list ? list->m_cells : cells).cell(row, column); }
};

void Dataset::releaseFeed()
{
    const std::shared_ptr<Feed> feed = m_feed.lock();
    m_feed.reset();
    if (!feed)
        return;
    feed->list = nullptr;
    feed->cells = m_cells;
    if (!m_stmt)
        return;
    feed->stmt = std::exchange(m_stmt, nullptr);
    feed->db = m_db;
    m_db->removePendingReader(this);
    // The rest is read before anything changes the database, as the list would have.
    m_db->addPendingReader(feed.get(), [weak = std::weak_ptr<Feed>(feed)] {
        if (const std::shared_ptr<Feed> f = weak.lock()) {
            try {
                f->readTo(std::numeric_limits<int>::max() - 1);
            } catch (const std::exception &) {
                // Rows past the failure print empty.
            }
        }
    });
}

namespace {

// The columns a printed list takes from a list, and the sums it knows.
class PrintedColumns : public ExportTable {
public:
    PrintedColumns(const Dataset &list, const QStringList &fields, int rows) : m_titles(fields), m_rows(rows)
    {
        for (const QString &name : fields)
            addColumn(list, list.fieldIndex(name));
    }
    // The columns by their place in the list, under its names.
    PrintedColumns(const Dataset &list, const QVector<int> &columns, int rows) : m_rows(rows)
    {
        for (const int c : columns) {
            m_titles << list.columnName(c);
            addColumn(list, c);
        }
    }
    void setSum(int column, double sum) { m_sums.insert(column, sum); }

    int columnCount() const override { return int(m_titles.size()); }
    QString title(int column) const override { return m_titles.value(column); }
    int rowCount() const override { return m_rows; }
    bool isNumeric(int column) const override { return column >= 0 && column < columnCount() && m_numeric[size_t(column)]; }
    bool knownSum(int column, double *sum) const override
    {
        const auto it = m_sums.constFind(column);
        if (it == m_sums.constEnd())
            return false;
        *sum = *it;
        return true;
    }
    QString cell(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount() || m_columns[size_t(column)] < 0)
            return QString();
        try {
            return shownText(held(row, m_columns[size_t(column)]));
        } catch (const std::exception &) {
            // Rows past a failed read print empty.
            return QString();
        }
    }

protected:
    virtual QByteArray held(int row, int listColumn) const = 0;

private:
    void addColumn(const Dataset &list, int c)
    {
        m_columns.push_back(c >= 0 && c < list.columnCount() ? c : -1);
        m_numeric.push_back(list.isNumericColumn(c));
    }

    QStringList m_titles;
    int m_rows;
    std::vector<int> m_columns;
    std::vector<char> m_numeric;
    QHash<int, double> m_sums;       // by column
};

} // namespace

class Dataset::HeldTable : public PrintedColumns {
public:
    // The rows the list holds, in its order.
    HeldTable(const Dataset &list, const QStringList &fields)
        : PrintedColumns(list, fields, int(list.m_order.size())), m_cells(list.m_cells), m_order(list.m_order)
    {
    }
    // The statement's `rows` rows in its order, read as they are asked for.
    HeldTable(const Dataset &list, const QStringList &fields, std::shared_ptr<Feed> feed, int rows)
        : PrintedColumns(list, fields, rows), m_feed(std::move(feed))
    {
    }

protected:
    QByteArray held(int row, int listColumn) const override
    {
        if (!m_feed)
            return m_cells.cell(m_order[size_t(row)], listColumn);
        m_feed->readTo(row);
        return m_feed->cell(row, listColumn);
    }

private:
    std::shared_ptr<Feed> m_feed;    // rows still being read, else:
    CellStore m_cells;               // shares the dataset's buffers
    std::vector<int> m_order;
};

// A long list: a reading of its own keeps the rows as they were when the
// report was made, and pages are read from it as the report asks for them.
class Dataset::Snapshot : public PrintedColumns {
public:
    // `pageRows` 0: the list's own pages.
    template <class Columns>
    Snapshot(const Dataset &list, const Columns &columns, OwnReading reading, int pageRows)
        : PrintedColumns(list, columns, reading.totals.rows), m_own(std::move(reading.db)), m_list(list.m_list),
          m_ids(std::move(reading.ids)), m_natural(!list.sorted()), m_count(reading.totals.rows)
    {
        m_window.reset(m_own.get(), m_list, int(list.m_columns.size()), pageRows);
    }
    ~Snapshot() override
    {
        m_window.clear();
        m_own->rollback();
    }

protected:
    QByteArray held(int row, int listColumn) const override
    {
        if (!m_window.ensure(row, m_count, m_ids.get(), m_natural)) {
            // Far from both ends of a list in its own order: its rowids first.
            std::atomic<bool> never{false};
            m_ids = ListOrderWork::naturalOrder(*m_own, *m_list, never);
            if (!m_ids)
                m_own->fail();
            m_window.ensure(row, m_count, m_ids.get(), m_natural);
        }
        return m_window.cell(row, listColumn);
    }

private:
    std::unique_ptr<Database> m_own;
    std::shared_ptr<const ListStatement> m_list;
    mutable std::shared_ptr<const RowIds> m_ids;
    bool m_natural;
    int m_count;
    mutable RowWindow m_window;
};

Dataset::OwnReading Dataset::ownReading(const QVector<int> &sumColumns)
{
    // The list as the database stands, and a sort under way finished: the
    // reading gives what the list shows once read again.
    followDatabase();
    settle();
    if (m_sortJob)
        waitFor(m_sortJob);
    settle();
    OwnReading r;
    r.db = std::make_unique<Database>();
    r.db->open(m_db->path(), true);
    // Begun by the count, the reading lasts as long as its rows are read.
    r.db->exec(QStringLiteral("BEGIN"));
    const std::optional<QString> sql = totalsStatement(sumColumns);
    const std::optional<RowTotals> t
        = sql ? countAndSum(*r.db, *sql, m_params, int(sumColumns.size())) : std::nullopt;
    if (!t)
        r.db->fail();
    r.totals = *t;
    // The list's order is this reading's when nothing was written since the
    // list read its rows, as seen once this reading has begun; otherwise the
    // reading reads its own, and the list reads itself again.
    if (showsDatabaseNow()) {
        r.ids = sorted() || (m_ids && m_idsWhole) ? m_ids : nullptr;
        return r;
    }
    if (sorted()) {
        std::atomic<bool> never{false};
        std::shared_ptr<RowIds> ids = ListOrderWork::sortedOrder(*r.db, *m_list, *m_sortShown, never, {}, 0);
        if (!ids)
            r.db->fail();
        r.ids = std::move(ids);
    }
    followDatabase();
    return r;
}

std::shared_ptr<const ExportTable> Dataset::rowsAsRead(const QVector<int> &columns)
{
    if (!m_windowed)
        return nullptr;
    return std::make_shared<Snapshot>(*this, columns, ownReading({}), 0);
}

std::shared_ptr<const ExportTable> Dataset::heldRows(const QStringList &fields, const QStringList &summed)
{
    // The columns summed: where the table has them, and where the list has them.
    QList<int> sumAt;
    QVector<int> sumColumns;
    for (const QString &name : summed) {
        const int at = int(fields.indexOf(name));
        const int c = fieldIndex(name);
        if (at >= 0 && c >= 0) {
            sumAt << at;
            sumColumns << c;
        }
    }
    auto withSums = [&](auto table, const QVector<double> &sums) {
        for (const QString &name : summed)
            if (fields.contains(name))
                table->setSum(int(fields.indexOf(name)), 0); // a column the list lacks is empty
        for (int i = 0; i < sumAt.size(); ++i)
            table->setSum(sumAt[i], sums.value(i));
        return table;
    };
    if (m_windowed) {
        OwnReading reading = ownReading(sumColumns);
        const QVector<double> sums = reading.totals.sums;
        // Pages of about a printed page: the last page reads little more than its rows.
        return withSums(std::make_shared<Snapshot>(*this, fields, std::move(reading), 64), sums);
    }
    // Still reading, in the statement's order (sorting or deleting reads every
    // row first): counted and summed over the statement, on this connection so
    // that it sees what the list's statement sees.
    if (m_stmt && int(m_order.size()) == m_cells.rowCount() && m_dbMark == databaseMark())
        if (const std::optional<QString> sql = totalsStatement(sumColumns))
            if (const std::optional<RowTotals> t = countAndSum(*m_db, *sql, m_params, int(sumColumns.size()))) {
                std::shared_ptr<Feed> feed = m_feed.lock();
                if (!feed) {
                    feed = std::make_shared<Feed>();
                    feed->list = this;
                    m_feed = feed;
                }
                return withSums(std::make_shared<HeldTable>(*this, fields, feed, t->rows), t->sums);
            }
    fetchAll();
    const RowTotals t = loadedTotals(sumColumns);
    return withSums(std::make_shared<HeldTable>(*this, fields), t.sums);
}
