/*
 * Reads the chosen workbook, keeps the trimmed, non-blank cells of the column headed "串码" in row
 * order, and passes them to the stock-in slip in one call before closing the dialog as accepted.
 */
#include "handset/daoruchuanmafrm.h"
#include "handset/rukudanfrm.h"
#include "platform/messagebox.h"
#include "platform/xlsreader.h"
#include <QLineEdit>

Tdaoruchuanma *daoruchuanma = nullptr;

Tdaoruchuanma::Tdaoruchuanma(QWidget *parent)
    : WorksheetDialog(QStringLiteral("daoruchuanma"), QStringLiteral("从EXCEL批量复制串码"),
                      {QStringLiteral("1、可以从EXCEL文件中批量复制串码。"),
                       QStringLiteral("2、EXCEL文件的格式请严格按照软件安装目录下的“串码信息.xls”文件的格式编辑，"),
                       QStringLiteral("否则格式不正确，无法批量复制。")},
                      QStringLiteral("开始复制"), parent)
{
}

void Tdaoruchuanma::BitBtn1Click()
{
    // An empty path ends the click here, with nothing read.
    const QString path = checkedPath();
    if (path.isEmpty())
        return;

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
    // A sheet whose IMEI column holds only blanks is refused here, so the slip never receives an
    // empty list.
    if (imeis.isEmpty()) {
        Msg::error(QStringLiteral("提示"), QStringLiteral("工作表中没有可复制的串码！"));
        return;
    }
    rukudan->TakeImportedImeis(imeis);
    Msg::information(QStringLiteral("提示"), QStringLiteral("从EXCEL批量复制串码成功!"));
    accept();
}
