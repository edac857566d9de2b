/*
 * Checks how the program reads and writes its settings file myini.ini under
 * ShopSettings::kSection. It covers the defaults used when the file is missing or broken, how
 * switch values are read, the GBK encoding of writes, and what the shop texts dialog dayinshezhi
 * saves. Most tests start the program through ShopFixture, act on widgets, then read the file back
 * as raw bytes or through IniFile. Later tests add faults injected by DiskFault, UTF-8 and UTF-16
 * input, foreign bytes in other sections, and line breaks inside values, while IniFileTest uses
 * IniFile alone in a temporary folder.
 */
#include "support/shopfixture.h"
#include "support/diskfaults.h"
#include "admin/dayinshezhifrm.h"
#include "admin/xinjianfrm.h"
#include "app/mainfrm.h"
#include "data/shopsettings.h"
#include "platform/inifile.h"
#include "platform/statuswidgets.h"
#include <QFile>
#include <limits>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <functional>

namespace {
// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty one compare equal.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST_F(ShopFixture, WithoutSettingsFileDefaultsShowAndSwitchesAreWrittenAsOne)
{
    // With no file, every text shown comes from the defaults, and start-up writes each switch key
    // as "1". The "missing" fallback makes any key that was not written fail the comparison.
    ASSERT_FALSE(QFile::exists(file(QStringLiteral("myini.ini"))));
    startProgram();
    EXPECT_EQ(mainForm->windowTitle(), QStringLiteral("请修改进销存管理系统"));
    EXPECT_EQ(mainForm->TitleLabel[0]->text(), QStringLiteral("请修改进销存管理系统"));
    EXPECT_EQ(mainForm->RzMarqueeStatus1->text(), QStringLiteral("请修改"));
    const IniFile ini(file(QStringLiteral("myini.ini")));
    for (const QString &key : ShopSettings::switchKeys())
        EXPECT_EQ(ini.readString(ShopSettings::kSection, key, QStringLiteral("missing")), QStringLiteral("1"))
            << key.toStdString();
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(ShopFixture, SwitchesReadAsTheFileSays)
{
    QFile f(file(QStringLiteral("myini.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is written as GBK with CRLF line ends, the form the program itself writes.
    f.write(QStringEncoder("GBK")(QStringLiteral("[程序参数]\r\n显示=0\r\n显示1=abc\r\n显示2=\r\n显示3=7\r\n")));
    f.close();
    // Only "0" reads as off; "abc", an empty value, "7" and the absent key 显示10 all read as on.
    EXPECT_FALSE(ShopSettings::readSwitch(QStringLiteral("显示")));
    EXPECT_TRUE(ShopSettings::readSwitch(QStringLiteral("显示1")));
    EXPECT_TRUE(ShopSettings::readSwitch(QStringLiteral("显示2")));
    EXPECT_TRUE(ShopSettings::readSwitch(QStringLiteral("显示3")));
    EXPECT_TRUE(ShopSettings::readSwitch(QStringLiteral("显示10")));
    // After start-up the file's "0" is kept, while the unusable "abc" has been rewritten as "1".
    startProgram();
    const IniFile ini(file(QStringLiteral("myini.ini")));
    EXPECT_EQ(ini.readString(ShopSettings::kSection, QStringLiteral("显示"), QString()), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(ShopSettings::kSection, QStringLiteral("显示1"), QString()), QStringLiteral("1"));
}

TEST_F(ShopFixture, BrokenSettingsFileGivesDefaults)
{
    QFile f(file(QStringLiteral("myini.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Bytes that form no usable settings layout, with a NUL, an empty key and an unclosed section.
    // The explicit length of 30 keeps the array from stopping at the embedded NUL.
    f.write(QByteArray("\xff\xfe\x00garbage=[[\n=\n[\n店铺名称\n", 30));
    f.close();
    startProgram();
    EXPECT_EQ(mainForm->windowTitle(), QStringLiteral("请修改进销存管理系统"));
}

TEST_F(ShopFixture, ShopTextsDialogSavesGbkAndEndsTheProgram)
{
    startProgram();
    ASSERT_TRUE(loginAsAdministrator());
    trigger(QStringLiteral("N49"));
    ASSERT_TRUE(dayinshezhi->isVisible());
    EXPECT_TRUE(dayinshezhi->Edit1->text().isEmpty());
    EXPECT_EQ(dayinshezhi->windowTitle(), QStringLiteral("店铺名称设置"));

    // Empty shop name: refused, nothing written.
    const QByteArray before = readAll(file(QStringLiteral("myini.ini")));
    dayinshezhi->Edit2->setText(QStringLiteral("欢迎光临"));
    // Enter in the last edit is what saves, so this tries the save with Edit1 still empty.
    pressEnter(dayinshezhi->Edit3);
    EXPECT_EQ(messages.lastText(), QStringLiteral("信息不完整！"));
    EXPECT_EQ(messages.asked.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(readAll(file(QStringLiteral("myini.ini"))), before);
    EXPECT_EQ(shell.terminated, 0);

    // Enter moves along the chain and saves from the last input.
    type(dayinshezhi->Edit1, QStringLiteral("星星手机店 "));
    pressEnter(dayinshezhi->Edit1);
    EXPECT_EQ(dayinshezhi->focusWidget(), dayinshezhi->Edit2);
    pressEnter(dayinshezhi->Edit2);
    EXPECT_EQ(dayinshezhi->focusWidget(), dayinshezhi->Edit3);
    // Clearing Edit3 shows that an empty address is accepted, and the trailing space typed into
    // Edit1 is kept in the saved value.
    dayinshezhi->Edit3->setText(QString());
    pressEnter(dayinshezhi->Edit3);
    EXPECT_EQ(messages.lastText(),
              QStringLiteral("保存成功,修改后的软件界面效果重新启动软件后体现！请您重新启动软件！"));
    // A successful save ends the program through the fixture's shell, and that is counted once.
    EXPECT_EQ(shell.terminated, 1);

    // The bytes are decoded as GBK, so these checks also cover the written encoding and the CRLF
    // line ends.
    const QString text = QStringDecoder("GBK")(readAll(file(QStringLiteral("myini.ini"))));
    EXPECT_TRUE(text.contains(QStringLiteral("[程序参数]")));
    EXPECT_TRUE(text.contains(QStringLiteral("店铺名称=星星手机店 \r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("广告语=欢迎光临\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("地址电话=\r\n")));

    // The next start reads the new texts.
    restartProgram();
    // The title is the shop name followed directly by the fixed suffix, so the trailing space
    // saved earlier appears in it.
    EXPECT_EQ(mainForm->windowTitle(), QStringLiteral("星星手机店 进销存管理系统"));
    EXPECT_EQ(mainForm->RzMarqueeStatus1->text(), QStringLiteral("欢迎光临"));
}

TEST_F(ShopFixture, MinimisingAndRestoringKeepsWhatWasTyped)
{
    startProgram();
    ASSERT_TRUE(loginAsAdministrator());
    trigger(QStringLiteral("N49"));
    ASSERT_TRUE(dayinshezhi->isVisible());
    dayinshezhi->Edit1->setText(QStringLiteral("未保存的店名"));
    // An entry dialog of the master lists, typed into and left open.
    Modal::exec(xinyanse);
    xinyanse->Edit1->setText(QStringLiteral("紫"));
    // Each window is minimised and then restored, with events processed after each step. Typed
    // text must survive, because a restore is not a fresh showing.
    for (QWidget *w : {static_cast<QWidget *>(dayinshezhi), static_cast<QWidget *>(xinyanse)}) {
        w->showMinimized();
        QCoreApplication::processEvents();
        w->showNormal();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(dayinshezhi->Edit1->text(), QStringLiteral("未保存的店名"));
    EXPECT_EQ(xinyanse->Edit1->text(), QStringLiteral("紫"));
    // A real showing after closing starts afresh.
    xinyanse->hide();
    Modal::exec(xinyanse);
    // A hide followed by a new exec clears the inputs.
    EXPECT_TRUE(xinyanse->Edit1->text().isEmpty());
}

TEST_F(ShopFixture, ShopTextsDialogReportsAFailedSave)
{
    startProgram();
    QFile::remove(file(QStringLiteral("myini.ini")));
    // A folder with the settings file's name makes the save fail. The dialog stays open, the
    // message starts with the failure text and a newline, and the program keeps running.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("myini.ini")));
    Modal::exec(dayinshezhi);
    dayinshezhi->Edit1->setText(QStringLiteral("店"));
    click(dayinshezhi->BitBtn1);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("保存失败！\n"))) << messages.lastText().toStdString();
    EXPECT_EQ(shell.terminated, 0);
    EXPECT_TRUE(dayinshezhi->isVisible());
}

TEST_F(ShopFixture, OnAFullOrFailingDiskTheSettingsFileKeepsEveryByteAndTheOperatorLearnsWhy)
{
    // The shop's texts, and one switch fewer than the program writes.
    QByteArray before = "[程序参数]\r\n店铺名称=华星通讯\r\n广告语=欢迎光临\r\n地址电话=幸福路8号\r\n";
    // Dropping the first switch key gives start-up one key to add, so a normal start has to write
    // the file.
    for (const QString &key : ShopSettings::switchKeys().mid(1))
        before += key.toUtf8() + "=1\r\n";
    // The literal is UTF-8 in the source, so it is decoded and re-encoded to give the GBK bytes
    // the program reads.
    before = QStringEncoder("GBK")(QStringDecoder(QStringDecoder::Utf8)(before));
    const QString ini = file(QStringLiteral("myini.ini"));

    auto saveShopTexts = [&] {
        Modal::exec(dayinshezhi);
        dayinshezhi->Edit1->setText(QStringLiteral("新店名"));
        click(dayinshezhi->BitBtn1);
    };
    // A start with nothing to add to the settings tells how many writes the
    // database takes first: the disk may fill at the settings' first write.
    startProgram();
    stopProgram();
    int settingsWrite = 0;
    {
        // A limit of the largest int never fires, so this guard only counts the writes of a normal
        // start; the settings file's first write is the next one. For example, 12 counted writes
        // give settingsWrite 13.
        const DiskFault counting(folder(), DiskFault::Full, std::numeric_limits<int>::max());
        startProgram();
        settingsWrite = counting.writes() + 1;
    }
    // Each case names the fault, whether it strikes start-up's write or the dialog's save, and the
    // start of the message the operator must see.
    const struct {
        const char *name;
        DiskFault::Kind fault;
        // The start-up writes the file, or else the shop texts dialog.
        bool atStart;
        QString why;
    } cases[] = {
        {"start-up adds the missing switch", DiskFault::Full, true, QStringLiteral("磁盘已满")},
        {"shop texts saved, disk full", DiskFault::Full, false, QStringLiteral("保存失败！\n磁盘已满")},
        {"shop texts saved, the disk fails its sync", DiskFault::SyncFails, false,
         QStringLiteral("保存失败！\n写入文件")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        stopProgram();
        {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(before);
        }
        // For dialog cases the program starts before any fault is set, so start-up's own write
        // succeeds first.
        if (!c.atStart)
            startProgram();
        // kept is read after any start-up write, so it is the file exactly as it stands before the
        // faulting write.
        const QByteArray kept = readAll(ini);
        messages.clear();
        {
            // For a start-up case the fault fires at the counted settings write, and for a dialog
            // case at the first write after the guard is set.
            const DiskFault fault(folder(), c.fault, c.atStart ? settingsWrite : 1);
            if (c.atStart)
                startProgram();
            else
                saveShopTexts();
        }
        const QString told = messages.lastText();
        EXPECT_TRUE(told.startsWith(c.why)) << told.toStdString();
        // The message must quote the file name and end by saying that the original file was not
        // changed.
        EXPECT_TRUE(told.contains(QStringLiteral("myini.ini”"))
                    && told.endsWith(QStringLiteral("原来的文件没有改动。")))
            << told.toStdString();
        EXPECT_EQ(readAll(ini), kept);
        EXPECT_EQ(shell.terminated, 0);
        // No file with ".part" in its name may be left in the folder, hidden files included.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")), QStringList());
    }
}

// Leading and trailing spaces, an empty value and an embedded '=' must all read back exactly, and
// a missing key gives the default.
TEST(IniFileTest, ValuesRoundTripAsTyped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("店铺名称"), QStringLiteral("  前后空格  ")},
        {QStringLiteral("地址电话"), QStringLiteral("北京市海淀区 电话:010-12345678")},
        {QStringLiteral("广告语"), QString()},
        {QStringLiteral("等号"), QStringLiteral("a=b")},
    };
    {
        // The IniFile is scoped, so it is gone before the second one reads the same path.
        IniFile ini(path);
        for (const auto &v : values)
            ini.writeString(QStringLiteral("程序参数"), v.first, v.second);
    }
    const IniFile ini(path);
    for (const auto &v : values)
        EXPECT_EQ(ini.readString(QStringLiteral("程序参数"), v.first, QStringLiteral("?")), v.second);
    EXPECT_EQ(ini.readString(QStringLiteral("程序参数"), QStringLiteral("缺少"), QStringLiteral("?")),
              QStringLiteral("?"));
}

TEST(IniFileTest, KeepsOtherLinesReadsUtf8AndWritesTheFirstSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The input starts with a UTF-8 byte order mark, holds a comment line, and repeats the 程序参数
    // section with another section in between.
    f.write(QByteArray("\xEF\xBB\xBF; 店铺设置\r\n[程序参数]\r\n店铺名称=星星店\r\n\r\n[其他]\r\nx=1\r\n[程序参数]\r\n广告语=旧\r\n"));
    f.close();
    {
        IniFile ini(path);
        EXPECT_EQ(ini.readString(QStringLiteral("程序参数"), QStringLiteral("店铺名称"), QString()), QStringLiteral("星星店"));
        ini.writeString(QStringLiteral("程序参数"), QStringLiteral("店铺名称"), QStringLiteral("月亮店"));
        ini.writeString(QStringLiteral("程序参数"), QStringLiteral("地址电话"), QStringLiteral("北街1号"));
    }
    const IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("程序参数"), QStringLiteral("店铺名称"), QString()), QStringLiteral("月亮店"));
    EXPECT_EQ(ini.readString(QStringLiteral("程序参数"), QStringLiteral("地址电话"), QString()), QStringLiteral("北街1号"));
    EXPECT_EQ(ini.readString(QStringLiteral("其他"), QStringLiteral("x"), QString()), QStringLiteral("1"));
    const QString text = QStringDecoder("GBK")(readAll(path));
    // After writing, the file is GBK without the mark, and the comment still comes first. The new
    // key sits in the first 程序参数 section just after the changed key and before the blank line.
    EXPECT_TRUE(text.startsWith(QStringLiteral("; 店铺设置\r\n[程序参数]\r\n店铺名称=月亮店\r\n地址电话=北街1号\r\n\r\n[其他]")));
}

namespace {
// Path of a file in the hostile folder under the fixtures directory that the build supplies.
QString hostile(const QString &name) { return QStringLiteral(SHOUJI_TEST_FIXTURES "/hostile/") + name; }
QByteArray gbk(const QString &text) { return QStringEncoder("GBK")(text); }
} // namespace

TEST_F(ShopFixture, AForeignByteInAnotherSectionGoesBackByteForByteAndWritesSucceed)
{
    ASSERT_TRUE(QFile::copy(hostile(QStringLiteral("ini-broken-comment.ini")), file(QStringLiteral("myini.ini"))));
    // The copy keeps the fixture's permissions, so owner read and write are set to let the program
    // rewrite the file.
    QFile::setPermissions(file(QStringLiteral("myini.ini")), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(loginAsAdministrator());
    trigger(QStringLiteral("N49"));
    EXPECT_EQ(dayinshezhi->Edit1->text(), QStringLiteral("华星通讯"));
    dayinshezhi->Edit1->setText(QStringLiteral("月亮通讯"));
    dayinshezhi->Edit3->setText(QStringLiteral("北街1号"));
    click(dayinshezhi->BitBtn1);
    // Only the success message is shown, and the foreign bytes raise no warning.
    EXPECT_EQ(messages.asked.size(), 1) << messages.lastText().toStdString();
    EXPECT_EQ(messages.lastText(), QStringLiteral("保存成功,修改后的软件界面效果重新启动软件后体现！请您重新启动软件！"));
    // Our keys changed or added in their section; the other section as it came.
    const QByteArray expected =
        gbk(QStringLiteral("[程序参数]\r\n店铺名称=月亮通讯\r\n广告语=欢迎光临\r\n地址电话=北街1号\r\n显示=0\r\n显示1=1\r\n"
                           "显示2=1\r\n显示3=1\r\n显示10=1\r\n显示101=1\r\n显示102=1\r\n"))
        + QByteArray("[other]\r\n; note \x81  \xff end\r\n");
    // The switches follow the three texts in this order. 显示 keeps the file's 0, while the others
    // are written as 1.
    EXPECT_EQ(readAll(file(QStringLiteral("myini.ini"))), expected);
}

TEST_F(ShopFixture, AUtf16SettingsFileIsReadAndWrittenBackAsGbk)
{
    ASSERT_TRUE(QFile::copy(hostile(QStringLiteral("ini-utf16.ini")), file(QStringLiteral("myini.ini"))));
    QFile::setPermissions(file(QStringLiteral("myini.ini")), QFile::ReadOwner | QFile::WriteOwner);
    // A UTF-16 file is read at start without any message, and the title and the 显示 switch come
    // from it. It is then rewritten as GBK with its keys first.
    startProgram();
    EXPECT_TRUE(messages.asked.isEmpty()) << messages.lastText().toStdString();
    EXPECT_EQ(mainForm->windowTitle(), QStringLiteral("华星通讯进销存管理系统"));
    EXPECT_FALSE(ShopSettings::readSwitch(QStringLiteral("显示")));
    const QByteArray bytes = readAll(file(QStringLiteral("myini.ini")));
    EXPECT_TRUE(bytes.startsWith(gbk(QStringLiteral("[程序参数]\r\n店铺名称=华星通讯\r\n显示=0\r\n显示1=1\r\n"))))
        << bytes.toHex().toStdString();
}

TEST_F(ShopFixture, ALineBreakInAValueNeverBecomesALineOfItsOwn)
{
    ASSERT_TRUE(loginAsAdministrator());
    trigger(QStringLiteral("N49"));
    // Edit1 holds a CRLF followed by text shaped like another key, and Edit2 holds a LF and
    // U+2028. Each break is read back as a single space.
    dayinshezhi->Edit1->setText(QStringLiteral("星河通讯\r\n广告语=被改了"));
    dayinshezhi->Edit2->setText(QStringLiteral("欢迎\n光临\u2028再来"));
    click(dayinshezhi->BitBtn1);
    const IniFile ini(file(QStringLiteral("myini.ini")));
    EXPECT_EQ(ini.readString(ShopSettings::kSection, ShopSettings::kSlogan, QString()),
              QStringLiteral("欢迎 光临 再来"));
    EXPECT_EQ(ini.readString(ShopSettings::kSection, ShopSettings::kShopName, QString()),
              QStringLiteral("星河通讯 广告语=被改了"));
    const QString text = QStringDecoder("GBK")(readAll(file(QStringLiteral("myini.ini"))));
    EXPECT_EQ(text.count(QStringLiteral("广告语=")), 2) << text.toStdString(); // the slogan's and the folded name's
    // No line may begin with the text that was injected through the shop name.
    EXPECT_FALSE(text.contains(QStringLiteral("\n广告语=被改了")));
}
