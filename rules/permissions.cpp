/*
 * Holds the fixed table of rights and the main-window commands each right enables, and answers who
 * holds a right. permissionRules builds the table once and hands out a reference to it, and
 * governedCommands flattens that table. HasPermission asks 权限清单 through DM1's shared ADOall
 * dataset, so each call resets whatever that dataset held before.
 */
#include "rules/permissions.h"
#include "data/dm1frm.h"

// The text comes from the SHOUJI_ADMIN_PASSWORD macro; this function only wraps it in a QString.
QString initialAdminPassword() { return QStringLiteral(SHOUJI_ADMIN_PASSWORD); }

const QVector<PermissionRule> &permissionRules()
{
    // A function-local static is built on the first call and kept for the program's life. Each
    // entry maps one right to one or more command object names.
    static const QVector<PermissionRule> rules = {
        {QStringLiteral("采购退货"), {QStringLiteral("N60")}},
        {QStringLiteral("采购换货"), {QStringLiteral("N61")}},
        {QStringLiteral("销售退货"), {QStringLiteral("N62")}},
        {QStringLiteral("销售换货"), {QStringLiteral("N63")}},
        {QStringLiteral("采购退货历史记录"), {QStringLiteral("N64")}},
        {QStringLiteral("采购换货历史记录"), {QStringLiteral("N65")}},
        {QStringLiteral("销售退货历史记录"), {QStringLiteral("N66")}},
        {QStringLiteral("销售换货历史记录"), {QStringLiteral("N67")}},
        {QStringLiteral("会员积分增减历史记录"), {QStringLiteral("N58")}},
        {QStringLiteral("会员档案信息管理"), {QStringLiteral("N56")}},
        {QStringLiteral("操作人员设置"), {QStringLiteral("N2"), QStringLiteral("RzBitBtn1")}},
        {QStringLiteral("手机基本信息设置"), {QStringLiteral("N18"), QStringLiteral("RzBitBtn2")}},
        {QStringLiteral("数据备份与恢复"), {QStringLiteral("N9"), QStringLiteral("N68")}},
        {QStringLiteral("入库"), {QStringLiteral("N14"), QStringLiteral("RzToolButton1"), QStringLiteral("RzBitBtn8")}},
        {QStringLiteral("出库(销售)"), {QStringLiteral("N15"), QStringLiteral("RzToolButton2"), QStringLiteral("RzBitBtn9")}},
        {QStringLiteral("操作员入库明细"), {QStringLiteral("N3")}},
        {QStringLiteral("操作员出库明细"), {QStringLiteral("N5")}},
        {QStringLiteral("库存明细查询"), {QStringLiteral("N17"), QStringLiteral("RzToolButton3"), QStringLiteral("RzBitBtn10")}},
        {QStringLiteral("入库明细"), {QStringLiteral("N20"), QStringLiteral("RzToolButton4"), QStringLiteral("RzBitBtn11")}},
        {QStringLiteral("出库明细"), {QStringLiteral("N21"), QStringLiteral("RzToolButton5"), QStringLiteral("RzBitBtn12")}},
        {QStringLiteral("出库灵活查询"), {QStringLiteral("N22"), QStringLiteral("RzBitBtn13")}},
        {QStringLiteral("手机历史资料查询"), {QStringLiteral("N23")}},
        {QStringLiteral("配件入库"), {QStringLiteral("N33")}},
        {QStringLiteral("配件销售"), {QStringLiteral("N34")}},
        {QStringLiteral("配件库存查询"), {QStringLiteral("N35")}},
        {QStringLiteral("配件入库及销售情况查询"), {QStringLiteral("N36"), QStringLiteral("N47")}},
        {QStringLiteral("日常收入支出"), {QStringLiteral("N44")}},
        {QStringLiteral("日常收入支出报表"), {QStringLiteral("N45")}},
        {QStringLiteral("号卡入库"), {QStringLiteral("N39")}},
        {QStringLiteral("号卡销售"), {QStringLiteral("N40")}},
        {QStringLiteral("号卡库存查询"), {QStringLiteral("N41")}},
        {QStringLiteral("号卡入库及销售情况查询"), {QStringLiteral("N42"), QStringLiteral("N48")}},
        {QStringLiteral("操作员收款报表"), {QStringLiteral("N46")}},
        {QStringLiteral("手机送修登记"), {QStringLiteral("N52")}},
        {QStringLiteral("取机"), {QStringLiteral("N53")}},
        {QStringLiteral("手机维修记录"), {QStringLiteral("N54")}},
    };
    return rules;
}

QStringList governedCommands()
{
    QStringList all;
    // Commands are appended in rule order, and no duplicates are removed.
    for (const PermissionRule &r : permissionRules())
        all += r.commands;
    return all;
}

// This is plain string equality, so any extra blank or different character makes the name a
// non-administrator.
bool IsAdministrator(const QString &operatorName) { return operatorName == kAdministratorName; }

bool HasPermission(const QString &operatorName, const QString &permission)
{
    Dataset *q = DM1->ADOall;
    // The dataset is shared, so the earlier query is closed and its SQL cleared before the new
    // statement is set. A caller still reading ADOall loses its rows.
    q->close();
    q->clearSql();
    q->setSql(QStringLiteral("select xuhao from 权限清单 where bianhao=? and quanxianming=?"),
              {operatorName, permission});
    q->open();
    // The right counts as held when xuhao reads back as non-empty text.
    return !q->fieldAsString(QStringLiteral("xuhao")).isEmpty();
}
