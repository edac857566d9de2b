#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>
#include "platform/rowsource.h"

class Database;

// A statement's row count and the sums of some of its columns, as SQL counts
// and adds them (count(*), total()): the statement text that gives them,
// nothing when a column cannot be told apart by its name, and its result,
// nothing when it fails.
std::optional<QString> countAndSumSql(const QString &sql, const QStringList &columns);
std::optional<RowTotals> countAndSum(Database &db, const QString &sql, const QVariantList &params, int sums);

// A list's statement, taken apart so that its rows can be read a window at a
// time: one table's rows under a condition. Its order is the one the engine
// gives the statement (the index it walks, then the rowid), written out so
// that every statement below returns the rows in that same order.
//
// Every statement below selects the list's own columns, then `_listrow_`
// (the row's rowid) and the order's keys: the columns past columnCount() are
// the list's own business.
class ListStatement {
public:
    // Nothing when the statement is not one table's rows (a grouping, a join,
    // a limit...): such a list is read from its start as it stands.
    static std::shared_ptr<const ListStatement> analyse(Database &db, const QString &sql, const QVariantList &params);

    // The statement as the screen gave it.
    QString sql() const { return m_sql; }
    QVariantList params() const { return m_params; }

    // Columns every statement below selects past the list's own.
    int extraColumns() const { return 1 + int(m_keys.size()); }
    // The order written out: terms, the last the row's rowid.
    QString order(bool reversed = false) const;
    // Whether the engine gives the rows in rowid order: then any walk of the
    // rows may be read in whatever order is quickest and sorted by rowid.
    bool rowidOrder() const { return m_rowidOrder; }

    // The list's rows in its order: `limit ? offset ?` follow the params.
    QString rows() const;
    QString lastRows() const;          // in reverse order, `limit ?`
    QVariantList rowParams(qint64 limit, qint64 offset = -1) const;
    // The rows with the given rowids, in no particular order.
    QString rowsById(int count) const;
    QVariantList rowsByIdParams(const QVector<qint64> &rowids) const;
    // The rowid then the named columns of every row: in the list's order,
    // or in no order at all when `anyOrder` (sorted by the caller).
    QString walk(const QStringList &columns, bool anyOrder) const;
    // The rowid and the named columns, ordered by the given terms first, then
    // by the list's order.
    QString walkSorted(const QStringList &columns, const QString &orderTerms) const;
    // The rowids of the rows that meet a further condition on the list's
    // columns (its `?` after whereParams()), in no particular order.
    QString matching(const QString &condition) const;
    // The rowid and whether the row meets the condition, in the list's order;
    // the condition's `?` come before whereParams().
    QString walkMarked(const QString &condition) const;
    // The rowid and the given values (expressions on the list's columns, no
    // `?`) of every row gathered in one row by listmarked(), in no order: its
    // first `?` is the gathering, then whereParams().
    QString gatherMarked(const QString &values) const;
    // Rows of the given rowids (a `?` each) that meet a further condition on
    // the list's columns (its `?` after them).
    QString rowsByIdWhere(int count, const QString &condition) const;
    QVariantList whereParams() const;          // the params of rows() and walk()
    QVariantList selectParams() const;         // of rowsById()

    static QString quoted(const QString &name);

private:
    ListStatement() = default;
    QString keyed(bool withWhere) const;

    QString m_sql;
    QVariantList m_params;
    QString m_select;         // the select list
    QString m_from;           // the table as written, with its alias
    QString m_where;          // the condition; empty when none
    QString m_rowid;          // the rowid, qualified
    int m_selectParams = 0;   // params in the select list (the rest are the condition's)
    QStringList m_keys;       // key expressions, selected as _listkey1_...
    QStringList m_terms;      // the order's terms over the selected names
    bool m_rowidOrder = false;
};
