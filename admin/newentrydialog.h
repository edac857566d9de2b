#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;
class Dataset;

// The seven pick lists kept by the list screens.
enum class MasterList { Colour, Supplier, BrandModel, StockInReason, StockOutReason, AccessoryKit, Warehouse };

// What a new-entry dialog needs to know about its list.
struct MasterListInfo {
    QString table;
    QStringList columns;      // one, or brand and model
    QStringList labels;       // one per column
    QString caption;
    QString group;            // frame round the inputs; empty for none
    const char *saveName;     // object names of the save and close buttons
    const char *closeName;
    QString emptyText;
    QString existsText;
    QString savedText;
    int listQuery;            // DM1's query that shows the list

    // "select rowid as _rowid_, * from <table>": the rowid lets a list delete its current row.
    QString listSql() const;
};

const MasterListInfo &masterList(MasterList list);
// The list's query of DM1.
Dataset *masterListQuery(MasterList list);
// Closes the list's query and opens it on its list statement.
void reloadMasterList(MasterList list);

// Adds entries to one list: refuses an empty input and an entry already
// there, stores the inputs as typed, and reopens the list so its screen shows
// the new entry. Stays open for the next entry.
class NewEntryDialog : public QDialog {
    Q_OBJECT
public:
    NewEntryDialog(MasterList list, const QString &instance, QWidget *parent = nullptr);
    ~NewEntryDialog() override;

    MasterList list() const { return m_list; }
    const MasterListInfo &info() const { return masterList(m_list); }

    QLineEdit *Edit1;
    QLineEdit *Edit2 = nullptr;   // the model, in the brand dialog only
    QPushButton *saveButton;
    QPushButton *closeButton;

    // Clears the inputs and puts the focus in the first.
    void ResetInput();
    // The save button.
    void save();
    // Whether the list already holds the typed entry.
    bool entryExists();

protected:
    QList<QLineEdit *> inputs() const;

private:
    MasterList m_list;
};
