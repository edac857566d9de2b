#pragma once
#include <QPointer>
#include <QString>
#include "platform/exporttable.h"

class QProgressDialog;
class QWidget;

// A cancellable progress window for a long export. It appears only once the
// export has run for about half a second, so short lists show nothing; without
// a widget application (a plain tool) the callback only reports "go on".
//
//     ExportProgressDialog progress(this);
//     writeExport(format, table, path, progress.callback());
class ExportProgressDialog {
public:
    explicit ExportProgressDialog(QWidget *parent,
                                  const QString &label = QStringLiteral("正在导出数据，请稍候……"));
    ~ExportProgressDialog();
    ExportProgressDialog(const ExportProgressDialog &) = delete;
    ExportProgressDialog &operator=(const ExportProgressDialog &) = delete;

    // Valid while this object lives.
    ExportProgress callback();
    bool wasCanceled() const { return m_canceled; }

private:
    bool report(int done, int total);

    QPointer<QWidget> m_parent;
    QString m_label;
    QPointer<QProgressDialog> m_dialog;
    bool m_canceled = false;
};
