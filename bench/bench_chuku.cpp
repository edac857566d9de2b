// Times the handset sale slip on a shop's worth of history: IMEI searches
// (one, many and no hits), member card look-ups and saving a slip of 100
// handsets, through the screen itself. Run by hand, not a test:
//
//   bench_chuku <history.db>     (a database made by makehistory)
//
// The database is copied into a temporary program folder first, so the file
// given stays as it was made.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include "app/startup.h"
#include "bench/benchsupport.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "handset/chukufrm.h"
#include "platform/guard.h"
#include "platform/lineitemsheet.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/reportpreview.h"

namespace {

using bench::ms;

// Prints the label padded to 48 columns and the time to one decimal, then flushes so each figure
// is out before a later step can end the run.
void report(const char *what, double value)
{
    std::printf("%-48s %9.1f ms\n", what, value);
    std::fflush(stdout);
}

// Runs the step once per value and reports the median and the slowest.
void timeEach(const char *what, const QStringList &values, const std::function<void(const QString &)> &step)
{
    // Every call here passes at least two values; an empty list would leave nothing to take a
    // median of.
    std::vector<double> times;
    for (const QString &v : values) {
        QElapsedTimer t;
        t.start();
        step(v);
        times.push_back(ms(t));
    }
    // The median is the element at size/2, so for an even count it is the upper of the two middle
    // times: with the four many-hit searches it is times[2], the third fastest.
    std::sort(times.begin(), times.end());
    std::printf("%-48s %9.1f ms median, %.1f ms slowest of %zu\n", what, times[times.size() / 2], times.back(),
                times.size());
    std::fflush(stdout);
}

// Each row's first field as text, from the data module's main connection; a row without fields
// gives an empty string.
QStringList column(const QString &sql)
{
    QStringList out;
    for (const QStringList &row : DM1->ADOConnection1.query(sql).rows)
        out << row.value(0);
    return out;
}

// The table name goes straight into the SQL, so only the fixed names below are passed; the count
// comes back as the text scalar gives it.
QString count(const QString &table)
{
    return DM1->ADOConnection1.scalar(QStringLiteral("select count(*) from ") + table);
}

} // namespace

int main(int argc, char **argv)
{
    bench::ShopRun run("bench_chuku", argc, argv);
    Msg::Script &messages = run.messages;
    // Exit code 2 is for a run that could not be set up, apart from the 1 used for the failures
    // below.
    if (run.path.isEmpty())
        return 2;
    // Success is judged by whether the sale slip form exists, not by createForms' result.
    createForms();
    if (!chuku) {
        std::fprintf(stderr, "bench_chuku: the sale slip was not made\n");
        return 1;
    }
    std::printf("%s sale lines, %s handsets in stock, %s members\n",
                qPrintable(count(QStringLiteral("出库明细"))), qPrintable(count(QStringLiteral("库存资料"))),
                qPrintable(count(QStringLiteral("会员卡信息"))));

    Tchuku *s = chuku;
    // The slip's fields are filled and the window shown and its events run before any timing, so
    // the first search does not pay for laying out the screen.
    s->Edit2->setText(QStringLiteral("张伟"));
    s->Edit5->setText(QStringLiteral("张伟"));
    s->resize(1100, 700);
    s->show();
    QApplication::processEvents();
    if (s->ComboBox3->currentText().isEmpty())
        s->ComboBox3->setEditText(QStringLiteral("零售"));
    s->Edit7->setText(QStringLiteral("1999"));

    // Handsets spread over the stock, and cards spread over the members.
    const QStringList imeis = column(QStringLiteral("select 串码 from 库存资料 where rowid % 800 = 0 limit 220"));
    const QStringList cards = column(QStringLiteral("select 会员卡号 from 会员卡信息 where rowid % 499 = 0 limit 20"));
    if (imeis.size() < 220 || cards.isEmpty()) {
        std::fprintf(stderr, "bench_chuku: too little stock or no members\n");
        return 1;
    }

    auto search = [&](const QString &text) {
        s->Edit6->setText(text);
        guard([&] { s->Edit6KeyDown(); });
    };
    timeEach("IMEI search, one hit (added to the slip)", imeis.mid(0, 20), search);
    // Empties the slip's data columns 1 to SlipColumns-1 of the 20 handsets just added.
    s->AdvStringGrid1->clearDataColumns(1, Tchuku::SlipColumns - 1);
    timeEach("IMEI search, many hits (pick list)", {QStringLiteral("8612"), QStringLiteral("00001"),
                                                    QStringLiteral("3"), QStringLiteral("861")},
             [&](const QString &text) {
                 search(text);
                 s->SpeedButton1->click();
             });
    timeEach("IMEI search, no hit", {QStringLiteral("ZZZ"), QStringLiteral("999999999999999")}, search);
    timeEach("card look-up (with the member's purchases)", cards, [&](const QString &card) {
        s->Edit11->setText(card);
        guard([&] { s->Edit11KeyDown(); });
    });

    // Not asked for, but an operator meets them on the same screen.
    timeEach("customer and phone lists dropped down", {QStringLiteral("ComboBox1"), QStringLiteral("ComboBox2")},
             [&](const QString &name) {
                 auto *box = s->findChild<QComboBox *>(name);
                 // F4 drops a QComboBox's list down as the operator's key would; hidePopup closes
                 // it again before the next step.
                 QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
                 QApplication::sendEvent(box, &f4);
                 box->hidePopup();
             });
    // The empty value is the case of sales without a card.
    timeEach("purchases of a card, and of sales without one", {cards.first(), QString()}, [&](const QString &card) {
        s->Edit11->setText(card);
        s->BitBtn10->click();
    });

    const QString stockBefore = count(QStringLiteral("库存资料"));
    const QString slipsBefore = count(QStringLiteral("出库单"));
    // Only BitBtn1Click is timed: filling the slip and looking up the card come first. The asked
    // list is cleared, so only this save's messages are printed. The question is answered with
    // print.
    auto saveSlip = [&](const QStringList &slip, bool print, const char *what) {
        s->AdvStringGrid1->clearDataColumns(1, Tchuku::SlipColumns - 1);
        for (const QString &imei : slip)
            guard([&] { s->AddHandsetToSlip(imei); });
        s->Edit11->setText(cards.first());
        guard([&] { s->Edit11KeyDown(); });
        messages.asked.clear();
        messages.answer(print);
        QElapsedTimer t;
        t.start();
        guard([&] { s->BitBtn1Click(); });
        report(what, ms(t));
        for (const Msg::Asked &a : messages.asked)
            if (a.kind != Msg::Kind::Question)
                std::printf("  message: %s\n", qPrintable(a.text));
    };
    // Both saves use handsets the single searches never saved, and neither save reuses the
    // other's.
    saveSlip(imeis.mid(20, 100), false, "save of a 100-handset slip");
    saveSlip(imeis.mid(120, 100), true, "save of a 100-handset slip, printed slip built");
    // The counts before and after show whether the saves took handsets from stock and added slips,
    // so a save that failed without a message is still seen.
    std::printf("handsets in stock %s -> %s, sale slips %s -> %s\n", qPrintable(stockBefore),
                qPrintable(count(QStringLiteral("库存资料"))), qPrintable(slipsBefore),
                qPrintable(count(QStringLiteral("出库单"))));

    destroyForms();
    return 0;
}
