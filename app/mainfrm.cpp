/*
 * Main window: it builds the menu bar, toolbar, left navigation column, seven-sheet work area and
 * status bar, and routes each command to a form looked up by instance name in Forms. Menu actions
 * are the commands: toolbar and navigation buttons trigger them, and the login enables or disables
 * them by object name through setGovernedEnabled. Some screens open as modal dialogs through
 * openModal. Entry screens are docked into a numbered sheet by DockWorkspace, and the event filter
 * frees that sheet when the docked screen closes.
 */
#include "app/mainfrm.h"
#include "admin/datamaintenance.h"
#include "platform/daytext.h"
#include "app/denglufrm.h"
#include "app/forms.h"
#include "data/dm1frm.h"
#include "data/programfolder.h"
#include "data/shopsettings.h"
#include "rules/readonlyrun.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/shell.h"
#include "platform/statuswidgets.h"
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

Tmain *mainForm = nullptr;

namespace {
// Shown under every sheet's title until a screen is docked there.
const QString kHint = QStringLiteral("当打开多个工作区时,可以选择标签进行窗口切换!");
const QString kSystemName = QStringLiteral("进销存管理系统");
} // namespace

Tmain::Tmain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main"));
    // Menus go first because the toolbar and navigation connect to the N* actions that the menus
    // create. The navigation must also exist before buildWorkArea places it. FormCreate runs last,
    // once the title labels and status widgets exist.
    buildMenus();
    buildToolBar();
    buildNavigation();
    buildWorkArea(QString());

    RzStatusPane1 = makeLabel(this, "RzStatusPane1", QString());
    RzStatusPane1->setMinimumWidth(200);
    RzMarqueeStatus1 = new MarqueeLabel(this);
    RzMarqueeStatus1->setObjectName(QStringLiteral("RzMarqueeStatus1"));
    RzClockStatus1 = new ClockLabel(this);
    RzClockStatus1->setObjectName(QStringLiteral("RzClockStatus1"));
    statusBar()->addWidget(RzStatusPane1);
    statusBar()->addWidget(RzMarqueeStatus1, 1);
    statusBar()->addPermanentWidget(RzClockStatus1);
    resize(1100, 760);

    guard([this] { FormCreate(); });
}

// Adds one menu from a command list. An entry with a null action slot becomes a separator.
// Otherwise the new action is stored in the member the slot points to and named after the command,
// which is the name that setGovernedEnabled and isCommandEnabled search for. An entry without run
// gets no connection, so triggering it does nothing. Each run goes through guard.
QMenu *Tmain::addMenu(const QString &title, const QList<Command> &commands)
{
    QMenu *m = menuBar()->addMenu(title);
    for (const Command &c : commands) {
        if (!c.action) {
            m->addSeparator();
            continue;
        }
        QAction *a = *c.action = m->addAction(c.caption);
        a->setObjectName(QString::fromLatin1(c.name));
        if (c.run)
            connect(a, &QAction::triggered, this, [run = c.run] { guard(run); });
    }
    return m;
}

// Returns a command that opens the named instance modally. The name is copied into the closure, so
// the char pointer need not outlive the call.
std::function<void()> Tmain::opens(const char *instance)
{
    return [this, name = QString::fromLatin1(instance)] { openModal(name); };
}

void Tmain::buildMenus()
{
    // Value-initialised, so its action pointer is null and addMenu turns it into a separator.
    const Command separator{};
    // The password and shop-text dialogs only make a change: they are not
    // shown when the change cannot be kept.
    addMenu(QStringLiteral("资料管理"),
            {{&N2, "N2", QStringLiteral("操作人员及权限管理"), [this] { N2Click(); }},
             {&N37, "N37", QStringLiteral("修改操作人员密码"),
              [this] {
                  requireWritableDatabase(DM1->ADOConnection1);
                  openModal(QStringLiteral("xiugaimima"));
              }},
             {&N18, "N18", QStringLiteral("手机基本信息设置"), opens("xiangmu")}, separator,
             {&N49, "N49", QStringLiteral("店铺名称设置"),
              [this] {
                  requireWritableProgramFolder();
                  openModal(QStringLiteral("dayinshezhi"));
              }},
             {&N55, "N55", QStringLiteral("库房信息设置"), opens("kuming")}, separator,
             {&N9, "N9", QStringLiteral("数据备份"), [] { manualBackup(); }},
             {&N68, "N68", QStringLiteral("数据恢复"), [] { restoreDatabase(); }},
             {&N10, "N10", QStringLiteral("历史数据删除"), [] { deleteHistory(); }},
             {&N31, "N31", QStringLiteral("数据初始化"), [] { initialiseData(); }}, separator,
             {&N12, "N12", QStringLiteral("退出系统"), [this] { N12Click(); }}});
    addMenu(QStringLiteral("会员管理"), {{&N56, "N56", QStringLiteral("会员档案信息管理"), opens("xinhuiyuan")},
                                         {&N58, "N58", QStringLiteral("会员积分增减历史记录"), opens("xiangxijilu")}});
    addMenu(QStringLiteral("入库/出库"),
            {{&N14, "N14", QStringLiteral("入库"), [this] { N14Click(); }},
             {&N15, "N15", QStringLiteral("出库（销售）"), [this] { N15Click(); }}, separator,
             {&N7, "N7", QStringLiteral("计算器"), [this] { N7Click(); }},
             {&N19, "N19", QStringLiteral("记事本"), [this] { N19Click(); }}});

    // The entry screen of a mode opens in that mode; the histories filter by kind.
    auto mode = [this](QAction *const *item, const char *instance) {
        // Reads the action's caption at click time through a pointer to the member, because the
        // action does not exist yet when the list is built. For example, 销售换货 opens
        // xiaoshoutuihuan with its title, BitBtn5 and N1 all set to "销售换货".
        return [this, item, instance] { setReturnMode(QString::fromLatin1(instance), (*item)->text()); };
    };
    auto history = [this](const QString &kind) { return [this, kind] { openReturnHistory(kind); }; };
    addMenu(QStringLiteral("退/换货管理"),
            {{&N60, "N60", QStringLiteral("采购退货"), mode(&N60, "caituihuan")},
             {&N61, "N61", QStringLiteral("采购换货"), mode(&N61, "caituihuan")},
             {&N62, "N62", QStringLiteral("销售退货"), mode(&N62, "xiaoshoutuihuan")},
             {&N63, "N63", QStringLiteral("销售换货"), mode(&N63, "xiaoshoutuihuan")},
             {&N64, "N64", QStringLiteral("采购退货历史记录"), history(QStringLiteral("采购退货"))},
             {&N65, "N65", QStringLiteral("采购换货历史记录"), history(QStringLiteral("采购换货"))},
             {&N66, "N66", QStringLiteral("销售退货历史记录"), history(QStringLiteral("销售退货"))},
             {&N67, "N67", QStringLiteral("销售换货历史记录"), history(QStringLiteral("销售换货"))}});

    addMenu(QStringLiteral("日常收支管理"), {{&N44, "N44", QStringLiteral("日常收入支出"), opens("chichu")},
                                             {&N45, "N45", QStringLiteral("日常收入支出报表"), opens("zhichubaobiao")}});
    addMenu(QStringLiteral("操作员报表"),
            {{&N46, "N46", QStringLiteral("操作员收款报表"), opens("baobiao")},
             {&N3, "N3", QStringLiteral("操作员入库明细报表"), opens("caozuorumingxi")},
             {&N5, "N5", QStringLiteral("操作员出库明细报表"), opens("caozuochumingxi")}});
    QMenu *details = addMenu(QStringLiteral("明细查询"),
                             {{&N17, "N17", QStringLiteral("库存明细查询"), opens("kucunchaxun")}, separator,
                              {&N20, "N20", QStringLiteral("入库明细"), [this] { N20Click(); }},
                              {&N21, "N21", QStringLiteral("出库明细"), nullptr},
                              {&N22, "N22", QStringLiteral("出库灵活查询"), opens("chukulinghuochaxun")}, separator,
                              {&N23, "N23", QStringLiteral("手机历史资料查询"), opens("lishiziliao")}});
    // Hidden and without action: kept as a governed command, left out of the menu.
    details->removeAction(N21);

    addMenu(QStringLiteral("配件管理"),
            {{&N33, "N33", QStringLiteral("配件入库"), opens("peijianruku")},
             {&N34, "N34", QStringLiteral("配件销售"), opens("peijianxiaoshou")},
             {&N35, "N35", QStringLiteral("配件库存查询"), opens("peijiankucun")},
             {&N47, "N47", QStringLiteral("配件入库明细查询"), opens("peijianrukuchaxun")},
             {&N36, "N36", QStringLiteral("配件销售情况查询"), opens("peijianxiaoshouchaxun")}});
    addMenu(QStringLiteral("号卡管理"),
            {{&N39, "N39", QStringLiteral("号卡入库"), opens("haokaruku")},
             {&N40, "N40", QStringLiteral("号卡销售"), opens("haokaxiaoshou")},
             {&N41, "N41", QStringLiteral("号卡库存查询"), opens("haokakucun")},
             {&N48, "N48", QStringLiteral("号卡入库明细查询"), opens("haokarukuchaxun")},
             {&N42, "N42", QStringLiteral("号卡销售情况查询"), opens("haokaxiaoshouchaxun")}});
    addMenu(QStringLiteral("手机维修"), {{&N52, "N52", QStringLiteral("手机送修登记"), opens("songxiu")},
                                         {&N53, "N53", QStringLiteral("取机"), opens("quji")},
                                         {&N54, "N54", QStringLiteral("手机维修记录"), opens("weixiulishi")}});
    addMenu(QStringLiteral("帮助"), {{&N25, "N25", QStringLiteral("帮助主题"), [this] { N25Click(); }},
                                     {&N26, "N26", QStringLiteral("关于本系统"), [this] { N26Click(); }}});
}

void Tmain::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("工具栏"));
    bar->setObjectName(QStringLiteral("RzToolbar1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(32, 32));
    auto button = [this, bar](const char *name, const QString &caption, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumWidth(72);
        bar->addWidget(b);
        return b;
    };
    RzToolButton1 = button("RzToolButton1", QStringLiteral("入库"), QStyle::SP_ArrowDown);
    RzToolButton2 = button("RzToolButton2", QStringLiteral("出库（销售）"), QStyle::SP_ArrowUp);
    RzToolButton3 = button("RzToolButton3", QStringLiteral("库存查询"), QStyle::SP_FileDialogContentsView);
    bar->addSeparator();
    RzToolButton4 = button("RzToolButton4", QStringLiteral("入库明细"), QStyle::SP_FileDialogDetailedView);
    RzToolButton8 = button("RzToolButton8", QStringLiteral("出库灵活查询"), QStyle::SP_FileDialogListView);
    RzToolButton5 = button("RzToolButton5", QStringLiteral("出库明细"), QStyle::SP_FileDialogInfoView);
    bar->addSeparator();
    RzToolButton6 = button("RzToolButton6", QStringLiteral("帮助"), QStyle::SP_DialogHelpButton);
    RzToolButton7 = button("RzToolButton7", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    bar->addSeparator();
    // The hidden "出库明细" button keeps its place in the toolbar's action list.
    for (QAction *a : bar->actions())
        if (bar->widgetForAction(a) == RzToolButton5)
            a->setVisible(false);

    // A button performs its menu item's click, which does nothing while the item is disabled.
    connect(RzToolButton1, &QToolButton::clicked, N14, &QAction::trigger);
    connect(RzToolButton2, &QToolButton::clicked, N15, &QAction::trigger);
    connect(RzToolButton3, &QToolButton::clicked, N17, &QAction::trigger);
    connect(RzToolButton4, &QToolButton::clicked, N20, &QAction::trigger);
    connect(RzToolButton8, &QToolButton::clicked, N22, &QAction::trigger);
    connect(RzToolButton5, &QToolButton::clicked, N21, &QAction::trigger);
    connect(RzToolButton6, &QToolButton::clicked, N25, &QAction::trigger);
    // 退出 calls close() directly rather than triggering N12, so it does not follow N12's enabled
    // state.
    connect(RzToolButton7, &QToolButton::clicked, this, [this] { close(); });
}

void Tmain::buildNavigation()
{
    // Created without a parent; buildWorkArea reparents it when it adds m_nav to the central
    // layout.
    auto *nav = new QWidget;
    nav->setObjectName(QStringLiteral("RzGroupBar1"));
    auto *col = new QVBoxLayout(nav);
    col->setContentsMargins(4, 4, 4, 4);
    auto group = [nav, col](const QString &caption) {
        auto *head = new QLabel(caption, nav);
        head->setStyleSheet(QStringLiteral("QLabel { background: #3a6ea5; color: white; padding: 4px; font-weight: bold; }"));
        col->addWidget(head);
    };
    auto button = [this, nav, col](const char *name, const QString &caption, QStyle::StandardPixmap icon) {
        auto *b = new QPushButton(style()->standardIcon(icon), caption, nav);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px 10px; }"));
        col->addWidget(b);
        return b;
    };
    group(QStringLiteral("资料管理"));
    RzBitBtn1 = button("RzBitBtn1", QStringLiteral("操作人员管理"), QStyle::SP_DirHomeIcon);
    RzBitBtn2 = button("RzBitBtn2", QStringLiteral("手机基本信息"), QStyle::SP_ComputerIcon);
    group(QStringLiteral("入库/出库"));
    RzBitBtn8 = button("RzBitBtn8", QStringLiteral("入库"), QStyle::SP_ArrowDown);
    RzBitBtn9 = button("RzBitBtn9", QStringLiteral("出库（销售）"), QStyle::SP_ArrowUp);
    group(QStringLiteral("明细查询"));
    RzBitBtn10 = button("RzBitBtn10", QStringLiteral("库存明细"), QStyle::SP_FileDialogContentsView);
    RzBitBtn11 = button("RzBitBtn11", QStringLiteral("入库明细"), QStyle::SP_FileDialogDetailedView);
    RzBitBtn12 = button("RzBitBtn12", QStringLiteral("出库明细"), QStyle::SP_FileDialogInfoView);
    // The 出库明细 button is still built and connected, but hidden, like its menu item and toolbar
    // button.
    RzBitBtn12->setVisible(false);
    RzBitBtn13 = button("RzBitBtn13", QStringLiteral("出库灵活查询"), QStyle::SP_FileDialogListView);
    group(QStringLiteral("帮助"));
    RzBitBtn14 = button("RzBitBtn14", QStringLiteral("帮助主题"), QStyle::SP_DialogHelpButton);
    RzBitBtn15 = button("RzBitBtn15", QStringLiteral("关于本系统"), QStyle::SP_MessageBoxInformation);
    col->addStretch();

    // "操作人员管理" opens the operators screen itself; the others click their item.
    connectGuarded(RzBitBtn1, &QPushButton::clicked, this, &Tmain::N2Click);
    connect(RzBitBtn2, &QPushButton::clicked, N18, &QAction::trigger);
    connect(RzBitBtn8, &QPushButton::clicked, N14, &QAction::trigger);
    connect(RzBitBtn9, &QPushButton::clicked, N15, &QAction::trigger);
    connect(RzBitBtn10, &QPushButton::clicked, N17, &QAction::trigger);
    connect(RzBitBtn11, &QPushButton::clicked, N20, &QAction::trigger);
    connect(RzBitBtn12, &QPushButton::clicked, N21, &QAction::trigger);
    connect(RzBitBtn13, &QPushButton::clicked, N22, &QAction::trigger);
    connect(RzBitBtn14, &QPushButton::clicked, N25, &QAction::trigger);
    connect(RzBitBtn15, &QPushButton::clicked, N26, &QAction::trigger);

    m_nav = nav;
}

void Tmain::buildWorkArea(const QString &title)
{
    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Fixes the navigation column at 150 pixels. The tab control takes the remaining width through
    // its stretch factor of 1.
    m_nav->setFixedWidth(150);
    row->addWidget(m_nav);

    RzPageControl1 = new QTabWidget(central);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    RzPageControl1->setTabPosition(QTabWidget::South);
    // Seven sheets, indexed 0 to 6, while callers of DockWorkspace number them 1 to 7. Each sheet
    // holds a framed panel whose direct children are the big title label and the hint.
    // DockWorkspace hides these labels and the event filter shows them again.
    for (int i = 0; i < 7; ++i) {
        auto *sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        auto *sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        auto *panel = new QFrame(sheet);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setFrameShape(QFrame::StyledPanel);
        auto *panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(title, panel);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        QFont f = label->font();
        f.setPointSize(26);
        f.setBold(true);
        label->setFont(f);
        label->setAlignment(Qt::AlignCenter);
        auto *hint = new QLabel(kHint, panel);
        hint->setObjectName(QStringLiteral("HintLabel%1").arg(i + 1));
        hint->setAlignment(Qt::AlignCenter);
        panelLayout->addWidget(label, 1);
        panelLayout->addWidget(hint);
        sheetLayout->addWidget(panel);
        TabSheet[i] = sheet;
        Panel[i] = panel;
        TitleLabel[i] = label;
        RzPageControl1->addTab(sheet, QString());
    }
    // A hidden line edit on the first panel. Its text is what the maintenance host's first getter
    // returns, as set up in FormCreate.
    Edit1 = makeEdit(Panel[0], "Edit1");
    Edit1->setVisible(false);
    // Starts on index 6, the seventh sheet. Every tab caption stays empty until a screen is
    // docked.
    RzPageControl1->setCurrentIndex(6);
    row->addWidget(RzPageControl1, 1);
    setCentralWidget(central);
}

void Tmain::FormCreate()
{
    // Missing keys default to "请修改". The window and every sheet title read the shop name plus the
    // system name, so shop "A店" gives "A店进销存管理系统".
    const IniFile ini = ShopSettings::open();
    const QString shop = ini.readString(ShopSettings::kSection, ShopSettings::kShopName, QStringLiteral("请修改"));
    const QString slogan = ini.readString(ShopSettings::kSection, ShopSettings::kSlogan, QStringLiteral("请修改"));
    setWindowTitle(shop + kSystemName);
    for (QLabel *l : TitleLabel)
        l->setText(shop + kSystemName);
    RzMarqueeStatus1->setText(slogan);
    // All seven sheets start free.
    docked.fill(false);
    // Gives the maintenance code this window, getters for the hidden Edit1 text and for the
    // save-file name, and a callback that triggers the N9 backup item.
    setMaintenanceHost({this, [this] { return Edit1->text(); }, [this] { return SaveDialog1FileName; },
                        [this] { N9->trigger(); }});
}

void Tmain::FormShow()
{
    // Called by the login after each successful login, so the save-file name is the day text of
    // that login.
    SaveDialog1FileName = today();
}

// Each name is looked up as an action first, then as any widget, and a name matching neither is
// ignored. findChild searches recursively and takes the first match, so a duplicated name affects
// only the first object found.
void Tmain::setGovernedEnabled(const QStringList &commands, bool enabled)
{
    for (const QString &name : commands) {
        if (auto *a = findChild<QAction *>(name))
            a->setEnabled(enabled);
        else if (auto *w = findChild<QWidget *>(name))
            w->setEnabled(enabled);
    }
}

bool Tmain::isCommandEnabled(const QString &command) const
{
    // Uses the same lookup order as setGovernedEnabled; an unknown name counts as disabled.
    if (auto *a = findChild<QAction *>(command))
        return a->isEnabled();
    if (auto *w = findChild<QWidget *>(command))
        return w->isEnabled();
    return false;
}

void Tmain::openModal(const QString &instance)
{
    // Only dialogs open. A missing instance, or a form that is not a QDialog, is ignored without
    // any message.
    if (auto *dialog = qobject_cast<QDialog *>(Forms::find(instance)))
        Modal::exec(dialog);
}

void Tmain::setReturnMode(const QString &instance, const QString &mode)
{
    // Retitles the shared entry form for the chosen mode before opening it. A missing BitBtn5 or
    // N1 is skipped, and a missing form opens nothing.
    QWidget *form = Forms::find(instance);
    if (!form)
        return;
    form->setWindowTitle(mode);
    if (auto *b = form->findChild<QPushButton *>(QStringLiteral("BitBtn5")))
        b->setText(mode);
    if (auto *a = form->findChild<QAction *>(QStringLiteral("N1")))
        a->setText(mode);
    openModal(instance);
}

void Tmain::openReturnHistory(const QString &kind)
{
    // One history form serves all four kinds, with its title and Edit2 carrying the kind. For
    // example, "采购退货" gives the title "采购退货历史记录".
    QWidget *form = Forms::find(QStringLiteral("tuihuanjilu"));
    if (!form)
        return;
    form->setWindowTitle(kind + QStringLiteral("历史记录"));
    if (auto *e = form->findChild<QLineEdit *>(QStringLiteral("Edit2")))
        e->setText(kind);
    openModal(QStringLiteral("tuihuanjilu"));
}

void Tmain::DockWorkspace(QWidget *form, int sheet)
{
    // sheet is 1-based and must be 1 to 7, since it indexes docked and Panel without a range
    // check. A free sheet takes the form, which is reparented and filtered only the first time,
    // because a form closed earlier stays a child of its panel. An occupied sheet is only brought
    // to the front. For example, N14 docks rukudan at sheet 2, index 1.
    const int i = sheet - 1;
    if (!docked[i]) {
        QWidget *panel = Panel[i];
        if (form->parentWidget() != panel) {
            form->setParent(panel, Qt::Widget);
            panel->layout()->addWidget(form);
            form->installEventFilter(this);
        }
        // The docked screen covers the sheet's title and hint.
        for (QLabel *l : panel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            l->hide();
        form->show();
        docked[i] = true;
        // The tab caption is the form's window title at the time of docking.
        RzPageControl1->setTabText(i, form->windowTitle());
    }
    RzPageControl1->setCurrentIndex(i);
}

bool Tmain::eventFilter(QObject *o, QEvent *e)
{
    // In the shown code this filter is installed only by DockWorkspace, so a Close event here is a
    // docked screen leaving its sheet. The event is passed on, so the form still handles its own
    // close.
    if (e->type() == QEvent::Close) {
        // Closing a docked screen releases its tab; the screen stays docked, hidden.
        for (int i = 0; i < 7; ++i) {
            if (o->parent() == Panel[i]) {
                docked[i] = false;
                RzPageControl1->setTabText(i, QString());
                for (QLabel *l : Panel[i]->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
                    l->show();
            }
        }
    }
    return QMainWindow::eventFilter(o, e);
}

void Tmain::dockInstance(const QString &instance, int sheet)
{
    if (QWidget *form = Forms::find(instance))
        DockWorkspace(form, sheet);
}

void Tmain::N2Click() { openModal(QStringLiteral("caozuorenyuan")); }
// Sheet numbers for the docked screens: 入库 is 2, 出库 is 3, 入库明细 is 5.
void Tmain::N14Click() { dockInstance(QStringLiteral("rukudan"), 2); }
void Tmain::N15Click() { dockInstance(QStringLiteral("chuku"), 3); }
void Tmain::N20Click() { dockInstance(QStringLiteral("rukumingxi"), 5); }
// Calculator, notepad and help open as files from the program folder through Shell::open.
void Tmain::N7Click() { Shell::open(programFile(QStringLiteral("calc.exe"))); }
void Tmain::N19Click() { Shell::open(programFile(QStringLiteral("notepad.exe"))); }
void Tmain::N25Click() { Shell::open(programFile(QStringLiteral("help.chm"))); }
void Tmain::N26Click() { openModal(QStringLiteral("guanyu")); }
void Tmain::N12Click() { close(); }

void Tmain::closeEvent(QCloseEvent *e)
{
    // While Shell reports termination, the window closes at once, with no question and no exit
    // backup.
    if (Shell::terminating()) {
        e->accept();
        return;
    }
    if (!Msg::question(QStringLiteral("退出系统"), QStringLiteral("确定要退出系统吗？"))) {
        e->ignore();
        return;
    }
    // A false result from backupOnExit cancels the exit and leaves the window open.
    bool leave = true;
    guard([&leave] { leave = backupOnExit(); });
    if (!leave) {
        e->ignore();
        return;
    }
    e->accept();
    // Closes the login window next; its closeEvent calls Shell::terminate.
    if (Form1)
        Form1->close();
}
