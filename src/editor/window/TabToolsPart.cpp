// The commands of the editor's tab bars that work on the window itself: the sub-item sheet's
// switches, the other items' marker rows and remarks, the norm finder, the measures bar's rate
// page, the sub-item bar's imports and the materials tab's tools.
#include "editor/window/TabToolsPart.h"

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
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"
#include "editor/window/MaterialsTabPart.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QMetaObject>
#include <QRect>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

const QString kResetQuestion = QStringLiteral("确认要将市场价栏人工材料价格还原为当前地区价吗？");
const QString kResetTitle = QStringLiteral("市场价还原");

// Band geometry of the norm finder, in twips.
constexpr int kFinderExtraWidth = 260;
// Pixels of the band and list around the list's columns: frames, margins, the scroll bar.
constexpr int kFinderChrome = 32;
// The list's mark, code, a name as wide as the code, unit and price columns, in twips.
constexpr int kNarrowestListTwips = 300 + 1000 + 1000 + 600 + 1000;

// The width a grid view needs to show its columns from the first up to `lastCol` (a grid column)
// whole, its row header and frame included, at the columns' own widths.
int widthUpTo(const grid::GridWidget& view, int lastCol)
{
    const grid::GridModel* g = view.grid();
    if (!g)
        return 0;
    int width = view.verticalHeader()->isHidden() ? 0 : view.verticalHeader()->width();
    for (int col = g->fixedCols(); col <= lastCol && col < g->cols(); ++col) {
        const int section = col - g->fixedCols();
        if (!view.isColumnHidden(section))
            width += view.columnWidth(section);
    }
    return width + 2 * view.frameWidth();
}
constexpr int kFinderExtraHeight = 800;
constexpr int kFinderTop = 2000;

}  // namespace

TabToolsPart::TabToolsPart(frmEdit& window) : m_window(window) {}

void TabToolsPart::ShowTabTools()
{
    const int tab = m_window.Tab();
    if (tab == frmEdit::SubItemTab || tab == frmEdit::MeasureTab) {
        if (const auto& open = editor::environment().openToolForm)
            open();
        m_window.showRowInItemPane();
    } else if (ui::CommandBars* bars = editor::mainBars()) {
        bars->setBandVisible(QStringLiteral("barLeft"), false);
        bars->setBandVisible(QStringLiteral("barBottom"), false);
    }
}

void TabToolsPart::ChangeRowSystem()
{
    if (!m_window.isLoaded())
        return;
    m_window.m_pages->ChangeRowSystem();
    m_window.markChanged();
}

void TabToolsPart::ChangeBillOrder()
{
    if (!m_window.isLoaded() || (m_window.Tab() != frmEdit::SubItemTab && m_window.Tab() != frmEdit::MeasureTab))
        return;
    m_window.m_entry->ChangeBillOrder();
    m_window.markChanged();
}

// ---- the sub-item sheet's switches ------------------------------------------------------------

void TabToolsPart::switchBillStandard(int edition)
{
    editor::SwitchBillStandard(*m_window.m_bars[frmEdit::SubItemTab], *m_window.vsfEdit(EditorGrid::SubItems), edition);
    m_window.m_pages->setBillSpec(edition);
    m_window.markChanged();
    // The bill guide lists the bill library of the new standard.
    if (QWidget* guide = editor::loadedWindow(QStringLiteral("frmBillGuide"))) {
        guide->setProperty("QDType", edition);
        QMetaObject::invokeMethod(guide, "FillBilltoVsf", Qt::DirectConnection);
    }
}

void TabToolsPart::switchCalculationType(bool forward)
{
    editor::SwitchCalculationType(*m_window.m_bars[frmEdit::SubItemTab], *m_window.vsfEdit(EditorGrid::SubItems), *m_window.vsfEdit(EditorGrid::Measures),
                                  forward);
    m_window.m_pages->mlCaleType = forward ? 1 : 0;
    m_window.markChanged();
}

void TabToolsPart::switchBillLock()
{
    editor::SwitchBillLock(*m_window.m_bars[frmEdit::SubItemTab], *m_window.vsfEdit(EditorGrid::SubItems));
    m_window.markChanged();
}

// ---- the other items -------------------------------------------------------------------------

bool TabToolsPart::canTotalOtherItems() const
{
    return m_window.isLoaded() && (m_window.m_cellHooks->TotalQTPrice.isSet() || editor::EditorProvisions().hasProcedure(QStringLiteral("TotalQTPrice")));
}

void TabToolsPart::otherItemsTotal()
{
    if (editor::QTTotal(*m_window.vsfEdit(EditorGrid::OtherItems)) < 0)
        return;
    m_window.markChanged();
    if (m_window.m_cellHooks->TotalQTPrice.isSet())
        m_window.m_cellHooks->TotalQTPrice();
    else
        m_window.callProcedure("TotalQTPrice");
}

void TabToolsPart::otherItemsRemarks()
{
    if (!editor::QTBZApplies(m_window.slotRecord().PricingMode, m_window.m_pages->billSpec()))
        return;
    if (editor::QTBZ(*m_window.vsfEdit(EditorGrid::OtherItems)) > 0)
        m_window.markChanged();
}

// ---- the norm finder --------------------------------------------------------------------------

void TabToolsPart::showNormFinder()
{
    const editor::NormFinderInputs in = editor::NormFinderFor(
        m_window.m_region, *m_window.vsfEdit(EditorGrid::SubItems), m_window.mlMainSystemID, m_window.mlMainSystemXH,
        [](long code) { return editor::normSystemPosition(code); });
    m_window.m_entry->code.mlCurSystemID = in.rowSystem;
    m_window.m_entry->code.mlCurSystemXH = in.position;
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
    // The band docks at the main window's right edge, where its place was, as wide as the finder
    // was laid out for, so that the list shows its code, name, unit and price columns whole.
    const int dpi = m_window.logicalDpiX() > 0 ? m_window.logicalDpiX() : 96;
    const auto pixels = [dpi](int twips) { return twips * dpi / 1440; };
    const auto twips = [dpi](int px) { return px * 1440 / dpi; };
    const int finderWidth = twips(finder->width());
    const int finderHeight = twips(finder->height());
    bars->setToolWidget(QStringLiteral("FindDEWin"), finder);
    // The band the finder was laid out for, but never so wide that the sheet beside it loses its
    // own code to price columns: narrower, down to where the list still shows its code, a name as
    // wide as the code, the unit and the price (its later columns are then reached by scrolling).
    const int preferred = pixels(finderWidth + kFinderExtraWidth);
    int width = preferred;
    auto* list = finder->findChild<grid::GridWidget*>(QStringLiteral("msgDM"));
    if (QWidget* main = m_window.window(); list && main && main != &m_window) {
        const int narrowest = std::min(preferred, list->columnTwipsToPixels(kNarrowestListTwips) + kFinderChrome);
        const QWidget* guides = bars->isBandVisible(QStringLiteral("barLeft")) ? bars->bandWidget(QStringLiteral("barLeft")) : nullptr;
        const grid::GridWidget* sheet = m_window.m_views[static_cast<size_t>(m_window.Tab() + 1)];
        const int room = main->width() - (guides ? guides->width() : 0)
                         - (sheet ? widthUpTo(*sheet, SheetColumns::UnitPrice) : 0) - kFinderChrome;
        width = std::clamp(room, narrowest, preferred);
    }
    const QRect band(0, pixels(kFinderTop), width, pixels(finderHeight + kFinderExtraHeight));
    bars->setBandVisible(QStringLiteral("FindDE"), true);
    bars->setBandGeometry(QStringLiteral("FindDE"), band);
}

// ---- the measures bar -------------------------------------------------------------------------

void TabToolsPart::openMeasureRatePage()
{
    const QString page = QDir(storage::AppPath()).filePath(QStringLiteral("SysFile/HelpSM/措施费率.htm"));
    if (QFileInfo(page).isFile())
        sys::openFile(page);
}

// ---- the sub-item bar's imports ------------------------------------------------------------------

void TabToolsPart::importTender(const QString& window)
{
    if (m_window.slotRecord().PricingMode != kBillPricing) {
        ui::MsgBox(editor::kTenderBillModeOnly, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    m_window.showToolWindow(window);
}

// ---- the materials bar --------------------------------------------------------------------------

void TabToolsPart::settlementAdjustment()
{
    // The adjustment reads the materials page as it stands on screen.
    const QString page = QDir(m_window.slotRecord().WorkFolder).filePath(UnitWorkFiles::CJ);
    if (const grid::FileResult saved = grid::GridFile::save(*m_window.vsfEdit(EditorGrid::Materials), page,
                                                            grid::FileContent::Everything, grid::FileSync::Scratch);
        !saved)
        throw AppError(75, QStringLiteral("frmEdit"), saved.error);
    m_window.showToolWindow(editor::ToolWindows::SettlementAdjustment);
}

void TabToolsPart::resetMarketPrices()
{
    if (ui::MsgBox(kResetQuestion, ui::Buttons::OkCancel, ui::Icon::Question, kResetTitle) != ui::Answer::Ok)
        return;
    changeMaterials([](materials::MaterialsGrid& m) { m.ResetCJSJPrice(); });
}

void TabToolsPart::changeMaterials(const std::function<void(materials::MaterialsGrid&)>& change)
{
    change(*m_window.parts().materialsTab().materialsGrid());
    m_window.markChanged();
}
