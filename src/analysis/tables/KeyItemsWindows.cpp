/*
 * Provides the options dialog for key-item screening and the separate window that shows its
 * result. On confirmation the dialog turns its buttons into a request and hands its editor over to
 * a new result window, which builds the table once in its constructor. g_shown keeps track of that
 * window, so a later confirmation while it is open brings it forward instead of opening a second
 * one. The result window outlives the dialog and closes when its editor's window is destroyed.
 */
#include "analysis/tables/KeyItemsWindows.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/export/PuttoExcel.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenPlace.h"
#include "storage/PrjWindowInfo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace T = analysis::tables;

namespace {
// A QPointer becomes null by itself when the window is deleted, so closing the window needs no
// reset here.
QPointer<frmFindSJShow> g_shown;
}

frmFindSJ::frmFindSJ(analysis::AnalysisEditor* editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmFindSJ"));
    setWindowTitle(QStringLiteral("重点项目排查选项"));
    auto* frame = new QGroupBox(QStringLiteral("排序"), this);
    // All the radio buttons share one parent and would exclude each other across both rows; the
    // two groups keep the sort choice and the scope choice independent.
    auto* sortGroup = new QButtonGroup(this);
    auto* scopeGroup = new QButtonGroup(this);
    const QString sorts[3] = {QStringLiteral("按合价"), QStringLiteral("按数量"), QStringLiteral("按单价")};
    auto* inner = new QVBoxLayout(frame);
    auto* sortRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        opt[i] = new QRadioButton(sorts[i], frame);
        sortGroup->addButton(opt[i], i);
        sortRow->addWidget(opt[i]);
    }
    optShowAll = new QRadioButton(QStringLiteral("显示所有项"), frame);
    optOnly = new QRadioButton(QStringLiteral("显示指定项"), frame);
    scopeGroup->addButton(optShowAll);
    scopeGroup->addButton(optOnly);
    txtCount = new QLineEdit(QStringLiteral("20"), frame);
    chkPoint = new QCheckBox(QStringLiteral("显示所占%"), frame);
    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(optShowAll);
    scopeRow->addWidget(optOnly);
    scopeRow->addWidget(txtCount);
    inner->addLayout(sortRow);
    inner->addLayout(scopeRow);
    inner->addWidget(chkPoint);
    cmdSure = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdCacel = new QPushButton(QStringLiteral("取消(&N)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSure);
    buttons->addWidget(cmdCacel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addLayout(buttons);
    opt[0]->setChecked(true);
    optShowAll->setChecked(true);
    chkPoint->setChecked(true);
    cmdSure->setAutoDefault(false);
    cmdCacel->setAutoDefault(false);
    // Return in the count field moves the focus to the confirm button and does not confirm.
    connect(txtCount, &QLineEdit::returnPressed, cmdSure, [this] { cmdSure->setFocus(); });
    connect(cmdSure, &QPushButton::clicked, this, &frmFindSJ::Sure);
    connect(cmdCacel, &QPushButton::clicked, this, &QDialog::reject);
}

frmFindSJ::~frmFindSJ() = default;

void frmFindSJ::showEvent(QShowEvent* event)
{
    // The position is corrected at once and again from the event loop, when the window has been
    // shown. With this as context, the delayed call is dropped if the dialog is gone by then.
    QDialog::showEvent(event);
    // Centred over the editor by the dialog, but wholly on the screen, below a low main window too.
    ui::keepOnScreen(*this);
    QTimer::singleShot(0, this, [this] { ui::keepOnScreen(*this); });
}

// Null when no result window exists.
frmFindSJShow* frmFindSJ::shown()
{
    return g_shown.data();
}

void frmFindSJ::Sure()
{
    // The editor is also null after an earlier confirmation has moved it into a result window.
    if (!m_editor || !m_editor->alive()) {
        reject();
        return;
    }
    // Only the share setting reaches an open window; sort order, scope and count apply when a
    // window is created anew.
    if (g_shown) {
        // Open already: brought forward with its rows.
        g_shown->setShareShown(chkPoint->isChecked());
        g_shown->raise();
        g_shown->activateWindow();
        accept();
        return;
    }
    T::KeyItemsRequest request;
    // Same order as the radio buttons: by amount, by quantity, by unit price.
    static constexpr int columns[3] = {SheetColumns::Amount, SheetColumns::Quantity, SheetColumns::UnitPrice};
    for (int i = 0; i < 3; ++i)
        if (opt[i]->isChecked())
            request.column = columns[i];
    request.showAll = optShowAll->isChecked();
    request.count = T::keyItemsCount(txtCount->text());
    // Must be read before the editor is moved away below, which leaves m_editor null.
    request.pricingMode = m_editor->slotRecord().PricingMode;
    // The window has no parent and deletes itself on close, so nothing here has to free it.
    auto* window = new frmFindSJShow(std::move(m_editor), request, chkPoint->isChecked());
    g_shown = window;
    // Set before show, because changing the flags of a visible window hides it.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Over the main window and wholly on the screen, wherever the main window stands.
    ui::placeOver(*window, ui::messageParent());
    window->show();
    accept();
}

// Takes over the editor and keeps it as long as the window lives. The rows are read from the sheet
// only here, so later edits do not appear in an open window.
frmFindSJShow::frmFindSJShow(std::unique_ptr<analysis::AnalysisEditor> editor, const T::KeyItemsRequest& request,
                             bool showShare)
    : QWidget(nullptr, Qt::Window), m_editor(std::move(editor))
{
    setObjectName(QStringLiteral("frmFindSJShow"));
    setWindowTitle(QStringLiteral("重点项目排查"));
    // This requires the window to be created with new, as the dialog does.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 500);
    mnuFPrint = new QPushButton(QStringLiteral("打印"), this);
    mnuFPrint->setEnabled(false);
    mnuFExcel = new QPushButton(QStringLiteral("导出到EXCEL"), this);
    mnuFExit = new QPushButton(QStringLiteral("关闭"), this);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {mnuFPrint, mnuFExcel, mnuFExit})
        bar->addWidget(b);
    bar->addStretch();
    // Without a live editor the table stays unfilled, and the window still opens.
    if (m_editor && m_editor->alive())
        T::buildKeyItems(m_editor->grid(EditorGrid::SubItems), request, m_table);
    vsfFind = new grid::GridWidget(&m_table, this);
    auto* main = new QVBoxLayout(this);
    main->addLayout(bar);
    main->addWidget(vsfFind, 1);
    // Has to follow the creation of vsfFind, which it dereferences to widen the window.
    setShareShown(showShare);
    connect(mnuFExcel, &QPushButton::clicked, this, &frmFindSJShow::PuttoExcel);
    connect(mnuFExit, &QPushButton::clicked, this, &QWidget::close);
    // Bound to its editor: gone with it.
    if (QObject* w = m_editor ? m_editor->window() : nullptr)
        connect(w, &QObject::destroyed, this, &QWidget::close);
}

frmFindSJShow::~frmFindSJShow() = default;

void frmFindSJShow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once the window manager has framed it: the frame too stays on the screen.
    QTimer::singleShot(0, this, [this] { ui::keepOnScreen(*this); });
}

void frmFindSJShow::setShareShown(bool shown)
{
    // Column 15 holds the shares. Hiding it keeps its contents, so the setting can be switched
    // without building again.
    m_table.setColHidden(15, !shown);
    // Wide enough for every column shown, 合价 and 比例 included.
    grid::widenToShowColumns(*this, *vsfFind);
}

void frmFindSJShow::PuttoExcel()
{
    const analysis::BoxesOver over(this);
    const analysis::exporting::PutOptions options = analysis::exporting::keyItemsOptions();
    analysis::exportWorkbook(QStringLiteral("重点项目排查"), [&](const QString& path) {
        return analysis::exporting::PuttoExcel(m_table, path, options);
    });
}
