#pragma once
#include <QDialog>

class DataGrid;
class QPushButton;
class QTabWidget;
class QWidget;
class NewEntryDialog;
enum class MasterList;

// The handset pick lists on six tabs: colours, suppliers, brands with their
// models, stock-in and stock-out reasons, accessory kits.
class Txiangmu : public QDialog {
    Q_OBJECT
public:
    explicit Txiangmu(QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5, *TabSheet6;
    DataGrid *DBGrid1, *DBGrid2, *DBGrid3, *DBGrid4, *DBGrid5, *DBGrid6;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7, *BitBtn8, *BitBtn9,
        *BitBtn10, *BitBtn11, *BitBtn12;

public slots:
    void FormShow();
    // Add buttons: open the list's new-entry dialog.
    void BitBtn1Click();
    void BitBtn4Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn9Click();
    void BitBtn11Click();
    // Delete buttons: ask, then delete the list's current entry.
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn5Click();
    void BitBtn8Click();
    void BitBtn10Click();
    void BitBtn12Click();

protected:

private:
    void addEntry(NewEntryDialog *dialog);
    void deleteEntry(MasterList list, const QString &question);
};

extern Txiangmu *xiangmu;
