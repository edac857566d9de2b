#pragma once
#include <QWidget>
#include "data/database.h"

class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;
class Dataset;

// The login form, the program's main form: closing it ends the program.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    QComboBox *DBLookupComboBox1;
    QLineEdit *Edit1;
    QLabel *Label5;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    // The form's own connection for the operator list and the login query.
    Database loginConnection;
    Dataset *ADOTable1;
    Dataset *ADOQuery1;

public slots:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool m_shownOnce = false;
};

extern TForm1 *Form1;
