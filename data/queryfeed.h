#pragma once
#include <QByteArray>
#include <QString>
#include <vector>
#include "platform/picklistfeed.h"

class Database;
struct sqlite3_stmt;

// One column of a statement's rows, read a batch at a time as a pick list
// scrolls. Before anything changes the database it reads the rest of its rows
// into memory, leaving the connection free, as the datasets do.
class QueryFeed : public PickListFeed {
public:
    // Prepares the statement; throws when it fails or lacks the column.
    QueryFeed(Database &db, const QString &sql, const QString &column);
    ~QueryFeed() override;
    QueryFeed(const QueryFeed &) = delete;
    QueryFeed &operator=(const QueryFeed &) = delete;

    bool read(int max, const Add &add) override;

private:
    bool step(const Add &add);
    void settle();
    void finish();

    Database &m_db;
    sqlite3_stmt *m_stmt = nullptr;
    int m_column = -1;
    std::vector<QByteArray> m_rest; // read early by settle()
    size_t m_restNext = 0;
};
