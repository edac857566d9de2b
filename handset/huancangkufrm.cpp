/*
 * Moves one handset to another warehouse. The caller writes the IMEI, model and current warehouse
 * into the three labels before showing the dialog. The show routine copies the IMEI and fills the
 * target list from 库房名称. Saving writes the move in a transaction, reloads the stock list and
 * closes the dialog.
 */
#include "handset/huancangkufrm.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "handset/kucunchaxunfrm.h"
#include "handset/slipcommon.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/handsetstock.h"
#include "screenkit/screenroutines.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Thuancangku *huancangku = nullptr;

Thuancangku::Thuancangku(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("huancangku"));
    setWindowTitle(QStringLiteral("更换仓库"));

    Label5 = makeLabel(this, "Label5", QString());
    Label6 = makeLabel(this, "Label6", QString());
    Label7 = makeLabel(this, "Label7", QString());
    ComboBox1 = makeCombo(this, "ComboBox1", Width::atLeast(160));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("保存"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("退出"));

    auto *grid = new QGridLayout;
    const QList<std::pair<QString, QWidget *>> rows = {{QStringLiteral("串码："), Label5},
                                                       {QStringLiteral("型号："), Label6},
                                                       {QStringLiteral("当前仓库："), Label7},
                                                       {QStringLiteral("目标仓库"), ComboBox1}};
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(new QLabel(rows[r].first, this), r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    auto *col = new QVBoxLayout(this);
    col->addLayout(grid);
    col->addLayout(makeButtonRow({BitBtn2, BitBtn1}));

    connectGuarded(BitBtn2, &QPushButton::clicked, this, &Thuancangku::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Thuancangku::FormShow()
{
    // The IMEI is taken when the dialog shows, so the save acts on the row the caller handed over
    // even if the label's text changes afterwards.
    m_imei = Label5->text();
    Slip::fillList(ComboBox1, QStringLiteral("Select * from 库房名称"), QStringLiteral("库房名称"));
}

void Thuancangku::BitBtn2Click()
{
    // If the transaction fails, the method returns before the reload and the accept, so the dialog
    // stays open and the stock list is not reloaded.
    if (!writeInTransaction([&](Database &db) { moveHandset(db, m_imei, ComboBox1->currentText()); }))
        return;
    reopenHandsetList();
    accept();
}
