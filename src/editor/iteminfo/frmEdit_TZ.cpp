#include "editor/iteminfo/frmEdit_TZ.h"

#include "editor/iteminfo/BillRowTarget.h"
#include "editor/iteminfo/ItemPaneEditor.h"
#include "editor/iteminfo/frmEdit_TZModify.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "libraries/data/BillCharacteristics.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "storage/modMDI.h"

#include <QShowEvent>
#include <QToolBar>

#include <exception>

namespace {

namespace S = SheetColumns;

const QString kToolBand = QStringLiteral("tbTZ");
const QString kPopup = QStringLiteral("popTZ");
const QString kStatus = QStringLiteral("staTZ");
const QString kKindBand = QStringLiteral("popKind");

ui::ToolDef tool(const char* key, const char* caption, const char* hint = "")
{
    ui::ToolDef t;
    t.key = QString::fromLatin1(key);
    t.caption = QString::fromUtf8(caption);
    t.hint = QString::fromUtf8(hint);
    return t;
}

// The dialog reads and learns in the tables of the unit work's edition, as the item pane does, so
// that a value learned in one is offered in the other.
billlib::BillTables tablesOf(const iteminfo::ItemPaneEditor* editor)
{
    return billlib::BillTablesOf(editor ? editor->Get_mlQDType() : 0);
}

}  // namespace

frmEdit_TZ::frmEdit_TZ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_TZ"));
    setWindowTitle(QStringLiteral("项目特征输入"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    const auto px = [this](int twips) { return twips * logicalDpiX() / 1440; };
    resize(px(8745), px(4320));
    billlib::InitTZGrid(m_tz);

    m_bars = new ui::CommandBars(this);
    ui::ToolDef put = tool("PutInfo", "自动提取");
    put.kind = ui::ToolKind::Menu;
    put.subBand = kKindBand;
    const QList<ui::ToolDef> common = {tool("AddOneRow", "添加"),
                                       tool("InertOneRow", "插入"),
                                       tool("DelOneRow", "删除"),
                                       tool("CopyTZ", "复制当前特征内容"),
                                       tool("PasteTZ", "粘贴项目特征内容"),
                                       tool("UpBill", "上一清单", "上一条清单"),
                                       tool("DownBill", "下一清单", "下一条清单"),
                                       put};
    ui::BandDef bar;
    bar.name = kToolBand;
    bar.kind = ui::BandKind::ToolBar;
    bar.tools = common;
    ui::BandDef popup;
    popup.name = kPopup;
    popup.kind = ui::BandKind::Popup;
    popup.tools = common;
    popup.tools.append(tool("ModifyTZ", "维护特征描述内容"));
    ui::BandDef status;
    status.name = kStatus;
    status.kind = ui::BandKind::Status;
    ui::ToolDef code = tool("Code", "项目编码");
    code.kind = ui::ToolKind::Label;
    status.tools = {code};
    ui::BandDef kinds;
    kinds.name = kKindBand;
    kinds.kind = ui::BandKind::Popup;
    ui::ToolDef kind2 = tool("PutKind2", "提取特征及其描述");
    kind2.checked = true;
    kinds.tools = {tool("PutKind1", "只提取描述内容"), kind2};
    m_bars->build({bar, popup, status, kinds});
    connect(m_bars, &ui::CommandBars::toolClick, this,
            [this](const QString& key, const QString&, const QString&) { onToolClick(key); });
    m_toolbar = m_bars->bandWidget(kToolBand);
    if (auto* tb = qobject_cast<QToolBar*>(m_toolbar)) {
        tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tb->setParent(this);
    }
    m_status = m_bars->bandWidget(kStatus);
    if (m_status)
        m_status->setParent(this);

    m_view = new grid::GridWidget(&m_tz, this);
    m_view->setObjectName(QStringLiteral("vsfTZ"));
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_bars->popupMenu(kPopup, m_view->viewport()->mapToGlobal(pos)); });
    connect(m_view, &grid::GridWidget::beforeEdit, this, [this](grid::EditEvent* e) {
        if (e->col == billlib::tzcol::kNumber) {
            e->cancel = true;
            return;
        }
        if (e->col == billlib::tzcol::kDescription) {
            try {
                billlib::FillTZValueList(m_tz, e->row, editor::mainConnection(), tablesOf(m_editor));
            } catch (const std::exception&) {
                // plain typing
            }
        }
    });
    connect(m_view, &grid::GridWidget::afterEdit, this, [this](int row, int col) {
        m_tz.setCurrentCell(row, col);
        writeBack();
        if (row >= m_tz.rows())
            return;
        if (col == billlib::tzcol::kCharacteristic)
            m_tz.setCurrentCell(row, billlib::tzcol::kDescription);
        else if (col == billlib::tzcol::kDescription && row + 1 < m_tz.rows())
            m_tz.setCurrentCell(row + 1, billlib::tzcol::kDescription);
    });
}

frmEdit_TZ::~frmEdit_TZ() = default;

void frmEdit_TZ::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        loadDialog();
    }
}

void frmEdit_TZ::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const auto px = [this](int twips) { return twips * logicalDpiX() / 1440; };
    if (m_toolbar)
        m_toolbar->setGeometry(0, 0, width(), px(380));
    m_view->setGeometry(0, px(400), std::max(0, width() - px(100)), std::max(0, height() - px(1200)));
    if (m_status)
        m_status->setGeometry(0, std::max(0, height() - px(360)), width(), px(360));
}

grid::GridModel* frmEdit_TZ::sheet() const
{
    return iteminfo::CurrentBillSheet(m_editor);
}

void frmEdit_TZ::loadDialog()
{
    try {
        // The editor active in the main window; without a main window (the editor shown on its
        // own), the editor window that opened the dialog.
        m_editor = iteminfo::ItemPaneEditorOfSlot(modMDI::activeEditorSlot());
        if (!m_editor)
            m_editor = iteminfo::ItemPaneEditorOfSlot(modMDI::slotOfWindow(parentWidget()));
        fillGrid();
        showStatus();
        if (m_tz.rows() > 1) {
            m_tz.setCurrentCell(1, billlib::tzcol::kDescription);
            m_view->setFocus();
        }
    } catch (const std::exception&) {
        ui::Warning(billlib::kTZLoadFailedMessage);
    }
}

void frmEdit_TZ::fillGrid()
{
    grid::GridModel* s = sheet();
    if (!s || m_billRow < S::FirstDataRow || m_billRow >= s->rows())
        return;
    const billlib::TZBillRow bill{s->text(m_billRow, S::Code), s->text(m_billRow, S::RecordId),
                                  s->text(m_billRow, S::Features)};
    billlib::LoadTZ(m_tz, editor::mainConnection(), tablesOf(m_editor), bill, billlib::TZLookup::ByCode);
}

void frmEdit_TZ::showStatus()
{
    grid::GridModel* s = sheet();
    if (!s || m_billRow < S::FirstDataRow || m_billRow >= s->rows())
        return;
    const QString text = QString::number(checked::leadingIntegerOr<long>(s->text(m_billRow, S::Sequence), 0))
                         + QStringLiteral(":[") + s->text(m_billRow, S::Code) + QStringLiteral("]");
    m_bars->setCaption(QStringLiteral("Code"), text);
    // The name is long: it goes to the tip.
    if (m_status)
        m_status->setToolTip(text + s->text(m_billRow, S::Name));
}

void frmEdit_TZ::writeBack()
{
    grid::GridModel* s = sheet();
    if (!s)
        return;
    const int row = s->row();
    if (row < S::FirstDataRow || row >= s->rows() || !iteminfo::IsBillSheetRow(*s, row))
        return;
    m_billRow = row;
    iteminfo::SheetRowTarget target(*m_editor, *s, row);
    const auto kind = m_bars->isChecked(QStringLiteral("PutKind2")) ? billlib::TZPutKind::WithCharacteristics
                                                                    : billlib::TZPutKind::DescriptionsOnly;
    billlib::PutTZToBill(m_tz, kind, target, billlib::TZLibrary{&editor::mainConnection(), tablesOf(m_editor)});
}

void frmEdit_TZ::stepBill(bool next)
{
    if (grid::GridModel* s = sheet(); s && m_billRow >= S::FirstDataRow && m_billRow < s->rows()) {
        const int r = iteminfo::SiblingBillRow(*s, m_billRow, next);
        if (r >= 0) {
            m_billRow = r;
            fillGrid();
            iteminfo::ShowBillRow(*m_editor, *s, r);
        }
    }
    showStatus();
}

void frmEdit_TZ::onToolClick(const QString& key)
{
    if (const billlib::TZRowTool tool = billlib::RunTZRowTool(m_tz, key); tool.handled) {
        if (tool.rowsChanged)
            writeBack();
    } else if (key == QLatin1String("PutKind1") || key == QLatin1String("PutKind2")) {
        m_bars->setChecked(QStringLiteral("PutKind1"), key == QLatin1String("PutKind1"));
        m_bars->setChecked(QStringLiteral("PutKind2"), key == QLatin1String("PutKind2"));
    } else if (key == QLatin1String("UpBill")) {
        stepBill(false);
    } else if (key == QLatin1String("DownBill")) {
        stepBill(true);
    } else if (key == QLatin1String("ModifyTZ")) {
        const int row = m_tz.row();
        if (row < 1 || row >= m_tz.rows())
            return;
        frmEdit_TZModify dialog(editor::mainConnection(), tablesOf(m_editor), this);
        dialog.setTZName(m_tz.text(row, billlib::tzcol::kCharacteristic));
        dialog.exec();
    }
}
