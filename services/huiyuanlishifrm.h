#pragma once
#include <QDialog>

class DataGrid;

// "会员历史消费记录": the sale lines of one member card. The sale slip fills
// DM1->ADOQuery36 and shows this list; the list only shows what it holds.
class Thuiyuanlishi : public QDialog {
    Q_OBJECT
public:
    explicit Thuiyuanlishi(QWidget *parent = nullptr);
    DataGrid *DBGridEh3;
};

extern Thuiyuanlishi *huiyuanlishi;
