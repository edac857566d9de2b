#pragma once
#include <QList>
#include <QString>
#include <QWidget>
#include "screenkit/exportgrid.h"

class DataGrid;
class QLineEdit;
class QPushButton;

// The accessory stock list on DM1.ADOQuery2 with its totals, delete, export
// and exit. The stand-alone list and the stock query's accessory tab each
// make one with their own control names and texts.
class AccessoryStockPanel : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        const char *grid, *purchaseTotal, *saleTotal, *deleteButton, *exportButton, *exitButton;
        QString purchaseCaption, saleCaption, deleteCaption;
        QString refusal;      // delete by another operator than the administrator
        QString success;      // after a delete
        QString exportName;
        QString hint;         // the grid's
    };

    // operatorField: the carrier the administrator test reads.
    AccessoryStockPanel(const Texts &texts, QLineEdit *operatorField, QWidget *parent);
    ~AccessoryStockPanel() override;

    DataGrid *grid;
    QLineEdit *purchaseTotal;
    QLineEdit *saleTotal;
    QPushButton *deleteButton;
    QPushButton *exportButton;
    QPushButton *exitButton;
    ExportDialog saveDialog;

    // Every stock row, sorted by name and unit, with the rowid that addresses it.
    static inline const QString kListSql
        = QStringLiteral("select rowid as _rowid_, * from 配件管理 order by 配件名称,单位");

    // Hands the controls to the screen's members of its own names.
    void expose(DataGrid *&grid, QLineEdit *&purchaseTotal, QLineEdit *&saleTotal, QPushButton *&remove,
                QPushButton *&exportTo, QPushButton *&exit) const;

    // Opens the list and computes the totals (at each showing).
    void open();
    void computeTotals();
    void deleteCurrent();
    void exportList();
    void setPurchasePriceShown(bool shown);

    // Reopens the list with its statement and recomputes the totals of every
    // panel showing it (after an edit).
    static void reopenList();

private:
    Texts m_texts;
    QLineEdit *m_operator;
};
