/*
 * Edits three shop texts kept in the shop settings file: the shop name, the scrolling caption and
 * the receipt footer. FormShow reads them into the edits each time the dialog opens. Enter steps
 * through the edits and finally saves. Saving writes all three together, then ends the program so
 * the new texts take effect on the next start.
 */
#include "admin/dayinshezhifrm.h"
#include "data/shopsettings.h"
#include "rules/readonlyrun.h"
#include "platform/formwidgets.h"
#include "platform/formshow.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tdayinshezhi *dayinshezhi = nullptr;

Tdayinshezhi::Tdayinshezhi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dayinshezhi"));
    setWindowTitle(QStringLiteral("店铺名称设置"));
    Edit1 = makeEdit(this, "Edit1", Width::atLeast(320));
    Edit2 = makeEdit(this, "Edit2", Width::atLeast(320));
    Edit3 = makeEdit(this, "Edit3", Width::atLeast(320));
    // The dialog filters their key presses to turn Enter into moving on.
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        e->installEventFilter(this);
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("店铺名称"), Edit1);
    form->addRow(QStringLiteral("滚动字幕"), Edit2);
    form->addRow(QStringLiteral("票据尾部文字"), Edit3);
    placeAboveButtons(this, form, {BitBtn1, BitBtn2});

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tdayinshezhi::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tdayinshezhi::FormShow()
{
    // A missing key gives empty text in its edit.
    const IniFile ini = ShopSettings::open();
    Edit1->setText(ini.readString(ShopSettings::kSection, ShopSettings::kShopName, QString()));
    Edit2->setText(ini.readString(ShopSettings::kSection, ShopSettings::kSlogan, QString()));
    Edit3->setText(ini.readString(ShopSettings::kSection, ShopSettings::kAddressLine, QString()));
    Edit1->setFocus();
}

// Enter in Edit1 or Edit2 moves focus to the next edit, and in Edit3 presses save; returning true
// stops the key there. Other keys and other objects go to the base filter.
bool Tdayinshezhi::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == Edit1)
                Edit2->setFocus();
            else if (o == Edit2)
                Edit3->setFocus();
            else if (o == Edit3)
                BitBtn1->click();
            else
                return QDialog::eventFilter(o, e);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tdayinshezhi::BitBtn1Click()
{
    requireWritableProgramFolder();
    // Only the shop name is required; the other two may be saved empty.
    if (Edit1->text().isEmpty()) {
        Msg::error(QStringLiteral("提示"), QStringLiteral("信息不完整！"));
        return;
    }
    try {
        IniFile ini = ShopSettings::open();
        // All three keys are written by one call.
        ini.writeStrings(ShopSettings::kSection,
                         {{ShopSettings::kShopName, Edit1->text()},
                          {ShopSettings::kSlogan, Edit2->text()},
                          {ShopSettings::kAddressLine, Edit3->text()}});
    } catch (const std::exception &e) {
        // The file keeps its old texts; the operator learns why.
        Msg::error(QStringLiteral("提示"), QStringLiteral("保存失败！\n") + errorText(e), errorDetails(e));
        return;
    }
    Msg::information(QStringLiteral("提示"),
                     QStringLiteral("保存成功,修改后的软件界面效果重新启动软件后体现！请您重新启动软件！"));
    // The program ends right after the message, which asks the operator to restart it.
    Shell::terminate();
}
