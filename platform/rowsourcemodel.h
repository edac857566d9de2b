#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>
#include "platform/rowsource.h"

// The one table model through which every grid shows a list.
//
// A list longer than windowFrom rows is shown through a window of rows that
// the grid moves as it scrolls: the views keep something for every row they
// are given, which for millions of rows costs them a tenth of a second and
// tens of megabytes each time the list grows or opens.
class RowSourceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowSourceModel(QObject *parent = nullptr);
    void setSource(RowSource *source);
    RowSource *source() const { return m_source; }

    // Model column -> source column (internal columns are left out).
    int sourceColumn(int column) const { return m_columns.value(column, -1); }
    int modelColumn(const QString &name) const;

    // The window: the list's rows offset .. offset + rows - 1 are the model's.
    bool isWindowed() const { return m_windowed; }
    int totalRows() const { return m_rows; }
    int offset() const { return m_windowed ? m_offset : 0; }
    void setWindow(int offset, int rows);
    int sourceRow(int row) const { return row < 0 ? row : row + offset(); }
    // The model's row of a list's row; -1 outside the window.
    int modelRow(int sourceRow) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    static int windowFrom;

signals:
    // The list's length changed (a windowed list: its rows are not the model's).
    void totalChanged();

private:
    void rebuild();
    void refreshed();
    void windowChanged(int first, int last);
    QPointer<RowSource> m_source;
    QVector<int> m_columns;
    int m_rows = 0;
    bool m_windowed = false;
    int m_offset = 0;
    int m_windowRows = 100;
};
