#include "handset/rubudafrm.h"
#include "handset/rukudanfrm.h"
#include <QLineEdit>
#include <QVBoxLayout>

Trubuda *rubuda = nullptr;

Trubuda::Trubuda(QWidget *parent)
    : ReprintDialog(QStringLiteral("rubuda"), QStringLiteral("入库单补打"), QStringLiteral("入库单号"), parent)
{
    // More room around the number than the sales slip's dialog has.
    column()->setContentsMargins(16, 16, 16, 12);
    column()->insertSpacing(1, 8);
    setMinimumWidth(300);
}

void Trubuda::BitBtn1Click() { rukudan->PreviewSlip(Edit1->text(), this); }
