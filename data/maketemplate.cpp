// Writes an import template workbook: one sheet whose first row holds the
// given headings, with no data rows.
//
//   maketemplate <out.xls> <heading> [<heading> ...]
#include "platform/exportwriters.h"
#include "platform/guard.h"
#include <QStringList>
#include <cstdio>

namespace {
class Headings : public ExportTable {
public:
    explicit Headings(QStringList titles) : m_titles(std::move(titles)) {}
    int columnCount() const override { return int(m_titles.size()); }
    QString title(int column) const override { return m_titles.value(column); }
    int rowCount() const override { return 0; }
    QString cell(int, int) const override { return QString(); }

private:
    QStringList m_titles;
};
} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: maketemplate <out.xls> <heading> [<heading> ...]\n");
        return 2;
    }
    QStringList headings;
    for (int i = 2; i < argc; ++i)
        headings << QString::fromLocal8Bit(argv[i]);
    try {
        writeXls(Headings(headings), QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "maketemplate: %s\n", errorText(e).toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
