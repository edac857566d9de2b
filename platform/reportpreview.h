#pragma once
#include "platform/scopedhook.h"
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include "platform/report.h"

class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QRadioButton;
class QLabel;
class QLineEdit;
class QPrinter;
class ReportPreviewPages;
class QToolButton;

// Paper size, orientation and margins of a report. Our own, since the
// platform's page setup works only with an installed printer.
class ReportPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPageSetupDialog(const QPageLayout &layout, QWidget *parent = nullptr);
    QPageLayout pageLayout() const;

private:
    QComboBox *m_paper;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
    QDoubleSpinBox *m_margins[4]; // left, top, right, bottom, in millimetres
    QPageSize m_initial;
};

// The modal preview of a report: zoom, print, page setup, find, save as PDF,
// save as Excel, close.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewDialog(const Report &report, QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    const Report &report() const { return m_report; }
    const ReportDocument &document() const { return *m_document; }
    int currentPage() const;
    // Screen pixels per point of paper.
    double scale() const;

public slots:
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    void goToPage(int page);
    // Finds the next occurrence of the find field's text after the one shown
    // last, shows its page and marks it; says so when there is none.
    bool findNext();
    void print();
    void pageSetup();
    QString chooseTarget(const QString &title, const QString &filter, const QString &suffix);
    void saveAsPdf();
    void saveAsExcel();

private:
    friend class ReportPreviewPages;
    enum class Fit { None, Width, Page };
    void relayout();
    void setZoom(double zoom, Fit fit);
    void applyFit();
    void updatePageLabel();
    QPrinter &printer();
    QString proposedName() const;
    QToolButton *addButton(const QString &name, const QString &text, const std::function<void()> &action);

    Report m_report;
    std::unique_ptr<ReportDocument> m_document;
    std::unique_ptr<QPrinter> m_printer;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Width;
    QString m_findText;
    ReportDocument::Match m_match; // the line found last, marked on its page

    ReportPreviewPages *m_pages = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QHBoxLayout *m_tools = nullptr;
};

namespace ReportPreview {

// Shows the preview modally and returns when it is closed. Under a script
// nothing is shown (see Script).
void show(const Report &report, QWidget *parent = nullptr);

// Test seam. While installed, show() records the report (sharing its rows,
// which later changes of the lists do not reach), writes it as a PDF when
// `pdfFolder` is set, runs `onShow` (which may throw, as a preview that
// fails) and returns at once.
class Script : public ScopedHook<Script> {
public:

    QList<Report> shown;
    QString pdfFolder;           // report-1.pdf, report-2.pdf, ... in the order shown
    QStringList pdfs;
    std::function<void(const Report &)> onShow;

    // Everything the last report prints (reportText); empty when none was shown.
    QString lastText() const;
};

bool scripted();

} // namespace ReportPreview
