#include "platform/report.h"
#include "platform/guard.h"
#include "platform/numbertext.h"
#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <cmath>

// ---- description ----

std::shared_ptr<ReportRows> ReportRows::copyOf(const ExportTable &table)
{
    QStringList titles;
    QList<int> numeric;
    for (int c = 0; c < table.columnCount(); ++c) {
        titles << table.title(c);
        if (table.isNumeric(c))
            numeric << c;
    }
    QList<QStringList> rows;
    rows.reserve(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList row;
        row.reserve(titles.size());
        for (int c = 0; c < titles.size(); ++c)
            row << table.cell(r, c);
        rows << row;
    }
    auto copy = std::make_shared<ReportRows>(titles, rows);
    copy->setNumeric(numeric);
    return copy;
}

ReportField ReportField::text(const QString &caption, const QString &value, double width)
{
    return {Text, caption, value, -1, QString(), width};
}

ReportField ReportField::pageRow(const QString &caption, int column, double width)
{
    return {PageRow, caption, QString(), column, QString(), width};
}

ReportField ReportField::sum(const QString &caption, int column, const QString &suffix, double width)
{
    return {Sum, caption, QString(), column, suffix, width};
}

ReportField ReportField::count(const QString &caption, const QString &suffix, double width)
{
    return {Count, caption, QString(), -1, suffix, width};
}

ReportLine ReportLine::across(const QString &text, Qt::Alignment align)
{
    ReportField f = ReportField::text(QString(), text);
    f.align = align;
    ReportLine l;
    l.fields << f;
    return l;
}

Report::Report()
    : printedCaption(QStringLiteral("打印日期：")),
      printedAtFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
      pageNumberText(QStringLiteral("第%1页 共%2页")),
      pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                 QPageLayout::Millimeter)
{
}

Report Report::snapshot() const
{
    Report copy = *this;
    for (ReportSection &s : copy.sections)
        if (s.rows)
            s.rows = ReportRows::copyOf(*s.rows);
    return copy;
}

QString reportFontFamily()
{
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
constexpr qreal K = 10;
constexpr qreal PadX = 2.5;   // points
constexpr qreal PadY = 1.5;
constexpr qreal RuleHeight = 5;
constexpr qreal TitleGap = 4;
constexpr qreal GridPen = 0.5;

double numberOf(const QString &text)
{
    double v = 0;
    if (parseNumber(text, &v))
        return v;
    bool ok = false;
    v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

} // namespace

struct ReportDocument::Impl {
    enum Kind { Title, PageHeader, Heading, Heads, Row, SectionSummary, Summary };
    struct Band {
        Kind kind;
        int section;
        int index;
        qreal y;
        qreal h;
    };
    struct Page {
        QList<Band> bands;
        int dataSection = -1;
        int dataRow = -1;
    };

    Report report;
    QSizeF size;
    QFont body, bold, title;
    qreal bodyLine = 0;
    qreal footerHeight = 0;
    QString printedAt;
    QList<QList<qreal>> columnEdges;      // per section, x of each column's left edge and the right end
    mutable QHash<quint64, QString> totals; // (section, column) -> formatted sum
    QList<Page> pages;

    const QFont &lineFont(const ReportLine &l) const { return l.bold ? bold : body; }

    // Height in points of a text wrapped to a width in points.
    qreal textHeight(const QFont &font, const QString &text, qreal width) const
    {
        const QFontMetricsF fm(font);
        if (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) <= width * K)
            return fm.height() / K;
        QTextLayout layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        qreal h = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width * K);
            line.setPosition(QPointF(0, h));
            h += line.height();
        }
        layout.endLayout();
        return std::max(h, fm.height()) / K;
    }

    // Draws a text inside a rectangle in points, wrapped when it does not fit
    // (elided instead when `oneLine`), centred vertically.
    void drawText(QPainter &p, const QFont &font, const QRectF &rect, const QString &text,
                  Qt::Alignment align, bool oneLine = false) const
    {
        if (text.isEmpty() || rect.width() <= 0)
            return;
        const QFontMetricsF fm(font);
        const QRectF r(rect.x() * K, rect.y() * K, rect.width() * K, rect.height() * K);
        p.save();
        p.scale(1 / K, 1 / K);
        p.setFont(font);
        p.setClipRect(r.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
        const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
        if (oneLine || (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) <= r.width())) {
            const QString shown = oneLine ? fm.elidedText(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                                          Qt::ElideRight, r.width())
                                          : text;
            p.drawText(r, int(h | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
        } else {
            QTextLayout layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
            QTextOption opt;
            opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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
            layout.draw(&p, QPointF(r.x(), r.y() + std::max<qreal>(0, (r.height() - y) / 2)));
        }
        p.restore();
    }

    int rowCount(int s) const
    {
        const ReportSource &rows = report.sections[s].rows;
        return rows ? rows->rowCount() : 0;
    }

    QString cellText(int s, int row, const ReportColumn &c) const
    {
        if (c.source == ReportColumn::RunningNumber)
            return QString::number(row + 1);
        const ReportSource &rows = report.sections[s].rows;
        if (!rows || c.source < 0 || c.source >= rows->columnCount())
            return QString();
        return rows->cell(row, c.source);
    }

    QString total(int s, int column) const
    {
        const quint64 key = (quint64(quint32(s)) << 32) | quint32(column);
        auto it = totals.constFind(key);
        if (it != totals.constEnd())
            return *it;
        double sum = 0;
        if (s >= 0 && s < report.sections.size()) {
            const ReportSource &rows = report.sections[s].rows;
            if (rows && column >= 0 && column < rows->columnCount())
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
        QString value;
        switch (f.kind) {
        case ReportField::Text:
            value = f.value;
            break;
        case ReportField::PageRow:
            if (page >= 0 && page < pages.size()) {
                const Page &pg = pages[page];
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
        if (l.rule)
            return RuleHeight;
        const QList<QRectF> rects = fieldRects(l, 0, 0);
        qreal h = bodyLine;
        for (int i = 0; i < l.fields.size(); ++i) {
            const ReportField &f = l.fields[i];
            if (f.kind == ReportField::PageRow)
                continue; // one line, elided: its value is known only once the page is filled
            h = std::max(h, textHeight(lineFont(l), fieldText(f, s, -1), rects[i].width() - 2 * PadX));
        }
        return h + 2 * PadY;
    }

    qreal headsHeight(int s) const
    {
        const ReportSection &sec = report.sections[s];
        qreal h = bodyLine;
        for (int c = 0; c < sec.columns.size(); ++c)
            h = std::max(h, textHeight(bold, sec.columns[c].title, columnWidth(s, c) - 2 * PadX));
        return h + 2 * PadY;
    }

    qreal rowHeight(int s, int row) const
    {
        const ReportSection &sec = report.sections[s];
        qreal h = bodyLine;
        for (int c = 0; c < sec.columns.size(); ++c)
            h = std::max(h, textHeight(body, cellText(s, row, sec.columns[c]), columnWidth(s, c) - 2 * PadX));
        return h + 2 * PadY;
    }

    qreal columnWidth(int s, int c) const { return columnEdges[s][c + 1] - columnEdges[s][c]; }

    void computeColumns()
    {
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

    void paginate()
    {
        const qreal bottom = size.height() - footerHeight;
        qreal y = 0;
        qreal pageTop = 0;
        int headsSection = -1;
        QList<qreal> headH;
        for (int s = 0; s < report.sections.size(); ++s)
            headH << headsHeight(s);
        QList<qreal> pageHeaderH;
        for (const ReportLine &l : report.pageHeader)
            pageHeaderH << lineHeight(l, -1);

        auto put = [&](Kind kind, int s, int index, qreal h) {
            pages.last().bands.append({kind, s, index, y, h});
            y += h;
        };
        auto startPage = [&]() {
            const bool first = pages.isEmpty();
            pages.append(Page());
            y = 0;
            if (first)
                for (int i = 0; i < report.title.size(); ++i)
                    put(Title, -1, i, textHeight(title, report.title[i], size.width()) + 2 * PadY
                                          + (i + 1 == report.title.size() ? TitleGap : 0));
            for (int i = 0; i < report.pageHeader.size(); ++i)
                put(PageHeader, -1, i, pageHeaderH[i]);
            if (headsSection >= 0)
                put(Heads, headsSection, 0, headH[headsSection]);
            pageTop = y;
        };
        // A band that does not fit goes to the next page, unless the page has
        // nothing of its own yet (a band taller than a page is cut, not looped on).
        auto fit = [&](qreal h) {
            if (y + h > bottom && y > pageTop)
                startPage();
        };
        auto putLines = [&](const QList<ReportLine> &lines, Kind kind, int s, int sumSection) {
            QList<qreal> hs;
            qreal all = 0;
            for (const ReportLine &l : lines) {
                hs << lineHeight(l, sumSection);
                all += hs.last();
            }
            fit(all); // kept together when they fit on a page
            for (int i = 0; i < lines.size(); ++i) {
                fit(hs[i]);
                put(kind, s, i, hs[i]);
            }
        };

        startPage();
        for (int s = 0; s < report.sections.size(); ++s) {
            const ReportSection &sec = report.sections[s];
            const int n = rowCount(s);
            // The heading and the column heads stay with the first line.
            qreal lead = headH[s] + (n > 0 ? rowHeight(s, 0) : 0);
            for (const ReportLine &l : sec.heading)
                lead += lineHeight(l, s);
            fit(lead);
            for (int i = 0; i < sec.heading.size(); ++i) {
                const qreal h = lineHeight(sec.heading[i], s);
                fit(h);
                put(Heading, s, i, h);
            }
            fit(headH[s]);
            put(Heads, s, 0, headH[s]);
            headsSection = s;
            for (int r = 0; r < n; ++r) {
                const qreal h = rowHeight(s, r);
                fit(h);
                put(Row, s, r, h);
            }
            headsSection = -1;
            putLines(sec.summary, SectionSummary, s, s);
        }
        putLines(report.summary, Summary, -1, int(report.sections.size()) - 1);

        // Page values come from the first line on the page, else the last one before it.
        int ds = -1, dr = -1;
        for (Page &pg : pages) {
            for (const Band &b : pg.bands)
                if (b.kind == Row) {
                    ds = b.section;
                    dr = b.index;
                    break;
                }
            pg.dataSection = ds;
            pg.dataRow = dr;
            for (auto it = pg.bands.crbegin(); it != pg.bands.crend(); ++it)
                if (it->kind == Row) {
                    ds = it->section;
                    dr = it->index;
                    break;
                }
        }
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

    int sumSection(const Band &b) const
    {
        if (b.kind == Summary || b.kind == PageHeader)
            return int(report.sections.size()) - 1;
        return b.section;
    }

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
    QString footerRight(int page) const
    {
        QString t = report.pageNumberText;
        return t.replace(QLatin1String("%1"), QString::number(page + 1))
            .replace(QLatin1String("%2"), QString::number(pages.size()));
    }
    QRectF footerRect() const { return QRectF(0, size.height() - footerHeight, size.width(), footerHeight); }
};

ReportDocument::ReportDocument(const Report &report, const QSizeF &printableSizePoints)
    : d(std::make_unique<Impl>())
{
    d->report = report;
    d->size = printableSizePoints;
    const QString family = report.fontFamily.isEmpty() ? reportFontFamily() : report.fontFamily;
    auto font = [&](int points, bool bold) {
        QFont f(family);
        f.setPixelSize(std::max(1, points) * int(K));
        f.setBold(bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    };
    d->body = font(report.fontSize, false);
    d->bold = font(report.fontSize, true);
    d->title = font(report.titleFontSize, true);
    d->bodyLine = QFontMetricsF(d->body).height() / K;
    d->footerHeight = d->bodyLine + 2 * PadY + 4;
    d->printedAt = report.printedAt.isEmpty() ? QDateTime::currentDateTime().toString(report.printedAtFormat)
                                              : report.printedAt;
    d->computeColumns();
    d->paginate();
}

ReportDocument::~ReportDocument() = default;

int ReportDocument::pageCount() const { return int(d->pages.size()); }
QSizeF ReportDocument::printableSize() const { return d->size; }

void ReportDocument::paintPage(QPainter &p, int page) const
{
    if (page < 0 || page >= d->pages.size())
        return;
    using Impl = ReportDocument::Impl;
    const Impl::Page &pg = d->pages[page];
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QPen grid(Qt::black, GridPen);
    p.setPen(grid);
    p.setBrush(Qt::NoBrush);
    const qreal w = d->size.width();

    for (const Impl::Band &b : pg.bands) {
        switch (b.kind) {
        case Impl::Title: {
            const qreal gap = b.index + 1 == d->report.title.size() ? TitleGap : 0;
            d->drawText(p, d->title, QRectF(0, b.y, w, b.h - gap), d->report.title[b.index], Qt::AlignHCenter);
            break;
        }
            break;
        case Impl::Heads:
        case Impl::Row: {
            const ReportSection &sec = d->report.sections[b.section];
            const QList<qreal> &edges = d->columnEdges[b.section];
            if (b.kind == Impl::Heads)
                p.fillRect(QRectF(0, b.y, edges.last(), b.h), QColor(232, 232, 232));
            for (int c = 0; c < sec.columns.size(); ++c) {
                const QRectF cell(edges[c], b.y, edges[c + 1] - edges[c], b.h);
                p.setPen(grid);
                p.drawRect(cell);
                const ReportColumn &col = sec.columns[c];
                if (b.kind == Impl::Heads)
                    d->drawText(p, d->bold, cell.adjusted(PadX, PadY, -PadX, -PadY), col.title, Qt::AlignHCenter);
                else
                    d->drawText(p, d->body, cell.adjusted(PadX, PadY, -PadX, -PadY),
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
                d->drawText(p, d->lineFont(*l), rects[i].adjusted(PadX, PadY, -PadX, -PadY),
                            d->fieldText(f, d->sumSection(b), page), f.align, f.kind == ReportField::PageRow);
            }
            break;
        }
        }
    }

    const QRectF foot = d->footerRect();
    p.setPen(grid);
    p.drawLine(QPointF(0, foot.top() + 2), QPointF(w, foot.top() + 2));
    const QRectF text = foot.adjusted(PadX, 4 + PadY, -PadX, -PadY);
    d->drawText(p, d->body, text, d->footerLeft(), Qt::AlignLeft, true);
    d->drawText(p, d->body, text, d->footerRight(page), Qt::AlignRight, true);
    p.restore();
}

QStringList ReportDocument::pageTexts(int page) const
{
    QStringList out;
    if (page < 0 || page >= d->pages.size())
        return out;
    for (const Impl::Band &b : d->pages[page].bands) {
        const QStringList cells = d->bandCells(b, page);
        if (!cells.isEmpty())
            out << cells.join(QStringLiteral("  "));
    }
    out << d->footerLeft() + QStringLiteral("  ") + d->footerRight(page);
    return out;
}

QList<ReportDocument::Match> ReportDocument::find(const QString &text) const
{
    QList<Match> found;
    if (text.isEmpty())
        return found;
    for (int page = 0; page < d->pages.size(); ++page) {
        for (const Impl::Band &b : d->pages[page].bands)
            for (const QString &cell : d->bandCells(b, page))
                if (cell.contains(text, Qt::CaseInsensitive)) {
                    found.append({page, QRectF(0, b.y, d->size.width(), b.h)});
                    break;
                }
        if (d->footerLeft().contains(text, Qt::CaseInsensitive)
            || d->footerRight(page).contains(text, Qt::CaseInsensitive))
            found.append({page, d->footerRect()});
    }
    return found;
}

// ---- output ----

void renderReport(const Report &report, QPagedPaintDevice &device)
{
    const QRectF printable = device.pageLayout().paintRect(QPageLayout::Point);
    const ReportDocument doc(report, printable.size());
    QPainter p;
    if (!p.begin(&device))
        throw AppError(QStringLiteral("无法打印报表。"));
    // The painter starts at the printable area's corner in device pixels.
    const qreal scale = device.logicalDpiX() / 72.0;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0 && !device.newPage())
            throw AppError(QStringLiteral("无法打印报表。"));
        p.save();
        p.scale(scale, scale);
        doc.paintPage(p, i);
        p.restore();
    }
    p.end();
}

void writePdf(const Report &report, const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageLayout(report.pageLayout);
    writer.setCreator(QStringLiteral("shouji"));
    writer.setTitle(report.name.isEmpty() ? report.title.join(QLatin1Char(' ')) : report.name);
    try {
        renderReport(report, writer);
    } catch (const AppError &) {
        throw AppError(QStringLiteral("无法写入文件 %1。").arg(path));
    }
}

QString reportText(const Report &report)
{
    const ReportDocument doc(report, report.pageLayout.paintRect(QPageLayout::Point).size());
    QStringList pages;
    for (int i = 0; i < doc.pageCount(); ++i)
        pages << doc.pageTexts(i).join(QLatin1Char('\n'));
    return pages.join(QLatin1Char('\f'));
}

// ---- as a list ----

ReportSheet::ReportSheet(const Report &report) : m_report(report)
{
    for (int s = 0; s < report.sections.size(); ++s) {
        const ReportSection &sec = report.sections[s];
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
    if (m_report.sections.isEmpty())
        return QString();
    return m_report.sections.first().columns.value(column).title;
}

int ReportSheet::rowCount() const { return m_rows; }

QString ReportSheet::sectionCell(const ReportSection &s, int row, int column) const
{
    if (column < 0 || column >= s.columns.size())
        return QString();
    const ReportColumn &c = s.columns[column];
    if (c.source == ReportColumn::RunningNumber)
        return QString::number(row + 1);
    if (!s.rows || c.source < 0 || c.source >= s.rows->columnCount())
        return QString();
    return s.rows->cell(row, c.source);
}

QString ReportSheet::cell(int row, int column) const
{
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
