#include "app/startup.h"
#include "admin/caozuorenyuanfrm.h"
#include "admin/dayinshezhifrm.h"
#include "admin/kumingfrm.h"
#include "admin/xiangmufrm.h"
#include "admin/xincaozuofrm.h"
#include "admin/xinjianfrm.h"
#include "admin/xiugaimimafrm.h"
#include "admin/zhenglifrm.h"
#include "app/denglufrm.h"
#include "app/forms.h"
#include "app/guanyufrm.h"
#include "app/mainfrm.h"
#include "data/dm1frm.h"
#include "data/programfolder.h"
#include "data/schemaupgrade.h"
#include "data/shopfilecheck.h"
#include "data/shopfilestate.h"
#include "data/shopsettings.h"
#include "goods/daorufrm.h"
#include "goods/haokakucunfrm.h"
#include "goods/haokarukuchaxunfrm.h"
#include "goods/haokarukufrm.h"
#include "goods/haokaxiaoshouchaxunfrm.h"
#include "goods/haokaxiaoshoufrm.h"
#include "goods/haokaxiugaifrm.h"
#include "goods/peijiankucunfrm.h"
#include "goods/peijianrukuchaxunfrm.h"
#include "goods/peijianrukufrm.h"
#include "goods/peijianxiaoshouchaxunfrm.h"
#include "goods/peijianxiaoshoufrm.h"
#include "goods/peijianxiugaifrm.h"
#include "handset/caozuochumingxifrm.h"
#include "handset/caozuorumingxifrm.h"
#include "handset/chubudafrm.h"
#include "handset/caigouhuanhuofrm.h"
#include "handset/caigoutuihuofrm.h"
#include "handset/caituihuanfrm.h"
#include "handset/chukufrm.h"
#include "handset/daoruchuanmafrm.h"
#include "handset/huancangkufrm.h"
#include "handset/huizongfrm.h"
#include "handset/kucunchaxunfrm.h"
#include "handset/kucunxiugaifrm.h"
#include "handset/zhijiechukufrm.h"
#include "handset/tuihuanjilufrm.h"
#include "handset/xiaoshouhuanhuofrm.h"
#include "handset/xiaoshoutuihuanfrm.h"
#include "handset/xiaoshoutuihuofrm.h"
#include "handset/lishiziliaofrm.h"
#include "handset/rubudafrm.h"
#include "handset/rukudanfrm.h"
#include "handset/rukumingxifrm.h"
#include "handset/xiaoshoumingxifrm.h"
#include "platform/guard.h"
#include "platform/progresswindow.h"
#include "platform/shell.h"
#include "services/huiyuanlishifrm.h"
#include "services/qujifrm.h"
#include "services/songxiufrm.h"
#include "services/weixiulishifrm.h"
#include "services/baobiaofrm.h"
#include "services/chichufrm.h"
#include "services/duihuanfrm.h"
#include "services/xiangxijilufrm.h"
#include "services/zhichubaobiaofrm.h"
#include "services/xinhuiyuanfrm.h"
#include "services/xinzenghuiyuanfrm.h"
#include "services/xiugaihuiyuanfrm.h"
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QList>
#include <QTimer>
#include <QTranslator>
#include <functional>

ShopApplication::ShopApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool ShopApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        Msg::standardError(e);
    }
    return false;
}

void prepareApplication()
{
    QApplication::setApplicationName(QStringLiteral("shouji"));
    QApplication::setApplicationDisplayName(QStringLiteral("手机进销存管理系统"));
    QApplication::setQuitOnLastWindowClosed(false);
    static QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
}

namespace {
// Clears each form's instance pointer once the forms are freed.
QList<std::function<void()>> &instanceResets()
{
    static QList<std::function<void()>> resets;
    return resets;
}

template <class T>
void create(T *&instance, const char *name)
{
    // An error in one form's creation lets start-up go on with the next.
    guard([&] {
        instance = new T;
        Forms::add(QString::fromLatin1(name), instance);
    });
    T **slot = &instance;
    instanceResets().append([slot] { *slot = nullptr; });
}
} // namespace

namespace {
// Closes every box after which the program ends.
const QString kProgramEnds = QStringLiteral("\n本系统将退出。");

// Opens what the program works on before anything else does: what stands in
// the way is said once, the same way for every connection, and no login
// follows that could not work. A file held by another program may be tried
// again.
bool opensForWork(const std::function<void()> &open)
{
    for (;;) {
        try {
            open();
            return true;
        } catch (const ShopFileError &e) {
            if (e.fault() != ShopFileFault::Locked) {
                Msg::error(QStringLiteral("错误"), e.message() + kProgramEnds, e.details());
                return false;
            }
            if (!Msg::question(QStringLiteral("提示"),
                               e.message() + QStringLiteral("\n点击“确定”重试，点击“取消”退出系统。")))
                return false;
        }
    }
}
} // namespace

bool createForms()
{
    create(Form1, "Form1");
    DM1 = new TDM1;
    // No form is made for a data module that cannot work.
    if (!opensForWork([] { connectShopDatabase(DM1->ADOConnection1, databasePath()); })) {
        destroyForms();
        return false;
    }
    create(mainForm, "main");
    create(dayinshezhi, "dayinshezhi");
    create(guanyu, "guanyu");
    create(zhengli, "zhengli");
    create(caozuorenyuan, "caozuorenyuan");
    create(xincaozuo, "xincaozuo");
    create(xiugaimima, "xiugaimima");
    create(xiangmu, "xiangmu");
    create(xinyanse, "xinyanse");
    create(xinjgongying, "xinjgongying");
    create(xinjpinpai, "xinjpinpai");
    create(xinruyuan, "xinruyuan");
    create(xinchuyuan, "xinchuyuan");
    create(xinpeijian, "xinpeijian");
    create(kuming, "kuming");
    create(xinkufang, "xinkufang");
    create(rukudan, "rukudan");
    create(daoruchuanma, "daoruchuanma");
    create(rubuda, "rubuda");
    create(chuku, "chuku");
    create(chubuda, "chubuda");
    create(xinhuiyuan, "xinhuiyuan");
    create(xinzenghuiyuan, "xinzenghuiyuan");
    create(xiugaihuiyuan, "xiugaihuiyuan");
    create(huiyuanlishi, "huiyuanlishi");
    create(caituihuan, "caituihuan");
    create(caigoutuihuo, "caigoutuihuo");
    create(caigouhuanhuo, "caigouhuanhuo");
    create(xiaoshoutuihuan, "xiaoshoutuihuan");
    create(xiaoshoutuihuo, "xiaoshoutuihuo");
    create(xiaoshouhuanhuo, "xiaoshouhuanhuo");
    create(tuihuanjilu, "tuihuanjilu");
    create(huizong, "huizong");
    create(peijianruku, "peijianruku");
    create(haokaruku, "haokaruku");
    create(daoru, "daoru");
    create(peijiankucun, "peijiankucun");
    create(haokakucun, "haokakucun");
    create(peijianxiugai, "peijianxiugai");
    create(haokaxiugai, "haokaxiugai");
    create(duihuan, "duihuan");
    create(xiangxijilu, "xiangxijilu");
    create(chichu, "chichu");
    create(zhichubaobiao, "zhichubaobiao");
    create(baobiao, "baobiao");
    create(songxiu, "songxiu");
    create(quji, "quji");
    create(qujidengji, "qujidengji");
    create(weixiulishi, "weixiulishi");
    create(kucunchaxun, "kucunchaxun");
    create(kucunxiugai, "kucunxiugai");
    create(huancangku, "huancangku");
    create(zhijiechuku, "zhijiechuku");
    create(peijianxiaoshou, "peijianxiaoshou");
    create(haokaxiaoshou, "haokaxiaoshou");
    create(peijianrukuchaxun, "peijianrukuchaxun");
    create(haokarukuchaxun, "haokarukuchaxun");
    create(peijianxiaoshouchaxun, "peijianxiaoshouchaxun");
    create(haokaxiaoshouchaxun, "haokaxiaoshouchaxun");
    create(rukumingxi, "rukumingxi");
    create(lishiziliao, "lishiziliao");
    create(caozuorumingxi, "caozuorumingxi");
    create(caozuochumingxi, "caozuochumingxi");
    create(chukulinghuochaxun, "chukulinghuochaxun");
    return true;
}

void destroyForms()
{
    const QStringList names = Forms::names();
    for (int i = names.size() - 1; i >= 0; --i)
        delete Forms::find(names[i]);
    Forms::clear();
    delete DM1;
    DM1 = nullptr;
    for (const auto &reset : instanceResets())
        reset();
    instanceResets().clear();
}

bool prepareDatabase()
{
    const QString path = databasePath();
    int version = 0;
    // Read before anything is written: a file that is not a shop's, or is
    // newer than the program, stays as it was.
    if (!opensForWork([&] { version = readShopFileVersion(path); }))
        return false;
    if (version == latestSchemaVersion())
        return true;
    bool writable = false;
    if (!opensForWork([&] {
            Database probe;
            openShopDatabase(probe, path);
            writable = !probe.isReadOnly();
        }))
        return false;
    // A file that cannot be written is read as it stands: the steps so far
    // only add indexes and the planner's statistics.
    if (!writable)
        return true;
    try {
        // A shop's years of history take a while to copy and upgrade; a file
        // half upgraded is no use, so this cannot be stopped.
        ProgressWindow::run(QStringLiteral("正在升级数据库…"), false,
                            [&](WorkProgress &p) { upgradeDatabaseFile(path, &p); });
    } catch (const std::exception &e) {
        Msg::error(QStringLiteral("错误"), errorText(e) + kProgramEnds, errorDetails(e));
        return false;
    }
    return true;
}

namespace {
// Said once at start, when this run cannot keep what it is given: what
// keeps the database from being written (empty when nothing does) is named.
void tellWhatCannotBeSaved(bool folderReadOnly, const QString &cannotWrite)
{
    const auto shown = [](const QString &path) { return QDir::toNativeSeparators(path); };
    const QString database = databasePath();
    // A link may keep the database in a folder of its own.
    const bool apart = QFileInfo(database).absolutePath() != engineFilePath(programFolder());
    QStringList said;
    if (folderReadOnly && !apart && !cannotWrite.isEmpty()) {
        // The program's folder keeps the data too: one sentence.
        said << QStringLiteral("程序所在的文件夹“%1”是只读的：本次运行中录入的数据和修改的设置都不能保存！")
                    .arg(shown(programFolder()));
    } else {
        if (folderReadOnly)
            said << QStringLiteral("程序所在的文件夹“%1”是只读的：本次运行中修改的设置不能保存！").arg(shown(programFolder()));
        if (cannotWrite.isEmpty()) {
            // The data is kept.
        } else if (apart && QFileInfo(cannotWrite).isDir()) {
            said << QStringLiteral("数据库文件“%1”所在的文件夹“%2”是只读的：本次运行中录入的数据都不能保存！")
                        .arg(shown(database), shown(cannotWrite));
        } else if (cannotWrite == database || QFileInfo(cannotWrite).isDir()) {
            said << QStringLiteral("数据库文件“%1”是只读的：本次运行中录入的数据都不能保存！").arg(shown(database));
        } else {
            // Left read-only beside the file (by an earlier run, say).
            said << QStringLiteral("数据库文件旁的“%1”是只读的：本次运行中录入的数据都不能保存！").arg(shown(cannotWrite));
        }
    }
    if (!said.isEmpty())
        Msg::error(QStringLiteral("提示"), said.join(QLatin1Char('\n')));
}

QTimer *g_changeWatch = nullptr;

// A run that reads the file as it stands, without the engine's locks, ends
// once another program changes it: what it would read next is of no one
// state, and it has nothing of its own to keep.
void watchForChangesUnderIt()
{
    if (!DM1->ADOConnection1.readsWithoutLocks())
        return;
    g_changeWatch = new QTimer;
    g_changeWatch->setInterval(1000);
    QObject::connect(g_changeWatch, &QTimer::timeout, [] {
        if (!DM1 || !DM1->ADOConnection1.changedUnderIt())
            return;
        g_changeWatch->stop();
        Msg::error(QStringLiteral("提示"), changedUnderItText(DM1->ADOConnection1.path()) + kProgramEnds);
        Shell::terminate();
    });
    g_changeWatch->start();
}
} // namespace

bool startShop()
{
    const FolderClaim claim = claimProgramFolder();
    if (claim == FolderClaim::Taken) {
        Msg::error(QStringLiteral("提示"),
                   QStringLiteral("本系统已经在“%1”中运行，同一文件夹中不能同时运行两个程序！")
                           .arg(QDir::toNativeSeparators(programFolder()))
                       + kProgramEnds);
        return false;
    }
    const bool folderReadOnly = claim == FolderClaim::ReadOnly;
    if (!folderReadOnly) {
        removeLeftoverCopies(programFolder());
        removeLeftoverCopies(backupFolder());
    }
    // A link's target keeps the database's copies beside it.
    const QString databaseFolder = QFileInfo(databasePath()).absolutePath();
    if (databaseFolder != engineFilePath(programFolder()))
        removeLeftoverCopies(databaseFolder);
    if (!prepareDatabase() || !createForms()) {
        releaseProgramFolder();
        return false;
    }
    const bool databaseReadOnly = DM1->ADOConnection1.isReadOnly();
    tellWhatCannotBeSaved(folderReadOnly, DM1->ADOConnection1.cannotWrite());
    watchForChangesUnderIt();
    // A run that keeps no data writes nothing of its own accord either.
    if (!folderReadOnly && !databaseReadOnly)
        guard([] { ShopSettings::settleSwitches(); });
    return true;
}

void endShop()
{
    delete g_changeWatch;
    g_changeWatch = nullptr;
    destroyForms();
    releaseProgramFolder();
}

int runProgram(int argc, char **argv)
{
    ShopApplication app(argc, argv);
    prepareApplication();
    if (!startShop())
        return 1;
    if (Form1)
        Form1->show();
    const int rc = app.exec();
    endShop();
    return rc;
}
