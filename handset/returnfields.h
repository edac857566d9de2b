#pragma once
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class Database;
class Dataset;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
struct ReplacementHandset;

// What the return and exchange dialogs do alike.
namespace ReturnFields {

// An input with its label, for labelled().
using Labelled = QPair<QString, QWidget *>;

// Label and input pairs in rows of the given number of pairs.
QGridLayout *labelled(const QList<Labelled> &inputs, int pairsPerRow);

// The read-only fields of a dialog, each showing a column of the entry list's
// current row.
class ShownFields {
public:
    explicit ShownFields(QWidget *parent) : m_parent(parent) {}
    // A field named name, labelled with the column unless a label is given.
    QLineEdit *add(const char *name, const char *column, const QString &label = {});
    // Filled like the others, never shown.
    QLineEdit *addHidden(const char *name, const char *column);
    QGridLayout *layout(int pairsPerRow) const;
    void fill(Dataset *list) const;

private:
    struct Field {
        QLineEdit *edit;
        QString column, label;
        bool hidden;
    };
    QWidget *m_parent;
    QList<Field> m_fields;
};

// Refuses an empty (or blank) field: the message in an error box, the focus on it.
bool filled(QLineEdit *field, const QString &message);

// Enter in the note puts the focus on the button, and Enter on the button
// presses it (buttons leave Enter alone otherwise).
void enterThenPress(QLineEdit *note, QPushButton *button);

// Runs a save's writes in one transaction. After the commit: the success box,
// the entry list run again, the dialog closed. On failure: the error's text,
// the dialog open with its input, the list as it was.
void saveAndClose(QDialog *dialog, Dataset *list, const std::function<void(Database &)> &write,
                  const QString &success);

} // namespace ReturnFields

// The frame the four return and exchange dialogs share: the group of read-only
// fields over the entry list's current row, the note, and the save and exit
// buttons. The show routine runs once per real showing.
class ReturnDialog : public QDialog {
public:
    QGroupBox *GroupBox1;      // the old handset
    QLineEdit *Edit1;          // 串码
    QLineEdit *Edit2;          // 机型
    QLineEdit *Edit3;          // 配件
    QLineEdit *Edit4;          // 颜色
    QLineEdit *Edit5;          // 供应商
    QLineEdit *Edit6;          // 进价
    QLineEdit *Edit8;          // 底价
    QLineEdit *Edit9;          // 当前库
    // Null on the dialogs that do not show them:
    QLineEdit *Edit7;          // 售价 (hidden on the purchase exchange, never written)
    QLineEdit *Edit20;         // 会员卡号
    QLineEdit *Edit21;         // 会员姓名 (the line's customer)
    QLineEdit *Edit22;         // 联系电话
    QLineEdit *Edit18 = nullptr;   // 备注
    QPushButton *BitBtn1 = nullptr;   // the save
    QPushButton *BitBtn4 = nullptr;   // 退出

    virtual void FormShow() = 0;

protected:
    ReturnDialog(QWidget *parent, const char *name, const QString &title, const QString &groupTitle);

    // The old handset's fields, in the dialog's order, by their number: 1 串码,
    // 2 机型, 3 配件, 4 颜色, 5 供应商, 6 进价, 7 售价, 8 底价, 9 当前库,
    // 20 会员卡号, 21 顾客名称 (labelled 会员姓名), 22 联系电话. A negative
    // number is filled like the others but never shown.
    void addShownFields(const QList<int> &numbers, int pairsPerRow);

    // Creates the note and the buttons and returns the page, to which the
    // caller adds what stands above them at index 0.
    QVBoxLayout *finishPage(const QString &saveCaption);

    // The entry list's current row: its key (-1 past the end) and IMEI. Fills
    // the shown fields and clears the note.
    struct Row {
        qint64 key;
        QString imei;
    };
    Row showRow(Dataset *list, const QString &keyColumn);

private:
    QLineEdit *shownField(int number) const;
    ReturnFields::ShownFields m_shown;
    QList<QPair<int, QLineEdit *>> m_numbered;
};

// An exchange: the return frame and the new handset's group.
class ExchangeDialog : public ReturnDialog {
public:
    QGroupBox *GroupBox2 = nullptr;   // 新手机信息
    QLineEdit *Edit10;         // 新串码
    QLineEdit *Edit11;         // 新机型
    QLineEdit *Edit12;         // 新配件
    QLineEdit *Edit13;         // 新颜色
    QLineEdit *Edit14;         // 新供应商
    QLineEdit *Edit15;         // 新进价
    QLineEdit *Edit17;         // 新底价
    QLineEdit *Edit16;         // 新售价 (hidden unless the sale price is asked)

protected:
    using ReturnDialog::ReturnDialog;

    void addNewHandset(bool salePriceShown);
    // After finishPage: Enter runs through the new handset and the note to the save.
    void chainNewHandset();
    // The typed new handset. The sale price is read into price when it is asked.
    bool readNewHandset(ReplacementHandset *n, double *price);

private:
    bool m_salePriceShown = false;
};
