/*
 * Shows whatever sale lines DM1->ADOQuery36 holds in one sortable grid whose first column is
 * frozen, with footers for a count and a sum; nothing here runs a query.
 */
#include "services/huiyuanlishifrm.h"
#include "data/dm1frm.h"
#include "platform/datagrid.h"
#include <QVBoxLayout>

Thuiyuanlishi *huiyuanlishi = nullptr;

Thuiyuanlishi::Thuiyuanlishi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("huiyuanlishi"));
    setWindowTitle(QStringLiteral("会员历史消费记录"));
    resize(1080, 480);

    DBGridEh3 = new DataGrid(this);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    DBGridEh3->setRowSelect(true);
    DBGridEh3->setSortingEnabled(true);
    DBGridEh3->setFrozenFirstColumn(true);
    // plain makes a column with an optional title, footed one with no title and the given footer.
    auto plain = [](const char *field, const QString &title = {}) {
        return GridColumn(QString::fromUtf8(field), title);
    };
    auto footed = [](const char *field, const GridFooter &footer) {
        return GridColumn(QString::fromUtf8(field), QString(), footer);
    };
    // The footers put 合计次数 under 编号 beside the count under 当前库, and 合计售价 under 配件 beside the sum
    // of 售价; 机型 is titled 型号.
    DBGridEh3->setColumns({
        footed("编号", GridFooter::fixed(QStringLiteral("合计次数"))),
        footed("当前库", GridFooter::count()),
        plain("出库日期"),
        plain("串码"),
        plain("机型", QStringLiteral("型号")),
        footed("配件", GridFooter::fixed(QStringLiteral("合计售价"))),
        footed("售价", GridFooter::sum()),
        plain("颜色"),
        plain("出库原因"),
        plain("会员卡号"),
        plain("顾客名称"),
        plain("联系电话"),
        plain("经手人"),
        plain("备注"),
    });
    DBGridEh3->setSource(DM1->ADOQuery36);
    DBGridEh3->setAutoFitColumns(true);

    auto *col = new QVBoxLayout(this);
    col->addWidget(DBGridEh3);
}
