#pragma once
#include "services/memberdialog.h"

// "修改会员信息": edits the member that is current in the member list.
class Txiugaihuiyuan : public MemberDialog {
    Q_OBJECT
public:
    explicit Txiugaihuiyuan(QWidget *parent = nullptr);
    QLineEdit *Edit4; // 地址

    // As loaded at show: they exclude the member's own row from the checks.
    QString loadedCard() const { return m_loadedCard; }
    QString loadedId() const { return m_loadedId; }

public slots:
    void FormShow() override;
    void Edit1Exit();
    void BitBtn1Click() override;

private:
    QString m_loadedCard;
    QString m_loadedId;
    qint64 m_rowid = -1; // the row the save changes, taken at show
};

extern Txiugaihuiyuan *xiugaihuiyuan;
