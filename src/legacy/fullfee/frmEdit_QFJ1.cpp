/*
 * Puts the earlier full-fee table in a window with a band of options and buttons under it. The
 * first show runs Form_Load, which sets the options for the pricing mode and calls cmdCreat_Click;
 * that builds a table and moves it into m_table, the model the grid widget shows. Both exports and
 * PuttoExcel then work from m_table as it stands and do not build again, so a changed option
 * reaches them only after another successful build. The button handlers return silently when there
 * is no live editor.
 */
#include "legacy/fullfee/frmEdit_QFJ1.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/fullfee/FullFeeFiles.h"
#include "analysis/fullfee/FullFeeOutput.h"
#include "foundation/modFuction.h"
#include "legacy/fullfee/EarlierFullFee.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace legacy::fullfee;

namespace {
// An inch has 1440 twips, so at 96 pixels to the inch a pixel is 15 twips.
constexpr int kTwipsPerPixel = 15;
}

frmEdit_QFJ1::frmEdit_QFJ1(analysis::AnalysisEditor* editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmEdit_QFJ1"));
    setWindowTitle(QStringLiteral("生成全费价模式"));
    vsfQFJ = new grid::GridWidget(&m_table, this);
    vsfQFJ->setObjectName(QStringLiteral("vsfQFJ"));

    Frame1 = new QWidget(this);
    auto* band = new QHBoxLayout(Frame1);
    band->setContentsMargins(4, 4, 4, 4);
    const auto box = [&](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, Frame1);
        b->setObjectName(QLatin1String(name));
        band->addWidget(b);
        return b;
    };
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Frame1);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // start a build or an export.
        b->setAutoDefault(false);
        band->addWidget(b);
        return b;
    };
    chkShow = box("chkShow", QStringLiteral("其他项目金额为0时不显示"));
    // Stays hidden until Form_Load finds a unit work that is not priced by norm; the norm builder
    // has no such option.
    chkShow->hide();
    connect(button("cmdSL", QStringLiteral("导出全费单价")), &QPushButton::clicked, this, &frmEdit_QFJ1::cmdSL_Click);
    chkNoDE = box("chkNoDE", QStringLiteral("只显示清单"));
    connect(button("cmdCancel", QStringLiteral("关闭(&C)")), &QPushButton::clicked, this, &QDialog::reject);
    connect(button("cmdExcel", QStringLiteral("导出到Excel")), &QPushButton::clicked, this, &frmEdit_QFJ1::cmdExcel_Click);
    connect(button("cmdCreat", QStringLiteral("生成全费价")), &QPushButton::clicked, this, &frmEdit_QFJ1::cmdCreat_Click);
    cp = new QProgressBar(Frame1);
    cp->setRange(0, 100);
    cp->setMaximumWidth(140);
    cp->hide();
    band->addWidget(cp);
    lbl = new QLabel(Frame1);
    // With the Ignored policy the text's own width does not count, so a long status message cannot
    // widen the band.
    lbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lbl->setMinimumWidth(120);
    band->addWidget(lbl, 1);
    resize(1000, 600);
}

frmEdit_QFJ1::~frmEdit_QFJ1() = default;

QCheckBox* frmEdit_QFJ1::check(const QString& name) const
{
    return findChild<QCheckBox*>(name);
}

QPushButton* frmEdit_QFJ1::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

QString frmEdit_QFJ1::statusText() const
{
    return lbl->text();
}

int frmEdit_QFJ1::progress() const
{
    return cp->value();
}

void frmEdit_QFJ1::showEvent(QShowEvent* event)
{
    // Loading waits for the first show, so a caller can still set QDType after constructing the
    // window and have the first build use it.
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmEdit_QFJ1::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    WindowLayout layout;
    // layoutFor reckons in twips, so pixels go in times 15 and come back divided by 15. At 1000 by
    // 600 pixels the table gets 14880 / 15 = 992 by 7400 / 15 = 493 pixels, and the frame starts
    // at y 493. When the window is too small, both parts keep their last place.
    const int frameHeight = std::max(Frame1->sizeHint().height(), 1) * kTwipsPerPixel;
    if (!layoutFor(width() * kTwipsPerPixel, height() * kTwipsPerPixel, frameHeight, layout))
        return;
    const auto pixels = [](const QRect& r) {
        return QRect(r.x() / kTwipsPerPixel, r.y() / kTwipsPerPixel, r.width() / kTwipsPerPixel,
                     r.height() / kTwipsPerPixel);
    };
    vsfQFJ->setGeometry(pixels(layout.table));
    Frame1->setGeometry(pixels(layout.frame));
}

void frmEdit_QFJ1::Form_Load()
{
    // Set before anything can fail: a closed editor is reported once, and showing the window again
    // keeps the table already built.
    m_loaded = true;
    if (!m_editor || !m_editor->alive()) {
        ui::Warning(QStringLiteral("单位工程的编辑窗口已经关闭，不能生成全费价。"));
        return;
    }
    m_normMode = m_editor->slotRecord().PricingMode == kNormPricing;
    if (m_normMode) {
        chkNoDE->setEnabled(false);
    } else {
        // Both boxes are ticked before cmdCreat_Click below reads them, so the first bill table
        // leaves out zero other items and shows bills only.
        chkShow->show();
        chkShow->setChecked(true);
        chkNoDE->setChecked(true);
    }
    cmdCreat_Click();
}

void frmEdit_QFJ1::cmdCreat_Click()
{
    if (!m_editor || !m_editor->alive())
        return;
    cp->show();
    cp->setValue(10);
    lbl->setText(QStringLiteral("正在计算全费报价..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunResult run = Build(*m_editor, chkShow->isChecked(), chkNoDE->isChecked(), m_qdType, modFuction::AmountFormat);
    // Restored before the warnings below, so that the message boxes do not open under the wait
    // cursor. Notes are shown whether or not the run succeeded.
    QApplication::restoreOverrideCursor();
    if (!run.notes.isEmpty())
        ui::Warning(run.notes.join(u'\n'));
    // A failed run leaves m_table alone, so the previous table stays in view and can still be
    // exported.
    if (!run.ok) {
        lbl->setText(QString());
        cp->setValue(0);
        ui::Warning(run.error);
        return;
    }
    // The grid widget holds the address of m_table, so the new table is moved into that same
    // object.
    m_table = std::move(run.table);
    m_table.setEditable(false);
    cp->setValue(100);
    lbl->setText(QStringLiteral("生成完毕！"));
}

void frmEdit_QFJ1::cmdSL_Click()
{
    if (!m_editor || !m_editor->alive())
        return;
    ui::SaveOptions options;
    options.defaultSuffix = QStringLiteral("ZHDJ");
    const QString folder = analysis::fullfee::fullFeeFolder();
    // Made before the dialog opens, because the suggested file name lies in this folder.
    QDir().mkpath(folder);
    const QString chosen = ui::getSaveFileName(QStringLiteral("另存为..."),
                                               folder + QLatin1Char('/') + m_editor->slotRecord().UnitWorkTitle(),
                                               QStringLiteral("综合单价文件(*.ZHDJ)|*.ZHDJ"), options);
    if (chosen.isEmpty())
        return;
    QString error;
    if (!saveZhdj(m_table, zhdjPath(chosen), &error))
        ui::Warning(error);
}

void frmEdit_QFJ1::cmdExcel_Click()
{
    if (!m_editor || !m_editor->alive())
        return;
    grid::GridModel out;  // vsfTempFB
    FillExcelGrid(m_table, out);
    const office::GridToExcelSettings settings = excelSettings(m_editor->slotRecord().UnitWorkTitle());
    // The callback refers to out and settings, both locals here, so it must not be kept beyond
    // this call.
    analysis::exportWorkbook(analysis::fullfee::kStyleOneTitle, [&](const QString& path) {
        cp->show();
        lbl->setText(QStringLiteral("正在导出EXCEL排版,请耐心等候..."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const office::GridToExcelResult written = office::SaveToExcel(out, path, settings);
        QApplication::restoreOverrideCursor();
        if (written.ok) {
            cp->hide();
            lbl->setText(QStringLiteral("导出完毕!"));
        }
        return written;
    });
}

bool frmEdit_QFJ1::PuttoExcel(const QString& path)
{
    // The full qualification is needed: inside the class the plain name finds this member and not
    // the function of the namespace.
    const office::GridToExcelResult written = legacy::fullfee::PuttoExcel(m_table, path);
    if (!written.ok)
        ui::Warning(written.error);
    return written.ok;
}
