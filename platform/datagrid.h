#pragma once
#include <QFrame>
#include <QMenu>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include "platform/exporttable.h"

class QKeyEvent;
class QScrollBar;
class QTableView;
class RowSource;
struct RowTotals;
class RowSourceModel;
class GridColumnModel;
class GridView;
class GridFooterBar;
class GridFindDialog;

// What one footer cell shows.
struct GridFooter {
    enum Kind { None, Text, Count, Sum };
    Kind kind = None;
    QString text;    // Text: the fixed text
    QString field;   // Sum: the field summed; empty for the column's own

    static GridFooter none() { return {}; }
    static GridFooter fixed(const QString &text) { return {Text, text, {}}; }
    static GridFooter count() { return {Count, {}, {}}; }
    static GridFooter sum(const QString &field = {}) { return {Sum, {}, field}; }
};

// One column as the screen describes it.
struct GridColumn {
    QString field;
    QString title;                 // empty: the field name
    bool visible = true;
    QList<GridFooter> footers;     // one per footer row, from the first
    bool sortable = true;

    GridColumn(const QString &field = {}, const QString &title = {}, bool visible = true,
               const QList<GridFooter> &footers = {})
        : field(field), title(title), visible(visible), footers(footers) {}
    GridColumn(const QString &field, const QString &title, const GridFooter &footer, bool visible = true)
        : field(field), title(title), visible(visible), footers({footer}) {}
    QString shownTitle() const { return title.isEmpty() ? field : title; }
};

// How the find looks at a cell.
enum class GridFindMatch { Contains, Whole, Start };

// A read-only list bound to a RowSource: whole-row selection that follows the
// source's current row both ways, columns and footers described by the screen,
// local sorting on title clicks (Ctrl adds keys), an optional frozen first
// column, a find dialog, a popup menu and signals for double clicks and keys.
class DataGrid : public QFrame {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setSource(RowSource *source);
    RowSource *source() const;

    // Without columns every field of the source shows, titled with its name.
    void setColumns(const QList<GridColumn> &columns);
    QList<GridColumn> columns() const { return m_columns; }
    int columnCount() const;
    // Model column of a field (-1 when not a column).
    int columnOf(const QString &field) const;
    QString columnField(int column) const;
    QString columnTitle(int column) const;

    // Hidden columns keep their values in the source.
    void setColumnVisible(const QString &field, bool visible);
    bool isColumnVisible(const QString &field) const;

    // Footers: as many rows as the longest footer list of the columns. Counts
    // and sums come from the source without holding up the window (see
    // RowSource::requestTotals) and show when they arrive; until then their
    // cells are empty. They follow reopening and deletes.
    int footerRowCount() const;
    // The text once the totals under way have arrived: waits for them.
    QString footerText(int footerRow, int column);
    QString footerText(int footerRow, const QString &field);
    // Recounts the footers now.
    void refreshFooters();
    // Whether counts and sums are still on their way.
    bool footersPending() const { return m_footerScheduled || m_footersPending; }
    // Waits for the totals under way and shows them (tests, benches).
    void waitForFooters();

    // The first visible column stays in place when scrolling sideways.
    void setFrozenFirstColumn(bool frozen);
    bool frozenFirstColumn() const { return m_frozen; }

    // Widths fitted to titles, footers and the first rows (never every row).
    void fitColumnsToContents();
    // Fit after every reopen.
    void setAutoFitColumns(bool on);
    // Columns share the grid's width, in proportion to their contents; turned
    // off, they get back the widths they had before.
    void setFitToWidth(bool on);
    bool fitToWidth() const { return m_fitToWidth; }

    void setRowSelect(bool wholeRows);

    // Local sorting. Each key is a model column and whether it ascends.
    void setSortingEnabled(bool on) { m_sortingEnabled = on; }
    bool isSortingEnabled() const { return m_sortingEnabled; }
    void sortBy(const QList<QPair<int, bool>> &keys);
    QList<QPair<int, bool>> sortKeys() const { return m_sortKeys; }
    // What a click on a title does: alone it sorts by that column (again:
    // the other way); with addKey (Ctrl held) it adds or turns that key.
    void titleClicked(int column, bool addKey);

    void setPopupMenu(QMenu *menu);
    QMenu *popupMenu() const { return m_menu; }

    // Moves to the next row after the current one (wrapping round) whose cell
    // in the field (every visible column when empty) matches; false when none.
    bool findNext(const QString &text, const QString &field = {},
                  GridFindMatch match = GridFindMatch::Contains, bool caseSensitive = false);
    // The same without waiting: done(found) now (true returned) or once the
    // list has been searched beside the window.
    bool startFind(const QString &text, const QString &field, GridFindMatch match, bool caseSensitive,
                   std::function<void(bool)> done);
    void showFindDialog();

    // The visible columns, titled as shown, over every row of the source.
    std::unique_ptr<ExportTable> exportTable() const;

    int currentRow() const;
    QTableView *view() const;
    // Whether the list is shown through a window of its rows (very long lists).
    bool isWindowed() const;

signals:
    void doubleClicked();
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class GridFooterBar;
    friend class GridView;
    void sourceReset();
    void layoutChanged(bool reset);
    void applyColumnState();
    void followSource(int row);
    void showSourceRow(int row, bool scroll);
    void viewRowChanged(int row);
    // A very long list shown through a window of rows (RowSourceModel).
    int windowRows() const;
    void updateWindow();
    void scrollToRow(int row);
    void selectCurrentInWindow();
    bool windowKey(QKeyEvent *key);
    void scheduleFooters();
    void requestFooters();
    // Fixed texts, and counts and sums when known (totals given).
    void showFooters(const RowTotals *totals);
    void applyFitToWidth();
    QVector<int> contentWidths() const;
    void syncScrollBar();
    void updateFooterGeometry();
    int sourceColumnOf(const QString &field) const;
    int sortMarker(int column) const;

    RowSourceModel *m_sourceModel;
    GridColumnModel *m_model;
    GridView *m_view;
    GridFooterBar *m_footer;
    QScrollBar *m_hbar;
    QScrollBar *m_vbar;
    QPointer<QMenu> m_menu;
    GridFindDialog *m_find = nullptr;

    QList<GridColumn> m_columns;
    QStringList m_hiddenFields;   // without columns: the fields hidden, in lower case
    QList<QPair<int, bool>> m_sortKeys;
    bool m_frozen = false;
    bool m_autoFit = false;
    bool m_fitToWidth = false;
    QVector<int> m_ownWidths;   // before fitting to the width; -1 for a hidden column
    bool m_sortingEnabled = true;
    bool m_sorting = false;     // a reset that comes from our own sort keeps keys and footers
    Qt::KeyboardModifiers m_titleModifiers;
    int m_syncing = 0;          // selection changes made by us, not by the operator

    bool m_footersDirty = true;     // not asked for since the list changed
    bool m_footersPending = false;  // asked for, not arrived
    bool m_footerScheduled = false;
    int m_footerTicket = 0;         // the request whose answer is shown next
    QVector<int> m_footerSums;      // source columns summed, each once
    QVector<QVector<int>> m_footerSumIndex;   // [footer row][column] -> index into the sums
    QVector<QStringList> m_footerTexts;       // [footer row][column]
};
