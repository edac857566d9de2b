#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include "rules/saleshistory.h"

class BackgroundSums;
class DataGrid;
class Dataset;
class QDateEdit;
class QLineEdit;
class QPushButton;
struct ExportDialog;

// The list part of a sales history, one class per kind: the period menu
// "查询方式", the list with its footers, the gross profit, the purchase-price
// switch, the export and the administrator's cancellation of a line. The
// accessory and SIM-card sales histories use it, and so do tabs 2 and 3 of the
// flexible sales query, each lending its own widgets.
class SalesHistoryList : public QObject {
    Q_OBJECT
public:
    // What the owning screen lends the list.
    struct Setup {
        DataGrid *grid = nullptr;                 // gets the kind's columns and footers
        QLineEdit *profit = nullptr;              // "毛利"
        QDateEdit *from = nullptr, *to = nullptr; // the days of "区间内销售情况"
        // The screen's filter as it stands when an item runs; none when empty.
        std::function<SalesFilter()> filter = {};
        // Whether an item's list is ordered by day (filtered: the filter took
        // part); always when empty.
        std::function<bool(Period, bool filtered)> orderByDay = {};
        QString exportName = {};                  // proposed file name
        ExportDialog *saveDialog = nullptr;       // the screen's save dialog
    };

    SalesKind kind() const { return m_kind; }
    // DM1->ADOQuery3 (accessories) or DM1->ADOQuery7 (SIM cards).
    Dataset *list() const { return m_list; }

    // Gives the button the five items, in order: "当天销售情况", "本月销售情况",
    // "本年销售情况", "区间内销售情况", "显示全部".
    void attachPeriodMenu(QPushButton *button);
    // Opens the list of a period item and shows its profit, which is summed
    // beside the window: the field stays empty until it arrives.
    void runPeriod(Period period);
    // Empties the profit field and drops the profit under way.
    void clearProfit();
    // Whether the profit is still under way, and waiting for it (tests, benches).
    bool profitPending() const;
    void waitForProfit();
    // Shows or hides the purchase-price columns and the profit field.
    void showPurchasePrice(bool shown);
    // "删除记录": the administrator cancels the current line after a question,
    // in one transaction; the line leaves the list and the profit follows.
    void cancelCurrent(const QString &operatorName);
    // Saves the list through the screen's dialog (also on a double click).
    void exportList();

protected:
    SalesHistoryList(SalesKind kind, Dataset *list, const Setup &setup, QObject *parent);
    // Opens the list on the condition and shows its profit; a failure leaves
    // the list closed and the profit empty.
    void runCondition(const SqlCondition &where, bool orderByDay);

private:
    void showProfit();

    SalesKind m_kind;
    Dataset *m_list;
    Setup m_setup;
    SqlCondition m_where;
    BackgroundSums *m_profit = nullptr;
};

// The accessory sale lines (配件销售记录) on DM1->ADOQuery3.
class AccessorySalesList : public SalesHistoryList {
    Q_OBJECT
public:
    AccessorySalesList(const Setup &setup, QObject *parent);
};

// The SIM-card sale lines (号卡销售记录) on DM1->ADOQuery7. "显示全部" lists
// every line whatever the filter.
class SimSalesList : public SalesHistoryList {
    Q_OBJECT
public:
    SimSalesList(const Setup &setup, QObject *parent);
    // The lines whose number contains the text, whatever the period and filter.
    void searchNumber(const QString &text);
};
