/*
 * Lets the user price the unit work's materials in a grid and hand those prices to the editor. The
 * first showing lists the materials, lays the saved page over them and keeps a copy of the outcome
 * in m_opened. Cell edits, imports and the coefficient box then change m_grid, and cmdSure_Click
 * plans the market prices from it and applies them to the editor. Accepting and rejecting both run
 * through done, which writes the page once and marks the unit work changed if the grid differs
 * from the copy.
 */
#include "analysis/prices/frmEdit_CJXXJ.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/prices/InfoPriceCommands.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "analysis/prices/PriceCollectionWindows.h"
#include "analysis/prices/UnitWorkPrices.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace analysis::prices;
namespace C = CJXXJGridColumns;

const QString kEditorGone = QStringLiteral("单位工程的编辑窗口已经关闭，不能设置信息价。");

}  // namespace

// Takes ownership of the editor and builds the widgets without loading prices. A dialog that is
// never shown therefore has m_loaded false, and saveCJXXJ leaves the stored page alone.
frmEdit_CJXXJ::frmEdit_CJXXJ(analysis::AnalysisEditor* editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmEdit_CJXXJ"));
    setWindowTitle(QStringLiteral("信息价设置"));
    auto* outer = new QVBoxLayout(this);
    Frame1 = new QWidget(this);
    auto* band = new QHBoxLayout(Frame1);
    band->setContentsMargins(0, 0, 0, 0);
    // The object name is what button() searches for later, so the names given here must stay
    // unique within the dialog. Auto-default is off so that Enter in the coefficient box does not
    // press a button.
    const auto button = [&](const char* name, const QString& caption, const QString& tip, void (frmEdit_CJXXJ::*slot)()) {
        auto* b = new QPushButton(caption, Frame1);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        band->addWidget(b);
        return b;
    };
    // 查询 shows the lookup window, once it is there.
    button("cmdFind", QStringLiteral("查询"), QString(), &frmEdit_CJXXJ::cmdFind_Click)->setEnabled(windowThere(kLookupWindow));
    button("cmdGet", QStringLiteral("导入..."), QStringLiteral("按下Ctrl同时可选定多个文件，信息价平均值"), &frmEdit_CJXXJ::cmdGet_Click);
    button("cmdMove", QStringLiteral("询价->信息价"), QStringLiteral("询价列移入信息价列中"), &frmEdit_CJXXJ::cmdMove_Click);
    button("cmdSave", QStringLiteral("另存..."), QStringLiteral("将当前信息价及市场询价另存"), &frmEdit_CJXXJ::cmdSave_Click);
    button("cmdEXCEL", QStringLiteral("导出EXCEL"), QString(), &frmEdit_CJXXJ::cmdEXCEL_Click);
    button("cmdSure", QStringLiteral("设置为市场价"), QStringLiteral("将当前显示价格设置为市场价"), &frmEdit_CJXXJ::cmdSure_Click);
    band->addSpacing(12);
    band->addWidget(new QLabel(QStringLiteral("综合系数(%)"), Frame1));
    txtCoe = new QLineEdit(QStringLiteral("0"), Frame1);
    txtCoe->setObjectName(QStringLiteral("txtCoe"));
    txtCoe->setMaximumWidth(70);
    band->addWidget(txtCoe);
    chkHS = new QCheckBox(QStringLiteral("信息价为含税价"), Frame1);
    chkHS->setObjectName(QStringLiteral("chkHS"));
    band->addWidget(chkHS);
    cp = new QProgressBar(Frame1);
    // A range of 0 to 0 makes Qt show a moving busy bar, as the export reports no share of work
    // done.
    cp->setRange(0, 0);
    cp->setMaximumWidth(120);
    cp->hide();
    band->addWidget(cp);
    lbl = new QLabel(Frame1);
    // The status never widens the dialog.
    lbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lbl->setMinimumWidth(160);
    band->addWidget(lbl, 1);
    band->addStretch();
    outer->addWidget(Frame1);
    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    outer->addWidget(lbInfo);

    setupInfoPriceGrid(m_grid);
    vsfCJ = new grid::GridWidget(&m_grid, this);
    vsfCJ->setObjectName(QStringLiteral("vsfCJ"));
    outer->addWidget(vsfCJ, 1);
    wirePriceGridEditing(vsfCJ, m_grid, [this](int row, int col) { afterEdit(row, col); });
    // textEdited fires for typing only, so the setText in Form_Load does not run the coefficient
    // over the grid.
    connect(txtCoe, &QLineEdit::textEdited, this, &frmEdit_CJXXJ::coefficientChanged);
    resize(1000, 600);
}

frmEdit_CJXXJ::~frmEdit_CJXXJ() = default;

// Searches all descendants, since the buttons sit in Frame1; an unknown name gives a null pointer.
QPushButton* frmEdit_CJXXJ::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

QString frmEdit_CJXXJ::sourceLabel() const
{
    return lbInfo->text();
}

QString frmEdit_CJXXJ::statusText() const
{
    return lbl->text();
}

// The empty path is the sign for having no page to use: no editor, a closed one, or one without a
// work folder. saveCJXXJ writes nothing in that case.
QString frmEdit_CJXXJ::pagePath() const
{
    if (!m_editor || !m_editor->alive() || m_editor->slotRecord().WorkFolder.isEmpty())
        return {};
    return QDir(m_editor->slotRecord().WorkFolder).filePath(UnitWorkFiles::CJXXJ);
}

// Loads before the base class handles the event. A dialog can receive this event more than once,
// and without the flag a later one would refill the grid over the user's entries.
void frmEdit_CJXXJ::showEvent(QShowEvent* event)
{
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

// The flag is set first, so a dialog whose editor is gone warns once and not at each showing. Its
// grid stays without materials, and since pagePath is then empty too, closing writes nothing.
void frmEdit_CJXXJ::Form_Load()
{
    m_loaded = true;
    txtCoe->setText(QStringLiteral("0"));
    chkHS->setChecked(false);
    if (!m_editor || !m_editor->alive()) {
        ui::Warning(kEditorGone);
        return;
    }
    FillCJtoVsf(m_grid, m_editor->grid(EditorGrid::Materials));
    // Fitted to the listing: the source text the page brings into the head row is no price.
    fitPriceColumns();
    QString source, error;
    // The page is laid over the fresh material list, so the list has to be filled first. If
    // reading fails, the user is warned and the loading goes on.
    if (!restoreInfoPricePage(m_grid, pagePath(), &source, &error))
        ui::Warning(error);
    m_grid.setEditable(true);
    showSource(source);
    // Copied last, so that what the page brought back does not count as a change; saveCJXXJ
    // compares with this state.
    m_opened = m_grid;
}

void frmEdit_CJXXJ::fitPriceColumns()
{
    // Relies on the price columns having consecutive numbers from InfoPrice to NormPrice, both
    // included.
    for (int c = C::InfoPrice; c <= C::NormPrice; ++c)
        vsfCJ->fitColumnWidth(c, 100);
}

void frmEdit_CJXXJ::showSource(const QString& source)
{
    lbInfo->setText(sourceCaption(source));
}

void frmEdit_CJXXJ::afterEdit(int row, int col)
{
    enterPrice(m_grid, row, col, coefficientOf(txtCoe->text()));
}

void frmEdit_CJXXJ::coefficientChanged()
{
    applyCoefficient(m_grid, coefficientOf(txtCoe->text()));
}

void frmEdit_CJXXJ::cmdGet_Click()
{
    const QString source = importPriceFiles(m_grid, coefficientOf(txtCoe->text()));
    // An empty source means nothing was imported, so the caption keeps naming the former source.
    if (source.isEmpty())
        return;
    m_grid.setEditable(true);
    showSource(source);
}

void frmEdit_CJXXJ::cmdMove_Click()
{
    moveInquiryPricesAsked(m_grid);
}

void frmEdit_CJXXJ::cmdSave_Click()
{
    savePriceGridAs(m_grid);
}

void frmEdit_CJXXJ::cmdEXCEL_Click()
{
    QString name;
    if (m_editor && m_editor->alive()) {
        const PrjWindowInfo& slot = m_editor->slotRecord();
        // The title of the unit work is preferred, its plain name stands in when the title is
        // empty, and without a living editor the name stays empty.
        name = slot.UnitWorkTitle().isEmpty() ? slot.UnitName : slot.UnitWorkTitle();
    }
    const bool written = exportPriceGrid(m_grid, name, [this](bool busy) {
        cp->setVisible(busy);
        if (busy)
            lbl->setText(QStringLiteral("正在导出EXCEL,请耐心等候..."));
    });
    // Hidden here as well, so the bar is gone even if the export never reported its end. An export
    // that wrote nothing clears the waiting text.
    cp->hide();
    lbl->setText(written ? QStringLiteral("导出完毕!") : QString());
}

void frmEdit_CJXXJ::cmdSure_Click()
{
    if (!m_editor || !m_editor->alive()) {
        ui::Warning(kEditorGone);
        return;
    }
    // The plan is worked out first and applied in a second step. If applying fails, the dialog
    // stays open with its prices; on success accept leads to done, which also saves the page.
    const MarketPricePlan plan = planMarketPrices(m_grid, m_editor->grid(EditorGrid::Materials),
                                                  m_editor->grid(EditorGrid::SubItems), chkHS->isChecked());
    QString error;
    if (!applyMarketPricePlan(plan, *m_editor, &error)) {
        ui::Warning(error);
        return;
    }
    accept();
}

void frmEdit_CJXXJ::cmdFind_Click()
{
    showStationLookup(this);
}

void frmEdit_CJXXJ::saveCJXXJ()
{
    if (m_saved || !m_loaded)
        return;
    // Set before the attempt, so the page is written at most once per dialog and a failed save is
    // reported once.
    m_saved = true;
    const QString path = pagePath();
    if (path.isEmpty())
        return;
    const grid::FileResult saved = grid::GridFile::save(m_grid, path);
    if (!saved) {
        ui::Warning(QStringLiteral("信息价没有保存（页面CJXXJ）：\n") + QDir::toNativeSeparators(path) + QLatin1Char('\n') + saved.error);
        return;
    }
    // The page is written even when nothing was edited, but only a difference from m_opened marks
    // the unit work as changed. m_editor needs no check here: a path that is not empty proves it
    // exists.
    if (!(m_grid == m_opened))
        m_editor->markChanged();
}

// Saves before the base class hides the dialog and ends its modal loop, while the grid and the
// editor are still there for certain.
void frmEdit_CJXXJ::done(int result)
{
    // However the dialog closes, the grid stays with the unit work.
    saveCJXXJ();
    QDialog::done(result);
}
