#include "editor/dialogs/frmEdit_CSGL.h"

#include "editor/dialogs/FormworkLinks.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EntryCells.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

constexpr int kColCoefficient = 2;
constexpr int kColNormCode = 3;
constexpr int kColNormName = 4;
constexpr int kColRuleKind = 5;
constexpr int kColContent = 6;

}  // namespace

frmEdit_CSGL::frmEdit_CSGL(editor::BulkItemsEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : editor::ActiveBulkItemsEditor())
{
    setObjectName(QStringLiteral("frmEdit_CSGL"));
    setWindowTitle(QStringLiteral("竹胶板关联定额"));

    const QStringList names = editor::FormworkRegions();
    regions.setCols(2);
    regions.setRows(static_cast<int>(names.size()) + 1);
    regions.setFixedRows(1);
    regions.setFixedCols(0);
    regions.setEditable(false);
    regions.setText(0, 0, QStringLiteral("序号"));
    regions.setText(0, 1, QStringLiteral("地区名称"));
    regions.setColWidth(0, 0);
    regions.setColHidden(0, true);
    regions.setColWidth(1, 1000);
    for (int c = 0; c < 2; ++c)
        regions.setColAlignment(c, grid::Alignment::CenterCenter);
    for (int r = 1; r <= names.size(); ++r)
        regions.setText(r, 1, names.at(r - 1));

    links.setCols(8);
    links.setRows(1);
    links.setFixedRows(1);
    links.setFixedCols(0);
    links.setEditable(true);
    static const char* const captions[] = {"序号", "名称", "系数", "定额号", "定额名称", "类型", "含量", "计算规则"};
    static const int widths[] = {500, 2000, 900, 0, 0, 0, 0, 1500};
    for (int c = 0; c < 8; ++c) {
        links.setText(0, c, QString::fromUtf8(captions[c]));
        links.setColWidth(c, widths[c]);
        links.setColHidden(c, widths[c] == 0);
    }
    links.setColAlignment(0, grid::Alignment::CenterCenter);
    links.setColAlignment(1, grid::Alignment::LeftCenter);
    links.setColAlignment(2, grid::Alignment::RightCenter);

    vsfTree = new grid::GridWidget(&regions, this);
    vsfTree->setObjectName(QStringLiteral("vsfTree"));
    vsfB = new grid::GridWidget(&links, this);
    vsfB->setObjectName(QStringLiteral("vsfB"));
    connect(vsfTree, &grid::GridWidget::rowColChange, this, [this](int row, int) {
        if (row >= 1 && row < regions.rows() && row != m_regionRow) {
            m_regionRow = row;
            FillLinkedNorms(regions.text(row, 1));
        }
    });
    connect(vsfB, &QAbstractItemView::clicked, this,
            [this] { txtSelect->setText(QString::number(std::max(1, links.row()))); });

    auto* selectRow = new QHBoxLayout;
    auto* label3 = new QLabel(QStringLiteral("序号:"), this);
    txtSelect = new QLineEdit(this);
    txtSelect->setObjectName(QStringLiteral("txtSelect"));
    label3->setBuddy(txtSelect);
    connect(txtSelect, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::optional<long long> n = checked::parseLongLong(text);
        if (n && *n >= 1 && *n <= links.rows() - 1)
            links.setCurrentCell(static_cast<int>(*n), links.col() < 0 ? 0 : links.col());
    });
    Label1 = new QLabel(this);
    cmdSure = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdCancel = new QPushButton(QStringLiteral("取消(&N)"), this);
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_CSGL::cmdSure_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtSelect, &QLineEdit::returnPressed, this, [this] { cmdSure->setFocus(); });
    selectRow->addWidget(label3);
    selectRow->addWidget(txtSelect);
    selectRow->addWidget(Label1, 1);
    selectRow->addWidget(cmdSure);
    selectRow->addWidget(cmdCancel);

    auto* grids = new QHBoxLayout;
    grids->addWidget(vsfTree);
    grids->addWidget(vsfB, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addLayout(selectRow);
    resize(640, 330);
}

void frmEdit_CSGL::showEvent(QShowEvent* event)
{
    if (!m_loaded)
        load();
    QDialog::showEvent(event);
}

void frmEdit_CSGL::load()
{
    m_loaded = true;
    m_regionRow = editor::FormworkRegionRow(GetCoreName);
    regions.setCurrentCell(m_regionRow, 1);
    FillLinkedNorms(regions.text(m_regionRow, 1));
}

db::Connection* frmEdit_CSGL::linksConnection() const
{
    // The links are read in the norm system they were found in, opened when still closed.
    return editor::openNormSystem(GetSysXH > 0 ? GetSysXH : 1);
}

void frmEdit_CSGL::FillLinkedNorms(const QString& regionName)
{
    links.setRows(1);
    std::vector<editor::LinkedNorm> list;
    try {
        db::Connection* conn = linksConnection();
        if (!conn || !conn->isOpen())
            return;
        list = editor::ReadLinkedNorms(*conn, GetDMID, regionName);
    } catch (const std::exception&) {
        return;  // the list stays empty, without a message
    }
    links.setRows(1 + static_cast<int>(list.size()));
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const editor::LinkedNorm& link = list[static_cast<size_t>(i)];
        const int r = i + 1;
        links.setText(r, 0, link.order);
        links.setText(r, 1, link.content);
        links.setText(r, 2, link.coefficient);
        links.setText(r, 3, link.normCode);
        links.setText(r, 4, link.normName);
        links.setText(r, 5, link.ruleKind);
        links.setText(r, 6, link.amount);
        links.setText(r, 7, editor::FormworkRuleText(checked::leadingIntegerOr<long>(link.ruleKind, 0)));
    }
    if (!list.empty()) {
        links.setCurrentCell(1, kColCoefficient);
        txtSelect->setText(QStringLiteral("1"));
        txtSelect->setCursorPosition(1);
        Label1->setText(QStringLiteral("调用:[") + list.front().normCode + QStringLiteral("] ") + list.front().normName);
    }
}

void frmEdit_CSGL::cmdSure_Click()
{
    const int r = links.row();
    if (r > 0 && r < links.rows() && m_editor && (GetTabindex == 2 || GetTabindex == 3)) {
        const grid::GridModel& sheet = m_editor->pages().vsfEdit(GetTabindex);
        const int formworkRow = sheet.row();
        const QString formworkCode = formworkRow >= 1 && formworkRow < sheet.rows() ? sheet.text(formworkRow, 3) : QString();
        const editor::FormworkPlan plan = editor::PlanFormworkLink(
            formworkCode, links.text(r, kColNormCode), checked::leadingIntegerOr<long>(links.text(r, kColRuleKind), 0),
            modFuction::LeadingNumber(links.text(r, kColCoefficient)),
            modFuction::LeadingNumber(links.text(r, kColContent)), GetDENumber, modFuction::QuantityFormat);
        try {
            if (!m_editor->applyFormworkLink(GetTabindex, plan))
                return;  // the dialog stays open
        } catch (const std::exception&) {
            return;
        }
    }
    accept();
}
