#pragma once
#include "services/memberdialog.h"

class QComboBox;

// "新增会员": adds members one after another; the dialog stays open and keeps
// sex, address, dates and birthday kind for the next member.
class Txinzenghuiyuan : public MemberDialog {
    Q_OBJECT
public:
    explicit Txinzenghuiyuan(QWidget *parent = nullptr);
    QComboBox *ComboBox4; // 地址, its list read from the members at each drop-down

public slots:
    void FormShow() override;
    void Edit1Exit();
    void Edit3Exit();
    void BitBtn1Click() override;

private:
    // Whether another member already has the card (empties and focuses the card box).
};

extern Txinzenghuiyuan *xinzenghuiyuan;
