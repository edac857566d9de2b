#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

// Rows of cells kept compactly: the cells of a run of rows in one UTF-8
// buffer. Runs of a fixed length let a long list grow without copying what
// it holds, and copying a store shares its runs rather than its cells.
//
// A cell holds the text a list shows, but for a real number whose 15-digit
// form would not read back as itself: that one is held in full, so that sums
// added up from held cells equal SQL's to the last bit.
class CellStore {
public:
    explicit CellStore(int columns = 0, int expectedRows = kRunRows) : m_columns(columns), m_expected(expectedRows) {}

    int columnCount() const { return m_columns; }
    int rowCount() const { return m_rows; }
    // Empties the store; room is made for `expectedRows` at a time.
    void clear(int columns, int expectedRows = kRunRows);

    // Appends the first columnCount() columns of the statement's current row.
    // An expression column (no declared type) whose values are numbers is
    // marked in `numeric`.
    void append(sqlite3_stmt *stmt, std::vector<char> *numeric = nullptr);
    // Appends a copy of another store's row (of as many columns), or a row of empty cells.
    void appendCopy(const CellStore &from, int row);
    void appendEmpty();
    // The cell as held (see above); cheap, shares the buffer.
    QByteArray cell(int row, int column) const;
    // The cell as the list shows it.
    QString text(int row, int column) const;
    // Lets the last run's spare room go.
    void squeeze();

    static constexpr int kShift = 12;
    static constexpr int kRunRows = 1 << kShift;

private:
    struct Run {
        QByteArray arena;
        QList<quint32> offsets;   // per row, per column: start in arena
    };
    Run &runForNextRow();
    std::vector<Run> m_runs;
    int m_columns;
    int m_expected;
    int m_rows = 0;
};

// A held cell as shown, as text and as bytes.
QString shownText(const QByteArray &cell);
QByteArray shownCell(const QByteArray &cell);
// A real number's shortest form written into `out` when that is how a list
// shows it: its length; 0 when it is shown otherwise (formatNumber), -1 when
// it is held in full.
int shortestShown(double v, char (&out)[32]);
// A value as a list holds it (see CellStore).
QByteArray heldCell(sqlite3_value *value);
// A held cell as a sum adds it: the number its text begins with, after
// blanks, as SQLite reads it; no number in front, or no finite one ("inf",
// "1e400"), counts as 0; empty cells add nothing. countAndSumSql() adds the
// same way.
double sqlNumber(const QByteArray &cell);
// A held cell as a number for ordering: the whole text read as a finite
// number, 0 when it is not one ("nan", "inf" and numbers too large included).
double cellNumber(const QByteArray &cell);
