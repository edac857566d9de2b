/*
 * Takes back the handset of the sale line current in DM1->ADOQuery40. FormShow shows that row and
 * keeps its key and IMEI. BitBtn1Click checks the points ratio and hands the return to one save
 * that also closes the dialog.
 */
#include "handset/xiaoshoutuihuofrm.h"
#include "data/dm1frm.h"
#include "handset/xiaoshoutuihuanfrm.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "rules/handsetslips.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Txiaoshoutuihuo *xiaoshoutuihuo = nullptr;

Txiaoshoutuihuo::Txiaoshoutuihuo(QWidget *parent)
    : ReturnDialog(parent, "xiaoshoutuihuo", QStringLiteral("销售退货操作"), QStringLiteral("销售退货手机信息"))
{
    addShownFields({1, 2, 3, 4, 5, 9, 6, 8, 7, 20, 21, 22}, 2);
    finishPage(QStringLiteral("确定退货"))->insertWidget(0, GroupBox1);
    ReturnFields::enterThenPress(Edit18, BitBtn1);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Txiaoshoutuihuo::BitBtn1Click);
}

void Txiaoshoutuihuo::FormShow()
{
    const Row row = showRow(DM1->ADOQuery40, QStringLiteral("编号"));
    // The key and IMEI are fixed here, so BitBtn1Click writes the line that was shown, not
    // whatever row is current at save time.
    m_line = {row.key, row.imei};
    Edit18->setFocus();
}

void Txiaoshoutuihuo::BitBtn1Click()
{
    const double ratio = pointsRatio(DM1->ADOConnection1);
    // The negated comparison also refuses a NaN ratio, as well as zero and negative ones.
    if (!(ratio > 0)) {
        Msg::error(QStringLiteral("提示"), kBadPointsRatioMessage);
        return;
    }
    // The typed text is trimmed. The operator comes from the list screen's hidden Edit2.
    const SalesReturn r{m_line, Edit18->text().trimmed(), xiaoshoutuihuan->Edit2->text(), ratio};
    ReturnFields::saveAndClose(this, DM1->ADOQuery40, [&r](Database &db) { writeSalesReturn(db, r); },
                               QStringLiteral("销售退货成功！"));
}
