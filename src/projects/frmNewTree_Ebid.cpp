// The tree tools that hand the project tree to a window of a higher floor: the e-bid export window
// and the project summary.
#include "projects/frmNewTree.h"

#include "ebid/common/EbidCommon.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QRadioButton>

namespace {

bool noRowSelected(const grid::GridModel& tree)
{
    const int row = tree.row();
    if (row >= tree.fixedRows() && row < tree.rows())
        return false;
    ui::MsgBox(QStringLiteral("请选中工程后再生成!"), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
    return true;
}

// Shows the export window modally with the tree saved whole into a scratch folder of this call
// (removed when the window returns), the selected row and the pricing mode.
void showWithTree(const projects::ProjectManagerContext& context, const QString& window, const grid::GridModel& tree,
                  int jjKind)
{
    if (!context.hasWindow || !context.hasWindow(window) || !context.showModal)
        return;
    ebid::ScratchFolder scratch;
    const QString treeFile = QDir(scratch.path()).filePath(QStringLiteral("gctree"));
    if (!scratch.isValid()) {
        ui::MsgBox(ebid::kNoScratchFolder, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    if (const grid::FileResult saved = grid::GridFile::save(tree, treeFile); !saved) {
        ui::MsgBox(saved.error, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    context.showModal(window, {{QStringLiteral("GetJJKind"), jjKind},
                               {QStringLiteral("GetGCRow"), tree.row()},
                               {QStringLiteral("GetTreeFile"), treeFile}});
}

}  // namespace

void frmNewTree::ShowPBQDSD()
{
    if (noRowSelected(m_tree))
        return;
    // The packages carry bills: a norm-mode project has none to give.
    if (pricingMode() == kNormPricing) {
        ui::MsgBox(QStringLiteral("只能生成清单格式评标文件!"), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    tellScope(QStringLiteral("生成评标文件"));
    showWithTree(context(), QStringLiteral("frmPBQDSD"), m_tree, 2);
}

void frmNewTree::ShowPBQDJN()
{
    if (noRowSelected(m_tree))
        return;
    tellScope(QStringLiteral("济南接口文件"));
    showWithTree(context(), QStringLiteral("frmPBQD_JN"), m_tree, pricingMode() == kNormPricing ? 2 : 1);
}

void frmNewTree::ShowPBQD()
{
    if (noRowSelected(m_tree))
        return;
    showWithTree(context(), QStringLiteral("frmPBQD"), m_tree, pricingMode() == kNormPricing ? 1 : 2);
}

void frmNewTree::ShowPBQDLW()
{
    if (noRowSelected(m_tree))
        return;
    showWithTree(context(), QStringLiteral("frmPBQDLW"), m_tree, pricingMode() == kNormPricing ? 1 : 2);
}

void frmNewTree::ShowPBQDRZ()
{
    if (noRowSelected(m_tree))
        return;
    // The older bid-evaluation database carries bills: a norm-mode project has none to give.
    if (pricingMode() == kNormPricing) {
        ui::MsgBox(QStringLiteral("只能生成清单格式评标文件!"), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    tellScope(QStringLiteral("日照评标文件"));
    showWithTree(context(), QStringLiteral("frmPBQDRZ"), m_tree, 2);
}

void frmNewTree::ShowPBQDRZ3()
{
    // The Rizhao exchange files are made in either pricing mode.
    if (noRowSelected(m_tree))
        return;
    tellScope(QStringLiteral("日照接口文件"));
    showWithTree(context(), QStringLiteral("frmPBQDRZ3"), m_tree, pricingMode() == kNormPricing ? 2 : 1);
}

void frmNewTree::ShowXMHZ()
{
    const QString window = QStringLiteral("frmHZ");
    if (!context().hasWindow || !context().hasWindow(window) || !context().showModal)
        return;
    tellScope(QStringLiteral("汇总"));
    // The summary reads the tree from the program folder (written through a temporary file).
    const QString treeFile = QDir(context().appPath).filePath(QStringLiteral("gchz"));
    if (const grid::FileResult saved = grid::GridFile::save(m_tree, treeFile); !saved) {
        ui::MsgBox(saved.error, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    context().showModal(window, {});
}
