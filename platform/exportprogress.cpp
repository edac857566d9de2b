#include "platform/exportprogress.h"
#include <QApplication>
#include <QProgressDialog>

namespace {
constexpr int kShowAfterMs = 500;
}

ExportProgressDialog::ExportProgressDialog(QWidget *parent, const QString &label)
    : m_parent(parent), m_label(label)
{
}

ExportProgressDialog::~ExportProgressDialog()
{
    delete m_dialog.data();
}

ExportProgress ExportProgressDialog::callback()
{
    return [this](int done, int total) { return report(done, total); };
}

bool ExportProgressDialog::report(int done, int total)
{
    if (m_canceled)
        return false;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    if (!m_dialog) {
        // Made at the first report, not before: the dialog's own timer counts
        // from its creation.
        m_dialog = new QProgressDialog(m_label, QStringLiteral("取消"), 0, qMax(total, 1), m_parent);
        m_dialog->setWindowTitle(QStringLiteral("导出数据"));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(kShowAfterMs);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
    }
    m_dialog->setMaximum(qMax(total, 1));
    // A window-modal progress dialog handles pending events here, so the
    // operator's click on "取消" is seen.
    m_dialog->setValue(qBound(0, done, qMax(total, 1)));
    if (m_dialog->wasCanceled())
        m_canceled = true;
    return !m_canceled;
}
