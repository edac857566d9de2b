#pragma once
// The pieces DataGrid is made of; screens use DataGrid only.
#include <QAbstractTableModel>
#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QVector>
#include <functional>
#include "platform/datagrid.h"

class QComboBox;
class QCheckBox;
class QLineEdit;

// The screen's columns over the one list model: picks and orders the fields
// and gives them their titles. Columns whose field the source lacks stay, empty.
class GridColumnModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridColumnModel(RowSourceModel *rows, QObject *parent);
    // Empty: every column of the list, titled with its field name.
    void setColumns(const QList<GridColumn> &columns);
    int rowsColumn(int column) const { return m_map.value(column, -1); }
    QString field(int column) const { return m_fields.value(column); }
    QString title(int column) const { return m_titles.value(column); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    // Around a reset or a removal, before and after the views hear of it.
    void changing();
    void changed(bool reset);

private:
    void remap();
    RowSourceModel *m_rows;
    QList<GridColumn> m_columns;
    QVector<int> m_map;
    QStringList m_fields, m_titles;
};

// Column titles that are sort buttons and carry the sort markers of every key.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    // marker(column) -> 0 none, > 0 ascending key number, < 0 descending;
    // marker(-1) -> the number of keys.
    GridHeader(std::function<int(int)> marker, QWidget *parent);
protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
private:
    std::function<int(int)> m_marker;
};

// The table itself, with an optional frozen column laid over its left edge
// (a second view on the same model and selection that never scrolls sideways).
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(DataGrid *grid);
    void setFrozenColumn(int column);   // -1: none
    int frozenColumn() const { return m_frozenColumn; }
    QTableView *frozenView() const { return m_frozen; }
    void updateFrozen();
    int frozenWidth() const;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    DataGrid *m_grid;
    QTableView *m_frozen = nullptr;
    int m_frozenColumn = -1;
};

// Footer rows under the table, cell for cell under its columns.
class GridFooterBar : public QWidget {
    Q_OBJECT
public:
    explicit GridFooterBar(DataGrid *grid);
    QSize sizeHint() const override;
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    DataGrid *m_grid;
};

// Find text in one column or all, row after row.
class GridFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridFindDialog(DataGrid *grid);
    void reload();
    QLineEdit *textEdit() const { return m_text; }
private:
    void findNext();
    DataGrid *m_grid;
    QLineEdit *m_text;
    QComboBox *m_column;
    QComboBox *m_match;
    QCheckBox *m_case;
};
