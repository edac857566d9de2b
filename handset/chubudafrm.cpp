#include "handset/chubudafrm.h"
#include "data/shopsettings.h"
#include "handset/chukufrm.h"
#include <QLineEdit>

Tchubuda *chubuda = nullptr;

Tchubuda::Tchubuda(QWidget *parent)
    : ReprintDialog(QStringLiteral("chubuda"), QStringLiteral("出库单补打"), QStringLiteral("出库单号"), parent)
{
}

// The switch is read from the file at every reprint; the number is not
// looked up first, so one without lines prints a slip without lines.
void Tchubuda::BitBtn1Click()
{
    if (chuku)
        chuku->PreviewSlip(Edit1->text(), ShopSettings::readSwitch(QStringLiteral("显示")), this);
}
