#include "ebid/jinan/frmPBQD_JNHD.h"

#include "ebid/jinan/JinanExport.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "reports/export/OutputFile.h"
#include "startup/AppFolders.h"

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void initReport(grid::GridModel& g)
{
    g = grid::GridModel();
    g.setCols(2);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setColWidth(0, 0);
    g.setColHidden(0, true);
    g.setColWidth(1, 9000);
    g.setText(0, 1, QStringLiteral("比对结果"));
}

}  // namespace

frmPBQD_JNHD::frmPBQD_JNHD(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPBQD_JNHD"));
    setWindowTitle(QStringLiteral("与招标清单比对"));
    jinan::InitTenderGrid(m_list, false);
    initReport(m_report);
    m_listView = new grid::GridWidget(&m_list, this);
    m_listView->setObjectName(QStringLiteral("vsfGc"));
    m_reportView = new grid::GridWidget(&m_report, this);
    m_reportView->setObjectName(QStringLiteral("vsfBD"));
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    auto* cmdLoad = button("cmdLoad", QStringLiteral("浏览招标文件"));
    auto* cmdBD = button("cmdBD", QStringLiteral("比对"));
    auto* cmdGetinfo = button("cmdGetinfo", QStringLiteral("导入工程信息值"));
    auto* cmdSave = button("cmdSave", QStringLiteral("比对结果另存"));
    m_chkclzg = new QCheckBox(QStringLiteral("招标文件暂估材料"), this);
    m_chkclzg->setObjectName(QStringLiteral("chkclzg"));
    auto* label2 = new QLabel(QStringLiteral("勾选[招标文件暂估材料]，则比对时自动按招标文件原始暂估材料内容写入投标文件。"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    auto* label1 = new QLabel(QStringLiteral("导入工程信息值：如果不是通过文件菜单中“导入济南招标文件”而自行建立的工程结构，"
                                             "可通过此功能从招标清单中导入工程信息值。"),
                              this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);

    // A way out of the dialog of its own, beside the title bar's.
    auto* cmdClose = button("cmdClose", QStringLiteral("关闭"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdLoad, cmdBD, cmdGetinfo, cmdSave})
        buttons->addWidget(b);
    buttons->addWidget(m_chkclzg);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(label2);
    layout->addWidget(label1);
    layout->addWidget(m_listView, 1);
    layout->addWidget(m_reportView, 2);
    resize(760, 620);

    connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(cmdBD, &QPushButton::clicked, this, [this] { cmdBD_Click(); });
    connect(cmdGetinfo, &QPushButton::clicked, this, [this] { cmdGetinfo_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

frmPBQD_JNHD::~frmPBQD_JNHD() = default;

QString frmPBQD_JNHD::unitWorkExtension() const
{
    const int kind = qBound(0, m_kind, 2);
    return jinan::namesOf(jinan::ExportKind(kind)).unitWork;
}

void frmPBQD_JNHD::cmdLoad_Click()
{
    // Opens where the Jinan packages lie: beside the export folder, <program folder>/济南接口.
    const QString start = m_folder.isEmpty() ? jinan::outputRoot(modStart::AppFolders.AppPath) : QFileInfo(m_folder).path();
    const QString path = ui::getOpenFileName(QStringLiteral("导入招标文件..."), start,
                                             QStringLiteral("招标文件(*.招标清单)|*.招标清单"));
    if (path.size() < 2 || !path.contains(QStringLiteral(".招标清单")))
        return;
    // A package that cannot be read is told and changes nothing.
    jinan::TenderSource source;
    jinan::TenderListing listing;
    QString error;
    if (!source.open(path, &error) || !jinan::LoadZBGC(source.singleItemPath(), &listing, &error)) {
        ui::MsgBox(source.words(error), ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    m_source = std::move(source);
    m_listing = listing;
    jinan::InitTenderGrid(m_list, false);
    jinan::fillTenderGrid(m_list, m_listing.unitWorks);
    // The tender's project values go into the export, each change listed in the report.
    m_carried.clear();
    if (!jinan::copyProjectValues(m_source.singleItemPath(), m_single, &m_carried, &error))
        ui::MsgBox(m_source.words(error), ui::Buttons::Ok, ui::Icon::Warning);
    CheckZBQD();
}

void frmPBQD_JNHD::cmdBD_Click()
{
    if (m_list.rows() <= 1) {
        ui::MsgBox(QStringLiteral("请选择要比对的招标清单"), ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    CheckZBQD();
}

void frmPBQD_JNHD::CheckZBQD()
{
    jinan::CheckInput input;
    input.unitWorks = jinan::tenderUnitWorksOf(m_list);
    input.tender = &m_source;
    input.exportSingle = m_single;
    input.exportFolder = m_folder;
    input.unitWorkExtension = unitWorkExtension();
    input.copyProvisional = m_chkclzg->isChecked();
    const jinan::CheckResult result = jinan::CheckZBQD(input);
    if (!result.ran) {
        ui::MsgBox(result.error, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    if (!input.unitWorks.isEmpty())
        showReport(m_carried + result.lines);
    if (!result.error.isEmpty()) {
        ui::MsgBox(result.error, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    if (!result.problems)
        handOver();
}

void frmPBQD_JNHD::showReport(const QList<jinan::CheckLine>& lines)
{
    initReport(m_report);
    m_report.setRows(1 + int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const int r = i + 1;
        m_report.setText(r, 1, lines[i].text);
        m_report.setRowHeight(r, 300);
        if (lines[i].kind == jinan::CheckLine::Kind::Heading)
            m_report.setCellAlignment(grid::CellRange(r, 0, r, 1), grid::Alignment::CenterCenter);
        else if (lines[i].kind == jinan::CheckLine::Kind::Problem)
            m_report.setForeColor(grid::CellRange(r, 0, r, 1), QColor(255, 0, 0));
    }
}

void frmPBQD_JNHD::handOver()
{
    // The export window's 填报信息, by name: the window that opened this one.
    for (QObject* o = parent(); o; o = o->parent())
        if (QString::fromLatin1(o->metaObject()->className()) == QLatin1String("frmPBQD_JN")) {
            QMetaObject::invokeMethod(o, "cmdTB_Click");
            return;
        }
}

void frmPBQD_JNHD::cmdGetinfo_Click()
{
    const jinan::GcxxImport result =
        jinan::ImportGcxxValue(jinan::tenderUnitWorksOf(m_list), m_single, m_folder, unitWorkExtension());
    if (!result.ok) {
        ui::MsgBox(result.error, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    if (!result.changed)
        return;
    // The package of the export's own kind carries the values.
    QString error;
    if (!jinan::ZipGCFile(m_folder, jinan::ExportKind(qBound(0, m_kind, 2)), &error)) {
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    ui::MsgBox(QStringLiteral("工程信息值导入完成！"), ui::Buttons::Ok, ui::Icon::Warning);
}

void frmPBQD_JNHD::cmdSave_Click()
{
    using namespace reports::output;
    const QString proposed = QFileInfo(m_folder).fileName() + QStringLiteral("比对结果.xlsx");
    ui::SaveOptions options;
    options.confirmOverwrite = false;  // the output road asks before it replaces a file
    options.defaultSuffix = QStringLiteral("xlsx");
    const QString path =
        ui::getSaveFileName(QStringLiteral("比对结果另存"), proposed, QStringLiteral("Excel工作簿(*.xlsx)|*.xlsx"), options);
    if (path.isEmpty())
        return;
    deliver(
        path, OfficeProgram::Excel,
        [this](const QString& target) {
            WriteResult r;
            r.ok = jinan::saveReportWorkbook(m_report, target, &r.error);
            return r;
        },
        WriterKind::ReplacesWhole);
}
