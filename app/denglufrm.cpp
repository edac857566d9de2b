/*
 * Login window: it lists operators from the database, checks the typed password with
 * verifyPassword against the stored 密码 value, and on success hands over to the main window. The
 * constructor only builds widgets. The first show opens the database on the form's own connection
 * and loads the operator list. The login button runs the query, sets which commands of the main
 * form are enabled, closes that connection and hides this window. Closing this window ends the
 * program.
 */
#include "app/denglufrm.h"
#include "app/currentoperator.h"
#include "app/mainfrm.h"
#include "rules/permissions.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "data/passwordhash.h"
#include "data/programfolder.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("系统登陆"));
    ADOTable1 = new Dataset(&loginConnection, QStringLiteral("ADOTable1"), this);
    ADOQuery1 = new Dataset(&loginConnection, QStringLiteral("ADOQuery1"), this);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    QLabel *title = makeLabel(frame, "Label1", QStringLiteral("系统登陆"));
    QFont tf = title->font();
    tf.setPointSize(tf.pointSize() + 6);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);

    DBLookupComboBox1 = makeListCombo(frame, "DBLookupComboBox1", Width::atLeast(180));
    Edit1 = makePasswordEdit(frame, "Edit1");
    Label5 = makeLabel(frame, "Label5", QStringLiteral("系统管理员初始密码:") + initialAdminPassword());
    BitBtn1 = makeButton(frame, "BitBtn1", QStringLiteral("登陆"));
    BitBtn2 = makeButton(frame, "BitBtn2", QStringLiteral("退出"));

    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(30, 16, 30, 16);
    grid->setVerticalSpacing(10);
    grid->addWidget(title, 0, 0, 1, 3);
    grid->addWidget(makeLabel(frame, "Label2", QStringLiteral("操作员")), 1, 0);
    grid->addWidget(DBLookupComboBox1, 1, 1, 1, 2);
    grid->addWidget(makeLabel(frame, "Label3", QStringLiteral("密码")), 2, 0);
    grid->addWidget(Edit1, 2, 1, 1, 2);
    grid->addWidget(Label5, 3, 0, 1, 3);
    grid->addLayout(makeButtonRow({BitBtn1, BitBtn2}), 4, 0, 1, 3);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    Edit1->installEventFilter(this);

    // Created with the administrator picked and the password cleared.
    DBLookupComboBox1->addItem(kAdministratorName);
    Edit1->clear();
    resize(360, 230);
}

// Members are destroyed before the QWidget base, whose destructor deletes child objects, so
// without these deletes the datasets would outlive loginConnection.
TForm1::~TForm1()
{
    // The datasets read through the form's own connection, so they go first.
    delete ADOTable1;
    delete ADOQuery1;
}

bool TForm1::eventFilter(QObject *o, QEvent *e)
{
    // Return or Enter typed in the password field acts as a click on 登陆; returning true keeps the
    // key from reaching the line edit.
    if (o == Edit1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BitBtn1->click();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TForm1::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Centring and loading run on the first show only, so later shows keep the list and the picked
    // operator as they were.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    guard([this] { FormShow(); });
}

void TForm1::FormShow()
{
    // Keeps the current pick so it can be selected again after the list is reloaded; on first show
    // this is the administrator entry added by the constructor. If the name is no longer in the
    // table, findText gives -1 and nothing is selected.
    const QString picked = DBLookupComboBox1->currentText();
    DBLookupComboBox1->clear();
    ADOTable1->close();
    openShopDatabase(loginConnection, databasePath(), true);
    ADOTable1->setSql(QStringLiteral("select 操作员 from 操作员 order by rowid"));
    ADOTable1->open();
    for (ADOTable1->first(); !ADOTable1->eof(); ADOTable1->next())
        DBLookupComboBox1->addItem(ADOTable1->fieldAsString(QStringLiteral("操作员")));
    const int at = DBLookupComboBox1->findText(picked, Qt::MatchExactly);
    DBLookupComboBox1->setCurrentIndex(at);
    // The password field starts filled with the initial administrator password, the same text
    // shown in Label5.
    Edit1->setText(initialAdminPassword());
    Edit1->setFocus();
}

void TForm1::BitBtn1Click()
{
    // The name as stored and the password as typed, neither trimmed.
    const QString picked = DBLookupComboBox1->currentText();
    const QString password = Edit1->text();
    ADOQuery1->close();
    ADOQuery1->clearSql();
    // The name is bound as a parameter. Several rows with that name are allowed, and the first row
    // whose stored password verifies wins.
    ADOQuery1->setSql(QStringLiteral("select 操作员, 密码 from 操作员 where 操作员=?"), {picked});
    ADOQuery1->open();
    QString found;
    for (ADOQuery1->first(); !ADOQuery1->eof(); ADOQuery1->next()) {
        if (verifyPassword(ADOQuery1->fieldAsString(QStringLiteral("密码")), password)) {
            found = ADOQuery1->fieldAsString(QStringLiteral("操作员"));
            break;
        }
    }
    ADOQuery1->close();
    // If no row verifies, found stays empty, the error is shown and the form stays open for
    // another try.
    if (found.isEmpty()) {
        Msg::error(QStringLiteral("错误"), QStringLiteral("用户名或密码错误，请检查后重新登录！"));
        Edit1->setFocus();
        return;
    }
    const QString name = found.trimmed();
    mainForm->RzStatusPane1->setText(QStringLiteral("当前用户为:") + name);
    CurrentOperator::writeCarriers(name);
    // Every governed command is disabled first, so rights from an earlier login do not carry over.
    // The administrator then gets all of them. Any other operator gets the commands of each rule
    // that HasPermission grants; for example, two granted rules enable the union of their command
    // lists.
    mainForm->setGovernedEnabled(governedCommands(), false);
    if (picked == kAdministratorName) {
        mainForm->setGovernedEnabled(governedCommands(), true);
    } else {
        for (const PermissionRule &rule : permissionRules())
            if (HasPermission(picked, rule.name))
                mainForm->setGovernedEnabled(rule.commands, true);
    }
    // The login connection is closed once rights are set. The main form's FormShow then stamps
    // today's date before the window is maximised.
    loginConnection.close();
    hide();
    mainForm->FormShow();
    mainForm->showMaximized();
}

void TForm1::BitBtn2Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
    Shell::terminate();
}
