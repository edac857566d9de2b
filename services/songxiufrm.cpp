/*
 * Registers a handset brought in for repair and offers to print its ticket. Pressing Enter in the
 * IMEI box, caught by the event filter, refuses a handset with an open job. Otherwise it fills the
 * handset and customer fields from its sale record, if there is one. 保存 sends the fields to
 * writeRepairIntake in a transaction, keeps the new job number and empties the screen. It can then
 * load that job into DM1->ADOQuery30 for RMReport1. The ticket title and closing line are loaded
 * once, at construction, into hidden edits reused for every ticket.
 */
#include "services/songxiufrm.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dm1frm.h"
#include "platform/daytext.h"
#include "platform/formshow.h"
#include "platform/formwidgets.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/reportpreview.h"
#include "reports/repairticket.h"
#include "rules/repairs.h"
#include "screenkit/screenroutines.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tsongxiu *songxiu = nullptr;

namespace {
const QString kCaption = QStringLiteral("提示");
}

Tsongxiu::Tsongxiu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("songxiu"));
    setWindowTitle(QStringLiteral("手机送修登记"));

    auto *hint = new QLabel(QStringLiteral("输入串码后回车，即可调出手机历史资料，也可以逐条输入！"), this);
    hint->setStyleSheet(QStringLiteral("color: blue"));
    const Width width = Width::atLeast(220);
    // With no parent, makeFormRows returns a free form layout that is added to the column below.
    QFormLayout *top = makeFormRows(nullptr, {{QStringLiteral("串码"), Edit1 = makeEdit(this, "Edit1", width)},
                                              {QStringLiteral("日期"), DateTimePicker1 = makeDateEdit(this, "DateTimePicker1")}});

    QGroupBox *handset = makeGroup(this, "GroupBox1", QStringLiteral("手机信息"));
    makeFormRows(handset, {{QStringLiteral("机型"), ComboBox1 = makeCombo(handset, "ComboBox1", width)},
                           {QStringLiteral("颜色"), ComboBox2 = makeCombo(handset, "ComboBox2", width)},
                           {QStringLiteral("供应商"), ComboBox4 = makeCombo(handset, "ComboBox4", width)},
                           {QStringLiteral("配件"), ComboBox5 = makeCombo(handset, "ComboBox5", width)}});

    QGroupBox *customer = makeGroup(this, "GroupBox2", QStringLiteral("顾客信息"));
    makeFormRows(customer, {{QStringLiteral("顾客姓名"), Edit2 = makeEdit(customer, "Edit2", width)},
                            {QStringLiteral("联系电话"), Edit3 = makeEdit(customer, "Edit3", width)},
                            {QStringLiteral("故障现象"), ComboBox3 = makeCombo(customer, "ComboBox3", width)},
                            {QStringLiteral("备注"), Edit4 = makeEdit(customer, "Edit4", width)}});

    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("退出"));
    Edit5 = makeEdit(this, "Edit5");
    Edit6 = makeEdit(this, "Edit6");
    Edit9 = makeEdit(this, "Edit9");
    Edit10 = makeEdit(this, "Edit10");
    // Hidden carriers: the operator, the last saved job number, and the ticket title and closing
    // line that FormCreate fills.
    for (QLineEdit *e : {Edit5, Edit6, Edit9, Edit10})
        e->hide();

    auto *groups = new QHBoxLayout;
    groups->addWidget(handset);
    groups->addWidget(customer);
    auto *col = new QVBoxLayout(this);
    col->addWidget(hint);
    col->addLayout(top);
    col->addLayout(groups);
    col->addLayout(makeButtonRow({BitBtn1, BitBtn3}));

    // Each choice list is filled once, at construction, from the distinct values already stored.
    FillComboFromQuery(ComboBox1, QStringLiteral("select distinct 机型 from 出库明细"), QStringLiteral("机型"));
    FillComboFromQuery(ComboBox2, QStringLiteral("select distinct 颜色 from 出库明细"), QStringLiteral("颜色"));
    FillComboFromQuery(ComboBox4, QStringLiteral("select distinct 供应商家 from 商家"), QStringLiteral("供应商家"));
    FillComboFromQuery(ComboBox5, QStringLiteral("select distinct 配件类型 from 配件类型"), QStringLiteral("配件类型"));
    FillComboFromQuery(ComboBox3, QStringLiteral("select distinct 故障现象 from 返修记录"), QStringLiteral("故障现象"));
    // The IMEI box is not in this chain: its Enter goes through eventFilter to Edit1KeyDown.
    FocusNextOnEnter::chain({DateTimePicker1, ComboBox1, ComboBox2, ComboBox4, ComboBox5, Edit2, Edit3, ComboBox3, Edit4},
                            BitBtn1, false);
    Edit1->installEventFilter(this);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Tsongxiu::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    guard([this] { FormCreate(); });
    FormShowRoutine::install(this, [this] { FormShow(); });
}

void Tsongxiu::FormCreate() { LoadSlipHeader(QStringLiteral("维修单"), Edit9, Edit10); }

void Tsongxiu::emptyDetails()
{
    // Both the items and the edit text are cleared, so no value typed or filled earlier survives.
    for (QComboBox *box : {ComboBox1, ComboBox2, ComboBox4, ComboBox5, ComboBox3}) {
        box->clear();
        box->setEditText(QString());
    }
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
}

void Tsongxiu::FormShow()
{
    Edit1->clear();
    emptyDetails();
    DateTimePicker1->setDate(QDate::currentDate());
    Edit1->setFocus();
}

bool Tsongxiu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        // A scanner may send blanks around the number: they go before the key acts.
        Edit1->setText(Edit1->text().trimmed());
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed after the lookup, so the dialog does not also act on it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guard([this] { Edit1KeyDown(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tsongxiu::Edit1KeyDown()
{
    Database &db = DM1->ADOConnection1;
    const QString imei = Edit1->text().trimmed();
    // A handset with an open job is refused, and its detail fields are emptied so nothing left on
    // screen is saved by mistake.
    if (hasOpenRepair(db, imei)) {
        Msg::error(kCaption, kRepairInProgress);
        Edit1->setFocus();
        emptyDetails();
        return;
    }
    const QueryResult sold = db.query(
        QStringLiteral("select 机型,颜色,供应商,配件,顾客名称,联系电话 from 出库明细 where 串码=? limit 1"), {imei});
    // No sale record: the fields are emptied and the focus goes to the model so it can be entered
    // by hand.
    if (sold.rows.isEmpty()) {
        emptyDetails();
        ComboBox1->setFocus();
        return;
    }
    const QStringList &row = sold.rows.first();
    // Values follow the select list by position: 0 机型, 1 颜色, 2 供应商, 3 配件, 4 顾客名称, 5 联系电话.
    ComboBox1->setEditText(row.value(0));
    ComboBox2->setEditText(row.value(1));
    ComboBox4->setEditText(row.value(2));
    ComboBox5->setEditText(row.value(3));
    Edit2->setText(row.value(4));
    Edit3->setText(row.value(5));
    Edit2->setFocus();
}

void Tsongxiu::BitBtn1Click()
{
    // The box is trimmed before the empty check, so blanks alone count as empty.
    Edit1->setText(Edit1->text().trimmed());
    if (Edit1->text().isEmpty()) {
        Msg::error(kCaption, QStringLiteral("对不起，串码不能为空！"));
        Edit1->setFocus();
        return;
    }
    RepairIntake job;
    job.imei = Edit1->text();
    job.day = dayText(DateTimePicker1->date());
    job.model = ComboBox1->currentText();
    job.colour = ComboBox2->currentText();
    job.supplier = ComboBox4->currentText();
    job.kit = ComboBox5->currentText();
    job.customer = Edit2->text();
    job.phone = Edit3->text();
    job.fault = ComboBox3->currentText();
    job.note = Edit4->text();
    job.operatorName = Edit5->text();
    QString number;
    try {
        Database &db = DM1->ADOConnection1;
        Transaction transaction(db);
        number = writeRepairIntake(db, job);
        transaction.commit();
    } catch (const RepairInProgress &e) {
        Msg::error(kCaption, e.message());
        Edit1->setFocus();
        return;
    } catch (const std::exception &e) {
        Msg::plain(e);
        return;
    }
    // Stored: the screen is emptied before anything else can fail.
    Edit6->setText(number);
    Edit1->clear();
    emptyDetails();
    Edit1->setFocus();
    if (Msg::question(QStringLiteral("询问"), QStringLiteral("手机送修登记成功！打印小票吗？确定打印，取消不打印！")))
        guard([&] {
            Dataset *q = DM1->ADOQuery30;
            q->close();
            q->setSql(QStringLiteral("select * from 返修记录 where 编号=?"), {number});
            q->open();
            ReportPreview::show(RMReport1(), this);
        });
}

// Reads whatever DM1->ADOQuery30 holds, which is why BitBtn1Click opens it on the new job first.
Report Tsongxiu::RMReport1() const { return repairTicket(DM1->ADOQuery30, Edit9->text(), Edit10->text()); }
