#include "data/dataset.h"
#include "data/database.h"
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <sqlite3.h>

int Dataset::batchSize = 2000;

Dataset::Dataset(Database *db, const QString &name, QObject *parent) : RowSource(parent), m_db(db)
{
    setObjectName(name);
}

Dataset::~Dataset()
{
    finishStatement();
}

void Dataset::finishStatement()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    if (m_db)
        m_db->removePendingReader(this);
}

void Dataset::close()
{
    finishStatement();
    const bool wasActive = m_active || !m_columns.isEmpty();
    m_active = false;
    m_columns.clear();
    m_numeric.clear();
    m_arena.clear();
    m_offsets.clear();
    m_order.clear();
    m_rowidColumn = -1;
    m_table.clear();
    m_pos = 0;
    m_bof = true;
    if (wasActive)
        emit reset();
}

void Dataset::clearSql()
{
    m_sql.clear();
    m_params.clear();
}

void Dataset::setSql(const QString &sql, const QVariantList &params)
{
    m_sql = sql;
    m_params = params;
}

void Dataset::addSql(const QString &line)
{
    if (!m_sql.isEmpty())
        m_sql += QLatin1Char('\n');
    m_sql += line;
}

void Dataset::open()
{
    close();
    sqlite3_stmt *stmt = m_db->prepare(m_sql);
    try {
        bindParams(m_db->handle(), stmt, m_params);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    m_stmt = stmt;
    const int n = sqlite3_column_count(stmt);
    m_numeric.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        m_columns << name;
        if (name.compare(QLatin1String("_rowid_"), Qt::CaseInsensitive) == 0) {
            m_rowidColumn = i;
            if (const char *t = sqlite3_column_table_name(stmt, i))
                m_table = QString::fromUtf8(t);
        }
        const char *decl = sqlite3_column_decltype(stmt, i);
        const QByteArray d = QByteArray(decl ? decl : "").toUpper();
        if (d.contains("REAL") || d.contains("INT") || d.contains("NUM"))
            m_numeric[i] = 1;
    }
    if (m_rowidColumn >= 0 && m_table.isEmpty()) {
        static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([^\\s,()]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = from.match(m_sql);
        if (m.hasMatch())
            m_table = m.captured(1);
    }
    m_active = true;
    m_db->addPendingReader(this, [this] { fetchAll(); });
    try {
        fetch(batchSize);
    } catch (...) {
        close();
        throw;
    }
    m_pos = 0;
    m_bof = true;
    emit reset();
    scheduleIdleFetch();
}

void Dataset::fetch(int rows)
{
    if (!m_stmt)
        return;
    const int n = m_columns.size();
    const int first = int(m_order.size());
    int got = 0;
    int rc = SQLITE_ROW;
    while (got < rows && (rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
        const int stored = int(m_offsets.size() / std::max(n, 1));
        for (int c = 0; c < n; ++c) {
            m_offsets.push_back(quint32(m_arena.size()));
            const int type = sqlite3_column_type(m_stmt, c);
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                m_arena += ::cellText(m_stmt, c).toUtf8();
                // An expression (a sum, a count) has no declared type: its values decide.
                if (!m_numeric[c] && !sqlite3_column_decltype(m_stmt, c))
                    m_numeric[c] = 1;
            } else if (type != SQLITE_NULL) {
                m_arena.append(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c)),
                               sqlite3_column_bytes(m_stmt, c));
            }
        }
        if (n == 0)
            m_offsets.push_back(quint32(m_arena.size()));
        m_order.push_back(stored);
        ++got;
    }
    if (rc != SQLITE_ROW) {
        const bool failed = rc != SQLITE_DONE;
        const QString msg = failed ? QString::fromUtf8(sqlite3_errmsg(m_db->handle())) : QString();
        finishStatement();
        if (failed)
            throw DbError(msg);
    }
    if (got > 0)
        emit rowsAppended(first, first + got - 1);
}

void Dataset::scheduleIdleFetch()
{
    if (!m_stmt || m_idleScheduled)
        return;
    m_idleScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_idleScheduled = false;
        if (!m_stmt)
            return;
        try {
            fetch(batchSize * 10);
        } catch (const std::exception &) {
            // The error shows on the next explicit read of the list.
            return;
        }
        scheduleIdleFetch();
    });
}

void Dataset::fetchMore()
{
    fetch(batchSize);
}

void Dataset::fetchAll()
{
    while (m_stmt)
        fetch(batchSize * 50);
}

int Dataset::execSql()
{
    close();
    m_rowsAffected = m_db->exec(m_sql, m_params);
    return m_rowsAffected;
}

bool Dataset::eof()
{
    if (!m_active)
        return true;
    if (m_pos >= int(m_order.size()) && m_stmt)
        fetch(batchSize);
    return m_pos >= int(m_order.size());
}

int Dataset::recordCount()
{
    fetchAll();
    return int(m_order.size());
}

void Dataset::first()
{
    m_pos = 0;
    m_bof = true;
    emit currentRowChanged(m_pos);
}

void Dataset::next()
{
    if (!eof()) {
        ++m_pos;
        m_bof = false;
        eof();
        emit currentRowChanged(m_pos);
    }
}

void Dataset::prior()
{
    if (m_pos > 0) {
        --m_pos;
        emit currentRowChanged(m_pos);
    } else {
        m_bof = true;
    }
}

void Dataset::last()
{
    fetchAll();
    m_pos = std::max(0, int(m_order.size()) - 1);
    m_bof = m_order.empty();
    emit currentRowChanged(m_pos);
}

void Dataset::moveTo(int row)
{
    if (row < 0)
        row = 0;
    while (row >= int(m_order.size()) && m_stmt)
        fetch(batchSize);
    m_pos = std::min(row, int(m_order.size()));
    m_bof = m_pos == 0;
    emit currentRowChanged(m_pos);
}

void Dataset::setCurrentRow(int row)
{
    if (row == m_pos)
        return;
    moveTo(row);
}

int Dataset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QByteArray Dataset::cellBytes(int storedRow, int column) const
{
    const int n = m_columns.size();
    const size_t at = size_t(storedRow) * n + column;
    const quint32 start = m_offsets[at];
    const quint32 end = at + 1 < m_offsets.size() ? m_offsets[at + 1] : quint32(m_arena.size());
    return QByteArray::fromRawData(m_arena.constData() + start, int(end - start));
}

QString Dataset::cellText(int row, int column) const
{
    if (row < 0 || row >= int(m_order.size()) || column < 0 || column >= m_columns.size())
        return QString();
    return QString::fromUtf8(cellBytes(m_order[row], column));
}

bool Dataset::isNumericColumn(int column) const
{
    return column >= 0 && column < int(m_numeric.size()) && m_numeric[column];
}

QString Dataset::fieldAsString(const QString &name)
{
    const int c = fieldIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("%1: 找不到字段“%2”").arg(objectName(), name));
    if (eof())
        return QString();
    return cellText(m_pos, c);
}

double Dataset::fieldAsDouble(const QString &name)
{
    return fieldAsString(name).toDouble();
}

QString Dataset::value(int row, const QString &name)
{
    const int c = fieldIndex(name);
    while (row >= int(m_order.size()) && m_stmt)
        fetch(batchSize);
    return cellText(row, c);
}

void Dataset::deleteCurrent()
{
    if (eof())
        throw DbError(QStringLiteral("%1: 没有当前记录").arg(objectName()));
    if (m_rowidColumn < 0 || m_table.isEmpty())
        throw DbError(QStringLiteral("%1: 当前记录无法删除").arg(objectName()));
    const qint64 rowid = cellText(m_pos, m_rowidColumn).toLongLong();
    fetchAll();
    const QString table = QString(m_table).replace(QLatin1Char('"'), QLatin1String("\"\""));
    const int changed = m_db->exec(QStringLiteral("delete from \"%1\" where rowid=?").arg(table), {rowid});
    if (changed != 1)
        throw DbError(QStringLiteral("%1: 当前记录已不存在").arg(objectName()));
    const int row = m_pos;
    m_order.erase(m_order.begin() + row);
    emit rowRemoved(row);
    if (m_pos >= int(m_order.size()) && m_pos > 0)
        m_pos = int(m_order.size()) - 1;
    emit currentRowChanged(m_pos);
}

void Dataset::sortRows(const QList<QPair<int, bool>> &keys)
{
    fetchAll();
    if (keys.isEmpty() || m_order.empty())
        return;
    const int current = m_order.empty() || m_pos >= int(m_order.size()) ? -1 : m_order[m_pos];
    struct Key { int column; bool ascending; bool numeric; };
    std::vector<Key> ks;
    for (const auto &k : keys)
        ks.push_back({k.first, k.second, isNumericColumn(k.first)});
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        for (const Key &k : ks) {
            const QByteArray x = cellBytes(a, k.column), y = cellBytes(b, k.column);
            int cmp;
            if (k.numeric) {
                // Empty cells sort before every number.
                if (x.isEmpty() || y.isEmpty())
                    cmp = int(!x.isEmpty()) - int(!y.isEmpty());
                else {
                    const double dx = x.toDouble(), dy = y.toDouble();
                    cmp = dx < dy ? -1 : (dx > dy ? 1 : 0);
                }
            } else {
                cmp = QString::fromUtf8(x).localeAwareCompare(QString::fromUtf8(y));
            }
            if (cmp != 0)
                return k.ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });
    if (current >= 0)
        m_pos = int(std::find(m_order.begin(), m_order.end(), current) - m_order.begin());
    emit reset();
    emit currentRowChanged(m_pos);
}
