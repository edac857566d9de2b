/*
 * Builds the dialog shared by worksheet imports: a group of red note labels, a group with the
 * workbook path, its "..." picker and the sheet name, and a row with the start button and 退出.
 * Subclasses supply the start handler BitBtn1Click and can call checkedPath to read the path
 * before they start. The show routine installed at the end resets the fields on each showing.
 */
#include "screenkit/worksheetdialog.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "screenkit/screenroutines.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

WorksheetDialog::WorksheetDialog(const QString &instance, const QString &caption, const QStringList &notes,
                                 const QString &startText, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(instance);
    setWindowTitle(caption);

    auto *notesBox = new QGroupBox(QStringLiteral("说明"), this);
    auto *notesLayout = new QVBoxLayout(notesBox);
    // Note labels are named Label1, Label2 and so on in the order given; an empty list leaves the
    // 说明 group without labels.
    int n = 1;
    for (const QString &text : notes) {
        QLabel *l = makeLabel(notesBox, QStringLiteral("Label%1").arg(n++), text);
        l->setStyleSheet(QStringLiteral("color: red;"));
        notesLayout->addWidget(l);
    }

    auto *pick = new QGroupBox(QStringLiteral("选择EXCEL文件"), this);
    Edit2 = makeEdit(pick, "Edit2", Width::atLeast(320));
    BitBtn3 = makeButton(pick, "BitBtn3", QStringLiteral("..."), Width::exactly(36));
    Edit1 = makeEdit(pick, "Edit1");
    auto *grid = new QGridLayout(pick);
    grid->addWidget(new QLabel(QStringLiteral("文件路径"), pick), 0, 0);
    grid->addWidget(Edit2, 0, 1);
    grid->addWidget(BitBtn3, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("工作表名称"), pick), 1, 0);
    grid->addWidget(Edit1, 1, 1);

    BitBtn1 = makeButton(this, "BitBtn1", startText);
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));

    auto *col = new QVBoxLayout(this);
    col->addWidget(notesBox);
    col->addWidget(pick);
    col->addLayout(makeButtonRow({BitBtn1, BitBtn2}));

    // The start button reaches the subclass's override of the pure virtual BitBtn1Click.
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &WorksheetDialog::BitBtn3Click);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &WorksheetDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void WorksheetDialog::FormShow()
{
    Edit2->clear();
    Edit2->setFocus();
    Edit1->setText(QStringLiteral("sheet1"));
}

// The "..." button hands the path field Edit2 and this dialog to PickExcelFile.
void WorksheetDialog::BitBtn3Click() { PickExcelFile(Edit2, this); }

QString WorksheetDialog::checkedPath()
{
    const QString path = Edit2->text().trimmed();
    if (path.isEmpty()) {
        Msg::warning(QStringLiteral("警告"), QStringLiteral("请正确选择相关EXCEL文件的路径！"));
        Edit2->setFocus();
        return QString();
    }
    // Only an empty name is replaced: a name of spaces is kept as typed, and the fallback happens
    // only once the path has passed.
    if (Edit1->text().isEmpty())
        Edit1->setText(QStringLiteral("sheet1"));
    return path;
}
