/*
 * About box that shows a standard computer icon and the application display name in a larger bold
 * font. It has one 关闭 button that accepts the dialog, and its size is fixed at 360 by 160.
 */
#include "app/guanyufrm.h"
#include "platform/formwidgets.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

Tguanyu *guanyu = nullptr;

Tguanyu::Tguanyu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("guanyu"));
    setWindowTitle(QStringLiteral("关于本系统"));
    QLabel *picture = makeLabel(this, "Image1", QString());
    // The icon comes from the current style, so it differs between platforms and themes.
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    // The title text comes from QApplication::applicationDisplayName, not from a string in this
    // file.
    QLabel *title = makeLabel(this, "Label1", QApplication::applicationDisplayName());
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    // Enter closes the box: its one button stays the default.
    BitBtn1 = new QPushButton(QStringLiteral("关闭"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(title, 1);
    auto *col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addLayout(makeButtonRow({BitBtn1}));
    setFixedSize(360, 160);
}
