#pragma once
#include "admin/newentrydialog.h"

// The new-entry dialogs of the seven pick lists, one family.

// The six lists of the handset settings name their buttons alike.
class PickListEntryDialog : public NewEntryDialog {
    Q_OBJECT
public:
    QPushButton *BitBtn1, *BitBtn3;

protected:
    PickListEntryDialog(MasterList list, QWidget *parent);
};

// One dialog a list, alike but for the list.
template <MasterList List>
class PickListDialog : public PickListEntryDialog {
public:
    explicit PickListDialog(QWidget *parent = nullptr) : PickListEntryDialog(List, parent) {}
};

using Txinyanse = PickListDialog<MasterList::Colour>;
using Txinjgongying = PickListDialog<MasterList::Supplier>;
using Txinjpinpai = PickListDialog<MasterList::BrandModel>;
using Txinruyuan = PickListDialog<MasterList::StockInReason>;
using Txinchuyuan = PickListDialog<MasterList::StockOutReason>;
using Txinpeijian = PickListDialog<MasterList::AccessoryKit>;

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
