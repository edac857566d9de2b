#include "data/statementprogress.h"
#include "data/database.h"
#include "data/pagereads.h"
#include "platform/wholefile.h"
#include "platform/workprogress.h"
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

double expectedSteps(Database &db, const QString &sql, const QVariantList &params, double rows)
{
    // A loop ends in a jump back to its top; what lies between runs once a
    // row. The jump from the program's end back to its start (after opening
    // the transaction) is no loop.
    const QueryResult program = db.query(QStringLiteral("EXPLAIN ") + sql, params);
    const int addr = program.column(QStringLiteral("addr"));
    const int opcode = program.column(QStringLiteral("opcode"));
    const int p2 = program.column(QStringLiteral("p2"));
    double perRow = 0;
    for (const QStringList &op : program.rows) {
        static const QStringList loopEnds = {QStringLiteral("Next"), QStringLiteral("Prev"),
                                             QStringLiteral("SorterNext"), QStringLiteral("Goto")};
        const int at = op.value(addr).toInt();
        const int top = op.value(p2).toInt();
        if (!loopEnds.contains(op.value(opcode)) || top >= at || top <= 1)
            continue;
        perRow += at - top + 1;
        // What a loop does once only (opening the indexes it deletes from)
        // it skips on every other row.
        for (const QStringList &inner : program.rows) {
            const int innerAt = inner.value(addr).toInt();
            if (inner.value(opcode) == QLatin1String("Once") && innerAt > top && innerAt < at)
                perRow -= qMax(0, inner.value(p2).toInt() - innerAt - 1);
        }
    }
    return double(program.rows.size()) + perRow * rows;
}

StatementProgress::StatementProgress(sqlite3 *db, WorkProgress *progress, double expected, int stepInterval)
    : m_db(db), m_progress(progress), m_expected(expected), m_interval(stepInterval)
{
    if (m_progress && m_expected > 0)
        sqlite3_progress_handler(m_db, m_interval, onSteps, this);
}

StatementProgress::~StatementProgress()
{
    if (m_progress && m_expected > 0)
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

int StatementProgress::onSteps(void *self)
{
    auto *s = static_cast<StatementProgress *>(self);
    s->m_steps += s->m_interval;
    s->m_progress->setPartDone(s->m_steps / s->m_expected);
    return 0;
}

long long logPages(Database &db)
{
    const qint64 size = QFileInfo(db.path() + QStringLiteral("-wal")).size();
    const long long pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    // The log's header, then a header before each page.
    return size > 32 && pageSize > 0 ? (size - 32) / (pageSize + 24) : 0;
}

void copyLogIntoFile(Database &db, WorkProgress *progress)
{
    const long long pages = logPages(db);
    if (pages == 0)
        return;
    const PagesWrittenProgress writing(progress, pages, kWritingOut);
    // Readers of the program's may hold the log a moment; what they hold is
    // copied by a later checkpoint.
    sqlite3_wal_checkpoint_v2(db.handle(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}
