/*
 * Reads a list's SELECT into its parts (select list, FROM, WHERE, ORDER BY) with a small tokenizer
 * and refuses any statement it cannot rewrite: aggregates, DISTINCT, joins, grouping, compound
 * selects, numbered or named parameters, or a plan with more than one loop. analyse then asks the
 * engine's query plan how it walks the table and builds key expressions and order terms that end
 * with the rowid, so every statement derived here sees the rows in one total order. The other
 * methods wrap keyed() as a subquery to page, read from the end, read by rowid, walk, search or
 * gather rows, and give the matching parameter lists. countAndSumSql and countAndSum wrap any
 * statement to count its rows and total some columns.
 */
#include "data/liststatement.h"
#include "data/database.h"
#include <QRegularExpression>
#include <QVector>
#include <sqlite3.h>

namespace {

// begin and end are offsets into the statement's text. depth is the bracket nesting, with both
// brackets of a pair carrying the inner depth. upper is empty for a string literal, holds the
// character itself for punctuation and is "?N" for a numbered or named parameter.
struct Token {
    enum Kind { Word, Quoted, Param, Other };
    Kind kind;
    int begin;
    int end;
    int depth;
    QString upper;   // a word in capitals
};

// Any character beyond ASCII counts as part of a word, as do '_' and '$'.
bool wordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() > 127; }

// The statement's tokens; false when it cannot be read (an unclosed quote).
bool tokenize(const QString &sql, QVector<Token> &tokens)
{
    // Reading fails on an unclosed block comment or quote, or when brackets do not balance at the
    // end.
    int depth = 0;
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int close = int(sql.indexOf(QLatin1String("*/"), i + 2));
            if (close < 0)
                return false;
            i = close + 2;
            continue;
        }
        const int begin = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            for (++i;; ++i) {
                if (i >= n)
                    return false;
                if (sql[i] == close) {
                    // A doubled quote stands for itself.
                    if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            ++i;
            // A string literal is Other with an empty upper, so it never reads as a keyword. An
            // identifier in double quotes, backquotes or square brackets is Quoted, so it can
            // still name the table or its alias.
            tokens.append({c == QLatin1Char('\'') ? Token::Other : Token::Quoted, begin, i, depth, {}});
            continue;
        }
        if (wordChar(c)) {
            while (i < n && wordChar(sql[i]))
                ++i;
            tokens.append({Token::Word, begin, i, depth, sql.mid(begin, i - begin).toUpper()});
            continue;
        }
        if (c == QLatin1Char('?')) {
            ++i;
            // ?NNN numbers its params: not the plain order this reading relies on.
            const bool numbered = i < n && sql[i].isDigit();
            // A plain "?" is the only Param. Its position in the text fixes which value of the
            // parameter list it takes.
            tokens.append({numbered ? Token::Other : Token::Param, begin, i, depth, numbered ? QStringLiteral("?N") : QString()});
            continue;
        }
        if (c == QLatin1Char(':') || c == QLatin1Char('@')) {
            ++i;
            // Only the ':' or '@' is consumed; the name after it becomes a Word. The "?N" mark
            // makes analyse refuse the statement.
            tokens.append({Token::Other, begin, i, depth, QStringLiteral("?N")});
            continue;
        }
        if (c == QLatin1Char('('))
            ++depth;
        ++i;
        // The character itself in upper is what analyse compares with ";", "(" and ",".
        tokens.append({Token::Other, begin, i, depth, QString(c)});
        if (c == QLatin1Char(')'))
            --depth;
    }
    return depth == 0;
}

// Aggregate and window calls, matched by name. analyse looks for them only before FROM and only
// when "(" follows.
bool isAggregate(const QString &upper)
{
    static const QStringList names = {QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("TOTAL"),
                                      QStringLiteral("AVG"), QStringLiteral("MIN"), QStringLiteral("MAX"),
                                      QStringLiteral("GROUP_CONCAT"), QStringLiteral("STRING_AGG"), QStringLiteral("OVER")};
    return names.contains(upper);
}

} // namespace

// Inner double quotes are doubled, e.g. a"b gives "a""b".
QString ListStatement::quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Returns null for anything the derived statements could not reproduce with the same rows and
// order, and for a statement the engine cannot plan or prepare.
std::shared_ptr<const ListStatement> ListStatement::analyse(Database &db, const QString &sql, const QVariantList &params)
{
    QVector<Token> t;
    if (!tokenize(sql, t) || t.isEmpty())
        return nullptr;
    // A closing semicolon is the statement's own end.
    while (!t.isEmpty() && t.last().depth == 0 && t.last().upper == QStringLiteral(";"))
        t.removeLast();
    if (t.isEmpty() || t[0].upper != QStringLiteral("SELECT"))
        return nullptr;
    // Token indexes of the top-level FROM, WHERE and ORDER keywords, -1 when absent.
    int from = -1, where = -1, order = -1;
    int paramsBeforeFrom = 0, paramsTotal = 0;
    for (int i = 1; i < t.size(); ++i) {
        const Token &k = t[i];
        if (k.kind == Token::Param) {
            ++paramsTotal;
            if (from < 0)
                ++paramsBeforeFrom;
            // keyed() places the order keys before FROM and WHERE, so a parameter in an ORDER BY
            // term would bind out of place.
            if (order >= 0)
                return nullptr;
            continue;
        }
        if (k.upper == QStringLiteral("?N"))
            return nullptr;
        if (k.kind == Token::Word && from < 0 && isAggregate(k.upper) && i + 1 < t.size()
            && t[i + 1].upper == QStringLiteral("("))
            return nullptr;
        // Only top-level words count as clauses, so a subquery's own FROM or WHERE is skipped.
        if (k.depth != 0 || k.kind != Token::Word)
            continue;
        const QString &w = k.upper;
        if (i == 1 && (w == QStringLiteral("DISTINCT") || w == QStringLiteral("ALL")))
            return nullptr;
        // Only the first top-level FROM counts. WHERE is taken only after FROM and before ORDER
        // BY.
        if (w == QStringLiteral("FROM") && from < 0) {
            from = i;
        } else if (w == QStringLiteral("WHERE") && from >= 0 && where < 0 && order < 0) {
            where = i;
        } else if (w == QStringLiteral("ORDER") && from >= 0 && order < 0 && i + 1 < t.size()
                   && t[i + 1].upper == QStringLiteral("BY")) {
            order = i;
        } else if (w == QStringLiteral("GROUP") || w == QStringLiteral("HAVING") || w == QStringLiteral("LIMIT")
                   || w == QStringLiteral("UNION") || w == QStringLiteral("INTERSECT") || w == QStringLiteral("EXCEPT")
                   || w == QStringLiteral("WINDOW") || w == QStringLiteral("VALUES") || w == QStringLiteral("WITH")) {
            return nullptr;
        }
    }
    // from == 1 means an empty select list. The "?" marks must match the given values one to one.
    if (from < 0 || from == 1 || paramsTotal != params.size())
        return nullptr;
    // The table and its alias, nothing else: a join or a subquery is read as it stands.
    const int fromEnd = where >= 0 ? where : (order >= 0 ? order : int(t.size()));
    QList<Token> names;
    // With AS skipped, "FROM t AS x" gives [t, x]. A comma, bracket or other punctuation refuses
    // the statement, which rules out "FROM a, b" and "FROM (select ...)".
    for (int i = from + 1; i < fromEnd; ++i) {
        if (t[i].upper == QStringLiteral("AS"))
            continue;
        if (t[i].kind != Token::Word && t[i].kind != Token::Quoted)
            return nullptr;
        names.append(t[i]);
    }
    if (names.isEmpty() || names.size() > 2)
        return nullptr;
    static const QStringList notNames = {QStringLiteral("JOIN"), QStringLiteral("NATURAL"), QStringLiteral("CROSS"),
                                         QStringLiteral("INNER"), QStringLiteral("LEFT"), QStringLiteral("OUTER"),
                                         QStringLiteral("INDEXED"), QStringLiteral("NOT"), QStringLiteral("ON"),
                                         QStringLiteral("USING")};
    // Without this a join or indexing keyword in the alias slot, as in "FROM t LEFT", would be
    // taken for an alias.
    for (const Token &n : names)
        if (n.kind == Token::Word && notNames.contains(n.upper))
            return nullptr;

    // The original text from token first through token end-1, keeping the spacing and comments
    // between them.
    auto text = [&](int first, int end) {
        if (first >= end)
            return QString();
        return sql.mid(t[first].begin, t[end - 1].end - t[first].begin);
    };
    std::shared_ptr<ListStatement> s(new ListStatement);
    s->m_sql = sql;
    s->m_params = params;
    s->m_select = text(1, from);
    s->m_from = text(from + 1, fromEnd);
    // The alias when there is one, else the table, e.g. "FROM t AS x" gives the rowid "x.rowid".
    const Token &qualifier = names.last();
    s->m_rowid = sql.mid(qualifier.begin, qualifier.end - qualifier.begin) + QStringLiteral(".rowid");
    if (where >= 0)
        s->m_where = text(where + 1, order >= 0 ? order : int(t.size()));
    // Only the values bound before FROM stay when a read by rowid leaves out the WHERE.
    s->m_selectParams = paramsBeforeFrom;
    QStringList orderTerms;
    if (order >= 0) {
        // ORDER BY terms, each as written.
        int start = order + 2;
        // Splits at top-level commas; i == size closes the last term. A trailing comma gives an
        // empty term and refuses the statement.
        for (int i = start; i <= t.size(); ++i)
            if (i == t.size() || (t[i].depth == 0 && t[i].upper == QStringLiteral(","))) {
                const QString term = text(start, i);
                if (term.isEmpty())
                    return nullptr;
                orderTerms << term;
                start = i + 1;
            }
    }

    // The engine's own order: the loop it runs over the table.
    const QString probe = QStringLiteral("select ") + s->m_select + QStringLiteral(", ") + s->m_rowid
        + QStringLiteral(" from ") + s->m_from + (s->m_where.isEmpty() ? QString() : QStringLiteral(" where ") + s->m_where)
        + (orderTerms.isEmpty() ? QString() : QStringLiteral(" order by ") + orderTerms.join(QStringLiteral(", ")));
    QString loop;
    bool sorted = false;   // the engine sorts (some of) the order by itself
    QueryResult plan;
    try {
        plan = db.query(QStringLiteral("explain query plan ") + probe, params);
    } catch (const std::exception &) {
        return nullptr;
    }
    // Column 1 is the plan row's parent and 0 marks a top-level step. Column 3 is its detail text.
    for (const QStringList &row : std::as_const(plan.rows)) {
        if (row.value(1) != QStringLiteral("0"))
            continue;
        const QString detail = row.value(3);
        if (detail.startsWith(QStringLiteral("SCAN ")) || detail.startsWith(QStringLiteral("SEARCH "))) {
            // A second top-level loop means the list reads more than one table.
            if (!loop.isEmpty())
                return nullptr;
            loop = detail;
        } else if (detail.startsWith(QStringLiteral("MULTI-INDEX")) || detail.startsWith(QStringLiteral("USE TEMP B-TREE FOR GROUP"))
                   || detail.startsWith(QStringLiteral("USE TEMP B-TREE FOR DISTINCT"))) {
            return nullptr;
        } else if (detail.startsWith(QStringLiteral("USE TEMP B-TREE"))) {
            // A temp b-tree for ORDER BY means the engine sorts itself rather than taking the
            // order from its loop.
            sorted = true;
        }
    }
    // An automatic index exists only while the statement runs, so its order is not one this code
    // can name.
    if (loop.isEmpty() || loop.contains(QStringLiteral("AUTOMATIC")))
        return nullptr;
    const QString qualifierText = sql.mid(qualifier.begin, qualifier.end - qualifier.begin);
    QStringList keys;     // expressions
    QStringList terms;    // over the keys' selected names
    // The first term's column and direction: an order the loop gives by
    // itself is given by walking backwards when they differ from its index.
    QString firstColumn;
    bool firstDesc = false;
    // Each term loses a trailing ASC/DESC, becomes a key expression and is reordered over its
    // alias _listkeyN_. For the first term the bare column is also taken, e.g. "x."Name" COLLATE
    // NOCASE DESC" gives Name and descending.
    for (int i = 0; i < orderTerms.size(); ++i) {
        static const QRegularExpression direction(QStringLiteral("\\s+(ASC|DESC)$"), QRegularExpression::CaseInsensitiveOption);
        QString term = orderTerms[i];
        const auto m = direction.match(term);
        const bool desc = m.hasMatch() && m.captured(1).toUpper() == QStringLiteral("DESC");
        if (m.hasMatch())
            term.chop(m.capturedLength());
        if (i == 0) {
            static const QRegularExpression column(
                QStringLiteral("^(?:[^.\\s]+\\.)?\"?([^\"\\s.]+)\"?(?:\\s+COLLATE\\s+\\w+)?$"),
                QRegularExpression::CaseInsensitiveOption);
            const auto c = column.match(term.trimmed());
            firstColumn = c.hasMatch() ? c.captured(1) : QString();
            firstDesc = desc;
        }
        keys << term;
        terms << QStringLiteral("_listkey%1_").arg(keys.size()) + (desc ? QStringLiteral(" desc") : QString());
    }
    bool backwards = false;
    static const QRegularExpression usingIndex(QStringLiteral("USING (?:COVERING )?INDEX (\\S+)"));
    const auto idx = usingIndex.match(loop);
    QStringList indexTerms;
    // The index's key columns become further keys, with their collation and direction, so rows the
    // ORDER BY leaves equal still come in the index's order. For "ORDER BY b" over an index on (b,
    // a), the keys are b, x."b" and x."a", and the terms are _listkey1_, then _listkey2_ and
    // _listkey3_ with the index's collation, then _listrow_.
    if (idx.hasMatch()) {
        const QueryResult columns =
            db.query(QStringLiteral("select cid, name, desc, coll, key from pragma_index_xinfo(?)"), {idx.captured(1)});
        for (const QStringList &c : std::as_const(columns.rows)) {
            // Skips the index's auxiliary columns, such as the rowid stored after its keys.
            if (c.value(4) != QStringLiteral("1"))
                continue;
            // An index on an expression orders by something no column names.
            if (c.value(0).toInt() < 0)
                return nullptr;
            const bool desc = c.value(2) == QStringLiteral("1");
            // When more than one key column names the first term's column, the last one decides.
            if (!orderTerms.isEmpty() && !sorted && c.value(1).compare(firstColumn, Qt::CaseInsensitive) == 0)
                backwards = desc != firstDesc;
            keys << qualifierText + QLatin1Char('.') + quoted(c.value(1));
            indexTerms << QStringLiteral("_listkey%1_ collate %2").arg(keys.size()).arg(c.value(3))
                    + (desc ? QStringLiteral(" desc") : QString());
        }
        // An order the loop gives by itself names its index's columns.
        if (!orderTerms.isEmpty() && !sorted && firstColumn.isEmpty())
            return nullptr;
    } else if (!loop.contains(QStringLiteral("INTEGER PRIMARY KEY")) && loop.contains(QStringLiteral(" USING "))) {
        return nullptr;
    } else if (!orderTerms.isEmpty() && !sorted) {
        // The table walked in rowid order gives the order by itself.
        backwards = firstDesc;
    }
    // The rowid as last term makes the order total. Walking backwards flips only the index terms
    // and the rowid, never the ORDER BY's own terms.
    QString rowidTerm = QStringLiteral("_listrow_");
    if (backwards) {
        for (QString &term : indexTerms)
            term = term.endsWith(QStringLiteral(" desc")) ? term.chopped(5) : term + QStringLiteral(" desc");
        rowidTerm += QStringLiteral(" desc");
    }
    terms += indexTerms;
    // True only with no ORDER BY and no index, i.e. a plain rowid walk, where walk() may leave out
    // the sort.
    s->m_rowidOrder = keys.isEmpty() && !backwards;
    terms << rowidTerm;
    s->m_keys = keys;
    s->m_terms = terms;
    // The walk must run as written: a term that names a column of the list's
    // select list only (an alias) has no meaning below it.
    try {
        // Preparing the walk is the check; the statement is finalized unused.
        sqlite3_finalize(db.prepare(s->walk({}, false)));
    } catch (const std::exception &) {
        return nullptr;
    }
    return s;
}

// The list's select list plus its rowid as _listrow_ and each key as _listkeyN_. Without the WHERE
// only selectParams() fit the statement.
QString ListStatement::keyed(bool withWhere) const
{
    QString sql = QStringLiteral("select ") + m_select + QStringLiteral(", ") + m_rowid + QStringLiteral(" as _listrow_");
    for (int i = 0; i < m_keys.size(); ++i)
        sql += QStringLiteral(", %1 as _listkey%2_").arg(m_keys[i]).arg(i + 1);
    sql += QStringLiteral(" from ") + m_from;
    if (withWhere && !m_where.isEmpty())
        sql += QStringLiteral(" where ") + m_where;
    return sql;
}

// Reversing flips each term, e.g. "_listkey1_ desc, _listrow_" gives "_listkey1_, _listrow_ desc".
QString ListStatement::order(bool reversed) const
{
    if (!reversed)
        return m_terms.join(QStringLiteral(", "));
    QStringList flipped;
    for (const QString &term : m_terms)
        flipped << (term.endsWith(QStringLiteral(" desc")) ? term.chopped(5) : term + QStringLiteral(" desc"));
    return flipped.join(QStringLiteral(", "));
}

// One page of rows in order; rowParams() appends the limit and offset after the statement's own
// values.
QString ListStatement::rows() const
{
    return QStringLiteral("select * from (\n") + keyed(true) + QStringLiteral("\n) order by ") + order()
        + QStringLiteral(" limit ? offset ?");
}

// The last rows, read from the end by the flipped order, so they come newest last first. It takes
// a limit only, i.e. rowParams() with a negative offset.
QString ListStatement::lastRows() const
{
    return QStringLiteral("select * from (\n") + keyed(true) + QStringLiteral("\n) order by ") + order(true)
        + QStringLiteral(" limit ?");
}

QVariantList ListStatement::rowParams(qint64 limit, qint64 offset) const
{
    QVariantList p = m_params;
    p << limit;
    // A negative offset leaves it out, to match lastRows' single mark.
    if (offset >= 0)
        p << offset;
    return p;
}

QVariantList ListStatement::whereParams() const { return m_params; }

QVariantList ListStatement::selectParams() const { return m_params.mid(0, m_selectParams); }

namespace {
// marks(3) gives "?,?,?".
QString marks(int count)
{
    QString s;
    s.reserve(count * 2);
    for (int i = 0; i < count; ++i)
        s += i ? QStringLiteral(",?") : QStringLiteral("?");
    return s;
}
} // namespace

// No WHERE here, so a row is read by its id even when it no longer meets the list's condition.
QString ListStatement::rowsById(int count) const
{
    return QStringLiteral("select * from (\n") + keyed(false) + QStringLiteral("\n) where _listrow_ in (") + marks(count)
        + QLatin1Char(')');
}

QVariantList ListStatement::rowsByIdParams(const QVector<qint64> &rowids) const
{
    QVariantList p = selectParams();
    for (qint64 id : rowids)
        p << id;
    return p;
}

// Any values for the condition bind after those of rowsByIdParams().
QString ListStatement::rowsByIdWhere(int count, const QString &condition) const
{
    return rowsById(count) + QStringLiteral(" and (") + condition + QLatin1Char(')');
}

// columns name outputs of the keyed subquery and are quoted here. anyOrder leaves out the sort
// only when the list is in plain rowid order.
QString ListStatement::walk(const QStringList &columns, bool anyOrder) const
{
    QString sql = QStringLiteral("select _listrow_");
    for (const QString &c : columns)
        sql += QStringLiteral(", ") + quoted(c);
    sql += QStringLiteral(" from (\n") + keyed(true) + QStringLiteral("\n)");
    if (!anyOrder || !m_rowidOrder)
        sql += QStringLiteral(" order by ") + order();
    return sql;
}

QString ListStatement::matching(const QString &condition) const
{
    return QStringLiteral("select _listrow_ from (\n") + keyed(true) + QStringLiteral("\n) where ") + condition;
}

// Every row in the list's order, with the condition's value beside its rowid.
QString ListStatement::walkMarked(const QString &condition) const
{
    return QStringLiteral("select _listrow_, (") + condition + QStringLiteral(") from (\n") + keyed(true)
        + QStringLiteral("\n) order by ") + order();
}

QString ListStatement::gatherMarked(const QString &values) const
{
    // The listmarked mark comes first in the text, so its value is bound before the list's own
    // values.
    return QStringLiteral("select listmarked(?, _listrow_, ") + values + QStringLiteral(") from (\n") + keyed(true)
        + QStringLiteral("\n)");
}

// The given terms first, with the list's order breaking their ties.
QString ListStatement::walkSorted(const QStringList &columns, const QString &orderTerms) const
{
    QString sql = QStringLiteral("select _listrow_");
    for (const QString &c : columns)
        sql += QStringLiteral(", ") + quoted(c);
    return sql + QStringLiteral(" from (\n") + keyed(true) + QStringLiteral("\n) order by ") + orderTerms
        + QStringLiteral(", ") + order();
}

// Trailing semicolons are stripped, since the statement goes inside brackets. An empty statement
// or an empty column name gives nothing. For columns ["Price"] the result is "select count(*),
// listtotal("Price") from (...)".
std::optional<QString> countAndSumSql(const QString &sql, const QStringList &columns)
{
    QString statement = sql.trimmed();
    while (statement.endsWith(QLatin1Char(';')))
        statement = statement.chopped(1).trimmed();
    if (statement.isEmpty())
        return std::nullopt;
    QString count = QStringLiteral("select count(*)");
    for (const QString &c : columns) {
        if (c.isEmpty())
            return std::nullopt;
        // A cell that is no finite number counts 0, as in a list held whole.
        count += QStringLiteral(", listtotal(%1)").arg(ListStatement::quoted(c));
    }
    // The statement on lines of its own: a trailing comment cannot swallow the bracket.
    return count + QStringLiteral(" from (\n%1\n)").arg(statement);
}

// Nothing when the statement fails to prepare or gives no row. sums must not exceed the total
// columns, which are read as doubles from column 1 on.
std::optional<RowTotals> countAndSum(Database &db, const QString &sql, const QVariantList &params, int sums)
{
    sqlite3_stmt *stmt = nullptr;
    try {
        stmt = db.prepare(sql, params);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    std::optional<RowTotals> t;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        t.emplace();
        t->rows = sqlite3_column_int(stmt, 0);
        for (int i = 0; i < sums; ++i)
            t->sums.append(sqlite3_column_double(stmt, i + 1));
    }
    sqlite3_finalize(stmt);
    return t;
}
