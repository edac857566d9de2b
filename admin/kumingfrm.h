/*
 * Declares the warehouse list dialog: a grid of warehouse names with delete, add and close
 * buttons.
 */
#pragma once
#include <QDialog>

class DataGrid;
class QGroupBox;
class QPushButton;

// The warehouse list.
class Tkuming : public QDialog {
    Q_OBJECT
public:
    explicit Tkuming(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    DataGrid *DBGrid1;
    QPushButton *BitBtn3, *BitBtn4, *BitBtn5;

public slots:
    void FormShow();
    void BitBtn3Click();
    void BitBtn4Click();

protected:
};

extern Tkuming *kuming;
