#include "support/shopfixture.h"
#include "admin/datamaintenance.h"
#include "admin/zhenglifrm.h"
#include "app/mainfrm.h"
#include "rules/permissions.h"
#include "data/dm1frm.h"
#include <QDateEdit>
#include <QFile>
#include <QPushButton>

namespace {
QString day(int offset) { return dayText(QDate::currentDate().addDays(offset)); }
} // namespace

class DataMaintenance : public ShopFixture {
protected:
    QString todaysBackup() { return file(QStringLiteral("backup/") + day(0) + QStringLiteral(".bak")); }
    QString countIn(const QString &path, const QString &table)
    {
        Database db;
        db.open(path);
        return db.scalar(QStringLiteral("select count(*) from ") + table);
    }
    // Exits through the main window: OK to the question, Cancel to the manual copy.
    void exitProgram()
    {
        messages.answer(true);
        messages.answer(false);
        mainForm->close();
    }
};

TEST_F(DataMaintenance, SameDayExitsLeaveOneBackupWithTheLaterData)
{
    ASSERT_TRUE(loginAsAdministrator());
    exec(QStringLiteral("insert into 颜色 values('红')"));
    exitProgram();
    EXPECT_EQ(shell.terminated, 1);
    EXPECT_EQ(countIn(todaysBackup(), QStringLiteral("颜色")), QStringLiteral("1"));

    restartProgram();
    ASSERT_TRUE(loginAsAdministrator());
    exec(QStringLiteral("insert into 颜色 values('黑')"));
    exitProgram();
    EXPECT_EQ(countIn(todaysBackup(), QStringLiteral("颜色")), QStringLiteral("2"));
    EXPECT_EQ(QDir(file(QStringLiteral("backup"))).entryList(QDir::Files),
              QStringList{day(0) + QStringLiteral(".bak")});
}

TEST_F(DataMaintenance, ManualCopyOnExitOnlyWithTheRight)
{
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"));
    ASSERT_TRUE(login(QStringLiteral("店员"), QStringLiteral("pw")));
    messages.answer(true);
    messages.answer(true);
    fileDialogs.answer(file(QStringLiteral("copy")));
    mainForm->close();
    EXPECT_EQ(shell.terminated, 1);
    EXPECT_TRUE(fileDialogs.asked.isEmpty());
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("copy.bak"))));
}

TEST_F(DataMaintenance, FailedBackupOnExitLetsTheOperatorStay)
{
    ASSERT_TRUE(loginAsAdministrator());
    QFile blocker(file(QStringLiteral("backup")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    messages.answer(true);  // exit
    messages.answer(false); // stay after the failure
    mainForm->close();
    ASSERT_EQ(messages.asked.size(), 2);
    EXPECT_TRUE(messages.asked[1].text.startsWith(QStringLiteral("备份数据失败，请重试！")));
    EXPECT_TRUE(mainForm->isVisible());
    EXPECT_EQ(shell.terminated, 0);
}

TEST_F(DataMaintenance, ManualBackupAppendsBakOnlyWhenMissing)
{
    ASSERT_TRUE(loginAsAdministrator());
    const QStringList typed = {file(QStringLiteral("a")), file(QStringLiteral("b.BAK")), file(QStringLiteral("c.bak"))};
    const QStringList written = {file(QStringLiteral("a.bak")), file(QStringLiteral("b.BAK")), file(QStringLiteral("c.bak"))};
    for (int i = 0; i < typed.size(); ++i) {
        fileDialogs.answer(typed[i]);
        trigger(QStringLiteral("N9"));
        EXPECT_TRUE(QFile::exists(written[i])) << written[i].toStdString();
        EXPECT_EQ(messages.lastText(), QStringLiteral("备份数据成功！"));
    }
    EXPECT_EQ(fileDialogs.asked[0].proposedName, day(0));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("b.BAK.bak"))));
}

TEST_F(DataMaintenance, BackupWhileAnotherWriterIsBusyHoldsCommittedRows)
{
    ASSERT_TRUE(loginAsAdministrator());
    exec(QStringLiteral("insert into 颜色 values('红')"));
    Database writer;
    writer.open(file(QStringLiteral("shouji.db")));
    writer.begin();
    writer.exec(QStringLiteral("insert into 颜色 values('未提交')"));
    fileDialogs.answer(file(QStringLiteral("mid")));
    trigger(QStringLiteral("N9"));
    writer.rollback();
    EXPECT_EQ(countIn(file(QStringLiteral("mid.bak")), QStringLiteral("颜色")), QStringLiteral("1"));
}

TEST_F(DataMaintenance, RestoreBringsACopyBackAndRefusesOtherFiles)
{
    ASSERT_TRUE(loginAsAdministrator());
    exec(QStringLiteral("insert into 颜色 values('红')"));
    fileDialogs.answer(file(QStringLiteral("good")));
    trigger(QStringLiteral("N9"));
    exec(QStringLiteral("insert into 颜色 values('黑')"));

    // A text file and the live database itself are refused; nothing changes.
    QFile text(file(QStringLiteral("notes.bak")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database");
    text.close();
    for (const QString &bad : {file(QStringLiteral("notes.bak")), file(QStringLiteral("shouji.db"))}) {
        fileDialogs.answer(bad);
        trigger(QStringLiteral("N68"));
        EXPECT_EQ(messages.asked.last().kind, Msg::Kind::Error);
        EXPECT_EQ(shell.terminated, 0);
        EXPECT_EQ(DM1->ADOConnection1.scalar(QStringLiteral("select count(*) from 颜色")), QStringLiteral("2"));
    }

    fileDialogs.answer(file(QStringLiteral("good.bak")));
    trigger(QStringLiteral("N68"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("恢复数据成功！请重新运行软件！"));
    EXPECT_EQ(shell.terminated, 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 颜色")), QStringLiteral("1"));
    EXPECT_EQ(countIn(file(QStringLiteral("shouji.db.恢复前")), QStringLiteral("颜色")), QStringLiteral("2"));
}

TEST_F(DataMaintenance, HistoryDeletionKeepsTheDayAndAfter)
{
    for (const DatedTable &h : kHistoryTables)
        for (int offset : {-400, -1, 0, 1})
            exec(QStringLiteral("insert into %1(%2) values(?)").arg(QString::fromUtf8(h.table), QString::fromUtf8(h.dateColumn)),
                 {day(offset)});
    exec(QStringLiteral("insert into 库存资料(串码,入库日期) values('1', ?)"), {day(-30)});
    exec(QStringLiteral("insert into 会员卡信息(会员卡号,起用日期) values('1', ?)"), {day(-30)});
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"), {QStringLiteral("入库")});
    ASSERT_TRUE(loginAsAdministrator());
    trigger(QStringLiteral("N10"));
    ASSERT_TRUE(zhengli->isVisible());
    zhengli->DateTimePicker1->setDate(QDate::currentDate());
    click(zhengli->BitBtn1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("历史记录删除成功!"));
    for (const DatedTable &h : kHistoryTables) {
        SCOPED_TRACE(h.table);
        const QueryResult r = rows(QStringLiteral("select %2 from %1 order by %2").arg(QString::fromUtf8(h.table),
                                                                                 QString::fromUtf8(h.dateColumn)));
        ASSERT_EQ(r.rows.size(), 2);
        EXPECT_EQ(r.rows[0][0], day(0));
        EXPECT_EQ(r.rows[1][0], day(1));
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 库存资料")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 会员卡信息")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 权限清单")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 操作员")), QStringLiteral("2"));
}

TEST_F(DataMaintenance, InitialisationEmptiesEverythingOrNothing)
{
    for (const char *table : kInitialisedTables) {
        if (QString::fromUtf8(table) != QStringLiteral("操作员"))
            exec(QStringLiteral("insert into %1 default values").arg(QString::fromUtf8(table)));
    }
    exec(QStringLiteral("update 积分比例 set 积分比例=50"));
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"));
    ASSERT_TRUE(loginAsAdministrator());

    // A failure midway changes nothing and shows no success.
    DM1->ADOConnection1.beforeStatement = [](const QString &sql) {
        if (sql.contains(QStringLiteral("商家")))
            throw DbError(QStringLiteral("磁盘已满"));
    };
    trigger(QStringLiteral("N31"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("磁盘已满"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 操作员")), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("select 积分比例 from 积分比例")), QStringLiteral("50"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 收支记录")), QStringLiteral("1"));

    DM1->ADOConnection1.beforeStatement = nullptr;
    trigger(QStringLiteral("N31"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("数据初始化成功!"));
    for (const char *table : kInitialisedTables) {
        if (QString::fromUtf8(table) != QStringLiteral("操作员")) {
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1").arg(QString::fromUtf8(table))), QStringLiteral("0"))
                << table;
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("select 积分比例 from 积分比例")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(操作员) from 操作员")), AdministratorName);
    restartProgram();
    EXPECT_TRUE(loginAsAdministrator());
}

TEST_F(DataMaintenance, OnlyTheAdministratorDeletesHistoryOrInitialises)
{
    exec(QStringLiteral("insert into 收支记录(日期) values(?)"), {day(-10)});
    addOperator(QStringLiteral("店员"), QStringLiteral("pw"));
    ASSERT_TRUE(login(QStringLiteral("店员"), QStringLiteral("pw")));
    trigger(QStringLiteral("N10"));
    EXPECT_EQ(messages.lastText(),
              QStringLiteral("对不起！只有\"系统管理员\"有删除历史记录的权限,请用\"系统管理员\"登陆后进行删除!"));
    EXPECT_FALSE(zhengli->isVisible());
    trigger(QStringLiteral("N31"));
    EXPECT_EQ(messages.lastText(),
              QStringLiteral("对不起！只有\"系统管理员\"有数据初始化的权限,请用\"系统管理员\"登陆后进行数据初始化!"));
    EXPECT_EQ(messages.asked.size(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 收支记录")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 操作员")), QStringLiteral("2"));
}
