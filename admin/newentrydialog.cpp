/*
 * Holds the table describing the seven pick lists and the dialog that adds a row to one of them.
 * Each MasterListInfo gives a table, its columns and labels, message texts, button names and the
 * number of DM1's query that shows the list. NewEntryDialog builds one input per column. Saving
 * refuses an empty input, refuses an entry that entryExists finds in the table, inserts inside a
 * transaction, and reopens the list's query so the list screen behind shows the new row. List
 * screens call reloadMasterList when they are shown.
 */
#include "admin/newentrydialog.h"
#include "rules/readonlyrun.h"
#include "screenkit/screenroutines.h"
#include "data/dm1frm.h"
#include "platform/formwidgets.h"
#include "platform/formshow.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the entry for a one-column list: no group frame, with buttons named BitBtn1 and BitBtn3.
MasterListInfo single(const QString &table, const QString &column, const QString &label, const QString &caption,
                      const QString &emptyText, const QString &existsText, const QString &savedText, int listQuery)
{
    return {table, {column}, {label}, caption, QString(), "BitBtn1", "BitBtn3",
            emptyText, existsText, savedText, listQuery};
}

// Indexed by int(MasterList), so the order must match the enum exactly. For example,
// masterList(MasterList::Warehouse) is kLists[6]. Brand/model is the only two-column list: table
// 机型, columns 机型 and 型号, labelled 品牌 and 型号. Warehouse is the only list with a group frame, and
// its buttons are named BitBtn4 and BitBtn5.
const MasterListInfo kLists[] = {
    single(QStringLiteral("颜色"), QStringLiteral("颜色"), QStringLiteral("颜色"), QStringLiteral("新增颜色"),
           QStringLiteral("颜色不能为空！"), QStringLiteral("此颜色已经存在！"), QStringLiteral("新增颜色成功！"), 20),
    single(QStringLiteral("商家"), QStringLiteral("供应商家"), QStringLiteral("供应商"), QStringLiteral("新增供应商"),
           QStringLiteral("供应商不能为空！"), QStringLiteral("此供应商已经存在！"), QStringLiteral("新增供应商成功！"),
           21),
    {QStringLiteral("机型"), {QStringLiteral("机型"), QStringLiteral("型号")},
     {QStringLiteral("品牌"), QStringLiteral("型号")}, QStringLiteral("新增品牌型号"), QString(), "BitBtn1",
     "BitBtn3", QStringLiteral("品牌或型号不能为空！"), QStringLiteral("此品牌型号已经存在！"),
     QStringLiteral("新增品牌型号成功！"), 22},
    single(QStringLiteral("入库原因"), QStringLiteral("入库原因"), QStringLiteral("入库原因"),
           QStringLiteral("新增入库原因"), QStringLiteral("入库原因不能为空！"), QStringLiteral("此入库原因已经存在！"),
           QStringLiteral("新增入库原因成功！"), 23),
    single(QStringLiteral("出库原因"), QStringLiteral("出库原因"), QStringLiteral("出库原因"),
           QStringLiteral("新增出库原因"), QStringLiteral("出库原因不能为空！"), QStringLiteral("此出库原因已经存在！"),
           QStringLiteral("新增出库原因成功！"), 24),
    single(QStringLiteral("配件类型"), QStringLiteral("配件类型"), QStringLiteral("配件"), QStringLiteral("新增配件"),
           QStringLiteral("配件类型不能为空！"), QStringLiteral("此配件类型已经存在！"),
           QStringLiteral("新增配件类型成功！"), 25),
    {QStringLiteral("库房名称"), {QStringLiteral("库房名称")}, {QStringLiteral("库房名称")},
     QStringLiteral("新增库房"), QStringLiteral("库房详细信息"), "BitBtn4", "BitBtn5",
     QStringLiteral("库房名称不能为空！"), QStringLiteral("该库房名称已经存在！请重新设定一个新的库房名称！"),
     QStringLiteral("新增库房名称成功！"), 18},
};

const QString kCaption = QStringLiteral("提示");

} // namespace

QString MasterListInfo::listSql() const
{
    // The table name is pasted in as it stands. For example, Colour gives "select rowid as
    // _rowid_, * from 颜色".
    return QStringLiteral("select rowid as _rowid_, * from ") + table;
}

const MasterListInfo &masterList(MasterList list) { return kLists[int(list)]; }

Dataset *masterListQuery(MasterList list) { return DM1->query(masterList(list).listQuery); }

void reloadMasterList(MasterList list)
{
    Dataset *q = masterListQuery(list);
    // The query is closed before its statement is replaced, and then opened on the new one.
    q->close();
    q->setSql(masterList(list).listSql());
    q->open();
}

NewEntryDialog::NewEntryDialog(MasterList list, const QString &instance, QWidget *parent)
    : QDialog(parent), m_list(list)
{
    const MasterListInfo &d = info();
    setObjectName(instance);
    setWindowTitle(d.caption);

    auto *form = new QFormLayout;
    Edit1 = makeEdit(this, "Edit1", Width::atLeast(220));
    form->addRow(d.labels.value(0), Edit1);
    // Only brand/model has a second column. Every other list leaves Edit2 as nullptr, which
    // inputs() relies on.
    if (d.columns.size() > 1) {
        Edit2 = makeEdit(this, "Edit2");
        form->addRow(d.labels.value(1), Edit2);
    }
    saveButton = makeButton(this, d.saveName, QStringLiteral("保存"));
    closeButton = makeButton(this, d.closeName, QStringLiteral("退出"));

    auto *col = new QVBoxLayout(this);
    // An empty group puts the form straight into the dialog; otherwise the form goes inside a
    // titled box.
    if (d.group.isEmpty()) {
        col->addLayout(form);
    } else {
        QGroupBox *box = makeGroup(this, "GroupBox1", d.group);
        box->setLayout(form);
        col->addWidget(box);
    }
    col->addLayout(makeButtonRow({saveButton, closeButton}));

    QList<QWidget *> chain;
    // Enter moves through the inputs in column order, and the chain ends on the save button.
    for (QLineEdit *e : inputs())
        chain << e;
    FocusNextOnEnter::chain(chain, saveButton);
    connectGuarded(saveButton, &QPushButton::clicked, this, &NewEntryDialog::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Each show clears the inputs, so a reopened dialog starts empty.
    FormShowRoutine::install(this, [this] { ResetInput(); });
}

NewEntryDialog::~NewEntryDialog() = default;

QList<QLineEdit *> NewEntryDialog::inputs() const
{
    // The order of the inputs matches d.columns: Edit1 is column 0 and Edit2 is column 1.
    QList<QLineEdit *> list{Edit1};
    if (Edit2)
        list << Edit2;
    return list;
}

void NewEntryDialog::ResetInput()
{
    for (QLineEdit *e : inputs())
        e->clear();
    Edit1->setFocus();
}

bool NewEntryDialog::entryExists()
{
    const MasterListInfo &d = info();
    QStringList conditions;
    QVariantList values;
    for (QLineEdit *e : inputs()) {
        // conditions.size() before the append is the index of this input's column. For brand/model
        // this builds "(机型=?) and (型号=?)" with the two typed texts as values.
        conditions << QStringLiteral("(%1=?)").arg(d.columns[conditions.size()]);
        values << e->text();
    }
    // Uses DM1's shared ADOall and closes it again after reading, so it is left free for others.
    Dataset *q = DM1->ADOall;
    q->close();
    q->setSql(QStringLiteral("select * from %1 where %2").arg(d.table, conditions.join(QStringLiteral(" and "))),
              values);
    q->open();
    // Any matching row counts as a duplicate.
    const bool found = !q->eof();
    q->close();
    return found;
}

void NewEntryDialog::save()
{
    requireWritableDatabase(DM1->ADOConnection1);
    const MasterListInfo &d = info();
    for (QLineEdit *e : inputs()) {
        // As typed: a value of blanks is an entry.
        if (e->text().isEmpty()) {
            Msg::error(kCaption, d.emptyText);
            // Focus goes back to Edit1 even when the empty input is Edit2.
            Edit1->setFocus();
            return;
        }
    }
    if (entryExists()) {
        Msg::error(kCaption, d.existsText);
        // A duplicate clears every input, not just the one that matched.
        ResetInput();
        return;
    }
    QStringList columns, marks;
    QVariantList values;
    for (QLineEdit *e : inputs()) {
        // Uses the same index trick as entryExists, with bracketed names. Brand/model gives
        // "insert into 机型([机型],[型号]) values (?,?)".
        columns << QLatin1Char('[') + d.columns[columns.size()] + QLatin1Char(']');
        marks << QStringLiteral("?");
        values << e->text();
    }
    try {
        Database &db = DM1->ADOConnection1;
        Transaction transaction(db);
        db.exec(QStringLiteral("insert into %1(%2) values (%3)")
                    .arg(d.table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
        // Commit is reached only if exec did not throw. On a throw the catch shows the error and
        // returns with the inputs left as typed.
        transaction.commit();
    } catch (const std::exception &e) {
        Msg::plain(e);
        return;
    }
    Msg::information(kCaption, d.savedText);
    ResetInput();
    // The list screen shows the new entry.
    Dataset *q = masterListQuery(m_list);
    // If the list screen has never been shown, its query has no statement yet, so it is given the
    // list statement before the reopen.
    if (q->sql().isEmpty())
        q->setSql(d.listSql());
    q->reopen();
}
