#include "editor/iteminfo/BillPanel.h"

#include "editor/iteminfo/BillRowTarget.h"

#include "editor/iteminfo/ItemPaneEditor.h"
#include "editor/iteminfo/frmEdit_TZModify.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "libraries/data/BillCharacteristics.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "editor/sheets/EditorEnvironment.h"
#include "foundation/CheckedNumber.h"
#include "storage/PrjWindowInfo.h"

#include <QMetaObject>
#include <QTextEdit>
#include <QToolBar>

#include <cmath>
#include <exception>

namespace iteminfo {

namespace {

namespace S = SheetColumns;

const QString kToolBand = QStringLiteral("tbTZ");
const QString kPopup = QStringLiteral("popTZ");
const QString kKindBand = QStringLiteral("popKind");

ui::ToolDef tool(const char* key, const char* caption, const char* hint = "")
{
    ui::ToolDef t;
    t.key = QString::fromLatin1(key);
    t.caption = QString::fromUtf8(caption);
    t.hint = QString::fromUtf8(hint);
    return t;
}

}  // namespace

BillPanel::BillPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pic1"));
    billlib::InitTZGrid(m_tz);

    m_bars = new ui::CommandBars(this);
    ui::BandDef bar;
    bar.name = kToolBand;
    bar.kind = ui::BandKind::ToolBar;
    ui::ToolDef put = tool("PutInfo", "自动提取");
    put.kind = ui::ToolKind::Menu;
    put.subBand = kKindBand;
    bar.tools = {tool("AddOneRow", "添加"),
                 tool("InertOneRow", "插入", "插入当前行之前"),
                 tool("DelOneRow", "删除"),
                 tool("CopyTZ", "复制当前特征内容"),
                 tool("PasteTZ", "粘贴项目特征内容"),
                 put,
                 tool("UpBill", "上一清单", "上一条清单"),
                 tool("DownBill", "下一清单", "下一条清单")};
    ui::BandDef popup;
    popup.name = kPopup;
    popup.kind = ui::BandKind::Popup;
    popup.tools = {tool("AddOneRow", "添加", "插入当前行之后"), tool("InertOneRow", "插入", "插入当前行之前"),
                   tool("DelOneRow", "删除"), tool("ModifyTZInfo", "维护特征描述内容")};
    ui::BandDef kinds;
    kinds.name = kKindBand;
    kinds.kind = ui::BandKind::Popup;
    ui::ToolDef kind1 = tool("PutKind1", "只提取描述内容");
    kind1.checked = true;
    kinds.tools = {kind1, tool("PutKind2", "提取特征及其描述")};
    m_bars->build({bar, popup, kinds});
    connect(m_bars, &ui::CommandBars::toolClick, this,
            [this](const QString& key, const QString&, const QString&) { onToolClick(key); });
    m_toolbar = m_bars->bandWidget(kToolBand);
    if (auto* tb = qobject_cast<QToolBar*>(m_toolbar)) {
        tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tb->setParent(this);
    }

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
                billlib::FillTZValueList(m_tz, e->row, editor::mainConnection(), billlib::BillTablesOf(m_qdType));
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

    m_rule = new QTextEdit(this);
    m_rule->setObjectName(QStringLiteral("rtRule"));
    m_rule->setAcceptRichText(false);
}

BillPanel::~BillPanel() = default;

void BillPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const auto px = [this](int twips) { return twips * logicalDpiX() / 1440; };
    const int w = width();
    const int h = height();
    const int top = px(380);
    if (m_toolbar)
        m_toolbar->setGeometry(0, 0, w, top);
    m_view->setGeometry(0, top, w * 3 / 5, std::max(0, h - px(350) - top));
    const int ruleLeft = w * 3 / 5 + px(100);
    m_rule->setGeometry(ruleLeft, top, std::max(0, w - ruleLeft), std::max(0, h - px(100) - top));
}

grid::GridModel* BillPanel::editorSheet(int& row) const
{
    grid::GridModel* sheet = CurrentBillSheet(m_editor);
    if (!sheet)
        return nullptr;
    row = sheet->row();
    if (row < S::FirstDataRow || row >= sheet->rows())
        return nullptr;
    return sheet;
}

void BillPanel::LoadTZ()
{
    int row = 0;
    grid::GridModel* sheet = editorSheet(row);
    if (!sheet)
        return;
    if (!IsBillSheetRow(*sheet, row)) {
        billlib::ClearTZGrid(m_tz);
        m_recordId = 0;
        m_rule->clear();
        return;
    }
    m_recordId = checked::leadingIntegerOr<long>(sheet->text(row, S::RecordId), 0);
    const billlib::TZBillRow bill{sheet->text(row, S::Code), QString::number(m_recordId),
                                  sheet->text(row, S::Features)};
    billlib::LoadTZ(m_tz, editor::mainConnection(), billlib::BillTablesOf(m_qdType), bill, billlib::TZLookup::ByRecordId);
}

void BillPanel::FillRule()
{
    QString rule;
    try {
        db::Recordset rs = editor::mainConnection().query(
            QStringLiteral("SELECT Ruler FROM ") + billlib::BillTablesOf(m_qdType).bill + QStringLiteral(" WHERE ID = ?"),
            {qlonglong(m_recordId)});
        if (!rs.eof())
            rule = rs.text(0);
    } catch (const std::exception&) {
        // no rule shown
    }
    m_rule->setPlainText(rule);
}

void BillPanel::writeBack()
{
    int row = 0;
    grid::GridModel* sheet = editorSheet(row);
    if (!sheet || !IsBillSheetRow(*sheet, row))
        return;
    SheetRowTarget target(*m_editor, *sheet, row);
    const auto kind = m_bars->isChecked(QStringLiteral("PutKind2")) ? billlib::TZPutKind::WithCharacteristics
                                                                    : billlib::TZPutKind::DescriptionsOnly;
    billlib::PutTZToBill(m_tz, kind, target, billlib::TZLibrary{&editor::mainConnection(), billlib::BillTablesOf(m_qdType)}, true);
}

void BillPanel::stepBill(bool next)
{
    int row = 0;
    grid::GridModel* sheet = editorSheet(row);
    if (!sheet)
        return;
    const int r = SiblingBillRow(*sheet, row, next);
    if (r < 0)
        return;
    ShowBillRow(*m_editor, *sheet, r);
    LoadTZ();
    FillRule();
}

void BillPanel::onToolClick(const QString& key)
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
    } else if (key == QLatin1String("ModifyTZInfo")) {
        const int row = m_tz.row();
        if (row < 1 || row >= m_tz.rows())
            return;
        frmEdit_TZModify dialog(editor::mainConnection(), billlib::BillTablesOf(m_qdType), this);
        dialog.setTZName(m_tz.text(row, billlib::tzcol::kCharacteristic));
        dialog.exec();
    }
}

}  // namespace iteminfo
