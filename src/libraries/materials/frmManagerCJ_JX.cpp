#include "libraries/materials/frmManagerCJ_JX.h"

#include <QDir>
#include <QSplitter>
#include <QVBoxLayout>

#include "libraries/materials/frmManagerCJ.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "startup/AppFolders.h"
#include "startup/StartupState.h"

namespace X = matlib::xhl;

namespace {

ui::ToolDef tool(const char* key, const QString& caption, const QString& hint = {})
{
    ui::ToolDef t;
    t.key = QString::fromLatin1(key);
    t.caption = caption;
    t.hint = hint;
    return t;
}

ui::ToolDef separator()
{
    ui::ToolDef t;
    t.kind = ui::ToolKind::Separator;
    return t;
}

}  // namespace

frmManagerCJ_JX::frmManagerCJ_JX()
    : frmManagerCJ_JX(Inputs{!modStart::AppFolders.SysDataPath.isEmpty()
                                 ? modStart::AppFolders.SysDataPath
                                 : QDir(modStart::AppFolders.AppPath).filePath(QStringLiteral("SysData")),
                             modStart::DatabasePassword})
{
}

frmManagerCJ_JX::frmManagerCJ_JX(Inputs inputs, QWidget* parent)
    : ConsumptionBrowser(std::move(inputs), QStringLiteral("frmManagerCJ_JX"), parent)
{
    setGetFormKind(m_formKind);
    ui::ToolDef findText = tool("Edit_FindTxt", QString());
    findText.kind = ui::ToolKind::TextBox;
    buildBars({tool("Edit_DS", QStringLiteral("组成")), tool("Edit_Order", QStringLiteral("排序"), QStringLiteral("按定额号排序")),
               separator(), tool("Edit_Find", QStringLiteral("查找")), tool("Edit_FindAll", QStringLiteral("定位")), findText,
               separator(), tool("Edit_FindDE", QStringLiteral("反查定额")), separator(),
               tool("Edit_DJ", QStringLiteral("多地区价")), tool("Edit_Unload", QStringLiteral("返回"))},
              {});
    m_bar->setEnabled(QStringLiteral("Edit_Find"), frmManagerCJ::hasWindowByName(QStringLiteral("frmManagerDE_Find")));

    X::LayOutComposition(m_ds, m_list);
    m_ds.setRows(50);
    mshgDS = new grid::GridWidget(&m_ds);
    mshgDS->setObjectName(QStringLiteral("mshgDS"));
    mshgDS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hspDS = new QSplitter(Qt::Vertical);
    hspDS->setObjectName(QStringLiteral("hspDS"));
    hspDS->addWidget(m_listView);
    hspDS->addWidget(mshgDS);
    mshgDS->hide();
    auto* layout = new QVBoxLayout(picCJ);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(hspDS);
}

frmManagerCJ_JX::~frmManagerCJ_JX() = default;

void frmManagerCJ_JX::setGetFormKind(const QString& kind)
{
    m_formKind = kind;
    setWindowTitle(X::BrowserCaption(this->kind()));
}

bool frmManagerCJ_JX::compositionShown() const
{
    return !mshgDS->isHidden();
}

bool frmManagerCJ_JX::loadList()
{
    m_chosen = 1;
    return LoadCJList();
}

bool frmManagerCJ_JX::LoadCJList()
{
    const std::optional<matlib::ViewQuery> q = X::MachineListQuery(kind(), m_chosen);
    if (!q)
        return true;  // a column without a view of its own changes nothing
    m_filling = true;
    const bool ok = guarded([&] {
        X::LayOutMachineList(m_list, listTwips());
        X::BindRows(m_list, m_conn, *q);
        X::LayOutComposition(m_ds, m_list);
        X::TickHeader(m_list, m_chosen);
        m_shownRow = -1;
        if (m_list.rows() > 1)
            m_list.setCurrentCell(1, m_chosen);
    });
    m_filling = false;
    if (ok && m_list.rows() > 1)
        LoadDS(1);
    return ok;
}

void frmManagerCJ_JX::LoadDS(int row)
{
    m_shownRow = row;
    const long long id = row >= 1 && row < m_list.rows() ? m_list.text(row, X::kIdCol).toLongLong() : 0;
    guarded([&] { X::LoadDS(m_conn, m_ds, kind(), id); });
}

void frmManagerCJ_JX::listCellChanged(int row, int col)
{
    if (col > 0) {
        m_chosen = col;
        X::TickHeader(m_list, col);
    }
    if (row != m_shownRow && row >= 1)
        LoadDS(row);
}

void frmManagerCJ_JX::LoadDJView()
{
    const std::vector<matlib::ChosenRegion> regions = chosenRegions();
    guarded([&] {
        m_dj.setCols(10);
        X::BindRows(m_dj, m_conn, X::MachineRegionQuery(kind(), regions));
        X::LayOutMachineRegions(m_dj, regions);
    });
}

void frmManagerCJ_JX::barCJ_ToolClick(const QString& key)
{
    if (key == QLatin1String("Edit_DS")) {
        const bool on = !m_bar->isChecked(key);
        m_bar->setChecked(key, on);
        mshgDS->setVisible(on);
        layOut();
    } else if (key == QLatin1String("Edit_Order")) {
        LoadCJList();
    } else {
        // 定位 and 反查定额 have no action here.
        ConsumptionBrowser::barCJ_ToolClick(key);
    }
}

void frmManagerCJ_JX::resizeEvent(QResizeEvent* event)
{
    ConsumptionBrowser::resizeEvent(event);
    layOut();
}

void frmManagerCJ_JX::layOut()
{
    if (compositionShown()) {
        const int half = std::max(1, hspDS->height() / 2);
        hspDS->setSizes({half, hspDS->height() - half});
    }
    X::LayOutMachineList(m_list, listTwips());
    X::TickHeader(m_list, m_chosen);
    X::LayOutComposition(m_ds, m_list);
}
