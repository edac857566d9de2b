// Any bytes given to the .xls reader end in sheets read or in an AppError:
// never a crash, a hang or memory out of proportion to the file. The ordinary
// tests run this over the regression corpus; built with libFuzzer (see
// fuzz/CMakeLists.txt) it searches for inputs that break the rule.
#include "platform/apperror.h"
#include "platform/biff8compoundfile.h"
#include "platform/xlsreader.h"
#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The reader keeps no pointer into the bytes it is given.
    QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    // Bytes that are no compound file are taken for a workbook stream and
    // wrapped in one, so that mutations reach the records whatever their length.
    static const QByteArray signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (!file.startsWith(signature)) {
        QBuffer wrapped;
        wrapped.open(QIODevice::WriteOnly);
        writeCompoundFile(wrapped, file);
        file = wrapped.data();
    }
    const QString path = QStringLiteral("fuzz.xls");
    QStringList names;
    try {
        names = XlsReader::sheetNames(file, path);
    } catch (const AppError &) {
        return 0;
    }
    const Biff8::Workbook book(file);
    constexpr int kSheetsTried = 8;
    for (int i = 0; i < qMin(int(names.size()), kSheetsTried); ++i) {
        // The reader picks the first sheet of a name, in any case.
        bool first = true;
        for (int k = 0; k < i; ++k)
            first = first && names.at(k).trimmed().compare(names.at(i).trimmed(), Qt::CaseInsensitive) != 0;
        if (!first)
            continue;
        Biff8::Sheet cells;
        try {
            cells = book.sheet(i);
        } catch (const Biff8Error &) {
            continue;
        }
        const XlsReader sheet(file, path, names.at(i));
        sheet.findColumn(QStringLiteral("串码"));
        for (const Biff8::Cell &c : cells.cells) {
            if (c.row == 0)
                continue;
            try {
                if (c.kind == Biff8::CellKind::Number && sheet.text(c.row - 1, c.column).isEmpty())
                    __builtin_trap(); // a number always reads as something
            } catch (const AppError &) {
                if (c.kind != Biff8::CellKind::Boolean && c.kind != Biff8::CellKind::Error)
                    __builtin_trap(); // only TRUE/FALSE and error values refuse
            }
        }
    }
    return 0;
}
