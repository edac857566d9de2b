#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;

// What the two worksheet imports have alike: the red notes under "说明", the
// workbook's path with "..." and the sheet's name under "选择EXCEL文件", the
// start button and "退出". Each showing empties the path and names "sheet1".
class WorksheetDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit *Edit2;       // 文件路径
    QPushButton *BitBtn3;   // "..."
    QLineEdit *Edit1;       // 工作表名称
    QPushButton *BitBtn1;   // starts the import
    QPushButton *BitBtn2;   // 退出

public slots:
    void FormShow();
    void BitBtn3Click();
    virtual void BitBtn1Click() = 0;

protected:
    WorksheetDialog(const QString &instance, const QString &caption, const QStringList &notes,
                    const QString &startText, QWidget *parent);
    // The trimmed path; empty after the warning, with the focus on it. An
    // empty sheet name becomes "sheet1".
    QString checkedPath();
};
