/*
 * Collects the options of a resource analysis, starts the run in the materials editor and shows
 * its progress. The constructor finds the editor and loads the stored options into the check boxes
 * together with a state object; options() later needs that same state to turn the boxes back into
 * what is stored. cmdSure_Click takes the options, switches the dialog to its running look and
 * stays in the call until the run returns. The run reports rows through a callback that drives the
 * progress bar.
 */
#include "editor/materials/frmEditYS_Analyz.h"

#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/UnitWorkPages.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmEditYS_Analyz::frmEditYS_Analyz(materials::MaterialsEditor* editor, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditYS_Analyz"));
    setWindowTitle(QStringLiteral("材机分析"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    cmdSure = new QPushButton(QStringLiteral("开始分析"), this);
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdSure->setMinimumSize(65, 65);
    chkTag = new QCheckBox(QStringLiteral("仅分析标记项"), this);
    chkTag->setObjectName(QStringLiteral("chkTag"));
    chkJX = new QCheckBox(QStringLiteral("机械台班二次分析"), this);
    chkJX->setObjectName(QStringLiteral("chkJX"));
    chkSeprate = new QCheckBox(QStringLiteral("不同定额综合取费"), this);
    chkSeprate->setObjectName(QStringLiteral("chkSeprate"));
    ChkPB = new QCheckBox(QStringLiteral("商砼商浆二次分析"), this);
    ChkPB->setObjectName(QStringLiteral("ChkPB"));
    chkJSJ = new QCheckBox(QStringLiteral("不自动计取安装脚手架"), this);
    chkJSJ->setObjectName(QStringLiteral("chkJSJ"));
    prg = new QProgressBar(this);
    prg->setObjectName(QStringLiteral("prg"));
    prg->setTextVisible(false);
    prg->hide();
    lblInfo = new QLabel(QStringLiteral("正在分析…"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->hide();

    auto* boxes = new QGridLayout;
    boxes->addWidget(chkTag, 0, 0);
    boxes->addWidget(chkJX, 0, 1);
    boxes->addWidget(chkSeprate, 1, 0);
    boxes->addWidget(ChkPB, 1, 1);
    boxes->addWidget(chkJSJ, 2, 0, 1, 2);
    auto* right = new QVBoxLayout;
    right->addLayout(boxes);
    right->addWidget(prg);
    right->addWidget(lblInfo);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(cmdSure, 0, Qt::AlignTop);
    layout->addLayout(right, 1);

    // The lambda drops the result, which matters only to code that calls cmdSure_Click directly.
    connect(cmdSure, &QPushButton::clicked, this, [this] { cmdSure_Click(); });

    // The editor window active when the dialog loads: its tag holds its slot.
    m_editor = editor;
    if (!m_editor) {
        const int slot = modMDI::activeEditorSlot();
        if (slot > 0)
            m_editor = editor::AreaEditor<materials::MaterialsEditor>(dynamic_cast<editor::UnitWorkEditor*>(EditWindows.find(slot)));
    }
    // Must come after the editor lookup, since it reads the pages of m_editor.
    loadOptions();
}

// Runs once, from the constructor, and keeps the result in m_state for options(). Without a loaded
// editor the two boxes whose visibility depends on the unit work are hidden, and m_state keeps its
// defaults.
void frmEditYS_Analyz::loadOptions()
{
    if (!m_editor || !m_editor->isLoaded()) {
        chkSeprate->hide();
        chkJSJ->hide();
        return;
    }
    m_state = materials::AnalysisDialogStateFor(m_editor->pages());
    chkSeprate->setVisible(m_state.showCompositeFee);
    chkSeprate->setChecked(m_state.options.compositeFee);
    chkTag->setChecked(m_state.options.markedOnly);
    chkJX->setChecked(m_state.options.machineSecondAnalysis);
    ChkPB->setChecked(m_state.options.readyMixSecondAnalysis);
    chkJSJ->setVisible(m_state.showNoScaffolding);
    chkJSJ->setChecked(m_state.options.noAutoScaffolding);
}

// Hidden boxes are read like visible ones, as hiding does not change a check mark. m_state goes
// along so that OptionsToStore knows what the dialog was showing when it loaded.
materials::AnalysisOptions frmEditYS_Analyz::options() const
{
    materials::AnalysisOptions boxes;
    boxes.readyMixSecondAnalysis = ChkPB->isChecked();
    boxes.markedOnly = chkTag->isChecked();
    boxes.machineSecondAnalysis = chkJX->isChecked();
    boxes.noAutoScaffolding = chkJSJ->isChecked();
    boxes.compositeFee = chkSeprate->isChecked();
    return materials::OptionsToStore(boxes, m_state);
}

// The return value, not the dialog result, tells whether an analysis completed: without a loaded
// editor the dialog is accepted but the method returns false.
bool frmEditYS_Analyz::cmdSure_Click()
{
    if (!m_editor || !m_editor->isLoaded()) {
        accept();
        return false;
    }
    // Tested before anything in the dialog changes, so a refused start leaves it open and usable.
    if (m_editor->analysisRunning())
        return false;  // a run is on its way; this one would start inside it
    const materials::AnalysisOptions chosen = options();
    chkTag->hide();
    chkSeprate->hide();
    chkJX->hide();
    chkJSJ->hide();
    cmdSure->setEnabled(false);
    lblInfo->show();
    prg->show();
    prg->setValue(0);
    // Paints the label and the empty meter at once; the run below holds the thread, so an ordinary
    // update request would wait until it ended.
    repaint();
    bool ok = false;
    {
        // Lives only in this block, so the busy pointer is gone before the dialog closes.
        BusyPointer busy;
        // Guards the callback: once the dialog has been destroyed the pointer is null and further
        // reports are ignored.
        QPointer<frmEditYS_Analyz> self(this);
        ok = m_editor->RunResourceAnalysis(chosen, m_showKind, [self](int, int row, int lastRow) {
            if (!self)
                return;
            // The walk does not return to the event loop: the meter moves and is painted here,
            // once per hundredth of the sheet.
            const int last = std::max(1, lastRow);
            const int value = std::min(row, last);
            // Compares whole percentages. With 1000 rows, row 250 gives 25 and is painted, while
            // 251 to 259 also give 25 and return here. A changed maximum is let through, so the
            // first report can set the scale.
            if (self->prg->maximum() == last && self->prg->value() * 100 / last == value * 100 / last)
                return;
            self->prg->setMaximum(last);
            self->prg->setValue(value);
            self->prg->repaint();
        });
    }
    // Done or failed, the dialog goes: a failure has said what went wrong, and a dialog left on
    // top with its boxes hidden would only stand in the way.
    if (ok)
        accept();
    else
        reject();
    return ok;
}
