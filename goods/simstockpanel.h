#pragma once
#include <QString>
#include <QWidget>
#include "screenkit/exportgrid.h"

class DataGrid;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The SIM-card stock list on DM1.ADOQuery6 with its carrier filter, delete,
// export and exit. The stand-alone list and the stock query's SIM-card tab
// each make one with their own control names, texts and footers.
class SimStockPanel : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        const char *grid, *carrierBox, *queryButton, *allButton, *deleteButton, *exportButton, *exitButton;
        QString gridCaption;  // the box around the grid; empty for none
        QString refusal;      // delete by another operator than the administrator
        QString success;      // after a delete
        QString exportName;
        QString hint;         // the grid's
        bool countFooter;     // "合计数量" and the count under 备注 and 运营商
    };

    // operatorField: the carrier the administrator test reads.
    SimStockPanel(const Texts &texts, QLineEdit *operatorField, QWidget *parent);

    DataGrid *grid;
    QGroupBox *gridBox = nullptr;
    QComboBox *carrier;
    QPushButton *queryButton;
    QPushButton *allButton;
    QPushButton *deleteButton;
    QPushButton *exportButton;
    QPushButton *exitButton;
    ExportDialog saveDialog;

    static inline const QString kListSql = QStringLiteral("select rowid as _rowid_, * from 号卡管理 ");

    // Hands the controls to the screen's members of its own names.
    void expose(DataGrid *&grid, QComboBox *&carrier, QPushButton *&query, QPushButton *&all, QPushButton *&remove,
                QPushButton *&exportTo, QPushButton *&exit) const;

    // Empties the carrier filter and lists every card (at each showing).
    void open();
    void showAll();
    // The cards of the carrier typed or picked; empty lists those with an empty carrier.
    void queryCarrier();
    void deleteCurrent();
    void exportList();
    void setPurchasePriceShown(bool shown);

    // Reopens the list with its statement, so a carrier filter stays applied.
    static void reopenList();

private:
    Texts m_texts;
    QLineEdit *m_operator;
};
