#include "editor/fees/frmManageFY.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "editor/fees/FeeFileManager.h"
#include "editor/fees/frmManageFY_DQ.h"
#include "editor/fees/frmManagerFY_Direction.h"
#include "editor/fees/FeeDialogRunner.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/ButtonTool.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"

namespace {

using ui::BandDef;
using ui::ButtonTool;
using ui::BandKind;
using ui::ToolDef;
using ui::ToolKind;

ToolDef separator()
{
    ToolDef t;
    t.kind = ToolKind::Separator;
    return t;
}

ToolDef label(const QString& key)
{
    ToolDef t;
    t.key = key;
    t.kind = ToolKind::Label;
    return t;
}

BandDef band(const QString& name, BandKind kind, const QString& caption, const QList<ToolDef>& tools)
{
    BandDef b;
    b.name = name;
    b.kind = kind;
    b.caption = caption;
    b.tools = tools;
    return b;
}

QList<BandDef> barMainBands()
{
    ToolDef check = ButtonTool(QStringLiteral("Check"), QStringLiteral("检验"));
    ToolDef view = ButtonTool(QStringLiteral("View"), QStringLiteral("查阅"));
    ToolDef base = ButtonTool(QStringLiteral("Base"), QStringLiteral("基数"));
    base.kind = ToolKind::Menu;
    base.subBand = QStringLiteral("PopBase");

    BandDef toolMenu = band(QStringLiteral("toolMenu"), BandKind::ToolBar, QStringLiteral("工具"),
                     {ButtonTool(QStringLiteral("Print"), QStringLiteral("打印")), check, separator(),
                      ButtonTool(QStringLiteral("Save"), QStringLiteral("保存")), ButtonTool(QStringLiteral("SaveAs"), QStringLiteral("另存")),
                      ButtonTool(QStringLiteral("Call"), QStringLiteral("调用")), separator(),
                      ButtonTool(QStringLiteral("AddOne"), QStringLiteral("插项")), ButtonTool(QStringLiteral("DelOne"), QStringLiteral("删项")),
                      ButtonTool(QStringLiteral("Copy"), QStringLiteral("复制")), ButtonTool(QStringLiteral("Paster"), QStringLiteral("粘贴")),
                      separator(), view, base, separator(),
                      ButtonTool(QStringLiteral("AddFY"), QStringLiteral("添加")), ButtonTool(QStringLiteral("DelFY"), QStringLiteral("删除"))});
    ToolDef kinds;
    kinds.key = QStringLiteral("DE");
    kinds.caption = QStringLiteral("定额选择");
    kinds.kind = ToolKind::ComboList;
    BandDef select = band(QStringLiteral("Select"), BandKind::ToolBar, QStringLiteral("选择"),
                   {ButtonTool(QStringLiteral("Area"), QStringLiteral("地区选择")), kinds,
                    ButtonTool(QStringLiteral("YSKind"), QStringLiteral("预算"))});
    BandDef state = band(QStringLiteral("state"), BandKind::Status, QString(),
                  {label(QStringLiteral("staDQ")), label(QStringLiteral("staDE")), label(QStringLiteral("staKind")),
                   label(QStringLiteral("staOther"))});
    QList<ToolDef> letters;
    for (const char* text : {"A.直接工程费", "B.计费基础", "C.技措项目工程费", "D.技措项目计费基础", "E.人工费",
                             "G.主材费", "F.机械费", "H.人材机差价", "J.甲方供料", "M.技措项目人工费", "O.省价人工费",
                             "P.措施项目省价人工费", "Q.其他项目费", "S.设备或税后项目"}) {
        const QString caption = QString::fromUtf8(text);
        letters.append(ButtonTool(QStringLiteral("Base") + caption.left(1), caption));
    }
    BandDef popBase = band(QStringLiteral("PopBase"), BandKind::Popup, QString(), letters);
    return {toolMenu, select, state, popBase};
}

}  // namespace

frmManageFY::frmManageFY(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmManageFY"));
    setWindowTitle(QStringLiteral("费用管理"));
    resize(11625 / 15, 7095 / 15);

    fees::FeeFileManager::Services services;
    services.askText = [this](const QString& prompt) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, ui::kShortTitle, prompt, QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
    m_manager = std::make_unique<fees::FeeFileManager>(std::move(services));

    m_bars = new ui::CommandBars(this);
    m_bars->setObjectName(QStringLiteral("BarMain"));
    m_bars->build(barMainBands());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const char* band : {"toolMenu", "Select"}) {
        if (auto* toolBar = qobject_cast<QToolBar*>(m_bars->bandWidget(QString::fromLatin1(band)))) {
            toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
            layout->addWidget(toolBar);
        }
    }

    auto* splitter = new QSplitter(this);
    m_pane = new frmManageFY_DQ(*m_manager, splitter);
    m_grid = new grid::GridWidget(&m_manager->grid(), splitter);
    m_grid->setObjectName(QStringLiteral("msgShowFY"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    splitter->addWidget(m_pane);
    splitter->addWidget(m_grid);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({190, 585});
    layout->addWidget(splitter, 1);
    if (QWidget* status = m_bars->bandWidget(QStringLiteral("state")))
        layout->addWidget(status);

    m_editor = new QLineEdit(m_grid->viewport());
    m_editor->setObjectName(QStringLiteral("txtModify"));
    m_editor->setFrame(false);
    m_editor->setMaxLength(fees::FeeFileManager::kEditorMaxLength);
    m_editor->hide();
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& text) { m_manager->EditorTextChanged(text); });

    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        m_manager->CellClick(m_grid->tableModel()->gridRow(index), m_grid->tableModel()->gridCol(index));
    });
    connect(m_bars, &ui::CommandBars::toolClick, this, [this](const QString& key, const QString&, const QString&) {
        // Print has no action yet, and a base letter of the popup changes nothing.
        if (key == QLatin1String("View")) {
            frmManagerFY_Direction viewer(this);
            fees::runDialog(viewer);
            return;
        }
        m_manager->ToolClick(key);
    });
    connect(m_bars, &ui::CommandBars::listChanged, this, [this](const QString& key, int index) {
        if (key == QLatin1String("DE"))
            m_manager->ChooseKind(index);
    });
    m_manager->setListener([this](fees::FeeFileManager::Change change) { onChange(static_cast<int>(change)); });
}

frmManageFY::~frmManageFY()
{
    m_manager->setListener({});
}

QString frmManageFY::getDQCode() const { return m_manager->GetDQCode; }
void frmManageFY::setDQCode(const QString& code) { m_manager->GetDQCode = code; }
qint32 frmManageFY::getMainXH() const { return static_cast<qint32>(m_manager->GetMainXH); }
void frmManageFY::setMainXH(qint32 xh) { m_manager->GetMainXH = xh; }
qint32 frmManageFY::getZYValue() const { return static_cast<qint32>(m_manager->GetZYValue); }
void frmManageFY::setZYValue(qint32 value) { m_manager->GetZYValue = value; }
qint32 frmManageFY::getYSkind() const { return static_cast<qint32>(m_manager->GetYSkind); }
void frmManageFY::setYSkind(qint32 kind) { m_manager->GetYSkind = kind; }

void frmManageFY::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_pane->setGetFrmKind(QStringLiteral("FY"));
    m_pane->setGetDQ(m_manager->GetDQCode);
    m_manager->Open();
    m_pane->refreshTree();
    refreshKinds();
}

void frmManageFY::showEvent(QShowEvent* event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void frmManageFY::reject()
{
    if (!m_manager->QueryClose())
        return;
    QDialog::reject();
}

void frmManageFY::refreshKinds()
{
    const QString key = QStringLiteral("DE");
    QSignalBlocker block(m_bars);
    m_bars->clearList(key);
    for (const auto& entry : m_manager->kinds())
        m_bars->addListItem(key, entry.name, static_cast<qlonglong>(entry.value));
    m_bars->setListIndex(key, m_manager->kindIndex());
}

void frmManageFY::onChange(int change)
{
    using Change = fees::FeeFileManager::Change;
    switch (static_cast<Change>(change)) {
    case Change::Editor: placeEditor(); break;
    case Change::Tree: m_pane->refreshTree(); break;
    case Change::Status: m_bars->setCaption(QStringLiteral("staDQ"), m_manager->statusText()); break;
    case Change::Kinds: refreshKinds(); break;
    case Change::View: m_bars->setChecked(QStringLiteral("Check"), m_manager->checkView()); break;
    }
}

void frmManageFY::placeEditor()
{
    const auto& editor = m_manager->editor();
    if (!editor.visible) {
        m_editor->hide();
        return;
    }
    const QModelIndex index = m_grid->tableModel()->indexOf(editor.row, editor.col);
    if (!index.isValid()) {
        m_editor->hide();
        return;
    }
    m_grid->scrollTo(index);
    const QRect cell = m_grid->visualRect(index);
    if (cell.isEmpty()) {
        m_editor->hide();
        return;
    }
    m_editor->setGeometry(cell.adjusted(2, 2, -2, -2));
    m_editor->setText(editor.text);
    const bool right = m_manager->grid().colAlignment(editor.col) == grid::Alignment::RightCenter;
    m_editor->setAlignment(right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    m_editor->selectAll();
    m_editor->show();
    m_editor->setFocus();
}

bool frmManageFY::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape)
            return false;
        const int code = grid::virtualKeyCode(*key);
        const bool atEnd = m_editor->cursorPosition() == m_editor->text().size() && !m_editor->hasSelectedText();
        const bool atStart = m_editor->cursorPosition() == 0 && !m_editor->hasSelectedText();
        if (m_manager->EditorKey(code, atEnd || m_editor->text().isEmpty(), atStart))
            return true;
        if (code == 13)
            return true;  // Enter never reaches the dialog's default button
    }
    return QDialog::eventFilter(watched, event);
}
