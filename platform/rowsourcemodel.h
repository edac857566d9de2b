#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>
#include "platform/rowsource.h"

// The one table model through which every grid shows a list.
class RowSourceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowSourceModel(QObject *parent = nullptr);
    void setSource(RowSource *source);
    RowSource *source() const { return m_source; }

    // Model column -> source column (internal columns are left out).
    int sourceColumn(int column) const { return m_columns.value(column, -1); }
    int modelColumn(const QString &name) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    void rebuild();
    QPointer<RowSource> m_source;
    QVector<int> m_columns;
    int m_rows = 0;
};
