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

PickListEntryDialog::PickListEntryDialog(MasterList list, const QString &instance, QWidget *parent)
    : NewEntryDialog(list, instance, parent), BitBtn1(saveButton), BitBtn3(closeButton)
{
}

Txinyanse::Txinyanse(QWidget *parent)
    : PickListEntryDialog(MasterList::Colour, QStringLiteral("xinyanse"), parent)
{
}

Txinjgongying::Txinjgongying(QWidget *parent)
    : PickListEntryDialog(MasterList::Supplier, QStringLiteral("xinjgongying"), parent)
{
}

Txinjpinpai::Txinjpinpai(QWidget *parent)
    : PickListEntryDialog(MasterList::BrandModel, QStringLiteral("xinjpinpai"), parent)
{
}

Txinruyuan::Txinruyuan(QWidget *parent)
    : PickListEntryDialog(MasterList::StockInReason, QStringLiteral("xinruyuan"), parent)
{
}

Txinchuyuan::Txinchuyuan(QWidget *parent)
    : PickListEntryDialog(MasterList::StockOutReason, QStringLiteral("xinchuyuan"), parent)
{
}

Txinpeijian::Txinpeijian(QWidget *parent)
    : PickListEntryDialog(MasterList::AccessoryKit, QStringLiteral("xinpeijian"), parent)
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
