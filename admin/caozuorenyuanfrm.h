#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

class DataGrid;
class QCheckBox;
class QComboBox;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QWidget;

// The operators and their rights: the operator list with deletion and the
// way to the new-operator dialog, and a tab where one operator's rights are
// ticked and saved.
class Tcaozuorenyuan : public QDialog {
    Q_OBJECT
public:
    explicit Tcaozuorenyuan(QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    DataGrid *DBGridEh1;
    QPushButton *BitBtn3, *BitBtn4, *BitBtn5;
    QComboBox *ComboBox1;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox6, *CheckBox7, *CheckBox8, *CheckBox9,
        *CheckBox10, *CheckBox11, *CheckBox12, *CheckBox13, *CheckBox14, *CheckBox15, *CheckBox16,
        *CheckBox17, *CheckBox18, *CheckBox19, *CheckBox20, *CheckBox21, *CheckBox22, *CheckBox23,
        *CheckBox24, *CheckBox25, *CheckBox26, *CheckBox27, *CheckBox28, *CheckBox29, *CheckBox30,
        *CheckBox31, *CheckBox32, *CheckBox33, *CheckBox34, *CheckBox35, *CheckBox36, *CheckBox37,
        *CheckBox38;
    QPushButton *Button1, *BitBtn2, *BitBtn1;

    // The right boxes in the order of their numbers (1, 2, 3, 6 .. 38).
    QList<QCheckBox *> rightBoxes() const { return m_boxes; }
    // The stored right names, which are the boxes' captions, in the same order.
    static QStringList rightNames();

public slots:
    void FormShow();
    void PageControl1Change(int index);
    void LoadRights();
    void Button1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

protected:

private:
    void fillOperatorCombo();
    QList<QCheckBox *> m_boxes;
};

extern Tcaozuorenyuan *caozuorenyuan;
