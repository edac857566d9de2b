// Reading .xls workbooks as the IMEI import does: a one-cell file at IV65536
// and a full sheet of 65,535 IMEIs, with time and memory; run by hand, not a
// test.
//
//   bench_xlsreader [corner-cell.xls]
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>
#include "platform/exportwriters.h"
#include "platform/guard.h"
#include "platform/report.h"
#include "platform/xlsreader.h"

namespace {

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return double(f.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

// Processor time of this process, apart from what other programs on the
// machine take from the clock on the wall.
qint64 cpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024;
}

// Reads the IMEI column as the import does; the median of five runs.
void measure(const char *what, const QString &path)
{
    QList<qint64> times, cpu;
    int imeis = 0;
    double held = 0;
    for (int run = 0; run < 5; ++run) {
        const double before = residentMb();
        QElapsedTimer t;
        t.start();
        const qint64 cpuStart = cpuMicroseconds();
        const XlsReader sheet(path, QStringLiteral("sheet1"));
        const int column = sheet.column(QStringLiteral("串码"));
        imeis = 0;
        for (int r = 0; r < sheet.rowCount(); ++r)
            imeis += !sheet.text(r, column).trimmed().isEmpty();
        times.append(t.nsecsElapsed() / 1000);
        cpu.append(cpuMicroseconds() - cpuStart);
        held = qMax(held, residentMb() - before);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-36s %6d IMEIs  %7.1f ms (processor %7.1f ms)  held %5.1f MB  process peak %5.1f MB\n", what, imeis,
                double(times[2]) / 1000, double(cpu[2]) / 1000, held, peakMb());
}

} // namespace

int main(int argc, char **argv)
{
    try {
        const QString corner = argc > 1
            ? QString::fromLocal8Bit(argv[1])
            : QStringLiteral(SHOUJI_SOURCE_DIR "/tests/fixtures/hostile/import-corner-cell.xls");
        measure("one cell at IV65536 (5.6 KB)", corner);

        QTemporaryDir dir;
        ReportRows full({QStringLiteral("串码"), QStringLiteral("备注")}, {});
        for (int i = 0; i < 65535; ++i)
            full.append({QString::number(860000000000000LL + i), QStringLiteral("批次%1").arg(i % 50)});
        full.setNumeric({0});
        const QString path = dir.filePath(QStringLiteral("full.xls"));
        writeXls(full, path);
        measure(qPrintable(QStringLiteral("a full sheet of IMEIs (%1 KB)").arg(QFile(path).size() / 1024)), path);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", errorText(e).toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
