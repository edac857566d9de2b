#pragma once
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantList>
#include <memory>
#include "data/database.h"
#include "platform/daytext.h"
#include "platform/filedialogs.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/reportpreview.h"
#include "platform/shell.h"

class QAction;
class QWidget;

// Starts the whole program in a fresh folder with a fresh delivered database,
// with every message box, file dialog, modal showing and launcher scripted.
class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Brings the database up to date and creates every form, as start-up
    // does (call once per test); false when start-up ends the program.
    bool startProgram();
    // Frees every form again, as at the end of a run.
    void stopProgram();
    void restartProgram() { stopProgram(); startProgram(); }
    // Shows the login form and logs in; returns whether the main window showed.
    bool login(const QString &name, const QString &password);
    bool loginAsAdministrator();

    QString folder() const { return m_dir->path(); }
    QString file(const QString &name) const { return QDir(m_dir->path()).filePath(name); }

    // Reads and writes the database on a connection of the test's own.
    QueryResult rows(const QString &sql, const QVariantList &params = {});
    QString scalar(const QString &sql, const QVariantList &params = {});
    void exec(const QString &sql, const QVariantList &params = {});
    // Adds an operator with a hashed password and the given rights.
    void addOperator(const QString &name, const QString &password, const QStringList &rights = {});

    // A form by instance name and a control of it by object name.
    QWidget *form(const QString &instance);
    template <class T>
    T *control(const QString &instance, const QString &name)
    {
        QWidget *f = form(instance);
        T *c = f ? f->findChild<T *>(name) : nullptr;
        EXPECT_NE(c, nullptr) << instance.toStdString() << "." << name.toStdString();
        return c;
    }
    QAction *action(const QString &name);

    void type(QWidget *input, const QString &text);
    void setText(QLineEdit *input, const QString &text);
    void pressEnter(QWidget *input);
    void click(QAbstractButton *button);
    void trigger(const QString &actionName);

    Msg::Script messages;
    FileDialogs::Script fileDialogs;
    Modal::Script modal;
    Shell::Script shell;
    ReportPreview::Script previews;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_oldHome;
    bool m_started = false;
};


// Saves a picture of a widget as build/screenshots/<name>.png.
bool saveScreenshot(QWidget *widget, const QString &name);
// The text of a PDF as pdftotext reads it, laid out as on the page; empty when unreadable.
QString pdfText(const QString &path);
QString deliveredDatabase();
// Makes a database file at path by running sql on it, outside the program's own connection.
void writeDatabaseFile(const QString &path, const char *sql);
