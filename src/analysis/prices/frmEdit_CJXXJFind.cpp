/*
 * Shows a list of kinds beside a price file and scrolls the prices to the kind chosen. GetPath has
 * to be set before the first showing, because that is when showEvent has Form_Load read both
 * files. A file that is absent is passed over in silence; load errors are gathered and shown in
 * one message.
 */
#include "analysis/prices/frmEdit_CJXXJFind.h"

#include "analysis/prices/InfoPriceFiles.h"
#include "analysis/prices/PriceCollectionWindows.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"

#include <QFileInfo>
#include <QHBoxLayout>

namespace {
// The column of the kind code in the kind list.
constexpr int kKindCode = 1;
}  // namespace

frmEdit_CJXXJFind::frmEdit_CJXXJFind(QWidget* parent) : QDialog(parent)
{
    setObjectName(analysis::prices::kLookupWindow);
    setWindowTitle(QStringLiteral("信息价查询"));
    auto* layout = new QHBoxLayout(this);
    vsfT = new grid::GridWidget(&m_kinds, this);
    vsfT->setObjectName(QStringLiteral("vsfT"));
    vsfT->setFixedWidth(260);
    vsfCJ = new grid::GridWidget(&m_prices, this);
    vsfCJ->setObjectName(QStringLiteral("vsfCJ"));
    layout->addWidget(vsfT);
    layout->addWidget(vsfCJ, 1);
    m_kinds.setEditable(false);
    m_prices.setEditable(false);
    // The column is dropped here, so a move sideways reaches kindChosen with an unchanged row and
    // ends there.
    connect(vsfT, &grid::GridWidget::rowColChange, this, [this](int row, int) { kindChosen(row); });
    resize(980, 560);
}

frmEdit_CJXXJFind::~frmEdit_CJXXJFind() = default;

void frmEdit_CJXXJFind::showEvent(QShowEvent* event)
{
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmEdit_CJXXJFind::Form_Load()
{
    m_loaded = true;
    QStringList problems;
    const QString kinds = modStart::AppFolders.UserDataPath + QStringLiteral("/XXJKind");
    if (QFileInfo(kinds).isFile()) {
        const grid::FileResult loaded = grid::GridFile::load(kinds, m_kinds);
        if (!loaded)
            problems << loaded.error;
    }
    if (!m_path.isEmpty() && QFileInfo(m_path).isFile()) {
        const grid::FileResult loaded = grid::GridFile::load(m_path, m_prices);
        if (!loaded)
            problems << loaded.error;
    }
    // Set again after loading, so both grids are read-only whatever the loaded files brought with
    // them.
    m_kinds.setEditable(false);
    m_prices.setEditable(false);
    if (!problems.isEmpty())
        ui::MsgBox(problems.join(QLatin1Char('\n')), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
}

void frmEdit_CJXXJFind::kindChosen(int row)
{
    // A change of column within the row, or to the head row, does not scroll.
    if (row == m_kindRow)
        return;
    // Remembered before the range check, so the head row counts as a choice too: going from row 3
    // to row 0 and back to 3 scrolls to that kind again.
    m_kindRow = row;
    if (row <= 0 || row >= m_kinds.rows())
        return;
    const int found = analysis::prices::firstRowOfKind(m_prices, m_kinds.text(row, kKindCode));
    // Row 0 is the head row, so only a result above 0 is a material; otherwise the prices stay
    // where they are.
    if (found > 0)
        vsfCJ->setTopRow(found);
}
