/*
 * Shows a Report in a preview dialog that draws the pages one below the other at a zoom, and lets
 * the user print it, change its page setup, search it and save it as PDF or spreadsheet. The
 * dialog owns a ReportDocument built from its report and the printable size of the report's page
 * layout. ReportPreviewPages reads that document, the dialog's scale and its current match to lay
 * out and paint only the pages in view. Changing the page layout rebuilds the document through
 * relayout, which also drops the search. ReportPreview::show either runs the dialog modally or,
 * while a Script is current, only records the report.
 */
#include "platform/reportpreview.h"
#include "platform/exportprogress.h"
#include "platform/exportwriters.h"
#include "platform/filedialogs.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

namespace {
// In pixels, not points, so the gap stays the same at every zoom and pageStep is the scaled page
// height plus this.
constexpr int kGap = 16; // pixels around and between pages
// Zooming in multiplies by this and zooming out divides by it, so one step each way returns to the
// same zoom unless clamping intervened.
constexpr double kZoomStep = 1.25;
// Every zoom, fitted ones included, is clamped to these bounds, so a tiny or negative viewport
// size cannot drive the scale to zero.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 6.0;
} // namespace

// The pages one below the other, drawn at the dialog's scale. Only the
// pages in view are laid out and painted; the scroll range is worked out from
// the page count, so a report of any length scrolls without a widget of its
// full height.
class ReportPreviewPages : public QAbstractScrollArea {
public:
    explicit ReportPreviewPages(ReportPreviewDialog *dialog) : QAbstractScrollArea(dialog), m_dialog(dialog)
    {
        setBackgroundRole(QPalette::Dark);
        verticalScrollBar()->setSingleStep(20);
        horizontalScrollBar()->setSingleStep(20);
    }

    // The full page, margins included, in pixels: points times scale(), which folds in zoom and
    // screen dpi. For example, A4 is about 595×842 pt, and at zoom 1 on 96 dpi it is about
    // 794×1123 pixels.
    QSizeF pagePixels() const
    {
        return m_dialog->m_report.pageLayout.fullRect(QPageLayout::Point).size() * m_dialog->scale();
    }
    // Distance from one page's top to the next; with the example above, 1123 + 16 = 1139.
    int pageStep() const { return qRound(pagePixels().height()) + kGap; }
    // Top of a page within the whole column of pages.
    int pageTop(int page) const { return kGap + page * pageStep(); }
    int contentWidth() const { return qRound(pagePixels().width()) + 2 * kGap; }
    // Centres the page when the viewport is wider than it, but never closer than kGap to the left
    // edge.
    int pageLeft() const { return std::max(kGap, (viewport()->width() - qRound(pagePixels().width())) / 2); }

    // The scroll range is worked out from the page count alone. The height is computed in 64 bits
    // and clamped to INT_MAX, because page count times step can exceed int for long reports. Call
    // this again after every zoom or document change.
    void updateSize()
    {
        const int n = m_dialog->m_document->pageCount();
        const qint64 height = qint64(n) * pageStep() + kGap;
        const QSize view = viewport()->size();
        verticalScrollBar()->setRange(0, int(std::clamp<qint64>(height - view.height(), 0, INT_MAX)));
        verticalScrollBar()->setPageStep(view.height());
        horizontalScrollBar()->setRange(0, std::max(0, contentWidth() - view.width()));
        horizontalScrollBar()->setPageStep(view.width());
        viewport()->update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(viewport());
        p.fillRect(event->rect(), QColor(128, 128, 128));
        const ReportDocument &doc = *m_dialog->m_document;
        const double scale = m_dialog->scale();
        const QSizeF size = pagePixels();
        const QPointF margin = m_dialog->m_report.pageLayout.paintRect(QPageLayout::Point).topLeft() * scale;
        const int top = verticalScrollBar()->value();
        // When the content is wider than the viewport, the page follows the horizontal bar;
        // otherwise it is centred and the bar's value is not used.
        const int left = contentWidth() > viewport()->width() ? kGap - horizontalScrollBar()->value() : pageLeft();
        // Integer division finds the pages under the exposed rectangle. With step 1139, scroll
        // 2000 and an exposed span 0..700: first = 1984/1139 = 1 and last = 2700/1139 = 2.
        const int first = std::max(0, (top + event->rect().top() - kGap) / pageStep());
        const int last = std::min(doc.pageCount() - 1, (top + event->rect().bottom()) / pageStep());
        for (int i = first; i <= last; ++i) {
            const QRect page(left, pageTop(i) - top, qRound(size.width()), qRound(size.height()));
            // The division can include a page whose only overlap is the gap around it; such pages
            // are skipped.
            if (!page.intersects(event->rect()))
                continue;
            p.fillRect(page.translated(3, 3), QColor(60, 60, 60));
            p.fillRect(page, Qt::white);
            p.save();
            p.setClipRect(page);
            // paintPage expects its origin at the printable corner and points as units, so the
            // scaled margin is added before scaling.
            p.translate(QPointF(page.topLeft()) + margin);
            p.scale(scale, scale);
            doc.paintPage(p, i);
            // The match rectangle is in points within the printable area, so it is filled under
            // the same transform, before restore.
            if (i == m_dialog->m_match.page)
                p.fillRect(m_dialog->m_match.rect, QColor(255, 210, 0, 90));
            p.restore();
        }
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        // The fit follows the visible area, which has its size only once laid out.
        m_dialog->applyFit();
    }

private:
    // The dialog is this widget's parent, so the pointer stays valid for the widget's whole life.
    ReportPreviewDialog *m_dialog;
};

namespace {
// Paper sizes offered in the setup combo, in this order; each item's data is the PageSizeId as an
// int.
const QPageSize::PageSizeId kPapers[] = {QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::A3, QPageSize::Letter};
}

ReportPageSetupDialog::ReportPageSetupDialog(const QPageLayout &layout, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportPageSetup"));
    setWindowTitle(QStringLiteral("页面设置"));
    auto *form = new QFormLayout;
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paperCombo"));
    for (QPageSize::PageSizeId id : kPapers)
        m_paper->addItem(QPageSize::name(id), int(id));
    // Matched by size id. A size not in kPapers gets an extra item with data -1, which
    // pageLayout() maps back to m_initial.
    const int current = m_paper->findData(int(layout.pageSize().id()));
    if (current >= 0) {
        m_paper->setCurrentIndex(current);
    } else {
        // A size chosen at a printer stays selectable.
        m_paper->addItem(layout.pageSize().name(), -1);
        m_paper->setCurrentIndex(m_paper->count() - 1);
    }
    form->addRow(QStringLiteral("纸张："), m_paper);

    auto *orientation = new QHBoxLayout;
    m_portrait = new QRadioButton(QStringLiteral("纵向"), this);
    m_portrait->setObjectName(QStringLiteral("portraitRadio"));
    m_landscape = new QRadioButton(QStringLiteral("横向"), this);
    m_landscape->setObjectName(QStringLiteral("landscapeRadio"));
    (layout.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    orientation->addStretch(1);
    form->addRow(QStringLiteral("方向："), orientation);

    const QMarginsF mm = layout.margins(QPageLayout::Millimeter);
    // Listed as left, top, right, bottom, the same order in which pageLayout() rebuilds the
    // QMarginsF from m_margins.
    const qreal values[4] = {mm.left(), mm.top(), mm.right(), mm.bottom()};
    const QString names[4] = {QStringLiteral("leftMargin"), QStringLiteral("topMargin"), QStringLiteral("rightMargin"),
                              QStringLiteral("bottomMargin")};
    const QString labels[4] = {QStringLiteral("左边距(毫米)："), QStringLiteral("上边距(毫米)："),
                               QStringLiteral("右边距(毫米)："), QStringLiteral("下边距(毫米)：")};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QDoubleSpinBox(this);
        m_margins[i]->setObjectName(names[i]);
        // setValue clamps to this range, so a layout with margins wider than 50 mm shows, and
        // returns, 50.
        m_margins[i]->setRange(0, 50);
        m_margins[i]->setDecimals(1);
        m_margins[i]->setValue(values[i]);
        form->addRow(labels[i], m_margins[i]);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(buttons);
    m_initial = layout.pageSize();
}

// Builds a new layout from the controls as they stand; call it after the dialog is accepted.
QPageLayout ReportPageSetupDialog::pageLayout() const
{
    const int id = m_paper->currentData().toInt();
    const QPageSize size = id >= 0 ? QPageSize(QPageSize::PageSizeId(id)) : m_initial;
    const QMarginsF margins(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(),
                            m_margins[3]->value());
    QPageLayout layout(size, m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                       QPageLayout::Millimeter);
    // Margins so wide that nothing is left to print on fall back to none.
    if (layout.paintRect(QPageLayout::Point).width() < 72 || layout.paintRect(QPageLayout::Point).height() < 72)
        layout.setMargins(QMarginsF());
    // 72 points is one inch. When the printable width or height falls below it, all four margins
    // are cleared, not only the ones that are too wide.
    return layout;
}

ReportPreviewDialog::ReportPreviewDialog(const Report &report, QWidget *parent)
    : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    // The caption falls back from the report's name, to its first title line, to a fixed text.
    setWindowTitle(report.name.isEmpty() ? (report.title.isEmpty() ? QStringLiteral("打印预览") : report.title.first())
                                         : report.name);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The document is laid out for the printable area in points, so it matches the PDF and paper
    // of this layout.
    m_document = std::make_unique<ReportDocument>(m_report, m_report.pageLayout.paintRect(QPageLayout::Point).size());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_tools = new QHBoxLayout;
    layout->addLayout(m_tools);

    addButton(QStringLiteral("zoomInButton"), QStringLiteral("放大"), [this] { zoomIn(); });
    addButton(QStringLiteral("zoomOutButton"), QStringLiteral("缩小"), [this] { zoomOut(); });
    addButton(QStringLiteral("fitWidthButton"), QStringLiteral("页宽"), [this] { fitWidth(); });
    addButton(QStringLiteral("fitPageButton"), QStringLiteral("整页"), [this] { fitPage(); });
    m_tools->addSpacing(8);
    addButton(QStringLiteral("printButton"), QStringLiteral("打印"), [this] { print(); });
    addButton(QStringLiteral("pageSetupButton"), QStringLiteral("页面设置"), [this] { pageSetup(); });
    m_tools->addSpacing(8);
    m_findEdit = new QLineEdit(this);
    m_findEdit->setObjectName(QStringLiteral("findEdit"));
    m_findEdit->setPlaceholderText(QStringLiteral("查找内容"));
    m_findEdit->setMaximumWidth(160);
    m_tools->addWidget(m_findEdit);
    addButton(QStringLiteral("findButton"), QStringLiteral("查找"), [this] { findNext(); });
    connect(m_findEdit, &QLineEdit::returnPressed, this, &ReportPreviewDialog::findNext);
    m_tools->addSpacing(8);
    addButton(QStringLiteral("savePdfButton"), QStringLiteral("保存PDF"), [this] { saveAsPdf(); });
    addButton(QStringLiteral("saveExcelButton"), QStringLiteral("导出Excel"), [this] { saveAsExcel(); });
    m_tools->addStretch(1);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_tools->addWidget(m_pageLabel);
    m_tools->addSpacing(8);
    addButton(QStringLiteral("closeButton"), QStringLiteral("关闭"), [this] { accept(); });

    m_pages = new ReportPreviewPages(this);
    m_pages->setObjectName(QStringLiteral("pagesArea"));
    layout->addWidget(m_pages, 1);
    // QAbstractScrollArea does not move the viewport's contents by itself, so every scroll value
    // change must repaint.
    auto repaint = [this] { m_pages->viewport()->update(); };
    connect(m_pages->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportPreviewDialog::updatePageLabel);
    connect(m_pages->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(m_pages->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);

    // The size is set before fitting; once the viewport is laid out, its resizeEvent fits again.
    resize(1000, 760);
    applyFit();
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

// The action is connected with the dialog as context, so it cannot outlive the dialog.
QToolButton *ReportPreviewDialog::addButton(const QString &name, const QString &text,
                                            const std::function<void()> &action)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(false);
    connect(b, &QToolButton::clicked, this, action);
    m_tools->addWidget(b);
    return b;
}

// Pixels per point; for example, zoom 1.25 at 96 dpi gives 1.25 × 96 / 72 ≈ 1.667.
double ReportPreviewDialog::scale() const { return m_zoom * logicalDpiX() / 72.0; }

// The page lying one third of the way down the viewport. With scroll 2000, viewport height 600 and
// step 1139: y = 2200, (2200 − 8) / 1139 = 1, shown as page 2. The result is clamped to valid
// pages and is 0 when there are none.
int ReportPreviewDialog::currentPage() const
{
    const int y = m_pages->verticalScrollBar()->value() + m_pages->viewport()->height() / 3;
    return std::clamp((y - kGap / 2) / std::max(1, m_pages->pageStep()), 0, std::max(0, m_document->pageCount() - 1));
}

// The page is read before the document is replaced, because currentPage uses the current one. Old
// match places refer to the old pages, so the search restarts. With zero pages, goToPage(-1) does
// nothing.
void ReportPreviewDialog::relayout()
{
    const int page = currentPage();
    m_document = std::make_unique<ReportDocument>(m_report, m_report.pageLayout.paintRect(QPageLayout::Point).size());
    m_findText.clear();
    m_match = {};
    applyFit();
    goToPage(std::min(page, m_document->pageCount() - 1));
}

// Reading the page before changing the zoom keeps that same page in view afterwards.
void ReportPreviewDialog::setZoom(double zoom, Fit fit)
{
    const int page = currentPage();
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    m_fit = fit;
    m_pages->updateSize();
    goToPage(page);
}

// Does nothing until m_pages exists. With Fit::None, the current zoom is kept but still clamped
// and applied.
void ReportPreviewDialog::applyFit()
{
    if (!m_pages)
        return;
    const QSizeF page = m_report.pageLayout.fullRect(QPageLayout::Point).size() * (logicalDpiX() / 72.0);
    // Leave room for the vertical scroll bar so fitting does not make it toggle.
    QScrollBar *bar = m_pages->verticalScrollBar();
    // A hidden bar may appear after fitting, so its width is reserved in advance; a visible bar is
    // already outside the viewport.
    const int barWidth = bar->isVisible() ? 0 : bar->sizeHint().width();
    // For example, a 960×700 viewport with a hidden bar, say 17 wide, leaves 911×668. An A4 page
    // 794 pixels wide then gives Fit::Width a zoom of about 1.15.
    const QSize view = m_pages->viewport()->size() - QSize(2 * kGap + barWidth, 2 * kGap);
    double zoom = m_zoom;
    if (m_fit == Fit::Width)
        zoom = view.width() / page.width();
    else if (m_fit == Fit::Page)
        zoom = std::min(view.width() / page.width(), view.height() / page.height());
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    m_pages->updateSize();
    updatePageLabel();
}

void ReportPreviewDialog::zoomIn() { setZoom(m_zoom * kZoomStep, Fit::None); }
void ReportPreviewDialog::zoomOut() { setZoom(m_zoom / kZoomStep, Fit::None); }

// The fit mode persists: every resize refits until a zoom button sets Fit::None.
void ReportPreviewDialog::fitWidth()
{
    const int page = currentPage();
    m_fit = Fit::Width;
    applyFit();
    goToPage(page);
}

void ReportPreviewDialog::fitPage()
{
    const int page = currentPage();
    m_fit = Fit::Page;
    applyFit();
    goToPage(page);
}

// Out-of-range pages are ignored. The scroll leaves half a gap showing above the page.
void ReportPreviewDialog::goToPage(int page)
{
    if (page < 0 || page >= m_document->pageCount())
        return;
    m_pages->verticalScrollBar()->setValue(m_pages->pageTop(page) - kGap / 2);
    updatePageLabel();
}

void ReportPreviewDialog::updatePageLabel()
{
    // The report's own page number text is used, with %1 replaced by the current page and %2 by
    // the page count.
    QString text = m_report.pageNumberText;
    text.replace(QLatin1String("%1"), QString::number(currentPage() + 1))
        .replace(QLatin1String("%2"), QString::number(m_document->pageCount()));
    m_pageLabel->setText(text);
}

// Returns whether a line was found. A changed text starts from a blank Match, so the search begins
// afresh; the same text continues after the previous match.
bool ReportPreviewDialog::findNext()
{
    const QString text = m_findEdit->text();
    if (text.isEmpty())
        return false;
    if (text != m_findText) {
        m_findText = text;
        m_match = {};
    }
    const ReportDocument::Match found = m_document->findNext(text, m_match);
    // On failure this sets page -1, which removes the highlight on the repaint below.
    m_match = found;
    if (found.page < 0) {
        m_pages->viewport()->update();
        Msg::information(windowTitle(), QStringLiteral("找不到“%1”。").arg(text));
        return false;
    }
    goToPage(found.page);
    // Bring the marked line into view when the page is taller than the window.
    const double s = scale();
    const QPointF margin = m_report.pageLayout.paintRect(QPageLayout::Point).topLeft() * s;
    // The centre of the matched line in pixels, measured within the whole column of pages.
    const int y = m_pages->pageTop(found.page) + qRound(margin.y() + found.rect.center().y() * s);
    QScrollBar *bar = m_pages->verticalScrollBar();
    const int view = m_pages->viewport()->height();
    // Keeps the line inside the middle third of the view; with a 600-pixel view, that is between
    // value + 200 and value + 400.
    if (y < bar->value() + view / 3)
        bar->setValue(y - view / 3);
    else if (y > bar->value() + view - view / 3)
        bar->setValue(y - view + view / 3);
    updatePageLabel();
    m_pages->viewport()->update();
    return true;
}

// One QPrinter is created lazily and reused, so choices made in the print dialog carry over to the
// next print. The page layout and document name are reset from the report each time.
QPrinter &ReportPreviewDialog::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setPageLayout(m_report.pageLayout);
    m_printer->setDocName(windowTitle());
    return *m_printer;
}

void ReportPreviewDialog::print()
{
    QPrinter &p = printer();
    QPrintDialog dialog(&p, this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (Modal::exec(&dialog) != QDialog::Accepted)
        return;
    guard([&] {
        ExportProgressDialog progress(this, QStringLiteral("正在打印，请稍候……"));
        // Whether the render was cancelled is not used; the progress dialog's callback is what
        // lets the user stop it.
        renderReport(m_report, p, progress.callback());
    });
}

void ReportPreviewDialog::pageSetup()
{
    ReportPageSetupDialog dialog(m_report.pageLayout, this);
    if (Modal::exec(&dialog) != QDialog::Accepted)
        return;
    // Only the page layout changes. relayout rebuilds the document and keeps the current page
    // where it can.
    m_report.pageLayout = dialog.pageLayout();
    relayout();
}

// For example, a name "a/b: c" becomes "ab c". A name that is empty after trimming becomes
// "report".
QString ReportPreviewDialog::proposedName() const
{
    QString name = m_report.name.isEmpty() ? m_report.title.value(0) : m_report.name;
    // Characters a file name cannot hold.
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        name.remove(c);
    return name.trimmed().isEmpty() ? QStringLiteral("report") : name.trimmed();
}

static QString withSuffix(const QString &path, const QString &suffix)
{
    // Compared case-insensitively, so "X.PDF" is kept as typed rather than becoming "X.PDF.pdf".
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

// The dialog would ask about the name as typed; the file written may be
// another one, with its extension added, so the question is ours.
QString ReportPreviewDialog::chooseTarget(const QString &title, const QString &filter, const QString &suffix)
{
    int filterIndex = 1;
    const QString chosen = FileDialogs::save(this, title, filter, filterIndex, proposedName() + suffix, false);
    // An empty result means the user cancelled, either in the file dialog or at the replace
    // question.
    if (chosen.isEmpty())
        return QString();
    const QString path = withSuffix(chosen, suffix);
    return FileDialogs::replaceExisting(title, path) ? path : QString();
}

void ReportPreviewDialog::saveAsPdf()
{
    const QString path = chooseTarget(QStringLiteral("保存为PDF"), QStringLiteral("PDF 文件|*.pdf"), QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    guard([&] {
        ExportProgressDialog progress(this, QStringLiteral("正在保存PDF，请稍候……"));
        writePdf(m_report, path, progress.callback());
    });
}

void ReportPreviewDialog::saveAsExcel()
{
    const QString path =
        chooseTarget(QStringLiteral("导出到Excel"), QStringLiteral("Excel 文件|*.xls"), QStringLiteral(".xls"));
    if (path.isEmpty())
        return;
    guard([&] {
        // The sheet refers to m_report, which outlives it within this call.
        const ReportSheet sheet(m_report);
        ExportProgressDialog progress(this);
        writeXls(sheet, path, progress.callback());
    });
}

namespace ReportPreview {

// The text of the most recently recorded report, or empty if none has been recorded.
QString Script::lastText() const { return shown.isEmpty() ? QString() : reportText(shown.last()); }

bool scripted() { return Script::current() != nullptr; }

// With a Script current, nothing is shown. The report is appended to shown; if a PDF folder is
// set, it is written as report-N.pdf, with N the count so far (the third report gives
// report-3.pdf). onShow receives the stored copy.
void show(const Report &report, QWidget *parent)
{
    if (Script *script = Script::current()) {
        script->shown.append(report);
        if (!script->pdfFolder.isEmpty()) {
            QDir().mkpath(script->pdfFolder);
            const QString path = QDir(script->pdfFolder)
                                     .filePath(QStringLiteral("report-%1.pdf").arg(script->shown.size()));
            writePdf(script->shown.last(), path);
            script->pdfs.append(path);
        }
        if (script->onShow)
            script->onShow(script->shown.last());
        return;
    }
    // Without a script, the preview runs modally and returns when closed.
    ReportPreviewDialog dialog(report, parent);
    Modal::exec(&dialog);
}

} // namespace ReportPreview
