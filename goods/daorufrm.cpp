#include "goods/daorufrm.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "platform/formwidgets.h"
#include "platform/messagebox.h"
#include "platform/numbertext.h"
#include "platform/xlsreader.h"
#include "rules/goodsstock.h"
#include "screenkit/screenroutines.h"
#include <QLineEdit>

Tdaoru *daoru = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");

// Worksheet rows are numbered as the spreadsheet shows them: the headings are row 1.
constexpr int kFirstSheetRow = 2;

// Reads every card of the worksheet. A price or commission that is not a
// number refuses the whole sheet: refusal names its row and column.
QList<SimCardLine> readCards(const XlsReader &sheet, QString *refusal)
{
    const int number = sheet.column(QStringLiteral("号码"));
    const int card = sheet.column(QStringLiteral("卡号"));
    const int cost = sheet.column(QStringLiteral("进价"));
    const int price = sheet.column(QStringLiteral("售价"));
    const int note = sheet.column(QStringLiteral("备注"));
    const int commission = sheet.column(QStringLiteral("佣金"));
    const int carrier = sheet.column(QStringLiteral("运营商"));
    QList<SimCardLine> cards;
    for (int r = 0; r < sheet.rowCount(); ++r) {
        SimCardLine c;
        c.row = r + kFirstSheetRow;
        c.number = sheet.text(r, number);
        if (c.number.trimmed().isEmpty())
            continue;
        c.card = sheet.text(r, card);
        c.note = sheet.text(r, note);
        c.carrier = sheet.text(r, carrier);
        const std::pair<int, double *> amounts[] = {{cost, &c.cost}, {price, &c.price}, {commission, &c.commission}};
        for (const auto &[column, value] : amounts) {
            const QString text = sheet.text(r, column).trimmed();
            if (text.isEmpty()) {
                *value = 0;
            } else if (!parseNumber(text, value)) {
                *refusal = QStringLiteral("工作表第%1行“%2”列的“%3”不是正确的数字，没有导入任何号卡！")
                               .arg(c.row)
                               .arg(sheet.headings().value(column), text);
                return {};
            }
        }
        cards << c;
    }
    return cards;
}
} // namespace

Tdaoru::Tdaoru(QWidget *parent)
    : WorksheetDialog(QStringLiteral("daoru"), QStringLiteral("导入号卡信息"),
                      {QStringLiteral("1、可以从EXCEL文件中批量导入号卡信息。"),
                       QStringLiteral("2、EXCEL文件的格式请严格按照软件安装目录下的“号卡导入格式.xls”文件的格式编辑。")},
                      QStringLiteral("开始导入"), parent)
{
    Edit3 = makeEdit(this, "Edit3");
    Edit3->hide();
}

void Tdaoru::BitBtn1Click()
{
    const QString path = checkedPath();
    if (path.isEmpty())
        return;

    // The whole sheet is read and checked before anything is stored; a
    // missing file, sheet or heading goes to the standard error box.
    QString refusal;
    const QList<SimCardLine> cards = readCards(XlsReader(path, Edit1->text()), &refusal);
    if (!refusal.isEmpty()) {
        Msg::error(kCaption, refusal);
        return;
    }
    if (cards.isEmpty()) {
        Msg::error(kCaption, QStringLiteral("工作表中没有可导入的号卡！"));
        return;
    }
    try {
        Database &db = DM1->ADOConnection1;
        Transaction transaction(db);
        writeSimStockIn(db, cards, today(), Edit3->text(), QStringLiteral("工作表第%1行"));
        transaction.commit();
    } catch (const std::exception &e) {
        Msg::standardError(e);
        return;
    }
    Msg::information(kCaption, QStringLiteral("从EXCEL批量导入号卡成功!"));
    accept();
}
