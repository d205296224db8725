#include "ebid/jinan/frmPBQD_JNinfo.h"

#include "ebid/common/EbidCommon.h"

#include "foundation/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

namespace I = jinan::InfoGridColumns;
namespace R = jinan::RateGridColumns;

constexpr int kEnterKey = 13;
const QString kInfoFilter = QStringLiteral("工程信息(*.gcxx)|*.gcxx");
const QString kRateFilter = QStringLiteral("清单外费率(*.qdwfl)|*.qdwfl");

}  // namespace

frmPBQD_JNinfo::frmPBQD_JNinfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPBQD_JNinfo"));
    setWindowTitle(QStringLiteral("填表信息"));
    jinan::InitInfoGrids(m_info, m_rates);

    m_stb = new QTabWidget(this);
    m_stb->setObjectName(QStringLiteral("stb"));
    m_infoView = new grid::GridWidget(&m_info, m_stb);
    m_infoView->setObjectName(QStringLiteral("vsfGC0"));
    m_rateView = new grid::GridWidget(&m_rates, m_stb);
    m_rateView->setObjectName(QStringLiteral("vsfGC1"));
    m_stb->addTab(m_infoView, QStringLiteral("工程信息"));
    m_stb->addTab(m_rateView, QStringLiteral("工日单价"));

    m_chkNew = new QCheckBox(QStringLiteral("2014年12月以后格式调整"), this);
    m_chkNew->setObjectName(QStringLiteral("chkNew"));
    m_chkCheck = new QCheckBox(QStringLiteral("强制检查完整性"), this);
    m_chkCheck->setObjectName(QStringLiteral("chkCheck"));
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    m_cmdLoad = button("cmdLoad", QStringLiteral("调用模板"));
    m_cmdSave = button("cmdSave", QStringLiteral("另存为模板"));
    m_cmdSure = button("cmdSure", QStringLiteral("保存退出"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_chkNew);
    bottom->addWidget(m_chkCheck);
    bottom->addStretch();
    bottom->addWidget(m_cmdLoad);
    bottom->addWidget(m_cmdSave);
    bottom->addWidget(m_cmdSure);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stb, 1);
    layout->addLayout(bottom);
    resize(720, 560);

    connectGrid(m_infoView, true);
    connectGrid(m_rateView, false);
    connect(m_chkNew, &QCheckBox::clicked, this, [this] { jinan::ApplyRateLayout(m_rates, m_chkNew->isChecked()); });
    connect(m_cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(m_cmdSure, &QPushButton::clicked, this, [this] { cmdSure_Click(); });
}

frmPBQD_JNinfo::~frmPBQD_JNinfo() = default;

void frmPBQD_JNinfo::showEvent(QShowEvent* event)
{
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmPBQD_JNinfo::Form_Load()
{
    m_loaded = true;
    m_chkCheck->setChecked(true);
    jinan::InitInfoGrids(m_info, m_rates);
    m_db.reset();
    try {
        if (!QFileInfo(m_path).isFile())
            throw AppError(53, QStringLiteral("OpenInfoDb"), m_path);
        auto database = std::make_unique<db::ExchangeDb>(db::ExchangeDb::openAccess(m_path));
        jinan::LoadInfoGrids(database->connection(), m_info, m_rates);
        m_db = std::move(database);
    } catch (const std::exception&) {
        jinan::InitInfoGrids(m_info, m_rates);
        ui::MsgBox(jinan::kNoProjectFile, ui::Buttons::Ok, ui::Icon::Warning);
    }
    m_chkNew->setChecked(true);
    jinan::ApplyRateLayout(m_rates, true);
}

grid::GridModel& frmPBQD_JNinfo::currentGrid() { return m_stb->currentIndex() == 0 ? m_info : m_rates; }

void frmPBQD_JNinfo::connectGrid(grid::GridWidget* view, bool information)
{
    grid::GridModel* g = information ? &m_info : &m_rates;
    // Only the value cells are typed into (and the deletion flags ticked).
    connect(view, &grid::GridWidget::beforeEdit, this, [information](grid::EditEvent* e) {
        const bool editable = information ? e->col == I::Value : (e->col == R::Rate || e->col == R::Deleted);
        if (!editable)
            e->cancel = true;
    });
    if (!information) {
        // A rate or price is a number: other characters are not taken as typed.
        connect(view, &grid::GridWidget::keyPressEdit, this, [](grid::KeyPressEvent* e) {
            if (e->col == R::Rate && !e->ch.isDigit() && e->ch != u'.' && e->ch != u'-' && e->ch != u'\b')
                e->ch = QChar();
        });
        connect(view, &grid::GridWidget::validateEdit, this, [](grid::EditEvent* e) {
            if (e->col == R::Rate && !jinan::isRateText(e->text))
                e->cancel = true;
        });
    } else {
        // The calendar days take digits and a point.
        connect(view, &grid::GridWidget::keyPressEdit, this, [g](grid::KeyPressEvent* e) {
            if (e->col != I::Value || g->text(e->row, I::Key) != jinan::kDaysKey)
                return;
            if (!e->ch.isDigit() && e->ch != u'.' && e->ch != u'\b' && e->ch != u'\r')
                e->ch = QChar();
        });
    }
    // Enter takes the value and goes on to the next shown row's value (on the last row the cursor
    // stays), in both grids: the next value typed lands in its own cell, not over this one.
    const int valueCol = information ? int(I::Value) : int(R::Rate);
    connect(view, &grid::GridWidget::keyDownEdit, this, [view, g, valueCol](grid::KeyDownEvent* e) {
        if (e->keyCode != kEnterKey || e->col != valueCol)
            return;
        int next = e->row + 1;
        while (next < g->rows() && g->isRowHidden(next))
            ++next;
        if (next < g->rows())
            view->afterEditTaken([g, next, valueCol] { g->setCurrentCell(next, valueCol); });
    });
    connect(view, &grid::GridWidget::afterEdit, this, [view, g, information](int row, int col) {
        if (col != (information ? I::Value : R::Rate))
            return;
        // A filled cell loses the red of a failed check.
        if (!g->text(row, col).isEmpty())
            g->setBackColor(grid::CellRange(row, col, row, col), QColor(Qt::white));
        if (information)
            view->fitColumnWidth(I::Value, 100);
    });
}

void frmPBQD_JNinfo::cmdLoad_Click()
{
    const bool information = m_stb->currentIndex() == 0;
    const QString path = ui::getOpenFileName(QStringLiteral("调用..."), QString(), information ? kInfoFilter : kRateFilter);
    if (path.isEmpty())
        return;
    // A template that cannot be read leaves the grid as it was.
    grid::GridModel loaded;
    if (const grid::FileResult r = grid::GridFile::load(path, loaded); !r) {
        ui::MsgBox(QStringLiteral("模板文件无法读取：%1\n%2").arg(QDir::toNativeSeparators(path), r.error), ui::Buttons::Ok,
                   ui::Icon::Warning);
        return;
    }
    const int cols = information ? I::Count : R::Count;
    if (loaded.cols() < cols - 1 || loaded.rows() < 1) {
        ui::MsgBox(QStringLiteral("模板文件不是%1的模板：%2").arg(information ? QStringLiteral("工程信息") : QStringLiteral("清单外费率"),
                                                         QDir::toNativeSeparators(path)),
                   ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    currentGrid() = loaded;
    currentGrid().setEditable(true);
}

void frmPBQD_JNinfo::cmdSave_Click()
{
    const bool information = m_stb->currentIndex() == 0;
    ui::SaveOptions options;
    options.confirmOverwrite = false;
    const QString path =
        ui::getSaveFileName(QStringLiteral("另存为..."), QString(), information ? kInfoFilter : kRateFilter, options);
    if (path.isEmpty())
        return;
    if (const grid::FileResult r = grid::GridFile::save(currentGrid(), path); !r)
        ui::MsgBox(QStringLiteral("模板文件无法保存：%1\n%2").arg(QDir::toNativeSeparators(path), r.error), ui::Buttons::Ok,
                   ui::Icon::Warning);
}

void frmPBQD_JNinfo::cmdSure_Click()
{
    if (m_chkCheck->isChecked() && jinan::CheckRequired(m_info, m_rates, m_kind)) {
        ui::MsgBox(jinan::kIncomplete, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    if (!m_db) {
        ui::MsgBox(jinan::kNoProjectFile, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    try {
        db::Connection& c = m_db->connection();
        {
            db::Transaction transaction(c);
            jinan::SaveInfoGrids(c, m_info, m_rates);
            if (m_chkNew->isChecked())
                jinan::CreatCBDNew(c, m_date);
            else
                jinan::CreatCBD(c, m_date);
            transaction.commit();
        }
        // The package's database is replaced whole, written in scratch and renamed into place.
        ebid::saveDatabaseOver(*m_db, m_path);
    } catch (const std::exception& e) {
        // The working copy rolled back, and the package's file is as it was; the window stays.
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    accept();
}
