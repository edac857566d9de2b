#pragma once
// What the benches beside the bare engine share: timing, a private copy of a
// makehistory database, and the bare engine (sqlite3 C API) on that copy.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTableView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <vector>
#include <sqlite3.h>
#include "app/startup.h"
#include "bench/programfoldercopy.h"
#include "platform/datagrid.h"
#include "platform/rowsource.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/reportpreview.h"

namespace bench {

inline double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// The middle of the times of the rounds.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The text of the grid's first visible row in a column.
inline QString topCell(DataGrid *grid, const QString &field)
{
    QTableView *v = grid->view();
    const int row = std::max(0, v->rowAt(0));
    return v->model()->index(row, grid->columnOf(field)).data().toString();
}

// Paints the grid until its top row shows (the rows may arrive from the
// reading connection): the time taken.
inline double paintedWithin(DataGrid *grid, const QString &field, const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    guard(step);
    for (;;) {
        grid->repaint();
        if (!topCell(grid, field).isEmpty() || t.elapsed() > 60000)
            break;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return ms(t);
}

// A repaint of the grid whose rows are held: what painting alone costs.
inline double paintCost(DataGrid *grid)
{
    grid->repaint();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 5; ++i)
        grid->repaint();
    return ms(t) / 5;
}

// Runs a step as a screen's command runs (an error is shown, not thrown) and times it.
inline double timed(const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    guard(step);
    return ms(t);
}

[[noreturn]] inline void die(const QString &what)
{
    std::fprintf(stderr, "bench: %s\n", what.toLocal8Bit().constData());
    std::exit(1);
}

// Resident ("VmRSS:") or peak ("VmHWM:") memory of this process, in MB;
// resetPeak() starts the peak again from what is resident now.
inline double memoryMB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The longest time the window's event loop went without a turn, watched by a
// timer that wants to run every 5 ms.
class StallWatch : public QObject {
public:
    StallWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_worst = std::max(m_worst, ms(m_since));
            m_since.start();
        });
    }
    void start()
    {
        m_worst = 0;
        m_since.start();
        m_timer.start();
    }
    double worstSoFar() const { return std::max(m_worst, ms(m_since)); }
    double stop()
    {
        m_timer.stop();
        return std::max(m_worst, ms(m_since));
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    double m_worst = 0;
};

// A title clicked with the grid at its top (the caller makes the first row
// current): the time until the top screen shows the new order, and until the
// whole order is known.
struct TitleClick {
    double firstScreen;
    double wholeOrder;
    double longestWait;   // the window's, until the first screen
};
inline TitleClick clickTitle(DataGrid *grid, RowSource *list, const QString &field)
{
    grid->findChild<QScrollBar *>(QStringLiteral("verticalScrollBar"))->setValue(0);
    grid->repaint();
    bool seen = false;
    // The same rows reordered, or, on rows written since, the list read again.
    const QMetaObject::Connection c = QObject::connect(list, &RowSource::rowsReordered, [&] { seen = true; });
    const QMetaObject::Connection again = QObject::connect(list, &RowSource::rowsRefreshed, [&] { seen = true; });
    StallWatch watch;
    watch.start();
    QElapsedTimer clock;
    clock.start();
    grid->titleClicked(grid->columnOf(field), false);
    while (!seen && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    paintedWithin(grid, field, [] {});
    const double first = ms(clock);
    const double wait = watch.stop();
    QObject::disconnect(c);
    QObject::disconnect(again);
    list->waitForRows();
    return {first, ms(clock), wait};
}

// The whole program, off screen, on a private copy of the history named on the
// command line (see programfoldercopy.h), with every box, dialog and preview
// answered. The copy's pages are put on disk, so that the first commit timed
// does not pay for them. The caller makes the forms once the copy is as it
// wants it.
class ShopRun {
    struct Offscreen {
        Offscreen() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    };

public:
    // With makeArguments, a run given no database has makehistory make one
    // with them in the program folder.
    ShopRun(const char *program, int &argc, char **argv, const QStringList &makeArguments = {}) : app(argc, argv)
    {
        prepareApplication();
        QElapsedTimer t;
        t.start();
        if (argc < 2 && !makeArguments.isEmpty()) {
            path = makeHistory(program, makeArguments);
            if (!path.isEmpty())
                std::printf("made the database (makehistory) in %.1f s\n", t.elapsed() / 1000.0);
        } else {
            path = copyIntoProgramFolder(program, argc, argv, m_dir);
            if (!path.isEmpty())
                std::printf("copied the database in %.1f s\n", t.elapsed() / 1000.0);
        }
        if (!path.isEmpty())
            QProcess::execute(QStringLiteral("sync"), {path});
    }
    // The program folder, for the run's own files.
    QString folder() const { return m_dir.path(); }

private:
    QString makeHistory(const char *program, const QStringList &arguments)
    {
        const QString made = m_dir.filePath(QStringLiteral("shouji.db"));
        QProcess make;
        make.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        make.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("makehistory")),
                   QStringList{made} + arguments);
        if (!make.waitForFinished(600000) || make.exitStatus() != QProcess::NormalExit || make.exitCode() != 0) {
            std::fprintf(stderr, "%s: makehistory failed\n", program);
            return {};
        }
        QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner);
        qputenv("SHOUJI_HOME", m_dir.path().toLocal8Bit());
        return made;
    }

    Offscreen m_offscreen;
    QTemporaryDir m_dir;

public:
    ShopApplication app;
    QString path;   // the copy; empty when it failed, after saying why
    Msg::Script messages;
    Modal::Script modal;
    ReportPreview::Script previews;
};

// The bare engine on its own connection to the same file.
class Bare {
public:
    explicit Bare(const QString &path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK)
            die(QStringLiteral("cannot open %1").arg(path));
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~Bare() { sqlite3_close(m_db); }
    Bare(const Bare &) = delete;
    Bare &operator=(const Bare &) = delete;

    void exec(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            die(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    sqlite3_stmt *prepare(const QString &sql)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            die(QString::fromUtf8(sqlite3_errmsg(m_db)));
        return s;
    }
    // Binds numbers (doubles) and texts in order, steps up to maxRows (all
    // when negative) and resets; returns the rows seen.
    int run(sqlite3_stmt *s, std::initializer_list<QVariant> values, int maxRows = -1)
    {
        int i = 1;
        for (const QVariant &v : values) {
            if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(s, i++, v.toDouble());
            } else {
                const QByteArray u = v.toString().toUtf8();
                sqlite3_bind_text(s, i++, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
        }
        int rows = 0;
        while ((maxRows < 0 || rows < maxRows) && sqlite3_step(s) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rows;
    }
    // The same, every cell of the rows read as text, as a list reads them.
    double timeCells(const QString &sql, const QStringList &texts = {}, int maxRows = -1)
    {
        return time(sql, texts, maxRows, true);
    }
    // Prepares, binds the texts, steps up to maxRows, finalizes: the time taken.
    double time(const QString &sql, const QStringList &texts = {}, int maxRows = -1, bool cells = false)
    {
        QElapsedTimer t;
        t.start();
        sqlite3_stmt *s = prepare(sql);
        for (int i = 0; i < texts.size(); ++i) {
            const QByteArray v = texts[i].toUtf8();
            sqlite3_bind_text(s, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        int rows = 0;
        while ((maxRows < 0 || rows < maxRows) && sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; cells && c < sqlite3_column_count(s); ++c)
                sqlite3_column_text(s, c);
            ++rows;
        }
        sqlite3_finalize(s);
        return ms(t);
    }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace bench
