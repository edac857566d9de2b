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

namespace {
// The instance each list's dialog is registered as.
QString instanceOf(MasterList list)
{
    switch (list) {
    case MasterList::Colour: return QStringLiteral("xinyanse");
    case MasterList::Supplier: return QStringLiteral("xinjgongying");
    case MasterList::BrandModel: return QStringLiteral("xinjpinpai");
    case MasterList::StockInReason: return QStringLiteral("xinruyuan");
    case MasterList::StockOutReason: return QStringLiteral("xinchuyuan");
    case MasterList::AccessoryKit: return QStringLiteral("xinpeijian");
    case MasterList::Warehouse: break;
    }
    return QStringLiteral("xinkufang");
}
} // namespace

PickListEntryDialog::PickListEntryDialog(MasterList list, QWidget *parent)
    : NewEntryDialog(list, instanceOf(list), parent), BitBtn1(saveButton), BitBtn3(closeButton)
{
}

Txinkufang::Txinkufang(QWidget *parent)
    : NewEntryDialog(MasterList::Warehouse, instanceOf(MasterList::Warehouse), parent), BitBtn4(saveButton),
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
