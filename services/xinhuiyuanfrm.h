#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include "screenkit/exportgrid.h"

class DataGrid;
class QComboBox;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;

// "会员信息管理": the member list over DM1->ADOQuery34 with its live search,
// and the commands that add, modify, delete and export members.
class Txinhuiyuan : public QDialog {
    Q_OBJECT
public:
    explicit Txinhuiyuan(QWidget *parent = nullptr);

    // Every member, with the rowid that addresses a row for its modify and delete.
    static inline const QString kMemberListSql = QStringLiteral("select rowid as _rowid_, * from 会员卡信息");
    // The columns the list shows, in order; the search accepts only these.
    static const QStringList &ListedColumns();
    // The entries the search-by combo offers.
    static const QStringList &SearchColumns();

    QLineEdit *Edit1;          // the operator (hidden carrier)
    QGroupBox *GroupBox1;      // 快速检索
    QComboBox *ComboBox3;      // the column searched
    QLineEdit *Edit7;          // the search text
    QGroupBox *GroupBox2;      // 操作导航
    QPushButton *BitBtn1;      // 新增会员
    QPushButton *BitBtn2;      // 修改会员
    QPushButton *BitBtn3;      // 删除会员
    QPushButton *BitBtn6;      // 导出到EXCEL
    QPushButton *BitBtn4;      // 退出
    QPushButton *BitBtn5;      // 积分兑换
    QGroupBox *GroupBox3;      // 积分比例设置
    QLineEdit *Edit2;          // the money spent per point
    QLabel *Label5;            // the large red 1 in "元积 1 分"
    QPushButton *BitBtn7;      // 确定
    QMenu *PopupMenu1;
    QAction *N1;               // 积分兑换
    QGroupBox *GroupBox4;      // 会员列表
    DataGrid *DBGridEh1;
    ExportDialog SaveDialog1;

public slots:
    void FormShow();
    void Edit7Change();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn6Click();
    void DBGridEh1DblClick();
    void BitBtn7Click();
    void BitBtn5Click();
    void N1Click();

protected:
};

extern Txinhuiyuan *xinhuiyuan;

// Reopens the member list with the statement it holds, so a search stays applied.
void reopenMemberList();
