/*
 * Shows one region's price table at a time: a grid on the left lists the regions, the one beside
 * it holds the chosen region's table. The first showEvent runs Form_Load, which fills the list and
 * loads the default table; after that a change of the current region row goes through chooseRegion
 * to LoadQfjFile. Both searches read m_table and end in showRow. The name search keeps its place
 * in m_search between calls, so it is restarted when another table is loaded or the search text
 * changes.
 */
#include "analysis/fullfee/frmManagerDE_QFJ.h"

#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace analysis::fullfee;

namespace {
// Enter in a box runs the box's search.
class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void()> run) : QObject(parent), m_run(std::move(run)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Returning true ends the key here. Passed on, Enter would travel from the line
                // edit to the QDialog, which treats it as a press of its default button.
                m_run();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_run;
};
}  // namespace

frmManagerDE_QFJ::frmManagerDE_QFJ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmManagerDE_QFJ"));
    setWindowTitle(QStringLiteral("全费价目表"));
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    m_tree.setCols(1);
    m_tree.setRows(1);
    m_tree.setFixedRows(1);
    m_tree.setText(0, 0, QStringLiteral("地区名称"));
    m_tree.setColAlignment(0, grid::Alignment::CenterCenter);
    m_tree.setColWidth(0, 2200);
    m_tree.setEditable(false);
    vsfTree = new grid::GridWidget(&m_tree, this);
    vsfTree->setObjectName(QStringLiteral("vsfTree"));
    vsfTree->setMaximumWidth(200);
    body->addWidget(vsfTree);
    vsfQfjmb = new grid::GridWidget(&m_table, this);
    vsfQfjmb->setObjectName(QStringLiteral("vsfQfjmb"));
    body->addWidget(vsfQfjmb, 1);
    outer->addLayout(body, 1);

    auto* fm = new QGroupBox(QStringLiteral("查询"), this);
    auto* band = new QHBoxLayout(fm);
    band->addWidget(new QLabel(QStringLiteral("定额号："), fm));
    txtCode = new QLineEdit(fm);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    band->addWidget(txtCode);
    band->addWidget(new QLabel(QStringLiteral("定额名称："), fm));
    txtName = new QLineEdit(fm);
    txtName->setObjectName(QStringLiteral("txtName"));
    band->addWidget(txtName, 1);
    cmdFind = new QPushButton(QStringLiteral("查找"), fm);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setAutoDefault(false);
    band->addWidget(cmdFind);
    outer->addWidget(fm);

    txtCode->installEventFilter(new EnterFilter(this, [this] { FindQfjCode(txtCode->text()); }));
    txtName->installEventFilter(new EnterFilter(this, [this] { FindQfjName(txtName->text()); }));
    // A new text is a new search: without the restart, stepping would go on from the last match of
    // the old text.
    connect(txtName, &QLineEdit::textChanged, this, [this] { m_search.restart(); });
    connect(cmdFind, &QPushButton::clicked, this, &frmManagerDE_QFJ::cmdFind_Click);
    connect(vsfTree, &grid::GridWidget::rowColChange, this, [this](int row, int) { chooseRegion(row); });
    resize(1000, 650);
}

frmManagerDE_QFJ::~frmManagerDE_QFJ() = default;

void frmManagerDE_QFJ::showEvent(QShowEvent* event)
{
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmManagerDE_QFJ::Form_Load()
{
    // Set before the folder check, so a missing folder leaves both grids as the constructor made
    // them and is not looked for again at the next show.
    m_loaded = true;
    if (!QDir(priceListFolder()).exists())
        return;
    FillQfjTree();
    const QString path = priceListPath(priceListFolder(), kDefaultPriceList);
    if (!path.isEmpty())
        LoadQfjFile(path);
    // Row 0 is the heading, so index 2 in the region names is row 3. -1 stands for an empty list.
    const int row = m_tree.rows() > 1 ? std::max(1, int(priceListRegions(priceListFolder()).indexOf(kDefaultPriceList)) + 1) : -1;
    // Must come before setCurrentCell: that call can raise rowColChange, and chooseRegion then
    // finds row == m_region and does not load the table a second time.
    m_region = row;
    if (row > 0)
        m_tree.setCurrentCell(row, 0);
    m_search.restart();
}

void frmManagerDE_QFJ::FillQfjTree()
{
    const QStringList names = priceListRegions(priceListFolder());
    m_tree.setRows(1 + int(names.size()));
    for (int i = 0; i < names.size(); ++i)
        m_tree.setText(i + 1, 0, names[i]);
}

void frmManagerDE_QFJ::LoadQfjFile(const QString& path)
{
    QString error;
    if (!loadPriceList(path, m_table, &error)) {
        ui::Warning(error);
        return;
    }
    for (int c = 1; c < m_table.cols(); ++c)
        vsfQfjmb->fitColumnWidth(c, 200);
}

void frmManagerDE_QFJ::chooseRegion(int row)
{
    // Row 0 is the heading; the current row again means only the column changed, and reloading
    // would lose the user's place in the table.
    if (row < 1 || row >= m_tree.rows() || row == m_region)
        return;
    m_region = row;
    const QString path = priceListPath(priceListFolder(), m_tree.text(row, 0));
    if (path.isEmpty())
        return;
    LoadQfjFile(path);
    // Another table: the name search starts at its top again.
    m_search.restart();
}

void frmManagerDE_QFJ::showRow(int row)
{
    // Keeps the column the user was in, but moves off column 0.
    m_table.setCurrentCell(row, std::max(m_table.col(), 1));
    vsfQfjmb->setTopRow(row);
}

void frmManagerDE_QFJ::FindQfjCode(const QString& code)
{
    // No match gives no row above 0, and the selection and scroll position stay as they are.
    const int row = findPriceListCode(m_table, code);
    if (row > 0)
        showRow(row);
}

void frmManagerDE_QFJ::FindQfjName(const QString& name)
{
    const int row = m_search.next(m_table, name);
    if (row > 0)
        showRow(row);
}

void frmManagerDE_QFJ::cmdFind_Click()
{
    FindQfjName(txtName->text());
}
