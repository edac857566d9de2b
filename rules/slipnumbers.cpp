/*
 * Works out the next slip number of a numbered table from the table's largest 编号. Both
 * NextSlipNumber forms first check the table against a fixed list, because the name is pasted into
 * the statement. They then run the same max query, one on DM1's ADOall dataset and one on a given
 * Database. slipNumberAfter parses the result, checks its range and pads it to ten digits.
 */
#include "rules/slipnumbers.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/apperror.h"
#include <limits>

namespace {

// Table and column names are pasted into statements, so only these are taken.
const QStringList &numberedTables()
{
    static const QStringList t = {QStringLiteral("入库单"), QStringLiteral("出库单"),
                                  QStringLiteral("配件销售记录"), QStringLiteral("号卡销售记录"),
                                  QStringLiteral("返修记录")};
    return t;
}

void requireNumberedTable(const QString &table)
{
    if (!numberedTables().contains(table))
        throw AppError(QStringLiteral("“%1”不是编号表").arg(table));
}

} // namespace

QString slipNumberAfter(const QString &largest)
{
    // An empty table's max counts as ten zeros, so its first number is 0000000001. Otherwise only
    // the first ten characters count: "0000000123-A" gives 0000000124.
    const QString s = largest.isEmpty() || largest == QLatin1String(" ") ? QStringLiteral("0000000000")
                                                                          : largest.left(10);
    // Every character must be a digit, so a sign, blanks or an empty left part are refused before
    // toLongLong could accept them.
    bool digitsOnly = !s.isEmpty();
    for (const QChar c : s)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    bool ok = false;
    const qint64 n = digitsOnly ? s.toLongLong(&ok) : 0;
    // A value above the qint32 maximum gets the same refusal as a non-number.
    if (!ok || n > std::numeric_limits<qint32>::max())
        throw AppError(QStringLiteral("“%1”不是有效的整数").arg(s));
    // The numbers are 32-bit: the last one cannot be followed.
    if (n == std::numeric_limits<qint32>::max())
        throw AppError(QStringLiteral("单据编号已用完"));
    // For example, 41 becomes "0000000042". The largest result, 2147483647, still has ten digits,
    // so padding never has to cut.
    return QString::number(n + 1).rightJustified(10, QLatin1Char('0'));
}

QString NextSlipNumber(const QString &table)
{
    requireNumberedTable(table);
    Dataset *q = DM1->ADOall;
    q->setSql(QStringLiteral("select max(编号) as 最大编号 from ") + table);
    q->open();
    return slipNumberAfter(q->fieldAsString(QStringLiteral("最大编号")));
}

QString NextSlipNumber(Database &db, const QString &table)
{
    requireNumberedTable(table);
    return slipNumberAfter(db.scalar(QStringLiteral("select max(编号) as 最大编号 from ") + table));
}
