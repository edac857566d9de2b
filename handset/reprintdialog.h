#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QShowEvent;
class QVBoxLayout;

// Prints a stored slip again by its number: the number, "补打" (Enter in the
// number presses it) and "退出". Each slip's dialog prints its own way.
class ReprintDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit *Edit1;   // the slip number
    QPushButton *BitBtn1, *BitBtn2;

public slots:
    void FormShow();
    virtual void BitBtn1Click() = 0;

protected:
    ReprintDialog(const QString &instance, const QString &caption, const QString &numberLabel, QWidget *parent);
    // The dialog's column: the number's line, then the buttons.
    QVBoxLayout *column() const { return m_column; }

private:
    QVBoxLayout *m_column;
};
