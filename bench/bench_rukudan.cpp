// Times the stock-in slip on a shop with 200,000 handsets in stock: importing
// a worksheet of 1,000 IMEIs, adding them as one batch (each checked against
// the batch, the slip and the stock), and saving the 1,000-line slip.
//
//   bench_rukudan [shop.db]
//
// Without a database one is made with makehistory (--stock 200000 --sales 1000).
#include <QDir>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <cstdio>
#include "app/startup.h"
#include "bench/benchsupport.h"
#include "data/dm1frm.h"
#include "handset/daoruchuanmafrm.h"
#include "handset/rukudanfrm.h"
#include "platform/exportwriters.h"
#include "platform/lineitemsheet.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/reportpreview.h"

namespace {

using bench::ms;

// Prints one result as an aligned row, with the label padded to 52 columns and the value to one
// decimal. It flushes at once, so every timing already taken stays visible if a later check dies.
void report(const char *what, double value, const char *unit)
{
    std::printf("%-52s %10.1f %s\n", what, value, unit);
    std::fflush(stdout);
}

// Ends the run with exit status 1 after naming the mismatch; each timed step checks its result
// through here.
[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_rukudan: %s\n", what.toLocal8Bit().constData());
    std::exit(1);
}

// One numeric column of consecutive IMEIs for writeXls: row r holds first + r, so 1,000 rows from
// 990000000000000 end at 990000000000999.
class ImeiSheet : public ExportTable {
public:
    explicit ImeiSheet(int rows, qint64 first) : m_rows(rows), m_first(first) {}
    int columnCount() const override { return 1; }
    QString title(int) const override { return QStringLiteral("串码"); }
    int rowCount() const override { return m_rows; }
    QString cell(int row, int) const override { return QString::number(m_first + row); }
    bool isNumeric(int) const override { return true; }

private:
    int m_rows;
    qint64 m_first;
};

// Queries run on the program's own connection, so the counts see what the slip has just saved.
QString scalar(const QString &sql) { return DM1->ADOConnection1.scalar(sql); }

} // namespace

int main(int argc, char **argv)
{
    // Given no database argument, makehistory builds one with these figures in the run's program
    // folder.
    bench::ShopRun run("bench_rukudan", argc, argv,
                       {QStringLiteral("--stock"), QStringLiteral("200000"), QStringLiteral("--sales"),
                        QStringLiteral("1000")});
    // An empty path means the copy or the make failed, and ShopRun has already said why.
    if (run.path.isEmpty())
        return 2;
    Msg::Script &messages = run.messages;
    createForms();
    std::printf("handsets in stock: %s\n", qPrintable(scalar(QStringLiteral("select count(*) from 库存资料"))));

    Trukudan *slip = rukudan;
    slip->FormShow();
    const int batch = 1000;
    const QString workbook = QDir(run.folder()).filePath(QStringLiteral("imeis.xls"));
    writeXls(ImeiSheet(batch, 990000000000000LL), workbook);

    QElapsedTimer t;
    t.start();
    slip->N1Click();
    daoruchuanma->Edit2->setText(workbook);
    daoruchuanma->BitBtn1Click();
    report("import 1,000 IMEIs from a worksheet", ms(t), "ms");
    // The import must bring in the whole batch; any other count stops the run before the timed
    // adds.
    if (slip->AdvSpinEdit1->value() != batch)
        die(QStringLiteral("import took %1 IMEIs").arg(slip->AdvSpinEdit1->value()));

    // The worst refusal: the last IMEI is in stock, so every other one is checked first.
    const QString stocked = scalar(QStringLiteral("select 串码 from 库存资料 order by rowid desc limit 1"));
    // The grid's last IMEI is kept so it can go back after the refusal, leaving the batch whole
    // for the timed add.
    const QString last = slip->AdvStringGrid2->cell(1, batch - 1);
    slip->AdvStringGrid2->setCell(1, batch - 1, stocked);
    messages.asked.clear();
    t.restart();
    slip->BitBtn5Click();
    report("add refused at the last of 1,000 IMEIs (in stock)", ms(t), "ms");
    // Only a message naming the stocked IMEI proves the clash was found at the very last row.
    if (!messages.lastText().contains(stocked))
        die(QStringLiteral("no refusal: %1").arg(messages.lastText()));
    slip->AdvStringGrid2->setCell(1, batch - 1, last);

    // This 1000 comes back in the printed slip's sum: 1,000 lines × 1000 = 1000000, checked at the
    // end.
    slip->Edit4->setText(QStringLiteral("1000"));
    slip->Edit5->setText(QStringLiteral("1100"));
    messages.asked.clear();
    t.restart();
    slip->BitBtn5Click();
    report("add a batch of 1,000 IMEIs with its checks", ms(t), "ms");
    // A question asked, or an empty last data row (kFirstDataRow + 999), means the batch did not
    // go in whole.
    if (!messages.asked.isEmpty() || slip->AdvStringGrid1->cell(1, Trukudan::kFirstDataRow + batch - 1).isEmpty())
        die(QStringLiteral("the batch was not added: %1").arg(messages.lastText()));

    const QString linesBefore = scalar(QStringLiteral("select count(*) from 入库明细"));
    // The save's question is answered no, so no print is made inside the timed save.
    messages.answer(false); // no printed slip
    t.restart();
    slip->BitBtn1Click();
    report("save the 1,000-line slip (checks, one transaction)", ms(t), "ms");
    // The saved lines are counted as the growth of the table, so rows that were already there do
    // not count.
    const int added = scalar(QStringLiteral("select count(*) from 入库明细")).toInt() - linesBefore.toInt();
    if (added != batch)
        die(QStringLiteral("saved %1 lines: %2").arg(added).arg(messages.lastText()));

    // The printed slip of those 1,000 lines, laid out as the preview would.
    t.restart();
    slip->PreviewSlip(slip->Label8->text());
    // The preview goes to the run's scripted previews, whose last text holds the laid-out slip.
    const QString text = run.previews.lastText();
    report("lay out the printed 1,000-line slip", ms(t), "ms");
    if (!text.contains(QStringLiteral("合计进价:1000000")))
        die(QStringLiteral("the printed slip lacks its sum"));

    // The forms are destroyed before main returns, while ShopRun's application and database copy
    // still exist.
    destroyForms();
    return 0;
}
