/*
 * Builds the shared reprint dialog's number line and buttons. Each subclass's BitBtn1Click does
 * the printing.
 */
#include "handset/reprintdialog.h"
#include "screenkit/screenroutines.h"
#include "platform/formwidgets.h"
#include "platform/formshow.h"
#include "platform/guard.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

ReprintDialog::ReprintDialog(const QString &instance, const QString &caption, const QString &numberLabel,
                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(instance);
    setWindowTitle(caption);
    Edit1 = makeEdit(this, "Edit1", Width::atLeast(160));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("补打"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));

    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(numberLabel, this));
    line->addWidget(Edit1);
    m_column = new QVBoxLayout(this);
    m_column->addLayout(line);
    m_column->addLayout(makeButtonRow({BitBtn1, BitBtn2}));

    FocusNextOnEnter::chain({Edit1}, BitBtn1);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &ReprintDialog::BitBtn1Click);
    // 退出 rejects rather than closes, so exec() returns QDialog::Rejected.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void ReprintDialog::FormShow()
{
    // Every showing starts with an empty number and the caret in it, so a number typed at the last
    // showing is not carried over.
    Edit1->clear();
    Edit1->setFocus();
}
