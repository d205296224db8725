/*
 * Shows the stored information about a norm and lays out the window for coefficients. frmEdit_GZNR
 * loads the information file of a prefix on first show, writes each section as a heading row with
 * a text row beneath, and on a double click either opens a document of the help folder or fills a
 * small floating list of related norms from the database. Its table cells carry the state for
 * this: openLink reads the title from column 0 and the link from hidden column 2. frmEdit_XS holds
 * two grid models side by side in a splitter, keeps both sides at a minimum width and marks the
 * current row of the left grid.
 */
#include "editor/iteminfo/NormInfoWindows.h"

#include "editor/sheets/EditorEnvironment.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

// Converts 1/1440 inch to pixels, cutting fractions: 100 twips at 96 dpi are 6 pixels. Sums of
// converted values can therefore differ by a pixel from the converted sum.
int twips(const QWidget* w, int value)
{
    return value * w->logicalDpiX() / 1440;
}

}  // namespace

// ---- 查看定额信息 -------------------------------------------------------------------------------

frmEdit_GZNR::frmEdit_GZNR(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_GZNR"));
    setWindowTitle(QStringLiteral("查看定额信息："));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    vsgDEInFo = new QTableWidget(0, 3, this);
    vsgDEInFo->setObjectName(QStringLiteral("vsgDEInFo"));
    vsgDEInFo->horizontalHeader()->hide();
    vsgDEInFo->verticalHeader()->hide();
    vsgDEInFo->setShowGrid(false);
    vsgDEInFo->setWordWrap(true);
    vsgDEInFo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsgDEInFo->setStyleSheet(QStringLiteral("QTableWidget { background-color: rgb(245, 242, 239); }"));
    vsgDEInFo->setColumnWidth(0, twips(this, 1200));
    vsgDEInFo->horizontalHeader()->setStretchLastSection(false);
    // Column 2 holds the link target for openLink and is never shown; the visible cell in column 1
    // has only the caption.
    vsgDEInFo->setColumnHidden(2, true);
    connect(vsgDEInFo, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openLink(row); });
    // A double click begins with a single click, so an open list is hidden first and then shown
    // again by openLink if the row calls for it.
    connect(vsgDEInFo, &QTableWidget::cellClicked, this, [this] { picFindHM->hide(); });

    // A child of the viewport, not of the dialog, so the list floats over the table and its
    // position is counted in viewport coordinates.
    picFindHM = new QWidget(vsgDEInFo->viewport());
    picFindHM->setObjectName(QStringLiteral("picFindHM"));
    picFindHM->setAutoFillBackground(true);
    // The id selector limits the blue to the container. The table inside is set 30 twips in from
    // the left, top and right edges, so the blue shows around it as a thin frame.
    picFindHM->setStyleSheet(QStringLiteral("#picFindHM { background-color: #000080; }"));
    vsgFindHM = new QTableWidget(1, 3, picFindHM);
    vsgFindHM->setObjectName(QStringLiteral("vsgFindHM"));
    vsgFindHM->horizontalHeader()->hide();
    vsgFindHM->verticalHeader()->hide();
    vsgFindHM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsgFindHM->setColumnWidth(0, twips(this, 600));
    vsgFindHM->setColumnWidth(1, twips(this, 990));
    vsgFindHM->setColumnWidth(2, twips(this, 3405));
    picFindHM->resize(twips(this, 6315), twips(this, 1880));
    vsgFindHM->setGeometry(twips(this, 30), twips(this, 30), twips(this, 6255), twips(this, 1815));
    picFindHM->hide();

    cmdCancel = new QPushButton(QStringLiteral("关闭(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(vsgDEInFo, 1);
    layout->addLayout(buttons);
    resize(twips(this, 8340), twips(this, 5385));
}

void frmEdit_GZNR::showEvent(QShowEvent* event)
{
    if (!m_loaded)
        load();
    QDialog::showEvent(event);
}

void frmEdit_GZNR::closeEvent(QCloseEvent* event)
{
    // The list has its own visibility, which outlasts the dialog being hidden; without this a
    // window closed here would show the old list when opened again.
    picFindHM->hide();
    QDialog::closeEvent(event);
}

void frmEdit_GZNR::load()
{
    // Set before reading, so a file that fails to load gives its warning once and not on every
    // show.
    m_loaded = true;
    Label1->setText(GetName);
    vsgDEInFo->setRowCount(0);
    m_sections.clear();
    grid::GridModel info;
    try {
        const QString file = iteminfo::NormInfoFile(modStart::AppFolders.AppPath, GetSpre);
        // A missing file gives no message and leaves the model as constructed; a file that exists
        // but cannot be read goes to the handler below, which warns and leaves the table empty.
        if (QFileInfo(file).isFile()) {
            const grid::FileResult read = grid::GridFile::load(file, info);
            if (!read)
                throw std::runtime_error(read.error.toStdString());
        }
    } catch (const std::exception&) {
        ui::Warning(iteminfo::kNoWorkContentText);
        return;
    }
    m_sections = iteminfo::NormInfoSections(info, GetDMID);
    const QIcon marker(iteminfo::NormInfoFolder(modStart::AppFolders.AppPath) + QStringLiteral("/info.bmp"));
    // At 96 dpi this is 553 - 80 - 20 = 453 pixels: the design width less the title column and a
    // reserve of 300 twips. It has to be set before resizeRowsToContents, because the height of
    // wrapped text depends on the column width.
    const int textWidth = twips(this, 8295) - vsgDEInFo->columnWidth(0) - twips(this, 300);
    vsgDEInFo->setColumnWidth(1, textWidth);
    for (const iteminfo::InfoSection& s : m_sections) {
        const int title = vsgDEInFo->rowCount();
        // Section i, counted from 0, takes rows 2i and 2i + 1. The table owns the items handed to
        // setItem.
        vsgDEInFo->setRowCount(title + 2);
        auto* heading = new QTableWidgetItem(s.title);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        vsgDEInFo->setItem(title, 0, heading);
        // The caption decides, not the link: a section with a caption but an empty link still gets
        // its cell in column 2, and openLink then has to cope with the empty text.
        if (!s.linkCaption.isEmpty()) {
            auto* link = new QTableWidgetItem(marker, s.linkCaption);
            link->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            link->setForeground(QColor(0, 0, 255));
            vsgDEInFo->setItem(title, 1, link);
            vsgDEInFo->setItem(title, 2, new QTableWidgetItem(s.link));
        }
        vsgDEInFo->setItem(title + 1, 1, new QTableWidgetItem(s.text));
    }
    vsgDEInFo->resizeRowsToContents();
    // Adds a little air to the fitted height and keeps a floor of 300 twips, which is 20 pixels at
    // 96 dpi.
    for (int r = 0; r < vsgDEInFo->rowCount(); ++r)
        vsgDEInFo->setRowHeight(r, std::max(vsgDEInFo->rowHeight(r) + twips(this, 100), twips(this, 300)));
}

void frmEdit_GZNR::openLink(int row)
{
    // The item tests single out the rows with a link: text rows have no item in column 0, and the
    // heading of a section without a link has none in column 2. In a row that passes, a double
    // click on either visible column works.
    if (row < 0 || row >= vsgDEInFo->rowCount() || !vsgDEInFo->item(row, 0) || !vsgDEInFo->item(row, 2))
        return;
    const QString title = vsgDEInFo->item(row, 0)->text();
    const QString target = vsgDEInFo->item(row, 2)->text();
    if (title == QStringLiteral("换算依据")) {
        buildRelatedNorms(target);
        // Puts the list in the lower right corner of the visible area, 6 pixels from the right
        // edge and 2 from the bottom at 96 dpi. The place is computed anew on each opening because
        // the window may have been resized.
        picFindHM->move(vsgDEInFo->viewport()->width() - picFindHM->width() - twips(this, 300) / 3,
                        vsgDEInFo->viewport()->height() - picFindHM->height() - twips(this, 90) / 3);
        picFindHM->show();
        picFindHM->raise();
    } else if (title == QStringLiteral("定额勘误") || title == QStringLiteral("补充依据")) {
        // A link names a document of the help folder; an empty or outside one opens nothing.
        const std::optional<QString> file =
            iteminfo::LinkedDocument(iteminfo::NormInfoFolder(modStart::AppFolders.AppPath), target);
        if (file)
            sys::openUrl(QUrl::fromLocalFile(*file));
    }
}

void frmEdit_GZNR::buildRelatedNorms(const QString& codeList)
{
    const long system = iteminfo::RelatedNormSystem(GetSpre);
    // For a prefix without a norm system nothing is looked up and the list keeps the content it
    // had.
    if (system == 0)
        return;
    // Cutting down to the heading row discards the earlier result, so rows added below start
    // blank. The headings are written again each time because an empty code list removes even that
    // row.
    vsgFindHM->setRowCount(1);
    static const char* const headers[] = {"序号", "定额号", "定额名称"};
    for (int c = 0; c < 3; ++c)
        vsgFindHM->setItem(0, c, new QTableWidgetItem(QString::fromUtf8(headers[c])));
    try {
        // The system number and its position are different things: openNormSystem wants the
        // position. When none is found, the first system is used.
        const int position = editor::normSystemPosition(system);
        db::Connection* conn = editor::openNormSystem(position > 0 ? position : 1);
        // Thrown to reach the handler below, so a closed database and a failing query are reported
        // in the same way; the heading row stays.
        if (!conn || !conn->isOpen())
            throw std::runtime_error("定额库没有打开。");
        const QVector<iteminfo::RelatedNorm> rows = iteminfo::RelatedNorms(*conn, codeList);
        // An empty list leaves no rows at all, not even the header.
        vsgFindHM->setRowCount(rows.isEmpty() && codeList.isEmpty() ? 0 : 1 + static_cast<int>(rows.size()));
        for (int k = 0; k < rows.size(); ++k) {
            // The row is left blank but still counted: for three codes of which the second is
            // unknown, row 2 stays empty and row 3 shows the number 3.
            if (rows[k].position == 0)
                continue;
            vsgFindHM->setItem(k + 1, 0, new QTableWidgetItem(QString::number(rows[k].position)));
            vsgFindHM->setItem(k + 1, 1, new QTableWidgetItem(rows[k].code));
            vsgFindHM->setItem(k + 1, 2, new QTableWidgetItem(rows[k].name));
        }
    } catch (const std::exception& e) {
        ui::Warning(QString::fromUtf8(e.what()));
    }
}

// ---- 说明系数 ----------------------------------------------------------------------------------

frmEdit_XS::frmEdit_XS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_XS"));
    setWindowTitle(QStringLiteral("说明系数"));
    coefficients.setCols(9);
    coefficients.setRows(1);
    coefficients.setFixedRows(1);
    coefficients.setFixedCols(0);
    static const char* const headers[] = {"序号", "标记", "代码", "系数名称", "单位", "系数值", "", "", ""};
    static const int widths[] = {450, 450, 600, 4000, 500, 800, 0, 0, 0};
    for (int c = 0; c < 9; ++c) {
        coefficients.setText(0, c, QString::fromUtf8(headers[c]));
        coefficients.setColWidth(c, widths[c]);
        // Columns with a width of 0 have no heading either; they are hidden so that they can hold
        // values without being seen.
        coefficients.setColHidden(c, widths[c] == 0);
        coefficients.setFixedAlignment(c, grid::Alignment::CenterCenter);
        coefficients.setColAlignment(c, c == 5 ? grid::Alignment::RightCenter : grid::Alignment::CenterCenter);
    }
    volumes.setCols(5);
    volumes.setRows(1);
    volumes.setFixedRows(1);
    volumes.setFixedCols(0);
    volumes.setColCheckBox(0, true);
    volumes.setColWidth(0, 300);
    volumes.setColWidth(1, 1500);
    volumes.setText(0, 1, QStringLiteral("系数分册"));
    for (int c = 2; c < 5; ++c) {
        volumes.setColWidth(c, 0);
        volumes.setColHidden(c, true);
    }

    VspBar = new QSplitter(Qt::Horizontal, this);
    VspBar->setObjectName(QStringLiteral("VspBar"));
    VspBar->setHandleWidth(4);
    VspBar->setChildrenCollapsible(false);
    vsfTV = new grid::GridWidget(&volumes, VspBar);
    vsfTV->setObjectName(QStringLiteral("vsfTV"));
    vsfXS = new grid::GridWidget(&coefficients, VspBar);
    vsfXS->setObjectName(QStringLiteral("vsfXS"));
    VspBar->addWidget(vsfTV);
    VspBar->addWidget(vsfXS);
    vsfTV->setMinimumWidth(twips(this, 500));
    vsfXS->setMinimumWidth(twips(this, 500));
    connect(VspBar, &QSplitter::splitterMoved, this, [this](int pos, int) {
        // The splitter has already moved when this runs, so the position is corrected afterwards,
        // and only if the limit was passed. The right side gets what remains, never less than 0.
        const int kept = clampedSplit(pos);
        if (kept != pos)
            VspBar->setSizes({kept, std::max(width() - kept, 0)});
    });
    // The current row of the volume tree carries the mark in column 0.
    connect(vsfTV, &grid::GridWidget::leaveCell, this, [this](int row, int) {
        if (row >= 1 && row < volumes.rows())
            volumes.setText(row, 0, QStringLiteral("0"));
    });
    connect(vsfTV, &grid::GridWidget::rowColChange, this, [this](int row, int) {
        if (row >= 1 && row < volumes.rows())
            volumes.setText(row, 0, QStringLiteral("-1"));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, twips(this, 400), 0, twips(this, 400));
    layout->addWidget(VspBar, 1);
    resize(twips(this, 9180), twips(this, 6840));
    // Follows the resize because it reads the new width: at 96 dpi 612 pixels are split into 122
    // and 489.
    VspBar->setSizes({width() / 5, width() * 4 / 5});
}

int frmEdit_XS::clampedSplit(int left) const
{
    const int margin = twips(this, 500);
    // std::clamp requires the upper limit not to be below the lower one, which the inner max
    // ensures in a very narrow window. At 96 dpi the margin is 33: a width of 612 allows 33 to
    // 579, and a width of 60 always gives 33.
    return std::clamp(left, margin, std::max(margin, width() - margin));
}
