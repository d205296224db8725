/*
 * Shows a grid of regions in which a click marks or unmarks a row, and hands the marked set to a
 * target window. ClickRow collects codes, names and price codes in grid order and compares the
 * codes with those passed last. That memory lives in function statics, so it is shared by all
 * pickers and outlives each of them.
 */
#include "libraries/materials/frmmanagerCJ_DJCoreCode.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

namespace {

const QString kFourAtMost = QStringLiteral("最多能查看四个地区价格！");
constexpr int kMostRegions = 4;

QString& passedLast()
{
    static QString codes;
    return codes;
}

// Tells "nothing passed yet" from "an empty choice was passed", which would both leave passedLast
// empty.
bool& passedOnce()
{
    static bool passed = false;
    return passed;
}

bool marked(const grid::GridModel& g, int row)
{
    return g.text(row, 0) == QLatin1String("1");
}

}  // namespace

frmmanagerCJ_DJCoreCode::frmmanagerCJ_DJCoreCode(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmmanagerCJ_DJCoreCode"));
    m_dq.setCols(7);
    m_dq.setRows(0);
    m_view = new grid::GridWidget(&m_dq, this);
    m_view->setObjectName(QStringLiteral("vsgDQ"));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->horizontalHeader()->hide();
    connect(m_view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { ClickRow(m_view->tableModel()->gridRow(index)); });
    auto* layout = new QVBoxLayout(this);
    // The grid 30 twips in from each edge.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_view);
}

frmmanagerCJ_DJCoreCode::~frmmanagerCJ_DJCoreCode() = default;

QString frmmanagerCJ_DJCoreCode::passedCodes()
{
    return passedLast();
}

void frmmanagerCJ_DJCoreCode::ClickRow(int row)
{
    if (row < 0 || row >= m_dq.rows())
        return;
    if (marked(m_dq, row)) {
        m_dq.setText(row, 0, QStringLiteral("0"));
    } else {
        int marks = 0;
        // Counted before the new mark is set: with three marks the click is accepted, and at the
        // fourth mark found the loop warns and returns with nothing changed.
        for (int r = 0; r < m_dq.rows(); ++r)
            if (marked(m_dq, r) && ++marks >= kMostRegions) {
                ui::MsgBox(kFourAtMost, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("墨凡套价"));
                return;
            }
        m_dq.setText(row, 0, QStringLiteral("1"));
    }
    QString codes, names, djCodes;
    int count = 0;
    for (int r = 0; r < m_dq.rows(); ++r)
        if (marked(m_dq, r)) {
            codes += m_dq.text(r, 2) + QLatin1Char(';');
            names += m_dq.text(r, 1) + QLatin1Char(';');
            djCodes += m_dq.text(r, 5) + QLatin1Char(';');
            ++count;
        }
    // Rows with codes 01 and 03 marked give "01;03;", in grid order whatever the order of clicks.
    if (passedOnce() && codes == passedLast())
        return;
    passedOnce() = true;
    passedLast() = codes;
    if (!m_target)
        return;
    // Drops the closing separator, so "01;03;" becomes "01;03". With no marks the strings are
    // empty and chop leaves them so.
    codes.chop(1);
    names.chop(1);
    djCodes.chop(1);
    // In this order: the reload, triggered by the codes, sees the new count, suffixes and names.
    m_target->setProperty("GetDJCount", count);
    m_target->setProperty("GetDJCoreDJCodeStr", djCodes);
    m_target->setProperty("GetDJCoreNameStr", names);
    m_target->setProperty("GetDJCoreCodeStr", codes);
}
