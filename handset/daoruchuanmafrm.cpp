#include "handset/daoruchuanmafrm.h"
#include "screenkit/screenroutines.h"
#include "handset/rukudanfrm.h"
#include "platform/formwidgets.h"
#include "platform/formshow.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/xlsreader.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

Tdaoruchuanma *daoruchuanma = nullptr;

Tdaoruchuanma::Tdaoruchuanma(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("daoruchuanma"));
    setWindowTitle(QStringLiteral("从EXCEL批量复制串码"));

    auto *notes = new QGroupBox(QStringLiteral("说明"), this);
    auto *notesLayout = new QVBoxLayout(notes);
    const QStringList lines = {QStringLiteral("1、可以从EXCEL文件中批量复制串码。"),
                               QStringLiteral("2、EXCEL文件的格式请严格按照软件安装目录下的“串码信息.xls”文件的格式编辑，"),
                               QStringLiteral("否则格式不正确，无法批量复制。")};
    int n = 1;
    for (const QString &text : lines) {
        QLabel *l = makeLabel(notes, QStringLiteral("Label%1").arg(n++), text);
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

    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("开始复制"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"));

    auto *col = new QVBoxLayout(this);
    col->addWidget(notes);
    col->addWidget(pick);
    col->addLayout(makeButtonRow({BitBtn1, BitBtn2}));

    connectGuarded(BitBtn3, &QPushButton::clicked, this, &Tdaoruchuanma::BitBtn3Click);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tdaoruchuanma::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tdaoruchuanma::FormShow()
{
    Edit2->clear();
    Edit2->setFocus();
    Edit1->setText(QStringLiteral("sheet1"));
}

void Tdaoruchuanma::BitBtn3Click() { PickExcelFile(Edit2, this); }

void Tdaoruchuanma::BitBtn1Click()
{
    const QString path = Edit2->text().trimmed();
    if (path.isEmpty()) {
        Msg::error(QStringLiteral("警告"), QStringLiteral("请正确选择相关EXCEL文件的路径！"));
        Edit2->setFocus();
        return;
    }
    if (Edit1->text().isEmpty())
        Edit1->setText(QStringLiteral("sheet1"));

    // The workbook is read whole and closed before the list changes, so a
    // bad file leaves the list as it was.
    const XlsReader sheet(path, Edit1->text());
    const int column = sheet.column(QStringLiteral("串码"));
    QStringList imeis;
    for (int r = 0; r < sheet.rowCount(); ++r) {
        const QString imei = sheet.text(r, column).trimmed();
        if (!imei.isEmpty())
            imeis << imei;
    }
    if (imeis.isEmpty()) {
        Msg::error(QStringLiteral("提示"), QStringLiteral("工作表中没有可复制的串码！"));
        return;
    }
    rukudan->TakeImportedImeis(imeis);
    Msg::information(QStringLiteral("提示"), QStringLiteral("从EXCEL批量复制串码成功!"));
    accept();
}
