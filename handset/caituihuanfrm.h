#pragma once
#include <QDialog>
#include <QString>

class DataGrid;
class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;

// Purchase returns and exchanges: the handsets in stock over DM1->ADOQuery39,
// searched four ways and by part of the IMEI. The main window writes the mode,
// "采购退货" or "采购换货", into the caption, BitBtn5 and N1; BitBtn5's caption
// decides which dialog opens on the current handset.
class Tcaituihuan : public QDialog {
    Q_OBJECT
public:
    explicit Tcaituihuan(QWidget *parent = nullptr);

    // Every handset in stock, with the rowid the dialogs capture.
    static inline const QString kStockListSql = QStringLiteral("select rowid as _rowid_, * from 库存资料");

    QGroupBox *GroupBox1;      // 库存列表
    QPushButton *BitBtn1;      // 查询 (whole stock)
    QLineEdit *Edit1;          // 品牌
    QPushButton *BitBtn2;      // 查询 by brand
    QLineEdit *Edit2;          // 供应商
    QPushButton *BitBtn3;      // 查询 by supplier
    QComboBox *ComboBox1;      // 当前库房
    QPushButton *BitBtn7;      // 查询 by warehouse
    QLineEdit *Edit4;          // part of an IMEI
    QPushButton *BitBtn5;      // the mode
    QPushButton *BitBtn8;      // 刷新
    QPushButton *BitBtn6;      // 退出
    DataGrid *DBGridEh1;
    QMenu *PopupMenu1;
    QAction *N1;               // the mode
    QLineEdit *Edit3;          // the operator (hidden carrier)

public slots:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn7Click();
    void Edit4Change();
    void BitBtn8Click();
    void BitBtn5Click();
    void N1Click();

private:
    void listStock(const QString &condition = {}, const QVariantList &params = {});
};

extern Tcaituihuan *caituihuan;
