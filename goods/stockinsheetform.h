#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Database;
class LineItemSheet;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// What the accessory and the SIM-card stock-in have alike: the entry sheet
// (title row 0, running numbers in column 0, rows 1 to 1000, cells centred),
// the notice shown while a save writes, "保存" and "退出", and the operator
// carrier Edit1.
class StockInSheetForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFirstDataRow = 1;
    static constexpr int kDataRows = 1000;

    QLineEdit *Edit1;              // the operator (hidden carrier)
    LineItemSheet *AdvStringGrid1; // the entry sheet
    QLabel *Panel1;                // "请稍候！...."
    QPushButton *BitBtn1;          // 保存
    QPushButton *BitBtn2;          // 退出

protected:
    StockInSheetForm(const QString &instance, const QString &caption, const QStringList &titles,
                     const QList<int> &widths, QWidget *parent);

    // Empties every cell, sets the row heights, numbers the rows and writes the titles.
    void emptySheet();
    // The buttons row, for a screen's own buttons before "保存".
    QHBoxLayout *buttonRow() const { return m_buttons; }

    // A cell of a line to be stored read strictly; false after the refusal,
    // with the cell made current.
    bool readCell(int col, int row, double *value);
    // Runs the write in one transaction with the notice shown. After the
    // commit columns 1..lastColumn are emptied and the success shown; on an
    // error nothing is stored, the sheet keeps its lines and the error shows.
    bool saveSheet(const std::function<void(Database &)> &write, int lastColumn, const QString &success);

    void resizeEvent(QResizeEvent *event) override;

private:
    void placeNotice();
    QStringList m_titles;
    QHBoxLayout *m_buttons;
};
