#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QShowEvent;

// Adds an operator, without rights; the dialog stays open for the next one.
class Txincaozuo : public QDialog {
    Q_OBJECT
public:
    explicit Txincaozuo(QWidget *parent = nullptr);

    QLineEdit *Edit1;   // 操作员
    QLineEdit *Edit2;   // 密码
    QPushButton *BitBtn4, *BitBtn5;

public slots:
    void FormShow();
    void Edit1Exit();
    void BitBtn4Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the name is taken; the administrator's always is.
    static bool nameTaken(const QString &name);
};

extern Txincaozuo *xincaozuo;
