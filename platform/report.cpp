/*
 * Lays out a described report on pages, then paints, searches, prints or exports it. The report
 * has title lines, page header lines, and sections that each hold heading lines, column heads,
 * rows and summary lines, followed by a report summary. ReportDocument's constructor builds fonts
 * at ten times the printed size, computes column edges and measures every band. It then runs flow
 * once over the whole report to record where each page begins. paintPage, pageTexts and findNext
 * rerun flow for a single page from that record, so only page starts are kept between calls.
 * renderReport drives a paged device through a cancellable progress callback, writePdf wraps it in
 * a file, reportText joins page texts, and ReportSheet shows the sections as one flat table.
 */
#include "platform/report.h"
#include "platform/guard.h"
#include "platform/numbertext.h"
#include "platform/wholefile.h"
#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

// ---- description ----

ReportField ReportField::text(const QString &caption, const QString &value, double width)
{
    // Text fields carry their value directly; column -1 means no source column is ever read for
    // them.
    return {Text, caption, value, -1, QString(), width};
}

// The value is read when the page is drawn, from this source column of the page's data row
// (Page::dataRow), so it can differ from page to page.
ReportField ReportField::pageRow(const QString &caption, int column, double width)
{
    return {PageRow, caption, QString(), column, QString(), width};
}

// The field shows caption, then the formatted total of the source column for the section the field
// belongs to, then the suffix.
ReportField ReportField::sum(const QString &caption, int column, const QString &suffix, double width)
{
    return {Sum, caption, QString(), column, suffix, width};
}

// Shows the row count of the field's section, or 0 when the section index is invalid (the page
// header and report summary use the last section).
ReportField ReportField::count(const QString &caption, const QString &suffix, double width)
{
    return {Count, caption, QString(), -1, suffix, width};
}

// A line made of a single caption-less text field with the requested alignment.
ReportLine ReportLine::across(const QString &text, Qt::Alignment align)
{
    ReportField f = ReportField::text(QString(), text);
    f.align = align;
    ReportLine l;
    l.fields << f;
    return l;
}

// Defaults are a caption and timestamp format for the print date in the footer, and a page number
// template whose %1 and %2 footerRight replaces. The page is A4 portrait with 10 mm margins.
Report::Report()
    : printedCaption(QStringLiteral("打印日期：")),
      printedAtFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
      pageNumberText(QStringLiteral("第%1页 共%2页")),
      pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                 QPageLayout::Millimeter)
{
}

QString reportFontFamily()
{
    // Chosen once per process through a function-local static. It is the first installed family
    // from a fixed preference list, else the first Simplified Chinese family the font database
    // lists, else the default QFont family.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString &preferred : {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                                         QStringLiteral("Noto Sans SC"), QStringLiteral("SimSun")})
            if (families.contains(preferred))
                return preferred;
        const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        if (!chinese.isEmpty())
            return chinese.first();
        return QFont().family();
    }();
    return family;
}

// ---- layout ----

namespace {

// Texts are measured and drawn with fonts ten times the printed size in a
// coordinate system scaled down by ten, so that rounded glyph advances of a
// small pixel size never make measuring and drawing disagree.
constexpr qreal kTextScale = 10;
// Left and right padding inside each cell or field, in points. Every measured height adds 2 *
// kPadY, and drawn rectangles are inset by the same amounts, so measuring and painting agree.
constexpr qreal kPadX = 2.5; // points
constexpr qreal kPadY = 1.5;
// Height of a rule line, which is drawn as one horizontal line through its middle.
constexpr qreal kRuleHeight = 5;
// Extra space under the last title line. measure adds it to that line's height, and paintPage
// leaves it out of the text rectangle.
constexpr qreal kTitleGap = 4;
// Pen width, in points, of cell borders, rules and the footer separator.
constexpr qreal kGridPen = 0.5;

// Reads a cell as a number for sums; a text that cannot be read counts as 0.
double numberOf(const QString &text)
{
    // The usual cell, a plain number (optional minus, digits, at most one
    // point), read without the copies of the general path: sums run over
    // every row of a long list before its first page shows.
    char plain[32];
    const qsizetype n = text.size();
    // The fast path applies only to texts of 1 to 32 characters. Each character must be a digit,
    // the first point, or a leading minus, and is copied as one ASCII byte. For example, "-12.5"
    // passes with 3 digits and 1 point, while "1,000" stops at the comma and goes to the general
    // path.
    if (n > 0 && n <= qsizetype(sizeof plain)) {
        int digits = 0, points = 0;
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c >= u'0' && c <= u'9')
                ++digits;
            else if (!(c == u'.' && points++ == 0) && !(c == u'-' && i == 0))
                break;
            plain[i] = char(c);
        }
        double v = 0;
        // i == n means every character was accepted, and digits > 0 rules out "-" or "." alone.
        // from_chars must also consume all n bytes, or the general path decides.
        if (i == n && digits > 0) {
            const auto [end, error] = std::from_chars(plain, plain + n, v);
            if (error == std::errc() && end == plain + n)
                return v;
        }
    }
    double v = 0;
    if (parseNumber(text, &v))
        return v;
    bool ok = false;
    v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// A text as one line of a width (in the font's units), cut short with "…".
QString oneLine(const QFontMetricsF &fm, const QString &text, qreal width)
{
    // Newlines become spaces before eliding, so the result is always a single line. The width is
    // in font units, that is, points times kTextScale.
    return fm.elidedText(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')), Qt::ElideRight, width);
}

} // namespace

// Holds a copy of the report, the fonts, measured heights and recorded page starts. Any page's
// bands are recomputed from pages[page].start rather than stored.
struct ReportDocument::Impl {
    // The kinds appear in flow order; End marks that no band remains.
    enum Kind { Title, PageHeader, Heading, Heads, Row, SectionSummary, Summary, End };
    struct Band {
        Kind kind;
        int section;
        // index is the line or row within its list; section is -1 for title, page header and
        // report summary bands.
        int index;
        // Top of the band measured from the printable area's top, in points; h is its height.
        qreal y;
        qreal h;
    };
    // A band of the flow: title and page header come with the pages; then
    // per section its heading lines, column heads, rows and summary lines;
    // then the report summary.
    struct Place {
        // A position in the flow. The fields mean the same as in Band, but there is no geometry.
        Kind kind;
        int section;
        int index;
    };
    // Where a page begins, and the line its page values come from.
    struct Page {
        // The place where flow resumes for this page, placed after the page's title, header and
        // any repeated column heads.
        Place start;
        // Both stay -1 while no row has been seen on or before the page, and fieldText then leaves
        // PageRow values empty.
        int dataSection = -1;
        int dataRow = -1;
    };
    struct SectionHeights {
        QList<qreal> heading;
        qreal heads = 0;
        qreal lead = 0;           // heading, heads and first line: kept together
        QList<qreal> summary;
        qreal summaryAll = 0;     // summary lines: kept together when they fit
        qreal row = 0;            // of every line, unless wrapped
        // Empty for one-line sections, which use `row` for every line. flow's fast path checks
        // this emptiness.
        std::vector<qreal> rows;  // of each line, when wrapped
        qreal rowHeight(int r) const { return rows.empty() ? row : rows[size_t(r)]; }
    };

    Report report;
    QSizeF size;
    QFont body, bold, title;
    // Height in points of one body line (font height / kTextScale). It is the minimum content
    // height of every text line.
    qreal bodyLine = 0;
    // Space reserved at the foot of every page. bottom is the page height minus this, and it is
    // the limit that breaks() tests against.
    qreal footerHeight = 0;
    qreal bottom = 0;
    // Fixed once at construction so that every page shows the same time.
    QString printedAt;
    QList<QList<qreal>> columnEdges;      // per section, x of each column's left edge and the right end
    // The key packs the section into the high 32 bits and the column into the low 32; section 1,
    // column 3 gives 0x0000000100000003. It is mutable so that const painting can fill it.
    mutable QHash<quint64, QString> totals; // (section, column) -> formatted sum
    // Per-line heights of the title (the last one includes kTitleGap), the page header and the
    // report summary. summaryAll is the total of summaryH.
    QList<qreal> titleH, pageHeaderH, summaryH;
    qreal summaryAll = 0;
    QList<SectionHeights> heights;
    QList<Page> pages;

    const QFont &lineFont(const ReportLine &l) const { return l.bold ? bold : body; }

    // Height in points of a text wrapped to a width in points.
    qreal textHeight(const QFont &font, const QString &text, qreal width) const
    {
        const QFontMetricsF fm(font);
        // Fast path: no newline, and the whole text fits the width scaled to font units. Otherwise
        // newlines become line separators, the text wraps at words or anywhere, and the line
        // heights are summed. The result is at least one font line.
        if (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) <= width * kTextScale)
            return fm.height() / kTextScale;
        QTextLayout layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        qreal h = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width * kTextScale);
            line.setPosition(QPointF(0, h));
            h += line.height();
        }
        layout.endLayout();
        return std::max(h, fm.height()) / kTextScale;
    }

    // Draws a text inside a rectangle in points, wrapped when it does not fit
    // (elided instead when `oneLine`), centred vertically.
    void drawText(QPainter &p, const QFont &font, const QRectF &rect, const QString &text,
                  Qt::Alignment align, bool oneLine = false) const
    {
        // An empty text or a zero-width rectangle draws nothing.
        if (text.isEmpty() || rect.width() <= 0)
            return;
        const QFontMetricsF fm(font);
        const QRectF r(rect.x() * kTextScale, rect.y() * kTextScale, rect.width() * kTextScale,
                       rect.height() * kTextScale);
        p.save();
        p.scale(1 / kTextScale, 1 / kTextScale);
        p.setFont(font);
        // The clip reaches one font unit past the rectangle so that glyph edges on the border
        // survive, while longer text stays out of neighbouring cells.
        p.setClipRect(r.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
        const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
        // This is the same fit test as in textHeight, so a text measured as one line is also drawn
        // as one line.
        if (oneLine || (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) <= r.width())) {
            const QString shown = oneLine ? ::oneLine(fm, text, r.width()) : text;
            p.drawText(r, int(h | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
        } else {
            QTextLayout layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
            QTextOption opt;
            opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            // With no horizontal flag, wrapped text is left-aligned.
            opt.setAlignment(h ? h : Qt::AlignLeft);
            layout.setTextOption(opt);
            qreal y = 0;
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(r.width());
                line.setPosition(QPointF(0, y));
                y += line.height();
            }
            layout.endLayout();
            // The top offset is half the spare height but never negative, so text taller than the
            // rectangle starts at its top and is clipped at the bottom.
            layout.draw(&p, QPointF(r.x(), r.y() + std::max<qreal>(0, (r.height() - y) / 2)));
        }
        p.restore();
    }

    // A section without a row source has no rows.
    int rowCount(int s) const
    {
        const ReportSource &rows = report.sections[s].rows;
        return rows ? rows->rowCount() : 0;
    }

    QString cellText(int s, int row, const ReportColumn &c) const
    {
        // Running-number columns show row + 1. Columns whose source index lies outside the row
        // source's columns show an empty text.
        if (c.source == ReportColumn::kRunningNumber)
            return QString::number(row + 1);
        const ReportSource &rows = report.sections[s].rows;
        if (!rows || c.source < 0 || c.source >= rows->columnCount())
            return QString();
        return rows->cell(row, c.source);
    }

    // Cached per section and column for the document's lifetime: the first call sums, and later
    // calls reuse the text. knownSum lets a source give a total without reading cells; otherwise
    // every row's cell goes through numberOf. An invalid section or column totals 0.
    QString total(int s, int column) const
    {
        const quint64 key = (quint64(quint32(s)) << 32) | quint32(column);
        auto it = totals.constFind(key);
        if (it != totals.constEnd())
            return *it;
        double sum = 0;
        if (s >= 0 && s < report.sections.size()) {
            const ReportSource &rows = report.sections[s].rows;
            if (rows && column >= 0 && column < rows->columnCount() && !rows->knownSum(column, &sum))
                for (int r = 0; r < rows->rowCount(); ++r)
                    sum += numberOf(rows->cell(r, column));
        }
        const QString text = formatNumber(sum);
        totals.insert(key, text);
        return text;
    }

    // `s` is the section whose sums the field means; `page` resolves page values.
    QString fieldText(const ReportField &f, int s, int page) const
    {
        // page -1, as used while measuring, leaves PageRow values empty. Every kind yields caption
        // + value + suffix.
        QString value;
        switch (f.kind) {
        case ReportField::Text:
            value = f.value;
            break;
        case ReportField::PageRow:
            if (page >= 0 && page < pages.size()) {
                const Page &pg = pages[page];
                // A page with dataSection -1 reads from an empty source, which gives an empty
                // value.
                const ReportSource &rows =
                    pg.dataSection >= 0 ? report.sections[pg.dataSection].rows : ReportSource();
                if (rows && pg.dataRow >= 0 && f.column >= 0 && f.column < rows->columnCount())
                    value = rows->cell(pg.dataRow, f.column);
            }
            break;
        case ReportField::Sum:
            value = total(s, f.column);
            break;
        case ReportField::Count:
            value = QString::number(s >= 0 && s < report.sections.size() ? rowCount(s) : 0);
            break;
        }
        return f.caption + value + f.suffix;
    }

    QList<QRectF> fieldRects(const ReportLine &l, qreal y, qreal h) const
    {
        // Splits the full printable width among the fields in proportion to their widths, with
        // negative widths taken as 0. Widths 1, 2, 1 on 400 points give rectangles 100, 200 and
        // 100 wide at x 0, 100 and 300. If every width is 0, every rectangle has zero width.
        double total = 0;
        for (const ReportField &f : l.fields)
            total += std::max(0.0, f.width);
        QList<QRectF> rects;
        qreal x = 0;
        for (const ReportField &f : l.fields) {
            const qreal w = total > 0 ? size.width() * std::max(0.0, f.width) / total : 0;
            rects << QRectF(x, y, w, h);
            x += w;
        }
        return rects;
    }

    qreal lineHeight(const ReportLine &l, int s) const
    {
        // A rule line takes kRuleHeight. Otherwise the height is the tallest wrapped field value,
        // at least bodyLine, plus vertical padding. Sums and counts are already known here, so
        // they count toward the height.
        if (l.rule)
            return kRuleHeight;
        const QList<QRectF> rects = fieldRects(l, 0, 0);
        qreal h = bodyLine;
        for (int i = 0; i < l.fields.size(); ++i) {
            const ReportField &f = l.fields[i];
            if (f.kind == ReportField::PageRow)
                continue; // one line, elided: its value is known only once the page is filled
            h = std::max(h, textHeight(lineFont(l), fieldText(f, s, -1), rects[i].width() - 2 * kPadX));
        }
        return h + 2 * kPadY;
    }

    qreal headsHeight(int s) const
    {
        const ReportSection &sec = report.sections[s];
        // Column titles wrap in the bold font within each column's width less its padding.
        qreal h = bodyLine;
        for (int c = 0; c < sec.columns.size(); ++c)
            h = std::max(h, textHeight(bold, sec.columns[c].title, columnWidth(s, c) - 2 * kPadX));
        return h + 2 * kPadY;
    }

    // A cell's text as one line, cut short to its column's width (font
    // units): the glyphs, where the line's top-left puts them, and its width.
    struct Shaped {
        QList<QGlyphRun> runs;
        qreal width = 0;
        qreal height = 0;
    };
    mutable QList<QList<QHash<QString, Shaped>>> shaped; // per section and column
    mutable QRawFont bodyRaw;

    // The cache grows lazily to the report's sections and columns. `width` is the inner cell width
    // in font units.
    const Shaped &shapedCell(int s, int c, const QString &text, qreal width) const
    {
        if (shaped.size() <= s)
            shaped.resize(report.sections.size());
        if (shaped[s].size() <= c)
            shaped[s].resize(report.sections[s].columns.size());
        QHash<QString, Shaped> &cache = shaped[s][c];
        auto it = cache.constFind(text);
        if (it != cache.constEnd())
            return *it;
        if (cache.size() >= 1024) // a column of distinct texts (serial numbers) gains nothing from keeping them
            cache.clear();
        auto lay = [&](const QString &t) {
            // Latin and Chinese text the body font covers needs no shaping
            // beyond its glyphs and advances.
            if (!bodyRaw.isValid())
                bodyRaw = QRawFont::fromFont(body);
            // Simple texts contain only printable ASCII, the ellipsis that elision adds, and the
            // listed CJK and fullwidth ranges. They are placed from raw glyph indexes and kerned
            // advances, starting at the ascent, so the run's origin is the line's top-left.
            const bool simple = std::all_of(t.cbegin(), t.cend(), [](QChar ch) {
                const char16_t u = ch.unicode();
                return (u >= 0x20 && u < 0x7f) || u == 0x2026 || (u >= 0x3000 && u < 0xa000)
                       || (u >= 0xff00 && u < 0xfff0);
            });
            if (simple) {
                const QList<quint32> glyphs = bodyRaw.glyphIndexesForString(t);
                // Glyph index 0 means the font lacks a character; such text falls back to
                // QTextLayout, which can choose other fonts.
                if (!glyphs.contains(0u)) {
                    const QList<QPointF> advances = bodyRaw.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
                    QList<QPointF> positions;
                    positions.reserve(glyphs.size());
                    QPointF pen(0, bodyRaw.ascent());
                    for (const QPointF &advance : advances) {
                        positions << pen;
                        pen += advance;
                    }
                    QGlyphRun run;
                    run.setRawFont(bodyRaw);
                    run.setGlyphIndexes(glyphs);
                    run.setPositions(positions);
                    return Shaped{{run}, pen.x(), bodyRaw.ascent() + bodyRaw.descent()};
                }
            }
            QTextLayout layout(t, body);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            // Setting the column count to the text's length keeps all of it on one line.
            line.setNumColumns(int(t.size()));
            layout.endLayout();
            return Shaped{layout.glyphRuns(), line.naturalTextWidth(), line.height()};
        };
        const QString plain = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        Shaped one = lay(plain);
        // If the text is too wide, it is shaped again after eliding to the width, so the cached
        // entry is exactly what gets drawn. The key is the unelided text, so the next lookup skips
        // both passes.
        if (one.width > width)
            one = lay(oneLine(QFontMetricsF(body), plain, width));
        return *cache.insert(text, one);
    }

    // The cells of a line of one height, in font units (the painter scaled
    // down by kTextScale): one glyph run per font for the whole line.
    void drawRowGlyphs(QPainter &p, const Band &b) const
    {
        // Glyphs from all cells are gathered per raw font and drawn with one drawGlyphRun per
        // font. A line using one or two fonts stays within the inline storage of QVarLengthArray.
        const ReportSection &sec = report.sections[b.section];
        const QList<qreal> &edges = columnEdges[b.section];
        // Per font the line uses: its glyphs and their positions.
        struct Run {
            QRawFont font;
            QList<quint32> glyphs;
            QList<QPointF> positions;
        };
        QVarLengthArray<Run, 2> line;
        for (int c = 0; c < sec.columns.size(); ++c) {
            const ReportColumn &col = sec.columns[c];
            const QRectF r((edges[c] + kPadX) * kTextScale, (b.y + kPadY) * kTextScale,
                           (edges[c + 1] - edges[c] - 2 * kPadX) * kTextScale, (b.h - 2 * kPadY) * kTextScale);
            const QString text = cellText(b.section, b.index, col);
            if (text.isEmpty() || r.width() <= 0)
                continue;
            const Shaped &cell = shapedCell(b.section, c, text, r.width());
            const Qt::Alignment h = col.align & Qt::AlignHorizontal_Mask;
            // Right-aligned cells end at the inner right edge, and centred cells split the spare
            // width. An 800-unit inner width with a 300-unit text, centred, starts at left + 250.
            const qreal x = h & Qt::AlignRight     ? r.right() - cell.width
                            : h & Qt::AlignHCenter ? r.left() + (r.width() - cell.width) / 2
                                                   : r.left();
            // Centred vertically in the padded cell; the shaped positions already include the
            // ascent.
            const QPointF at(x, r.top() + (r.height() - cell.height) / 2);
            for (const QGlyphRun &run : cell.runs) {
                const QRawFont font = run.rawFont();
                auto same = std::find_if(line.begin(), line.end(), [&](const Run &l) { return l.font == font; });
                if (same == line.end()) {
                    line.append({font, {}, {}});
                    same = line.end() - 1;
                }
                same->glyphs += run.glyphIndexes();
                // Positions are offset to the cell's corner because each cell was shaped at the
                // origin.
                for (const QPointF &pos : run.positions())
                    same->positions << pos + at;
            }
        }
        for (const Run &l : line) {
            QGlyphRun run;
            run.setRawFont(l.font);
            run.setGlyphIndexes(l.glyphs);
            run.setPositions(l.positions);
            p.drawGlyphRun(QPointF(), run);
        }
    }

    // Height of a line whose cells wrap.
    qreal measuredRowHeight(int s, int row) const
    {
        // Used only for sections whose lines wrap: the tallest cell of the row at its column's
        // inner width, at least bodyLine, plus padding.
        const ReportSection &sec = report.sections[s];
        qreal h = bodyLine;
        for (int c = 0; c < sec.columns.size(); ++c)
            h = std::max(h, textHeight(body, cellText(s, row, sec.columns[c]), columnWidth(s, c) - 2 * kPadX));
        return h + 2 * kPadY;
    }

    // columnEdges holds one more entry than there are columns, so c + 1 is valid for every column.
    qreal columnWidth(int s, int c) const { return columnEdges[s][c + 1] - columnEdges[s][c]; }

    void computeColumns()
    {
        // Per section, the edges are cumulative proportional positions: widths 1 and 3 on 400
        // points give edges 0, 100 and 400. With all widths 0, every edge is 0.
        for (const ReportSection &sec : report.sections) {
            double total = 0;
            for (const ReportColumn &c : sec.columns)
                total += std::max(0.0, c.width);
            QList<qreal> edges{0};
            double acc = 0;
            for (const ReportColumn &c : sec.columns) {
                acc += std::max(0.0, c.width);
                edges << (total > 0 ? size.width() * acc / total : 0);
            }
            columnEdges << edges;
        }
    }

    // Every band's height; rows only where they wrap.
    void measure()
    {
        // Must run after computeColumns, because heads and wrapping rows are measured at column
        // widths.
        bottom = size.height() - footerHeight;
        for (int i = 0; i < report.title.size(); ++i)
            titleH << textHeight(title, report.title[i], size.width()) + 2 * kPadY
                    + (i + 1 == report.title.size() ? kTitleGap : 0);
        for (const ReportLine &l : report.pageHeader)
            pageHeaderH << lineHeight(l, -1);
        for (int s = 0; s < report.sections.size(); ++s) {
            const ReportSection &sec = report.sections[s];
            SectionHeights h;
            h.heads = headsHeight(s);
            h.row = bodyLine + 2 * kPadY;
            const int n = rowCount(s);
            // Wrapping sections measure every row now, at a cost proportional to the row count.
            // One-line sections leave rows empty and use h.row.
            if (!sec.oneLine) {
                h.rows.reserve(size_t(n));
                for (int r = 0; r < n; ++r)
                    h.rows.push_back(measuredRowHeight(s, r));
            }
            // lead is the heads plus the first row (only when rows exist) plus all heading lines,
            // added below, so a section never starts with its heading alone at the foot of a page.
            h.lead = h.heads + (n > 0 ? h.rowHeight(0) : 0);
            for (const ReportLine &l : sec.heading) {
                h.heading << lineHeight(l, s);
                h.lead += h.heading.last();
            }
            for (const ReportLine &l : sec.summary) {
                h.summary << lineHeight(l, s);
                h.summaryAll += h.summary.last();
            }
            heights << h;
        }
        for (const ReportLine &l : report.summary) {
            // Report summary sums and counts are measured against the last section, which is the
            // same section that sumSection gives when drawing.
            summaryH << lineHeight(l, int(report.sections.size()) - 1);
            summaryAll += summaryH.last();
        }
    }

    // ---- the flow of bands ----

    Place sectionStart(int s) const
    {
        // Past the last section, the flow goes to the report summary, or ends if there is none. A
        // section without heading lines starts at its column heads.
        if (s >= report.sections.size())
            return report.summary.isEmpty() ? Place{End, -1, 0} : Place{Summary, -1, 0};
        return report.sections[s].heading.isEmpty() ? Place{Heads, s, 0} : Place{Heading, s, 0};
    }

    Place afterRows(int s) const
    {
        // A section without summary lines goes straight on to the next section's start.
        return report.sections[s].summary.isEmpty() ? sectionStart(s + 1) : Place{SectionSummary, s, 0};
    }

    Place next(const Place &p) const
    {
        switch (p.kind) {
        case Heading:
            return p.index + 1 < report.sections[p.section].heading.size() ? Place{Heading, p.section, p.index + 1}
                                                                           : Place{Heads, p.section, 0};
        case Heads:
            // Heads are followed by rows, or directly by the section summary when there are none,
            // so an empty section still shows its heading and column heads.
            return rowCount(p.section) > 0 ? Place{Row, p.section, 0} : afterRows(p.section);
        case Row:
            return p.index + 1 < rowCount(p.section) ? Place{Row, p.section, p.index + 1} : afterRows(p.section);
        case SectionSummary:
            return p.index + 1 < report.sections[p.section].summary.size()
                       ? Place{SectionSummary, p.section, p.index + 1}
                       : sectionStart(p.section + 1);
        case Summary:
            return p.index + 1 < report.summary.size() ? Place{Summary, -1, p.index + 1} : Place{End, -1, 0};
        default:
            return Place{End, -1, 0};
        }
    }

    // The height kept together on one page by a group beginning here, or -1.
    qreal groupHeight(const Place &p) const
    {
        // Only the first band of a group returns a height: the first heading line (or the heads
        // when there is no heading) for lead, and the first summary line for summaryAll. Every
        // other band returns -1 and is fitted alone.
        switch (p.kind) {
        case Heading: return p.index == 0 ? heights[p.section].lead : -1;
        case Heads: return report.sections[p.section].heading.isEmpty() ? heights[p.section].lead : -1;
        case SectionSummary: return p.index == 0 ? heights[p.section].summaryAll : -1;
        case Summary: return p.index == 0 ? summaryAll : -1;
        default: return -1;
        }
    }

    qreal heightOf(const Place &p) const
    {
        switch (p.kind) {
        case Heading: return heights[p.section].heading[p.index];
        case Heads: return heights[p.section].heads;
        case Row: return heights[p.section].rowHeight(p.index);
        case SectionSummary: return heights[p.section].summary[p.index];
        case Summary: return summaryH[p.index];
        default: return 0;
        }
    }

    // Places the bands in order on pages. A band that does not fit goes to
    // the next page, unless the page has nothing of its own yet (a band
    // taller than a page is cut, not looped on).
    //
    // With `record`, runs through the whole report and records where each
    // page begins; lines of one height are counted off a page at a time.
    // Otherwise lays out page `page` alone, from where it begins, into `out`;
    // both ways make the same comparisons, so they agree.
    void flow(int page, QList<Band> *out, QList<Page> *record) const
    {
        const bool whole = record != nullptr;
        // A single-page layout resumes from the recorded start with y at 0, and each page begins
        // through the same startPage, so both modes see the same positions.
        Place at = whole ? sectionStart(0) : pages[page].start;
        qreal y = 0;
        qreal pageTop = 0;
        bool pageHasRow = false;
        int lastSection = -1, lastRow = -1;

        auto put = [&](Kind kind, int s, int index, qreal h) {
            if (out)
                out->append({kind, s, index, y, h});
            y += h;
        };
        // Title lines appear only on page 0, and the page header on every page. Heads are repeated
        // when a page begins partway through a section's rows. pageTop marks where the page's own
        // content begins.
        auto startPage = [&] {
            y = 0;
            if (page == 0)
                for (int i = 0; i < titleH.size(); ++i)
                    put(Title, -1, i, titleH[i]);
            for (int i = 0; i < pageHeaderH.size(); ++i)
                put(PageHeader, -1, i, pageHeaderH[i]);
            // A page that goes on with a section's lines repeats its column heads.
            if (at.kind == Row)
                put(Heads, at.section, 0, heights[at.section].heads);
            pageTop = y;
        };
        // A band breaks only when it would pass bottom and something already stands below pageTop.
        // With bottom 800 and y == pageTop == 60, a 900-point band is placed anyway and cut,
        // instead of moving from page to page forever.
        auto breaks = [&](qreal h) { return y + h > bottom && y > pageTop; };
        // Page values come from the first line on the page, else the last one before it.
        auto noteRows = [&](int s, int first, int count) {
            // The first row placed on a page becomes that page's data row. The last row seen is
            // remembered for later pages that hold no row.
            if (!whole || count <= 0)
                return;
            if (!pageHasRow) {
                (*record)[page].dataSection = s;
                (*record)[page].dataRow = first;
                pageHasRow = true;
            }
            lastSection = s;
            lastRow = first + count - 1;
        };
        auto endPage = [&] {
            // A page without a row of its own takes the last row placed before it; before any row,
            // both values stay -1.
            if (whole && !pageHasRow) {
                (*record)[page].dataSection = lastSection;
                (*record)[page].dataRow = lastRow;
            }
        };
        // Begins the next page at `at`; false when laying out one page, which ends here.
        auto newPage = [&] {
            if (!whole)
                return false;
            endPage();
            ++page;
            record->append({at});
            pageHasRow = false;
            startPage();
            return true;
        };

        if (whole) {
            record->clear();
            record->append({at});
        }
        startPage();
        while (at.kind != End) {
            const qreal group = groupHeight(at);
            // A group that does not fit starts a new page before its first band; in single-page
            // mode, this is where the page ends.
            if (group >= 0 && breaks(group) && !newPage())
                return;
            // Used only while recording, and only when every row has the same height: rows are
            // counted off page by page without appending bands or calling heightOf for each row.
            if (whole && at.kind == Row && heights[at.section].rows.empty()) {
                // Lines of one height: each page takes as many as fit, and a
                // page they go on to holds as many as the one before.
                const int s = at.section;
                const int n = rowCount(s);
                const qreal h = heights[s].row;
                auto fill = [&](int most) {
                    int k = 0;
                    while (k < most && !breaks(h)) {
                        y += h;
                        ++k;
                    }
                    return k;
                };
                int r = at.index;
                int perPage = -1;
                qreal fullY = 0;
                bool begun = false; // the page was begun by these lines
                for (;;) {
                    int k;
                    // Once a page these rows began has been filled, every later full page takes
                    // the same count and ends at the same y, without looping. Only the final
                    // partial page is filled row by row. For example, with 50 rows per full page,
                    // the first continuation page fixes 50 and later pages reuse it.
                    if (begun && perPage >= 0 && n - r > perPage) {
                        k = perPage;
                        y = fullY;
                    } else {
                        k = fill(n - r);
                        // Only a page that these rows began and filled, with rows still left, sets
                        // perPage. The first page is never used, because title, header or earlier
                        // bands share it.
                        if (begun && r + k < n) {
                            perPage = k;
                            fullY = y;
                        }
                    }
                    noteRows(s, r, k);
                    r += k;
                    if (r == n)
                        break;
                    at = {Row, s, r};
                    // Because `at` is a row, startPage repeats the column heads on the new page.
                    newPage();
                    begun = true;
                }
                // In single-page mode, the same rows go through the general path below one at a
                // time with the same breaks test, which places the same number on each page.
                at = afterRows(s);
                continue;
            }
            const qreal h = heightOf(at);
            if (breaks(h) && !newPage())
                return;
            put(at.kind, at.section, at.index, h);
            if (at.kind == Row)
                noteRows(at.section, at.index, 1);
            at = next(at);
        }
        // Completes the page-value record for the last page.
        endPage();
    }

    // Recomputed on every call, and nothing is kept per page, so painting or searching page i
    // costs one page's flow. An out-of-range page gives no bands.
    QList<Band> layout(int page) const
    {
        QList<Band> bands;
        if (page >= 0 && page < pages.size())
            flow(page, &bands, nullptr);
        return bands;
    }

    const ReportLine *lineOf(const Band &b) const
    {
        switch (b.kind) {
        case PageHeader: return &report.pageHeader[b.index];
        case Heading: return &report.sections[b.section].heading[b.index];
        case SectionSummary: return &report.sections[b.section].summary[b.index];
        case Summary: return &report.summary[b.index];
        default: return nullptr;
        }
    }

    // Page header and report summary lines total the last section; other lines use their own. With
    // no sections this gives -1, and total and count then yield 0.
    int sumSection(const Band &b) const
    {
        if (b.kind == Summary || b.kind == PageHeader)
            return int(report.sections.size()) - 1;
        return b.section;
    }

    // A band's texts as listed and searched: the title text, the column titles, the row cells, or
    // the field texts with page values resolved for `page`.
    QStringList bandCells(const Band &b, int page) const
    {
        QStringList cells;
        if (b.kind == Title) {
            cells << report.title[b.index];
        } else if (b.kind == Heads) {
            for (const ReportColumn &c : report.sections[b.section].columns)
                cells << c.title;
        } else if (b.kind == Row) {
            for (const ReportColumn &c : report.sections[b.section].columns)
                cells << cellText(b.section, b.index, c);
        } else if (const ReportLine *l = lineOf(b)) {
            for (const ReportField &f : l->fields)
                cells << fieldText(f, sumSection(b), page);
        }
        return cells;
    }

    QString footerLeft() const { return report.printedCaption + printedAt; }
    // Replaces %1 with the 1-based page number and %2 with the page count; index 2 of 5 pages
    // gives 3 and 5.
    QString footerRight(int page) const
    {
        QString t = report.pageNumberText;
        return t.replace(QLatin1String("%1"), QString::number(page + 1))
            .replace(QLatin1String("%2"), QString::number(pages.size()));
    }
    // The strip below `bottom`, across the full printable width.
    QRectF footerRect() const { return QRectF(0, size.height() - footerHeight, size.width(), footerHeight); }
};

// Copies the report. Font pixel sizes are points times kTextScale, at least one point, without
// hinting, so advances scale linearly. The order of steps matters: fonts and bodyLine first, then
// column edges, then measuring, and finally one recording run of flow that fills pages.
ReportDocument::ReportDocument(const Report &report, const QSizeF &printableSizePoints)
    : d(std::make_unique<Impl>())
{
    d->report = report;
    d->size = printableSizePoints;
    const QString family = report.fontFamily.isEmpty() ? reportFontFamily() : report.fontFamily;
    auto font = [&](int points, bool bold) {
        QFont f(family);
        f.setPixelSize(std::max(1, points) * int(kTextScale));
        f.setBold(bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    };
    d->body = font(report.fontSize, false);
    d->bold = font(report.fontSize, true);
    d->title = font(report.titleFontSize, true);
    d->bodyLine = QFontMetricsF(d->body).height() / kTextScale;
    // One body line, its padding, and 4 points for the separator line above the footer text.
    d->footerHeight = d->bodyLine + 2 * kPadY + 4;
    // An explicit printedAt wins; otherwise the current time is formatted once with
    // printedAtFormat.
    d->printedAt = report.printedAt.isEmpty() ? QDateTime::currentDateTime().toString(report.printedAtFormat)
                                              : report.printedAt;
    d->computeColumns();
    d->measure();
    d->flow(0, nullptr, &d->pages);
}

ReportDocument::~ReportDocument() = default;

int ReportDocument::pageCount() const { return int(d->pages.size()); }
QSizeF ReportDocument::printableSize() const { return d->size; }

// Paints in points from the printable area's top-left, and the caller scales to device units. A
// page out of range paints nothing.
void ReportDocument::paintPage(QPainter &p, int page) const
{
    if (page < 0 || page >= d->pages.size())
        return;
    using Impl = ReportDocument::Impl;
    const QList<Impl::Band> bands = d->layout(page);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QPen grid(Qt::black, kGridPen);
    p.setPen(grid);
    p.setBrush(Qt::NoBrush);
    const qreal w = d->size.width();

    for (const Impl::Band &b : bands) {
        switch (b.kind) {
        case Impl::Title: {
            const qreal gap = b.index + 1 == d->report.title.size() ? kTitleGap : 0;
            d->drawText(p, d->title, QRectF(0, b.y, w, b.h - gap), d->report.title[b.index], Qt::AlignHCenter);
            break;
        }
        case Impl::Heads:
        case Impl::Row: {
            const ReportSection &sec = d->report.sections[b.section];
            const QList<qreal> &edges = d->columnEdges[b.section];
            if (b.kind == Impl::Heads)
                p.fillRect(QRectF(0, b.y, edges.last(), b.h), QColor(232, 232, 232));
            if (sec.columns.isEmpty())
                break;
            // The cells' borders: the band's outline and the lines between cells.
            p.setPen(grid);
            p.drawRect(QRectF(0, b.y, edges.last(), b.h));
            QList<QLineF> between;
            for (int c = 1; c < sec.columns.size(); ++c)
                between << QLineF(edges[c], b.y, edges[c], b.y + b.h);
            p.drawLines(between);
            // One-line rows are drawn by drawRowGlyphs, which works in font units, hence the
            // scaling. Heads and wrapping rows go through drawText cell by cell.
            if (b.kind == Impl::Row && sec.oneLine) {
                // One line per cell, cut short to fit, from glyphs shaped once
                // per text and column, and drawn as one run for the line:
                // long PDFs stay quick.
                p.save();
                p.scale(1 / kTextScale, 1 / kTextScale);
                d->drawRowGlyphs(p, b);
                p.restore();
                break;
            }
            for (int c = 0; c < sec.columns.size(); ++c) {
                const QRectF cell(edges[c], b.y, edges[c + 1] - edges[c], b.h);
                const ReportColumn &col = sec.columns[c];
                if (b.kind == Impl::Heads)
                    d->drawText(p, d->bold, cell.adjusted(kPadX, kPadY, -kPadX, -kPadY), col.title, Qt::AlignHCenter);
                else
                    d->drawText(p, d->body, cell.adjusted(kPadX, kPadY, -kPadX, -kPadY),
                                d->cellText(b.section, b.index, col), col.align);
            }
            break;
        }
        default: {
            const ReportLine *l = d->lineOf(b);
            if (!l)
                break;
            if (l->rule) {
                p.setPen(grid);
                p.drawLine(QPointF(0, b.y + b.h / 2), QPointF(w, b.y + b.h / 2));
                break;
            }
            const QList<QRectF> rects = d->fieldRects(*l, b.y, b.h);
            for (int i = 0; i < l->fields.size(); ++i) {
                const ReportField &f = l->fields[i];
                // Page-row fields are drawn as one elided line, matching lineHeight, which leaves
                // them out of measuring.
                d->drawText(p, d->lineFont(*l), rects[i].adjusted(kPadX, kPadY, -kPadX, -kPadY),
                            d->fieldText(f, d->sumSection(b), page), f.align, f.kind == ReportField::PageRow);
            }
            break;
        }
        }
    }

    // The separator lies 2 points below the footer's top. Both footer texts share one rectangle,
    // aligned left and right, each kept to one line.
    const QRectF foot = d->footerRect();
    p.setPen(grid);
    p.drawLine(QPointF(0, foot.top() + 2), QPointF(w, foot.top() + 2));
    const QRectF text = foot.adjusted(kPadX, 4 + kPadY, -kPadX, -kPadY);
    d->drawText(p, d->body, text, d->footerLeft(), Qt::AlignLeft, true);
    d->drawText(p, d->body, text, d->footerRight(page), Qt::AlignRight, true);
    p.restore();
}

QStringList ReportDocument::pageTexts(int page) const
{
    // One string per band that has cells, with cells joined by two spaces, followed by the footer;
    // these are the texts findNext searches.
    QStringList out;
    if (page < 0 || page >= d->pages.size())
        return out;
    for (const Impl::Band &b : d->layout(page)) {
        const QStringList cells = d->bandCells(b, page);
        if (!cells.isEmpty())
            out << cells.join(QStringLiteral("  "));
    }
    out << d->footerLeft() + QStringLiteral("  ") + d->footerRight(page);
    return out;
}

ReportDocument::Match ReportDocument::findNext(const QString &text, const Match &after) const
{
    const int n = pageCount();
    if (text.isEmpty() || n == 0)
        return {};
    auto has = [&](const QString &t) { return t.contains(text, Qt::CaseInsensitive); };
    const bool resume = after.page >= 0 && after.page < n;
    const int from = resume ? after.page : 0;
    // Round the pages once, back to the first one's lines up to where the search stood.
    for (int i = 0; i <= n; ++i) {
        const int page = (from + i) % n;
        const int first = i == 0 && resume ? after.line + 1 : 0;
        // Without a valid `after`, the extra pass has last = -1 and checks nothing, so every page
        // is searched once starting at page 0.
        const int last = i == n ? (resume ? after.line : -1) : INT_MAX;
        const QList<Impl::Band> bands = d->layout(page);
        for (int line = first; line <= std::min(int(bands.size()), last); ++line) {
            if (line == bands.size()) {
                if (has(d->footerLeft()) || has(d->footerRight(page)))
                    return {page, line, d->footerRect()};
                continue;
            }
            const Impl::Band &b = bands[line];
            const QStringList cells = d->bandCells(b, page);
            if (std::any_of(cells.cbegin(), cells.cend(), has))
                return {page, line, QRectF(0, b.y, d->size.width(), b.h)};
        }
    }
    return {};
}

// ---- output ----

namespace {

// Qt's PDF engine takes buffers of several megabytes for every page it
// writes out; glibc hands such blocks back to the system when freed and
// faults them in again for the next page, which costs a long PDF a third of
// its time. From the first report output on, freed blocks of that size are
// kept for reuse instead, for the rest of the run (up to 64 MB held).
void keepLargeFreedBlocks()
{
#ifdef __GLIBC__
    // 32 << 20 is 32 MB, the size up to which blocks come from the heap instead of separate
    // mappings. Free memory at the heap top is trimmed only past 64 MB. The static makes this run
    // once.
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    Q_UNUSED(done);
#endif
}

} // namespace

// Lays the report out for the device's printable size in points, then paints each page scaled to
// device pixels. Returns false when progress cancels, and throws AppError when painting cannot
// begin or a page cannot be added.
bool renderReport(const Report &report, QPagedPaintDevice &device, const ExportProgress &progress)
{
    keepLargeFreedBlocks();
    const QRectF printable = device.pageLayout().paintRect(QPageLayout::Point);
    const ReportDocument doc(report, printable.size());
    QPainter p;
    if (!p.begin(&device))
        throw AppError(QStringLiteral("无法打印报表。"));
    // progress receives pages done and the total, and returning false cancels. On cancel, a
    // printer job is aborted and the painter ended. An empty progress never cancels.
    auto cancelled = [&](int done) {
        if (!progress || progress(done, doc.pageCount()))
            return false;
        if (auto *printer = dynamic_cast<QPrinter *>(&device))
            printer->abort();
        p.end();
        return true;
    };
    // The painter starts at the printable area's corner in device pixels.
    const qreal scale = device.logicalDpiX() / 72.0;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (cancelled(i))
            return false;
        // The first page exists once the painter begins; each further page needs newPage.
        if (i > 0 && !device.newPage())
            throw AppError(QStringLiteral("无法打印报表。"));
        p.save();
        p.scale(scale, scale);
        doc.paintPage(p, i);
        p.restore();
    }
    // Asked once more after the last page, so progress can show completion and still cancel before
    // the painter ends.
    if (cancelled(doc.pageCount()))
        return false;
    p.end();
    return true;
}

bool writePdf(const Report &report, const QString &path, const ExportProgress &progress)
{
    // file.commit runs only after the writer has been destroyed at the end of the block and
    // rendering completed; a cancelled export returns false before committing.
    WholeFile file(path);
    bool complete = false;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(report.pageLayout);
        writer.setCreator(QStringLiteral("shouji"));
        // The PDF title is the report's name, or else its title lines joined by spaces.
        writer.setTitle(report.name.isEmpty() ? report.title.join(QLatin1Char(' ')) : report.name);
        try {
            complete = renderReport(report, writer, progress);
        } catch (const AppError &) {
            // The writer cannot go on once the file refuses its bytes: the
            // file's reason is the one to tell.
            if (file.failed())
                file.fail();
            throw;
        }
    }
    if (!complete)
        return false;
    file.commit();
    return true;
}

QString reportText(const Report &report)
{
    // Plain text of the pages laid out for the report's own page layout: lines separated by
    // newlines, pages by form feeds.
    const ReportDocument doc(report, report.pageLayout.paintRect(QPageLayout::Point).size());
    QStringList pages;
    for (int i = 0; i < doc.pageCount(); ++i)
        pages << doc.pageTexts(i).join(QLatin1Char('\n'));
    return pages.join(QLatin1Char('\f'));
}

// ---- as a list ----

ReportSheet::ReportSheet(const Report &report) : m_report(report)
{
    // Section 0's rows start at row 0 with no title row (titleRow -1). Each later section adds a
    // blank row, then a row of its column titles, then its rows. Sections of 3 and 2 rows give
    // rows 0–2, blank row 3, title row 4, rows 5–6, and 7 rows in all.
    for (int s = 0; s < report.sections.size(); ++s) {
        const ReportSection &sec = report.sections[s];
        // The sheet is as wide as the widest section.
        m_columns = std::max(m_columns, int(sec.columns.size()));
        if (s == 0) {
            m_parts.append({s, 0, -1});
        } else {
            ++m_rows; // blank line between sections
            m_parts.append({s, m_rows + 1, m_rows});
            ++m_rows;
        }
        m_rows += sec.rows ? sec.rows->rowCount() : 0;
    }
}

int ReportSheet::columnCount() const { return m_columns; }

QString ReportSheet::title(int column) const
{
    // The header shows the first section's titles; columns beyond them get an empty title through
    // value().
    if (m_report.sections.isEmpty())
        return QString();
    return m_report.sections.first().columns.value(column).title;
}

int ReportSheet::rowCount() const { return m_rows; }

QString ReportSheet::sectionCell(const ReportSection &s, int row, int column) const
{
    // Same rules as the layout's cellText: running numbers show row + 1, and out-of-range sources
    // show empty.
    if (column < 0 || column >= s.columns.size())
        return QString();
    const ReportColumn &c = s.columns[column];
    if (c.source == ReportColumn::kRunningNumber)
        return QString::number(row + 1);
    if (!s.rows || c.source < 0 || c.source >= s.rows->columnCount())
        return QString();
    return s.rows->cell(row, c.source);
}

QString ReportSheet::cell(int row, int column) const
{
    // Parts are searched from last to first, so the first one starting at or before the row owns
    // it. With the layout above, row 3 is below part 1's title row 4 but equals titleRow - 1, so
    // it is blank; row 2 falls through to part 0.
    for (int i = int(m_parts.size()) - 1; i >= 0; --i) {
        const Part &part = m_parts[i];
        const ReportSection &sec = m_report.sections[part.section];
        if (row == part.titleRow)
            return sec.columns.value(column).title;
        if (row >= part.first)
            return sectionCell(sec, row - part.first, column);
        if (part.titleRow >= 0 && row >= part.titleRow - 1)
            return QString(); // the blank line before the section
    }
    return QString();
}

bool ReportSheet::isNumeric(int column) const
{
    // Titles of later sections stand in the same columns as text.
    return m_report.sections.size() == 1 && m_report.sections.first().columns.value(column).numeric;
}
