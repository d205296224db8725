#include "libraries/bill/frmManagerBill_Choosers.h"

#include <QEvent>
#include <QFrame>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/AppError.h"
#include "libraries/bill/BillManager.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"

namespace {

using Kind = billmgr::BillListChooser::Kind;

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

BillChooserDialog::BillChooserDialog(Kind kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    const bool work = kind == Kind::WorkContents;
    setObjectName(work ? QStringLiteral("frmManagerBill_WorkEdit") : QStringLiteral("frmManagerBill_WriteEdit"));
    setWindowTitle(work ? QStringLiteral("工程内容管理") : QStringLiteral("项目特征管理"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // 8535 by 4230 (4185) twips.
    resize(569, work ? 282 : 279);

    m_chooser = std::make_unique<billmgr::BillListChooser>(kind);
    m_currentView = new grid::GridWidget(&m_chooser->current(), this);
    m_currentView->setObjectName(QStringLiteral("vsgWorkTarger"));
    m_sourceView = new grid::GridWidget(&m_chooser->source(), this);
    m_sourceView->setObjectName(QStringLiteral("vsgSource"));
    for (grid::GridWidget* v : {m_currentView, m_sourceView}) {
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->viewport()->installEventFilter(this);
    }

    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("txtFind"));
    auto* find = makeButton(this, "cmdFind", QStringLiteral("查询"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(makeButton(this, "cmdMove", QStringLiteral("<<选择")));
    buttons->addWidget(makeButton(this, "cmdRemove", QStringLiteral("移除>>")));
    buttons->addWidget(makeButton(this, "cmdUp", QStringLiteral("上移")));
    buttons->addWidget(makeButton(this, "cmdDown", QStringLiteral("下移")));
    buttons->addSpacing(16);
    buttons->addWidget(makeButton(this, "cmdAdd", QStringLiteral("添加")));
    buttons->addWidget(makeButton(this, "cmdModify", QStringLiteral("修改")));
    buttons->addStretch(1);

    auto* right = new QVBoxLayout;
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(m_find, 1);
    findRow->addWidget(find);
    right->addLayout(findRow);
    right->addWidget(m_sourceView, 1);

    auto* lists = new QHBoxLayout;
    lists->addWidget(m_currentView, 1);
    lists->addLayout(buttons);
    lists->addLayout(right, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(makeButton(this, "cmdSure", QStringLiteral("确定(&S)")));
    bottom->addWidget(makeButton(this, "cmdCancel", QStringLiteral("取消(&C)")));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(line);
    layout->addLayout(bottom);

    connect(button(QStringLiteral("cmdMove")), &QPushButton::clicked, this, &BillChooserDialog::cmdMove_Click);
    connect(button(QStringLiteral("cmdRemove")), &QPushButton::clicked, this, &BillChooserDialog::cmdRemove_Click);
    connect(button(QStringLiteral("cmdUp")), &QPushButton::clicked, this, &BillChooserDialog::cmdUp_Click);
    connect(button(QStringLiteral("cmdDown")), &QPushButton::clicked, this, &BillChooserDialog::cmdDown_Click);
    connect(button(QStringLiteral("cmdAdd")), &QPushButton::clicked, this, &BillChooserDialog::cmdAdd_Click);
    connect(button(QStringLiteral("cmdModify")), &QPushButton::clicked, this, &BillChooserDialog::cmdModify_Click);
    connect(find, &QPushButton::clicked, this, &BillChooserDialog::cmdFind_Click);
    connect(m_find, &QLineEdit::returnPressed, this, &BillChooserDialog::cmdFind_Click);
    connect(button(QStringLiteral("cmdSure")), &QPushButton::clicked, this, &BillChooserDialog::cmdSure_Click);
    connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_sourceView, &QAbstractItemView::doubleClicked, this, &BillChooserDialog::cmdMove_Click);
    connect(m_currentView, &QAbstractItemView::doubleClicked, this, &BillChooserDialog::cmdRemove_Click);
    if (work)
        connect(m_currentView, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            const int row = m_currentView->tableModel()->gridRow(index);
            if (row >= 1 && row < m_chooser->current().rows())
                m_find->setText(m_chooser->current().text(row, billmgr::TargetCol::Text));
        });
}

BillChooserDialog::~BillChooserDialog()
{
    // The lists go before the views: the views' last events must not reach them.
    m_currentView->viewport()->removeEventFilter(this);
    m_sourceView->viewport()->removeEventFilter(this);
}

bool BillChooserDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The text columns take the lists' width.
    if (event->type() == QEvent::Resize && m_chooser->current().cols() == billmgr::TargetCol::Count) {
        const auto twips = [](grid::GridWidget* view) {
            const int scale = std::max(1, view->columnTwipsToPixels(15000));
            return int(qint64(view->viewport()->width()) * 15000 / scale);
        };
        if (watched == m_currentView->viewport())
            m_chooser->current().setColWidth(billmgr::TargetCol::Text, std::max(1200, twips(m_currentView) - 700));
        else if (watched == m_sourceView->viewport())
            m_chooser->source().setColWidth(billmgr::SourceCol::Text, std::max(1200, twips(m_sourceView) - 100));
    }
    return QDialog::eventFilter(watched, event);
}

QPushButton* BillChooserDialog::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

void BillChooserDialog::setConnection(db::Connection* connection, const billlib::BillTables& tables)
{
    m_connection = connection;
    m_tables = tables;
}

bool BillChooserDialog::Form_Load()
{
    m_formLoaded = true;
    m_state = billmgr::kCancel;
    if (!m_connection)
        return false;
    m_chooser->bind(*m_connection, m_tables, long(m_billId), m_writeString);
    m_loaded = true;
    try {
        m_chooser->load();
    } catch (const std::exception& e) {
        billmgr::BillLibraryManager::Warn(errorDescription(e));
    }
    return true;
}

void BillChooserDialog::showEvent(QShowEvent* event)
{
    if (!m_formLoaded)
        Form_Load();
    QDialog::showEvent(event);
}

std::optional<QString> BillChooserDialog::ask(const QString& prompt, const QString& initial)
{
    if (askText)
        return askText(prompt, initial);
    bool ok = false;
    const QString text = QInputDialog::getText(this, billmgr::kCaption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void BillChooserDialog::cmdMove_Click()
{
    if (m_loaded)
        m_chooser->SelectSourceRow();
}

void BillChooserDialog::cmdRemove_Click()
{
    if (m_loaded)
        m_chooser->RemoveCurrentRow();
}

void BillChooserDialog::cmdUp_Click()
{
    if (m_loaded)
        m_chooser->MoveUp();
}

void BillChooserDialog::cmdDown_Click()
{
    if (m_loaded)
        m_chooser->MoveDown();
}

void BillChooserDialog::cmdAdd_Click()
{
    if (!m_loaded)
        return;
    const auto answer = ask(m_kind == Kind::WorkContents ? QStringLiteral("请输入添加工程内容") : QStringLiteral("请输入添加项目特征"),
                            QString());
    if (!answer)
        return;
    try {
        if (m_chooser->AddText(*answer))
            m_sourceView->setTopRow(m_chooser->source().row());
    } catch (const std::exception& e) {
        billmgr::BillLibraryManager::Warn(errorDescription(e));
    }
}

void BillChooserDialog::cmdModify_Click()
{
    if (!m_loaded || m_kind != Kind::WorkContents || m_chooser->currentSourceId() <= 0)
        return;
    const auto answer = ask(QStringLiteral("请输入新的工程内容名称："), m_chooser->currentSourceText());
    if (!answer)
        return;
    try {
        m_chooser->RenameText(*answer);
    } catch (const std::exception& e) {
        billmgr::BillLibraryManager::Warn(errorDescription(e));
    }
}

void BillChooserDialog::cmdFind_Click()
{
    if (!m_loaded)
        return;
    try {
        m_chooser->FillSourceList(m_find->text());
    } catch (const std::exception& e) {
        billmgr::BillLibraryManager::Warn(errorDescription(e));
    }
}

void BillChooserDialog::cmdSure_Click()
{
    bool written = false;
    if (!m_loaded) {
        accept();
        return;
    }
    try {
        written = m_chooser->Write();
    } catch (const std::exception& e) {
        // Nothing was written; the list stays for another try or 取消.
        billmgr::BillLibraryManager::Warn(errorDescription(e));
        return;
    }
    if (written) {
        m_state = billmgr::kSure;
        m_writeString = m_chooser->GetBillWriteString;
    }
    accept();
}

frmManagerBill_WorkEdit::frmManagerBill_WorkEdit(QWidget* parent) : BillChooserDialog(Kind::WorkContents, parent) {}

frmManagerBill_WriteEdit::frmManagerBill_WriteEdit(QWidget* parent) : BillChooserDialog(Kind::Characteristics, parent)
{
    button(QStringLiteral("cmdModify"))->setEnabled(true);
}

QString frmManagerBill_WriteEdit::billWriteString() const
{
    return m_writeString;
}
