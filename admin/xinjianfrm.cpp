#include "admin/xinjianfrm.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include <QFocusEvent>
#include <QLineEdit>

Txinyanse *xinyanse = nullptr;
Txinjgongying *xinjgongying = nullptr;
Txinjpinpai *xinjpinpai = nullptr;
Txinruyuan *xinruyuan = nullptr;
Txinchuyuan *xinchuyuan = nullptr;
Txinpeijian *xinpeijian = nullptr;
Txinkufang *xinkufang = nullptr;

Txinyanse::Txinyanse(QWidget *parent)
    : NewEntryDialog(MasterList::Colour, QStringLiteral("xinyanse"), parent), BitBtn1(saveButton),
      BitBtn3(closeButton)
{
}

Txinjgongying::Txinjgongying(QWidget *parent)
    : NewEntryDialog(MasterList::Supplier, QStringLiteral("xinjgongying"), parent), BitBtn1(saveButton),
      BitBtn3(closeButton)
{
}

Txinjpinpai::Txinjpinpai(QWidget *parent)
    : NewEntryDialog(MasterList::BrandModel, QStringLiteral("xinjpinpai"), parent), BitBtn1(saveButton),
      BitBtn3(closeButton)
{
}

Txinruyuan::Txinruyuan(QWidget *parent)
    : NewEntryDialog(MasterList::StockInReason, QStringLiteral("xinruyuan"), parent), BitBtn1(saveButton),
      BitBtn3(closeButton)
{
}

Txinchuyuan::Txinchuyuan(QWidget *parent)
    : NewEntryDialog(MasterList::StockOutReason, QStringLiteral("xinchuyuan"), parent), BitBtn1(saveButton),
      BitBtn3(closeButton)
{
}

Txinpeijian::Txinpeijian(QWidget *parent)
    : NewEntryDialog(MasterList::AccessoryKit, QStringLiteral("xinpeijian"), parent), BitBtn1(saveButton),
      BitBtn3(closeButton)
{
}

Txinkufang::Txinkufang(QWidget *parent)
    : NewEntryDialog(MasterList::Warehouse, QStringLiteral("xinkufang"), parent), BitBtn4(saveButton),
      BitBtn5(closeButton)
{
    Edit1->installEventFilter(this);
}

Txinkufang::~Txinkufang()
{
    // The input loses the focus while it is destroyed; that is no leaving.
    Edit1->removeEventFilter(this);
}

bool Txinkufang::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusOut && isVisible()) {
        // Leaving means moving to another control of this dialog, not a message
        // box or another window taking the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            guard([this] { Edit1Exit(); });
    }
    return NewEntryDialog::eventFilter(watched, event);
}

void Txinkufang::Edit1Exit()
{
    if (!entryExists())
        return;
    Msg::error(QStringLiteral("提示"), info().existsText);
    Edit1->clear();
    Edit1->setFocus();
}
