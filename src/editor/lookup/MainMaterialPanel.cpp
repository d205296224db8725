/*
 * Joins a find bar and an editable material grid into one widget and connects them to the
 * functions of lookup. The grid widget works directly on m_list, so fill() replaces that model's
 * content while its address stays the same. The owner calls fill() with the rows and the place
 * edits go to; from then on typing locates or filters, and a finished edit passes through
 * WriteBackEdit. Double clicks and written prices leave as signals, and the owner decides what
 * they do.
 */
#include "editor/lookup/MainMaterialPanel.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

namespace Z = lookup::ZCColumns;

MainMaterialPanel::MainMaterialPanel(lookup::ZCListKind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    const bool guide = kind == lookup::ZCListKind::Guide;
    frameFind = new QGroupBox(QStringLiteral("查找"), this);
    frameFind->setObjectName(QStringLiteral("frameFind"));
    optFind0 = new QRadioButton(guide ? QStringLiteral("编号") : QStringLiteral("主材编号"), frameFind);
    optFind1 = new QRadioButton(guide ? QStringLiteral("名称") : QStringLiteral("主材名称"), frameFind);
    optFind0->setObjectName(QStringLiteral("optFind0"));
    optFind1->setObjectName(QStringLiteral("optFind1"));
    txtCode = new QLineEdit(frameFind);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    cmbName = new QComboBox(frameFind);
    cmbName->setObjectName(QStringLiteral("cmbName"));
    cmbName->setEditable(true);
    cmbName->addItems(lookup::MainMaterialWords());
    // Adding items to an empty combo box selects the first one; -1 leaves the box blank, so no
    // word appears chosen while all rows are shown.
    cmbName->setCurrentIndex(-1);
    auto* bar = new QHBoxLayout(frameFind);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(optFind0);
    bar->addWidget(txtCode, 1);
    bar->addWidget(optFind1);
    bar->addWidget(cmbName, 1);

    // Gives the grid its columns before any rows arrive. setEditable has to follow, because
    // filling replaces the model together with that setting.
    lookup::FillMainMaterialList(m_list, {}, kind, QString());
    vsfSysCJ = new grid::GridWidget(&m_list, this);
    vsfSysCJ->setObjectName(QStringLiteral("vsfSysCJ"));
    m_list.setEditable(true);
    // A double click puts the material in; names and prices are typed over (or F2).
    vsfSysCJ->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frameFind);
    layout->addWidget(vsfSysCJ, 1);

    // Runs on every keystroke, but codes must match whole: on the way to 301 the texts 3 and 30
    // move the current row only if such codes exist.
    connect(txtCode, &QLineEdit::textChanged, this, [this](const QString& text) { ShowFindCJ(1, text); });
    txtCode->installEventFilter(this);
    cmbName->installEventFilter(this);
    // activated reports a choice made by the user, even of the same word again, and is not sent
    // for changes made by code. Free text is filtered on Return by the next connection.
    connect(cmbName, qOverload<int>(&QComboBox::activated), this,
            [this](int) { ShowFindCJ(2, cmbName->currentText()); });
    connect(cmbName->lineEdit(), &QLineEdit::returnPressed, this, [this] { ShowFindCJ(2, cmbName->currentText()); });
    // Cancelled here, an edit never opens, so code and unit cannot be typed over.
    connect(vsfSysCJ, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) {
        if (e->col != Z::Name && e->col != Z::Price)
            e->cancel = true;
    });
    connect(vsfSysCJ, &grid::GridWidget::afterEdit, this, &MainMaterialPanel::afterEdit);
    connect(vsfSysCJ, &QAbstractItemView::doubleClicked, this, [this] {
        // While a cell is being edited, a double click belongs to the text and must not put the
        // material in.
        if (vsfSysCJ->isEditing())
            return;
        const int r = m_list.row();
        if (r >= 1 && r < m_list.rows())
            emit rowActivated(r);
    });
    if (guide) {
        // A click on the price column starts typing the price at once.
        connect(vsfSysCJ, &QAbstractItemView::clicked, this, [this] {
            if (m_list.col() == Z::Price && m_list.row() >= 1)
                vsfSysCJ->editCell(m_list.row(), Z::Price);
        });
    }
}

void MainMaterialPanel::fill(const std::vector<QVariantMap>& rows, const QString& priceCaption, db::Connection* conn,
                             const lookup::PriceTarget& target)
{
    // The panel keeps the pointer without owning it, so the connection must outlive the edits.
    // Connection and target are replaced together with the rows, because the IDs in the list are
    // valid for that database.
    m_conn = conn;
    m_target = target;
    lookup::FillMainMaterialList(m_list, rows, m_kind, priceCaption);
    m_list.setEditable(true);
}

void MainMaterialPanel::ShowFindCJ(int kind, const QString& text)
{
    // A filter or a failed search returns -1 and leaves the scroll position alone; a hit is
    // scrolled to the top.
    const int r = lookup::ShowFindCJ(m_list, kind, text);
    if (r > 0)
        vsfSysCJ->setTopRow(r);
}

void MainMaterialPanel::afterEdit(int row, int col)
{
    // Without a connection the typed text simply stays in the cell.
    if (!m_conn)
        return;
    const lookup::WriteBackResult result = lookup::WriteBackEdit(*m_conn, m_target, m_list, row, col, m_kind);
    if (result.outcome == lookup::WriteBack::Failed)
        ui::Warning(result.error);
    else if (result.outcome == lookup::WriteBack::Written && col == Z::Price)
        emit priceWritten(row, m_list.text(row, col));
}

bool MainMaterialPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The option buttons just follow the box in use; nothing in the panel reads them. Passing the
    // event to the base class lets the boxes still receive it.
    if (watched == txtCode && event->type() == QEvent::MouseButtonPress)
        optFind0->setChecked(true);
    else if (watched == cmbName && event->type() == QEvent::FocusIn)
        optFind1->setChecked(true);
    return QWidget::eventFilter(watched, event);
}
