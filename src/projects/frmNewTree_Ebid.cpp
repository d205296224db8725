// The tree tools that hand the project tree to a window of a higher floor: the e-bid export window
// and the project summary.
#include "projects/frmNewTree.h"

#include "ebid/common/EbidCommon.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QRadioButton>

void frmNewTree::ShowPBQDSD()
{
    const int row = m_tree.row();
    if (row < m_tree.fixedRows() || row >= m_tree.rows()) {
        ui::MsgBox(QStringLiteral("请选中工程后再生成!"), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    // The packages carry bills: a norm-mode project has none to give.
    if (pricingMode() == kNormPricing) {
        ui::MsgBox(QStringLiteral("只能生成清单格式评标文件!"), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    const QString window = QStringLiteral("frmPBQDSD");
    if (!context().hasWindow || !context().hasWindow(window) || !context().showModal)
        return;
    // The window reads the tree from a copy saved whole, in a scratch folder of this call.
    ebid::ScratchFolder scratch;
    const QString treeFile = QDir(scratch.path()).filePath(QStringLiteral("gctree"));
    if (!scratch.isValid()) {
        ui::MsgBox(ebid::kNoScratchFolder, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    if (const grid::FileResult saved = grid::GridFile::save(m_tree, treeFile); !saved) {
        ui::MsgBox(saved.error, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    context().showModal(window, {{QStringLiteral("GetJJKind"), 2},
                                 {QStringLiteral("GetGCRow"), row},
                                 {QStringLiteral("GetTreeFile"), treeFile}});
}

void frmNewTree::ShowXMHZ()
{
    const QString window = QStringLiteral("frmHZ");
    if (!context().hasWindow || !context().hasWindow(window) || !context().showModal)
        return;
    // The summary reads the tree from the program folder (written through a temporary file).
    const QString treeFile = QDir(context().appPath).filePath(QStringLiteral("gchz"));
    if (const grid::FileResult saved = grid::GridFile::save(m_tree, treeFile); !saved) {
        ui::MsgBox(saved.error, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    context().showModal(window, {});
}
