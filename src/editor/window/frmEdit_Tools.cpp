// The editor's tab-bar dispatcher and the commands of the bars that work on the window itself:
// the sub-item sheet's switches, the other items' marker rows and remarks, the norm finder, the
// materials tab's tools, the unit symbols and the sheets' right-click menu.
#include "editor/window/frmEdit.h"

#include "editor/commands/CellEditHooks.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/EditorToolTables.h"
#include "editor/commands/TabCommands.h"
#include "editor/entry/CodeEntry.h"
#include "editor/entry/EntryCore.h"
#include "editor/window/EditorTabBars.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QMetaObject>
#include <QRect>
#include <QScreen>

namespace {

const QString kResetQuestion = QStringLiteral("确认要将市场价栏人工材料价格还原为当前地区价吗？");
const QString kResetTitle = QStringLiteral("市场价还原");

// Band geometry of the norm finder, in twips.
constexpr int kFinderExtraWidth = 260;
constexpr int kFinderExtraHeight = 800;
constexpr int kFinderRightMargin = 100;
constexpr int kFinderTop = 2000;

}  // namespace

// ---- dispatch ---------------------------------------------------------------------------------

bool frmEdit::dispatchTool(int tab, const QString& key)
{
    if (!isLoaded() || tab < InfoTab || tab > MaterialsTab)
        return false;
    const editor::ToolTable table = editor::BarToolTable(tab, this);
    if (!table.find(key))
        return false;
    ui::CommandBars* bar = m_bars[static_cast<size_t>(tab)];
    editor::ToolClick click;
    click.bar = tab;
    click.key = key;
    click.caption = bar->caption(key);
    // The borrowed-norm menu keeps each system's SystemCode in the tool's tag.
    click.text = bar->tag(key);
    editor::Dispatch(table, click, editor::EditorProvisions());
    return true;
}

void frmEdit::refreshToolStates(int tab)
{
    ui::CommandBars* bar = tab >= 0 && tab < editor::kTabBarCount ? m_bars[static_cast<size_t>(tab)] : nullptr;
    if (!bar || tab > MaterialsTab)
        return;
    const editor::ToolTable table = editor::BarToolTable(tab, this);
    const editor::ToolProvisions have = editor::EditorProvisions();
    for (const editor::ToolCommand& row : table.rows()) {
        // Drop-down openers and lists work by themselves; only command tools follow their rows.
        if (row.match != editor::KeyMatch::Exact || !bar->hasTool(row.key) ||
            bar->tool(row.key).kind != ui::ToolKind::Button)
            continue;
        bar->setEnabled(row.key, editor::ToolTable::isLive(row, have));
    }
}

void frmEdit::showToolWindow(const QString& window, const QVariantMap& properties)
{
    if (!editor::hasWindow(window))
        throw AppError(429, QStringLiteral("frmEdit"), QStringLiteral("无法创建窗口“%1”。").arg(window));
    editor::showWindow(window, true, this, properties);
}

void frmEdit::callProcedure(const char* name)
{
    // The window's own procedure, else the one of the area's part that has it.
    QList<QObject*> targets = procedureParts();
    targets.prepend(this);
    const QByteArray signature = QByteArray(name) + "()";
    for (QObject* target : targets)
        if (target && target->metaObject()->indexOfMethod(signature.constData()) >= 0
            && QMetaObject::invokeMethod(target, name, Qt::DirectConnection))
            return;
    throw AppError(438, QStringLiteral("frmEdit"), QStringLiteral("对象不支持该属性或方法“%1”。").arg(QString::fromLatin1(name)));
}

// ---- the sub-item sheet's switches ------------------------------------------------------------

void frmEdit::switchBillStandard(int edition)
{
    editor::SwitchBillStandard(*m_bars[SubItemTab], *vsfEdit(EditorGrid::SubItems), edition);
    m_pages->mlQDType = edition;
    markChanged();
    // The bill guide lists the bill library of the new standard.
    if (QWidget* guide = editor::loadedWindow(QStringLiteral("frmBillGuide"))) {
        guide->setProperty("QDType", edition);
        QMetaObject::invokeMethod(guide, "FillBilltoVsf", Qt::DirectConnection);
    }
}

void frmEdit::switchCalculationType(bool forward)
{
    editor::SwitchCalculationType(*m_bars[SubItemTab], *vsfEdit(EditorGrid::SubItems), *vsfEdit(EditorGrid::Measures),
                                  forward);
    m_pages->mlCaleType = forward ? 1 : 0;
    markChanged();
}

void frmEdit::switchBillLock()
{
    editor::SwitchBillLock(*m_bars[SubItemTab], *vsfEdit(EditorGrid::SubItems));
    markChanged();
}

// ---- the other items -------------------------------------------------------------------------

bool frmEdit::canTotalOtherItems() const
{
    return isLoaded() && (m_cellHooks->TotalQTPrice.isSet() || editor::EditorProvisions().hasProcedure(QStringLiteral("TotalQTPrice")));
}

void frmEdit::otherItemsTotal()
{
    if (editor::QTTotal(*vsfEdit(EditorGrid::OtherItems)) < 0)
        return;
    markChanged();
    if (m_cellHooks->TotalQTPrice.isSet())
        m_cellHooks->TotalQTPrice();
    else
        callProcedure("TotalQTPrice");
}

void frmEdit::otherItemsRemarks()
{
    if (!editor::QTBZApplies(slotRecord().PricingMode, m_pages->mlQDType))
        return;
    if (editor::QTBZ(*vsfEdit(EditorGrid::OtherItems)) > 0)
        markChanged();
}

// ---- the norm finder --------------------------------------------------------------------------

void frmEdit::showNormFinder()
{
    const editor::NormFinderInputs in = editor::NormFinderFor(
        m_region, *vsfEdit(EditorGrid::SubItems), mlMainSystemID, mlMainSystemXH,
        [](long code) { return editor::normSystemPosition(code); });
    m_entry->code.mlCurSystemID = in.rowSystem;
    m_entry->code.mlCurSystemXH = in.position;
    QWidget* finder = editor::loadWindow(editor::ToolWindows::NormFinder);
    if (!finder)
        throw AppError(429, QStringLiteral("frmEdit"), QStringLiteral("无法创建窗口“%1”。").arg(editor::ToolWindows::NormFinder));
    for (auto it = in.properties.constBegin(); it != in.properties.constEnd(); ++it)
        finder->setProperty(it.key().toUtf8().constData(), it.value());
    if (in.rowSystem != 0 && in.position <= 0)
        throw AppError(9, QStringLiteral("frmEdit"), QStringLiteral("下标越界"));
    // The finder reads the norm system's database: opened first when it has not been used yet.
    db::Connection* connection = editor::openNormSystem(in.position);
    finder->setProperty("GetConnection", QVariant::fromValue(static_cast<void*>(connection)));

    ui::CommandBars* bars = editor::mainBars();
    if (!bars)
        return;
    bars->setToolWidget(QStringLiteral("FindDEWin"), finder);
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const auto pixels = [dpi](int twips) { return twips * dpi / 1440; };
    const auto twips = [dpi](int px) { return px * 1440 / dpi; };
    QWidget* host = bars->bandWidget(QStringLiteral("FindDE"));
    QWidget* main = host ? host->window() : nullptr;
    const int innerWidth = main ? twips(main->width()) : 0;
    const int finderWidth = twips(finder->width());
    const int finderHeight = twips(finder->height());
    const QRect band(pixels(innerWidth - finderWidth - kFinderRightMargin), pixels(kFinderTop),
                     pixels(finderWidth + kFinderExtraWidth), pixels(finderHeight + kFinderExtraHeight));
    bars->setBandGeometry(QStringLiteral("FindDE"), band);
    bars->setBandVisible(QStringLiteral("FindDE"), true);
}

// ---- the measures bar -------------------------------------------------------------------------

void frmEdit::openMeasureRatePage()
{
    const QString page = QDir(storage::AppPath()).filePath(QStringLiteral("SysFile/HelpSM/措施费率.htm"));
    if (QFileInfo(page).isFile())
        sys::openFile(page);
}

// ---- the sub-item bar's imports ------------------------------------------------------------------

void frmEdit::importRizhaoTender()
{
    if (slotRecord().PricingMode != kBillPricing) {
        ui::MsgBox(editor::kRizhaoBillModeOnly, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    showToolWindow(editor::ToolWindows::RizhaoTenderImport);
}

// ---- the materials bar --------------------------------------------------------------------------

void frmEdit::settlementAdjustment()
{
    // The adjustment reads the materials page as it stands on screen.
    const QString page = QDir(slotRecord().WorkFolder).filePath(UnitWorkFiles::CJ);
    if (const grid::FileResult saved = grid::GridFile::save(*vsfEdit(EditorGrid::Materials), page); !saved)
        throw AppError(75, QStringLiteral("frmEdit"), saved.error);
    showToolWindow(editor::ToolWindows::SettlementAdjustment);
}

void frmEdit::resetMarketPrices()
{
    if (ui::MsgBox(kResetQuestion, ui::Buttons::OkCancel, ui::Icon::Question, kResetTitle) != ui::Answer::Ok)
        return;
    changeMaterials([](materials::MaterialsGrid& m) { m.ResetCJSJPrice(); });
}

void frmEdit::changeMaterials(const std::function<void(materials::MaterialsGrid&)>& change)
{
    change(*materialsGrid());
    markChanged();
}

// ---- cursor, unit symbols and norm information ------------------------------------------------

void frmEdit::MoveCol()
{
    if (!isLoaded())
        return;
    grid::GridModel* grid = shownGrid();
    grid::GridWidget* view = shownGridView();
    if (!grid || !view)
        return;
    m_codeEditor->picBox()->hide();
    view->setFocus();
    const int row = grid->row() < 0 ? SheetColumns::FirstDataRow : grid->row();
    grid->setCurrentCell(row, editor::QuantityColumnOfDisplay(slotRecord().UnitDisplay()));
}

void frmEdit::ReplaceZF(int SendKind)
{
    if (!isLoaded())
        return;
    try {
        grid::GridModel* measures = slotRecord().PricingMode == kBillPricing ? vsfEdit(EditorGrid::Measures) : nullptr;
        if (editor::ReplaceZF(*vsfEdit(EditorGrid::SubItems), measures, *vsfEdit(EditorGrid::Materials), SendKind) > 0)
            markChanged();
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), ui::kProductTitle);
    }
}

void frmEdit::FindGZNR()
{
    if (!isLoaded())
        return;
    const std::optional<editor::NormInformationRequest> request = editor::FindGZNRInputs(*vsfEdit(EditorGrid::SubItems));
    if (!request || !editor::hasWindow(editor::ToolWindows::NormInformation))
        return;
    editor::showWindow(editor::ToolWindows::NormInformation, true, this,
                       {{QStringLiteral("GetDMID"), request->dmId},
                        {QStringLiteral("GetName"), request->name},
                        {QStringLiteral("GetSpre"), request->prefix}});
}

// ---- right-click menus of the sheets ------------------------------------------------------------

void frmEdit::connectSheetMenus()
{
    for (int index : {EditorGrid::SubItems, EditorGrid::Measures}) {
        grid::GridWidget* view = m_views[static_cast<size_t>(index)];
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, index, view](const QPoint& pos) {
            onSheetMenu(index, view->viewport()->mapToGlobal(pos));
        });
    }
}

void frmEdit::onSheetMenu(int gridIndex, const QPoint& globalPos)
{
    ui::CommandBars* bars = editor::mainBars();
    if (!bars || !isLoaded())
        return;
    // The measure sheet shows the menu as the bill/norm sheet last set it.
    if (gridIndex == EditorGrid::SubItems)
        editor::ApplyModeTools(*bars, slotRecord().PricingMode);
    bars->popupMenu(QStringLiteral("Popmenu"), globalPos);
}
