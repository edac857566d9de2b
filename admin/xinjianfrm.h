#pragma once
#include "admin/newentrydialog.h"

// The new-entry dialogs of the seven pick lists, one family.

// The six lists of the handset settings name their buttons alike.
class PickListEntryDialog : public NewEntryDialog {
    Q_OBJECT
public:
    QPushButton *BitBtn1, *BitBtn3;

protected:
    PickListEntryDialog(MasterList list, const QString &instance, QWidget *parent);
};

class Txinyanse : public PickListEntryDialog {
    Q_OBJECT
public:
    explicit Txinyanse(QWidget *parent = nullptr);
};

class Txinjgongying : public PickListEntryDialog {
    Q_OBJECT
public:
    explicit Txinjgongying(QWidget *parent = nullptr);
};

class Txinjpinpai : public PickListEntryDialog {
    Q_OBJECT
public:
    explicit Txinjpinpai(QWidget *parent = nullptr);
};

class Txinruyuan : public PickListEntryDialog {
    Q_OBJECT
public:
    explicit Txinruyuan(QWidget *parent = nullptr);
};

class Txinchuyuan : public PickListEntryDialog {
    Q_OBJECT
public:
    explicit Txinchuyuan(QWidget *parent = nullptr);
};

class Txinpeijian : public PickListEntryDialog {
    Q_OBJECT
public:
    explicit Txinpeijian(QWidget *parent = nullptr);
};

// The warehouse dialog also refuses a name already there as soon as the
// operator leaves the input.
class Txinkufang : public NewEntryDialog {
    Q_OBJECT
public:
    explicit Txinkufang(QWidget *parent = nullptr);
    ~Txinkufang() override;
    QPushButton *BitBtn4, *BitBtn5;

public slots:
    void Edit1Exit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern Txinyanse *xinyanse;
extern Txinjgongying *xinjgongying;
extern Txinjpinpai *xinjpinpai;
extern Txinruyuan *xinruyuan;
extern Txinchuyuan *xinchuyuan;
extern Txinpeijian *xinpeijian;
// Made at start-up but never shown: the warehouse screen makes a fresh one each time.
extern Txinkufang *xinkufang;
