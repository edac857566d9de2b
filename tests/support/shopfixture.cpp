/*
 * Runs the shop program inside a test on a throwaway copy of the delivered database and drives it
 * as an operator would. SetUp copies the database into a temporary folder and points SHOUJI_HOME
 * there. TearDown stops the program and restores the variable before the folder is removed.
 * m_started records whether start-up succeeded, and login starts the program on demand before
 * filling in the login form. The database helpers open a connection of their own on each call, and
 * the input helpers focus a widget before they send it keys or text.
 */
#include "support/shopfixture.h"
#include "app/denglufrm.h"
#include "app/forms.h"
#include "app/mainfrm.h"
#include "rules/permissions.h"
#include "app/startup.h"
#include "data/passwordhash.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QPixmap>
#include <QProcess>
#include <sqlite3.h>

// The path is fixed at build time; SetUp copies this file and works only on the copy.
QString deliveredDatabase() { return QStringLiteral(SHOUJI_DELIVERED_DB); }

void writeDatabaseFile(const QString &path, const char *sql)
{
    sqlite3 *raw = nullptr;
    // sqlite3_open creates the file when it is absent, and sqlite3_exec runs each statement in sql
    // in turn, so one string can build a whole database.
    sqlite3_open(QFile::encodeName(path).constData(), &raw);
    sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}


void ShopFixture::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    ASSERT_TRUE(QFile::copy(deliveredDatabase(), file(QStringLiteral("shouji.db"))));
    // The copy may keep the source's permissions; owner read and write let the program change its
    // database.
    QFile::setPermissions(file(QStringLiteral("shouji.db")), QFile::ReadOwner | QFile::WriteOwner);
    // The earlier value is kept so TearDown can put it back.
    m_oldHome = qgetenv("SHOUJI_HOME");
    qputenv("SHOUJI_HOME", m_dir->path().toLocal8Bit());
}

void ShopFixture::TearDown()
{
    stopProgram();
    // An empty saved value is taken as unset, so a variable that was set but empty ends up
    // removed.
    if (m_oldHome.isEmpty())
        qunsetenv("SHOUJI_HOME");
    else
        qputenv("SHOUJI_HOME", m_oldHome);
    // The folder is removed last, after the program has stopped and the variable is restored.
    m_dir.reset();
}

bool ShopFixture::startProgram()
{
    // A running program is ended first, so its forms are freed before start-up creates them again.
    if (m_started)
        stopProgram();
    m_started = startShop();
    return m_started;
}

void ShopFixture::stopProgram()
{
    if (m_started)
        endShop();
    m_started = false;
}

bool ShopFixture::login(const QString &name, const QString &password)
{
    if (!m_started)
        startProgram();
    Form1->show();
    // A name that is not in the list gives -1, and that index leaves no entry chosen.
    const int at = Form1->DBLookupComboBox1->findText(name, Qt::MatchExactly);
    Form1->DBLookupComboBox1->setCurrentIndex(at);
    Form1->Edit1->setText(password);
    // Enter in the password field submits the form; success is judged only by whether the main
    // window is now shown.
    pressEnter(Form1->Edit1);
    return mainForm && mainForm->isVisible();
}

bool ShopFixture::loginAsAdministrator() { return login(kAdministratorName, initialAdminPassword()); }

QueryResult ShopFixture::rows(const QString &sql, const QVariantList &params)
{
    // This connection is apart from the program's, so it sees only data the program has committed.
    Database db;
    db.open(file(QStringLiteral("shouji.db")));
    return db.query(sql, params);
}

QString ShopFixture::scalar(const QString &sql, const QVariantList &params)
{
    Database db;
    db.open(file(QStringLiteral("shouji.db")));
    return db.scalar(sql, params);
}

void ShopFixture::exec(const QString &sql, const QVariantList &params)
{
    Database db;
    db.open(file(QStringLiteral("shouji.db")));
    db.exec(sql, params);
}

void ShopFixture::addOperator(const QString &name, const QString &password, const QStringList &rights)
{
    // Only the hash is stored. Each right then becomes one row keyed by the operator's name; an
    // empty list adds none.
    exec(QStringLiteral("insert into 操作员([操作员],[密码]) values(?,?)"), {name, hashPassword(password)});
    for (const QString &r : rights)
        exec(QStringLiteral("insert into 权限清单([bianhao],[quanxianming]) values(?,?)"), {name, r});
}

QWidget *ShopFixture::form(const QString &instance) { return Forms::find(instance); }

QAction *ShopFixture::action(const QString &name)
{
    QAction *a = mainForm ? mainForm->findChild<QAction *>(name) : nullptr;
    // A missing action records a non-fatal failure that names it and returns null, so callers such
    // as trigger must check the result.
    EXPECT_NE(a, nullptr) << name.toStdString();
    return a;
}

void ShopFixture::type(QWidget *input, const QString &text)
{
    input->setFocus();
    // Each character as a key press carrying its text, so Chinese can be typed too.
    for (const QChar ch : text) {
        // toLatin1 yields 0 outside Latin-1. Printable ASCII such as 'a' goes through keyClick
        // with a real key code; anything else, such as '中' or a tab, is sent as Key_unknown
        // carrying the character as text.
        const char ascii = ch.toLatin1();
        if (ch.unicode() < 128 && ascii >= ' ')
            QTest::keyClick(input, ascii);
        else
            QTest::sendKeyEvent(QTest::Click, input, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void ShopFixture::setText(QLineEdit *input, const QString &text)
{
    input->setFocus();
    // setText sends no key events, unlike type, so handlers tied to key presses or user edits do
    // not run.
    input->setText(text);
}

void ShopFixture::pressEnter(QWidget *input)
{
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Return);
}

void ShopFixture::click(QAbstractButton *button)
{
    // An ASSERT in a void function returns from it, so a null button fails the test without being
    // dereferenced.
    ASSERT_NE(button, nullptr);
    button->click();
}

void ShopFixture::trigger(const QString &actionName)
{
    if (QAction *a = action(actionName))
        a->trigger();
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The empty result covers a tool that does not start, a run longer than 20 seconds and a
    // non-zero exit alike.
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool saveScreenshot(QWidget *widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(SHOUJI_SCREENSHOT_DIR));
    const QPixmap pixmap = widget->grab();
    // The picture format follows the .png suffix; the result is false when the file cannot be
    // written.
    return pixmap.save(QDir(QStringLiteral(SHOUJI_SCREENSHOT_DIR)).filePath(name + QStringLiteral(".png")));
}
