#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include "platform/formwidgets.h"

class QLineEdit;
class QPushButton;

// What the accessory and SIM-card stock edits have alike: labelled inputs one
// under another (prices followed by "元"), "保存修改" and "退出", Enter moving
// on to "保存修改" without pressing it, and number inputs that take digits,
// the point and the minus sign.
class StockEditDialog : public QDialog {
    Q_OBJECT
public:
    QPushButton *BitBtn2;   // 保存修改
    QPushButton *BitBtn1;   // 退出

public slots:
    virtual void BitBtn2Click() = 0;

protected:
    StockEditDialog(const QString &instance, const QString &caption, QWidget *parent);
    // Lays out the inputs in order, Enter moving down them to "保存修改".
    void build(const QList<InputRow> &inputs);
    // Inputs that take only a number.
    static void takeNumbers(const QList<QLineEdit *> &inputs);
    // The unit after the amounts.
    static inline const QString kYuan = QStringLiteral("元");
    // Refuses an empty input with its message and puts the focus on it.
    static bool filled(QWidget *input, const QString &text, const QString &message);
};
