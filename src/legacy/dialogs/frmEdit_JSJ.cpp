#include "legacy/dialogs/frmEdit_JSJ.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

#include "legacy/Twips.h"
#include "editor/pricing/SheetRecalc.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

using legacy::kTwipsPerPixel;
using legacy::px;

namespace {
constexpr int kSubItemSheet = 2;
}  // namespace

legacy::ScaffoldingBaseTable ActiveScaffoldingBases()
{
    legacy::ScaffoldingBaseTable bases{};
    auto* editor = qobject_cast<frmEdit*>(EditWindows.find(modMDI::activeEditorSlot()));
    if (!editor)
        return bases;
    if (grid::GridModel* items = editor->vsfEdit(kSubItemSheet))
        bases = pricing::ScaffoldingBasesOf(*items).labour;
    return bases;
}

frmEdit_JSJ::frmEdit_JSJ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_JSJ"));
    setWindowTitle(QStringLiteral("各册脚手架搭拆费"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    m_view = new grid::GridWidget(&m_grid, this);
    m_view->setObjectName(QStringLiteral("vsfJSJ"));
    // Only the check marks can be changed; nothing reads them.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex&) {
        if (m_grid.col() == legacy::JSJColumns::Check && m_grid.row() >= m_grid.fixedRows())
            m_view->editCell(m_grid.row(), m_grid.col());
    });
    cmdSure = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdCacel = new QPushButton(QStringLiteral("取消(&N)"), this);
    cmdCacel->setObjectName(QStringLiteral("cmdCacel"));
    for (QPushButton* b : {cmdSure, cmdCacel}) {
        b->setFixedSize(px(1215), px(375));
        b->setAutoDefault(false);
    }
    connect(cmdSure, &QPushButton::clicked, this, [this] { accept(); });
    connect(cmdCacel, &QPushButton::clicked, this, [this] { reject(); });
    legacy::LayOutJSJGrid(m_grid);
    resize(px(10695), px(5715 - 420));
}

void frmEdit_JSJ::setBases(const legacy::ScaffoldingBaseTable& bases)
{
    m_bases = bases;
    m_basesGiven = true;
}

void frmEdit_JSJ::load()
{
    m_loaded = true;
    if (!m_basesGiven)
        m_bases = ActiveScaffoldingBases();
    QString failure;
    try {
        failure = legacy::FillJSJGrid(m_grid, editor::mainConnection(), m_bases);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty())
        ui::MsgBox(failure, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
}

void frmEdit_JSJ::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded && !event->spontaneous())
        load();
}

void frmEdit_JSJ::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void frmEdit_JSJ::layOut()
{
    // In twips: the grid at 10, 10, the buttons 30 under it at the right.
    const int w = width() * kTwipsPerPixel, h = height() * kTwipsPerPixel;
    const int gridHeight = std::max(0, h - 800);
    m_view->setGeometry(px(10), px(10), std::max(0, px(w - 30)), px(gridHeight));
    const int buttonWidth = cmdSure->width() * kTwipsPerPixel;
    const int top = 10 + gridHeight + 30;
    cmdSure->move(px(w - 2 * buttonWidth - 150), px(top));
    cmdCacel->move(px(w - buttonWidth - 160), px(top));
}

void frmEdit_JSJ::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
