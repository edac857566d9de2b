#pragma once
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include "platform/exporttable.h"

class QPagedPaintDevice;
class QPainter;

// A printed slip or report described in code by bands:
//
//   title (first page only, large type)
//   page header (every page)
//   for each section: its heading lines, its column heads (repeated on every
//     page its lines continue on), one line per row, its summary lines
//   summary (after the last section)
//   page footer (every page): printing date and time, page N of M
//
// Pages are laid out in points; the same description gives the same pages in
// the preview, the PDF and on paper of the same size.

// The rows a section prints: any list, cells as text. A report shares its
// rows with every copy of it and never changes them; they must not change
// while a report holds them (a list's rows as Dataset::heldRows() gives
// them, or ReportRows).
using ReportSource = std::shared_ptr<const ExportTable>;

// A plain list of rows held in memory; filled before a report takes it.
class ReportRows : public ExportTable {
public:
    ReportRows() = default;
    ReportRows(QStringList titles, QList<QStringList> rows)
        : m_titles(std::move(titles)), m_rows(std::move(rows)) {}

    void append(const QStringList &row) { m_rows.append(row); }
    int columnCount() const override { return int(m_titles.size()); }
    QString title(int column) const override { return m_titles.value(column); }
    int rowCount() const override { return int(m_rows.size()); }
    QString cell(int row, int column) const override { return m_rows.value(row).value(column); }
    bool isNumeric(int column) const override { return m_numeric.contains(column); }
    void setNumeric(const QList<int> &columns) { m_numeric = columns; }

private:
    QStringList m_titles;
    QList<QStringList> m_rows;
    QList<int> m_numeric;
};

// One text of a header or summary line: caption followed by a value.
struct ReportField {
    enum Kind {
        Text,       // the fixed value
        PageRow,    // the value of `column` in the first line printed on the page
                    // (the last line printed before it when the page has none)
        Sum,        // the sum of `column` over the rows of the section the line
                    // belongs to (the last section for the page header and the
                    // report summary); cells that are not numbers count as 0,
                    // and rows that know their sums (ExportTable::knownSum) give them
        Count,      // the number of rows of that section
    };
    Kind kind = Text;
    QString caption;
    QString value;
    int column = -1;
    QString suffix;          // printed after the value, e.g. a currency unit
    double width = 1;        // share of the line's width
    Qt::Alignment align = Qt::AlignLeft;

    static ReportField text(const QString &caption, const QString &value = QString(), double width = 1);
    static ReportField pageRow(const QString &caption, int column, double width = 1);
    static ReportField sum(const QString &caption, int column, const QString &suffix = QString(), double width = 1);
    static ReportField count(const QString &caption, const QString &suffix = QString(), double width = 1);
};

// A line of fields side by side, or a thin horizontal rule.
struct ReportLine {
    ReportLine() = default;
    ReportLine(std::initializer_list<ReportField> f) : fields(f) {}
    static ReportLine makeRule() { ReportLine l; l.rule = true; return l; }
    // A single text across the page.
    static ReportLine across(const QString &text, Qt::Alignment align = Qt::AlignLeft);

    QList<ReportField> fields;
    bool rule = false;
    bool bold = false;
};

struct ReportColumn {
    static constexpr int kRunningNumber = -2;
    QString title;
    int source = -1;             // column of the section's rows, or kRunningNumber
    double width = 1;            // share of the page width
    Qt::Alignment align = Qt::AlignLeft;
    bool numeric = false;        // written as a number when saved as a spreadsheet
};

struct ReportSection {
    QList<ReportLine> heading;   // printed once, before the column heads
    QList<ReportColumn> columns;
    ReportSource rows;
    QList<ReportLine> summary;   // printed once, after the last row; sums are over this section
    // Cells too long for their column wrap onto further lines, which makes
    // every line be measured before the first page shows: fine for slips.
    // Set, they are cut short with "…" on one line instead: every line has
    // one height, so pages follow by arithmetic however long the list.
    bool oneLine = false;
};

struct Report {
    Report();

    QString name;                // window caption and proposed file name
    QStringList title;
    QList<ReportLine> pageHeader;
    QList<ReportSection> sections;
    QList<ReportLine> summary;   // after the last section; sums are over the last section

    // Page footer: caption, the printing date and time (the text given, or now
    // in the format), and the page number text with %1 for N and %2 for M.
    QString printedCaption;
    QString printedAt;
    QString printedAtFormat;
    QString pageNumberText;

    QPageLayout pageLayout;      // A4 portrait, 10 mm margins
    QString fontFamily;          // empty: a family that has Chinese
    int fontSize = 9;            // points
    int titleFontSize = 16;

    ReportSection &addSection() { sections.append(ReportSection()); return sections.last(); }
};

// The family used when a report names none: one with Chinese glyphs, so that
// PDFs embed them.
QString reportFontFamily();

// A band line of a page (its number counts the page's bands from the top,
// the page footer last) and where it stands, in points within the printable
// area.
struct ReportMatch {
    int page = -1;
    int line = -1;
    QRectF rect;
};

// A report laid out on pages of a given printable size. Making it finds where
// every page begins, without measuring or reading the rows of a section of
// one-line cells (ReportSection::oneLine); a page is laid out in full only
// when it is painted, its texts are asked for, or a search shows it.
class ReportDocument {
public:
    ReportDocument(const Report &report, const QSizeF &printableSizePoints);
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    int pageCount() const;
    QSizeF printableSize() const; // points
    // Paints one page; the painter's origin is the printable area's corner
    // and its unit is the point.
    void paintPage(QPainter &painter, int page) const;
    // The texts printed on a page, one string per band line, in order; cells
    // cut short on paper give their whole text here.
    QStringList pageTexts(int page) const;

    using Match = ReportMatch;
    // The first band line after `after` whose text contains the search text
    // (case-insensitive), going round from the last page to the first; page
    // -1 when there is none. The texts of rows and fixed bands are read page
    // by page with their places worked out by arithmetic: nothing is measured
    // or drawn until the page found is shown.
    Match findNext(const QString &text, const Match &after = Match()) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Renders every page onto a device (a QPdfWriter or a QPrinter), using the
// device's own page layout, reporting the pages done; a false answer of the
// progress stops it (a printer's job is aborted) and gives false. Throws
// AppError when the device cannot be painted.
bool renderReport(const Report &report, QPagedPaintDevice &device, const ExportProgress &progress = {});
// Writes the report as a PDF in the report's page layout, as a whole file
// (WholeFile): a failed or cancelled write leaves no file, and an earlier file
// of that name as it was. Returns false when cancelled; throws AppError saying
// why when the file cannot be written.
bool writePdf(const Report &report, const QString &path, const ExportProgress &progress = {});
// Every text of every page, pages separated by a form feed; for checks of what a slip prints.
QString reportText(const Report &report);

// The detail rows of a report as a list (the report must outlive it): the column titles of the first section,
// its rows, then for each further section a blank line, its titles and its rows.
class ReportSheet : public ExportTable {
public:
    explicit ReportSheet(const Report &report);
    int columnCount() const override;
    QString title(int column) const override;
    int rowCount() const override;
    QString cell(int row, int column) const override;
    bool isNumeric(int column) const override;

private:
    QString sectionCell(const ReportSection &s, int row, int column) const;
    const Report &m_report;
    struct Part { int section; int first; int titleRow; };
    QList<Part> m_parts;
    int m_rows = 0;
    int m_columns = 0;
};
