#pragma once
#include <QDialog>
#include <functional>
#include "services/birthdaykind.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QShowEvent;

// What the add and the modify member dialogs share: the inputs, their layout
// and Enter chain, and the birthday kind. Each dialog adds its address input.
class MemberDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit *Edit1;               // 会员卡号
    QLineEdit *Edit2;               // 会员姓名
    QComboBox *ComboBox2;           // 会员性别
    QLineEdit *Edit3;               // 身份证号
    QLineEdit *Edit5;               // 固定电话
    QLineEdit *Edit6;               // 手机号码
    QDateEdit *DateTimePicker2;     // 起用日期
    QLineEdit *Edit7;               // 现有积分
    BirthdayKindGroup *RadioGroup1; // 会员生日管理
    QDateEdit *DateTimePicker1;     // 会员生日
    QPushButton *BitBtn1;           // 保存
    QPushButton *BitBtn2;           // 退出

public slots:
    void RadioGroup1Click();
    // Run at each showing by the program, and by "保存".
    virtual void FormShow() = 0;
    virtual void BitBtn1Click() = 0;

protected:
    MemberDialog(const QString &instance, const QString &caption, QWidget *parent);
    // Lays the inputs out with the dialog's address input and chains Enter.
    void build(QWidget *address);
    // Runs the handler when the operator moves the focus out of the input
    // (not when another window takes it).
    void onLeaving(QWidget *input, std::function<void()> handler);
    // Shows the kind and enables the birthday picker to match.
    void showKind(BirthdayKind kind);
    // The points box trimmed and read as a number; false after the refusal.
    bool readPoints(double *points);
    QString sexText() const;
    // The ID question; false when the operator cancels (the focus is then on the ID box).
    bool confirmRepeatedId();
    // When the typed card belongs to another member (not `own`, the card the
    // dialog loaded): the refusal, the card box emptied and focused; true then.
    bool refuseTakenCard(const QString &own, const QString &message);
};
