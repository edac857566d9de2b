/*
 * Feeds one column of a statement's rows to a pick list in batches. The constructor finds the
 * column by name, ignoring case, and registers settle() with the database as a pending reader.
 * read() first hands out rows kept in m_rest, then steps the statement. settle() reads the
 * remaining rows into m_rest. finish() finalizes the statement and unregisters it, so from then on
 * read() serves only the kept rows.
 */
#include "data/queryfeed.h"
#include "data/database.h"
#include <optional>
#include <sqlite3.h>

QueryFeed::QueryFeed(Database &db, const QString &sql, const QString &column) : m_db(db)
{
    m_stmt = db.prepare(sql);
    const int n = sqlite3_column_count(m_stmt);
    // The first column whose name matches is taken; the loop stops once m_column is set.
    for (int i = 0; i < n && m_column < 0; ++i)
        if (QString::fromUtf8(sqlite3_column_name(m_stmt, i)).compare(column, Qt::CaseInsensitive) == 0)
            m_column = i;
    if (m_column < 0) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(QStringLiteral("找不到字段“%1”").arg(column));
    }
    db.addPendingReader(this, [this] { settle(); });
}

QueryFeed::~QueryFeed() { finish(); }

void QueryFeed::finish()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_db.removePendingReader(this);
    }
}

bool QueryFeed::step(const Add &add)
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(m_stmt, m_column) == SQLITE_TEXT) {
            add(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, m_column)),
                sqlite3_column_bytes(m_stmt, m_column));
        } else {
            // A cell that is not text (a number, null or blob) is turned into text by cellText and
            // passed on as UTF-8 bytes.
            const QByteArray text = cellText(m_stmt, m_column).toUtf8();
            add(text.constData(), text.size());
        }
        return true;
    }
    // The failure is built before finish() finalizes the statement and thrown after it. The
    // statement is therefore finalized and unregistered even when stepping fails.
    std::optional<DbError> failure;
    if (rc != SQLITE_DONE)
        failure = m_db.failure(rc);
    finish();
    if (failure)
        throw *failure;
    return false;
}

bool QueryFeed::read(int max, const Add &add)
{
    for (; max > 0 && m_restNext < m_rest.size(); --max) {
        const QByteArray &e = m_rest[m_restNext++];
        add(e.constData(), e.size());
    }
    while (max > 0 && m_stmt && step(add))
        --max;
    // Once every kept row has been handed out, the buffer is emptied so a later settle() starts it
    // afresh.
    if (m_restNext == m_rest.size() && !m_rest.empty()) {
        m_rest.clear();
        m_restNext = 0;
    }
    // More rows remain while the statement is open or kept rows are still unread.
    return m_stmt || m_restNext < m_rest.size();
}

void QueryFeed::settle()
{
    try {
        while (m_stmt && step([this](const char *utf8, qsizetype size) { m_rest.emplace_back(utf8, size); })) {
        }
    } catch (const std::exception &) {
        // The list ends where the database stopped giving rows.
    }
    finish();
}
