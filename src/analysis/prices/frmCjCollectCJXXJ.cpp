#include "analysis/prices/frmCjCollectCJXXJ.h"

#include "analysis/prices/InfoPriceFiles.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "analysis/prices/PriceCollectionWindows.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/GridToExcel.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "reports/export/OutputFile.h"
#include "storage/StorageFolders.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace analysis::prices;
namespace C = CJXXJGridColumns;

const QString kImportFilter = QStringLiteral(
    "市站信息文件(*.sxxj)|*.sxxj|工程信息文件(*.gxxj)|*.gxxj|EXCEL文件(*.xls;*.xlsx)|*.xls;*.xlsx");
const QString kStationFilter = QStringLiteral("市站信息文件(*.sxxj)|*.sxxj");
const QString kProjectFilter = QStringLiteral("工程信息文件(*.gxxj)|*.gxxj");
const QString kSourcePrefix = QStringLiteral("[文件来源:]-");

QString priceFolder()
{
    return storage::AppPath() + QStringLiteral("/信息价");
}

void warn(const QString& text)
{
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
}

}  // namespace

frmCjCollectCJXXJ::frmCjCollectCJXXJ(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kInfoPriceWindow);
    setWindowTitle(QStringLiteral("信息价设置"));
    auto* outer = new QVBoxLayout(this);
    Frame1 = new QWidget(this);
    auto* band = new QHBoxLayout(Frame1);
    band->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const char* name, const QString& caption, const QString& tip, void (frmCjCollectCJXXJ::*slot)()) {
        auto* b = new QPushButton(caption, Frame1);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        band->addWidget(b);
        return b;
    };
    QPushButton* view = button("cmdXXJView", QStringLiteral("查 看"), QString(), &frmCjCollectCJXXJ::cmdXXJView_Click);
    view->setEnabled(windowThere(kLookupWindow));
    button("cmdGet", QStringLiteral("导入..."), QStringLiteral("按下Ctrl同时可选定多个文件，信息价平均值"), &frmCjCollectCJXXJ::cmdGet_Click);
    button("cmdMove", QStringLiteral("询价->信息价"), QStringLiteral("询价列移入信息价列中"), &frmCjCollectCJXXJ::cmdMove_Click);
    button("cmdChangeDW", QStringLiteral("预拌砂浆以t计算"), QString(), &frmCjCollectCJXXJ::cmdChangeDW_Click);
    button("cmdSave", QStringLiteral("另存..."), QStringLiteral("将当前信息价及市场询价另存"), &frmCjCollectCJXXJ::cmdSave_Click);
    button("cmdEXCEL", QStringLiteral("导出EXCEL"), QString(), &frmCjCollectCJXXJ::cmdEXCEL_Click);
    button("cmdSure", QStringLiteral("设置为市场价"), QStringLiteral("将当前显示价格设置为市场价"), &frmCjCollectCJXXJ::cmdSure_Click);
    band->addSpacing(12);
    band->addWidget(new QLabel(QStringLiteral("综合系数(%)"), Frame1));
    txtCoe = new QLineEdit(QStringLiteral("0"), Frame1);
    txtCoe->setObjectName(QStringLiteral("txtCoe"));
    txtCoe->setMaximumWidth(70);
    band->addWidget(txtCoe);
    cp = new QProgressBar(Frame1);
    cp->setRange(0, 0);
    cp->setMaximumWidth(120);
    cp->hide();
    band->addWidget(cp);
    lbl = new QLabel(Frame1);
    band->addWidget(lbl);
    band->addStretch();
    outer->addWidget(Frame1);
    lbInfo = new QLabel(this);
    outer->addWidget(lbInfo);

    setupInfoPriceGrid(m_grid);
    m_grid.setEditable(true);
    vsfCJ = new grid::GridWidget(&m_grid, this);
    vsfCJ->setObjectName(QStringLiteral("vsfCJ"));
    outer->addWidget(vsfCJ, 1);
    // Only the prices are typed: the two price columns and the market price.
    connect(vsfCJ, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) {
        e->cancel = e->row < C::FirstDataRow
                    || (e->col != C::InfoPrice && e->col != C::InquiryPrice && e->col != C::MarketPrice);
    });
    // A text that is no price (letters, a negative or endless number) gives the old text back.
    connect(vsfCJ, &grid::GridWidget::validateEdit, this, [](grid::EditEvent* e) {
        const QString text = e->text.trimmed();
        if (text.isEmpty())
            return;
        const QChar first = text.front();
        const bool number = first.isDigit() || first == u'.' || first == u'+';
        e->cancel = !number || !checked::typedNumberWithin(text, 0, checked::kAmountLimit);
    });
    connect(vsfCJ, &grid::GridWidget::afterEdit, this, &frmCjCollectCJXXJ::afterEdit);
    // Enter in the cell editor goes one row down, but from the last row.
    connect(vsfCJ, &grid::GridWidget::keyDownEdit, this, [this](grid::KeyDownEvent* e) {
        if (e->keyCode != 13 || e->row >= m_grid.rows() - 1)
            return;
        const int row = e->row + 1;
        const int col = e->col;
        vsfCJ->afterEditTaken([this, row, col] { m_grid.setCurrentCell(row, col); });
    });
    resize(1000, 600);
}

frmCjCollectCJXXJ::~frmCjCollectCJXXJ() = default;

QPushButton* frmCjCollectCJXXJ::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

QString frmCjCollectCJXXJ::statusText() const
{
    return lbl->text();
}

bool frmCjCollectCJXXJ::InitCJDataVsf()
{
    if (!m_host)
        return false;
    fillFromCollectionList(m_grid, m_host->materialList());
    m_grid.setEditable(true);
    lbInfo->clear();
    fitPriceColumns();
    return true;
}

void frmCjCollectCJXXJ::fitPriceColumns()
{
    for (int c = C::InfoPrice; c <= C::NormPrice; ++c)
        vsfCJ->fitColumnWidth(c, 100);
}

void frmCjCollectCJXXJ::afterEdit(int row, int col)
{
    enterPrice(m_grid, row, col, coefficientOf(txtCoe->text()));
}

void frmCjCollectCJXXJ::importOne(const QString& path)
{
    const PriceFileKind kind = priceFileKindOf(path);
    grid::GridModel file;
    QString error;
    if (!loadPriceFile(path, kind, file, &error)) {
        warn(error);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Merged into a copy, taken whole.
    grid::GridModel merged = m_grid;
    if (kind == PriceFileKind::Station)
        mergeStationFile(merged, file, coefficientOf(txtCoe->text()));
    else
        mergeProjectFile(merged, file);
    setSourceText(merged, path);
    m_grid = std::move(merged);
    m_grid.setEditable(true);
    lbInfo->setText(kSourcePrefix + path);
    QApplication::restoreOverrideCursor();
}

void frmCjCollectCJXXJ::cmdGet_Click()
{
    const QStringList files = ui::getOpenFileNames(QStringLiteral("导入..."), priceFolder(), kImportFilter);
    if (files.isEmpty())
        return;
    if (files.size() == 1) {
        importOne(files.first());
        return;
    }
    for (const QString& f : files)
        if (priceFileKindOf(f) != PriceFileKind::Station) {
            warn(QStringLiteral("只有多个市站信息文件（*.sxxj）可以一起导入，取其信息价的平均值。"));
            return;
        }
    grid::GridModel average;
    QString error;
    if (!averageStationFiles(files, average, &error)) {
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    grid::GridModel merged = m_grid;
    mergeStationFile(merged, average, coefficientOf(txtCoe->text()));
    QStringList names;
    for (const QString& f : files)
        names << QFileInfo(f).fileName();
    const QString source = QFileInfo(files.first()).absolutePath() + QLatin1Char(' ') + names.join(QLatin1Char(' '));
    setSourceText(merged, source);
    m_grid = std::move(merged);
    m_grid.setEditable(true);
    lbInfo->setText(kSourcePrefix + source);
}

void frmCjCollectCJXXJ::cmdMove_Click()
{
    if (m_grid.rows() <= 1)
        return;
    if (ui::MsgBox(QStringLiteral("请确认市场询价列数值移动至信息价列?"), ui::Buttons::YesNo, ui::Icon::Question, ui::kProductTitle)
        != ui::Answer::Yes)
        return;
    moveInquiryToInfo(m_grid);
}

void frmCjCollectCJXXJ::cmdChangeDW_Click()
{
    ChangeUnitToT(m_grid);
}

void frmCjCollectCJXXJ::cmdSave_Click()
{
    ui::SaveOptions options;
    options.defaultSuffix = QStringLiteral("gxxj");
    const QString path = ui::getSaveFileName(QStringLiteral("另存为..."), priceFolder(), kProjectFilter, options);
    if (path.isEmpty())
        return;
    QString error;
    if (!saveProjectFile(m_grid, path, &error))
        warn(error);
}

void frmCjCollectCJXXJ::cmdEXCEL_Click()
{
    namespace out = reports::output;
    const QString proposed = out::outputPath(storage::AppPath(), out::OfficeProgram::Excel, QStringLiteral("材料汇总表"));
    const QString path = out::chooseOutputPath(out::OfficeProgram::Excel, proposed);
    if (path.isEmpty())
        return;
    office::GridToExcelSettings settings;
    settings.landscape = false;
    settings.pageBreaks = false;
    settings.alignment = false;
    settings.title = QStringLiteral("材料汇总表");
    settings.headerLeft = QStringLiteral("工程名称:") + (m_host ? m_host->projectName() : QString());
    settings.headerRight = QStringLiteral("第&P页共&N页");
    lbl->setText(QStringLiteral("正在导出EXCEL,请耐心等候..."));
    cp->show();
    const out::Outcome outcome = out::deliver(
        path, out::OfficeProgram::Excel,
        [this, &settings](const QString& target) {
            const office::GridToExcelResult written = office::SaveToExcel(m_grid, target, settings);
            out::WriteResult result;
            result.ok = written.ok;
            result.error = written.error;
            return result;
        },
        out::WriterKind::ReplacesWhole, [](bool on) {
            if (on)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        });
    cp->hide();
    lbl->setText(outcome == out::Outcome::Opened || outcome == out::Outcome::NotOpened ? QStringLiteral("导出完毕!") : QString());
}

void frmCjCollectCJXXJ::cmdSure_Click()
{
    if (m_host)
        m_host->ImportPrice(m_grid, 1);
    hide();
}

void frmCjCollectCJXXJ::cmdXXJView_Click()
{
    const QStringList files = ui::getOpenFileNames(QStringLiteral("查询..."), priceFolder(), kStationFilter);
    if (files.isEmpty() || !windowSeam().showModal)
        return;
    // Of several files marked, the first is shown.
    windowSeam().showModal(kLookupWindow, this, {{QStringLiteral("GetPath"), files.first()}});
}

void frmCjCollectCJXXJ::closeEvent(QCloseEvent* event)
{
    // Closing only hides: the grid and its prices stay until the collection fills it again.
    event->ignore();
    hide();
}
