#include "goods/stockinsheetform.h"
#include "data/database.h"
#include "data/dm1frm.h"
#include "platform/formwidgets.h"
#include "platform/lineitemsheet.h"
#include "platform/messagebox.h"
#include "screenkit/screenroutines.h"
#include "rules/lineerror.h"
#include "screenkit/sheetroutines.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

StockInSheetForm::StockInSheetForm(const QString &instance, const QString &caption, const QStringList &titles,
                                   const QList<int> &widths, QWidget *parent)
    : QDialog(parent), m_titles(titles)
{
    setObjectName(instance);
    setWindowTitle(caption);
    resize(860, 600);

    Edit1 = makeEdit(this, "Edit1");
    Edit1->hide();

    AdvStringGrid1 = new LineItemSheet(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    LineItemSheet *g = AdvStringGrid1;
    g->setColumnCount(int(titles.size()));
    g->setFixedRowCount(FirstDataRow);
    g->setRowCount(FirstDataRow + DataRows);
    g->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < widths.size(); ++c)
        g->setColumnWidth(c, widths[c]);
    g->view()->horizontalHeader()->setStretchLastSection(true);

    Panel1 = makeLabel(this, "Panel1", QStringLiteral("请稍候！...."));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setStyleSheet(QStringLiteral("QLabel { background: #ffffe0; font-size: 16pt; color: #c00000; }"));
    Panel1->resize(260, 70);
    Panel1->hide();

    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"), Width::atLeast(80));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("退出"), Width::atLeast(80));
    m_buttons = makeButtonRow({BitBtn1, BitBtn2});

    auto *col = new QVBoxLayout(this);
    col->addWidget(AdvStringGrid1, 1);
    col->addLayout(m_buttons);

    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

void StockInSheetForm::emptySheet()
{
    LineItemSheet *g = AdvStringGrid1;
    g->clearAll();
    g->setDefaultRowHeight(20);
    NumberGridRows(g);
    for (int c = 0; c < m_titles.size(); ++c)
        g->setCell(c, 0, m_titles[c]);
    g->setCurrentCell(1, FirstDataRow);
}

bool StockInSheetForm::readCell(int col, int row, double *value)
{
    if (readCellNumber(AdvStringGrid1->cell(col, row), value))
        return true;
    AdvStringGrid1->setCurrentCell(col, row);
    return false;
}

bool StockInSheetForm::saveSheet(const std::function<void(Database &)> &write, int lastColumn, const QString &success)
{
    placeNotice();
    Panel1->show();
    Panel1->raise();
    Panel1->repaint();
    try {
        Database &db = DM1->ADOConnection1;
        Transaction transaction(db);
        write(db);
        transaction.commit();
    } catch (const std::exception &e) {
        Panel1->hide();
        Msg::plain(errorText(e));
        if (auto *line = dynamic_cast<const LineError *>(&e))
            AdvStringGrid1->setCurrentRow(line->row);
        return false;
    }
    Panel1->hide();
    AdvStringGrid1->clearDataColumns(1, lastColumn);
    Msg::information(QStringLiteral("提示"), success);
    return true;
}

void StockInSheetForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeNotice();
}

void StockInSheetForm::placeNotice()
{
    const QRect g = AdvStringGrid1->geometry();
    Panel1->move(g.center() - QPoint(Panel1->width() / 2, Panel1->height() / 2));
}
