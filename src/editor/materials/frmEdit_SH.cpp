/*
 * Shows a price list for one of two concrete kinds in an editable grid and stores what the user
 * typed. A radio button picks kind 1 or 2, and LoadSHPrice fills m_list for it over the main
 * connection. The constructor sets up the columns with InitSHGrid before the first load. OK saves
 * m_list and then has the entry dialog, if there is one, fetch the prices of the ticked kind.
 */
#include "editor/materials/frmEdit_SH.h"

#include "editor/materials/PriceDialogRules.h"
#include "editor/materials/frmEdit_SetSJ.h"
#include "editor/sheets/EditorEnvironment.h"
#include "foundation/AppError.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SureCancelRow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

void showError(const std::exception& e)
{
    ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
}

}  // namespace

frmEdit_SH::frmEdit_SH(frmEdit_SetSJ* entry, QWidget* parent) : QDialog(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("frmEdit_SH"));
    setWindowTitle(QStringLiteral("商砼价格维护"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    optSH1 = new QRadioButton(QStringLiteral("非泵送商品砼"), this);
    optSH1->setObjectName(QStringLiteral("optSH1"));
    optSH2 = new QRadioButton(QStringLiteral("泵送商品砼"), this);
    optSH2->setObjectName(QStringLiteral("optSH2"));
    m_view = new grid::GridWidget(&m_list, this);
    m_view->setObjectName(QStringLiteral("vsfSH"));
    const ui::SureCancelRow sureCancel =
        ui::MakeSureCancelRow(this, {QStringLiteral("确定(Y)"), QStringLiteral("取消(N)"), false});
    cmdSure = sureCancel.sure;
    cmdCancel = sureCancel.cancel;
    QHBoxLayout* buttons = sureCancel.row;
    auto* options = new QHBoxLayout;
    options->addWidget(optSH1);
    options->addWidget(optSH2);
    options->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(440, 300);

    // Column 4, the unit price, is the one the user may type into; an edit in another column is
    // cancelled before it starts.
    connect(m_view, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) {
        if (e->col != 4)
            e->cancel = true;
    });
    connect(optSH1, &QRadioButton::clicked, this, [this] { LoadSHPrice(1); });
    connect(optSH2, &QRadioButton::clicked, this, [this] { LoadSHPrice(2); });
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_SH::cmdSure_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    InitSHGrid();
    // setChecked does not emit clicked, so ticking the button loads nothing by itself and the list
    // has to be loaded by the call that follows.
    optSH2->setChecked(true);
    LoadSHPrice(2);
}

void frmEdit_SH::InitSHGrid()
{
    m_list.clear();
    m_list.setCols(10);
    m_list.setRows(1);
    m_list.setFixedRows(1);
    m_list.setFixedCols(0);
    m_list.setEditable(true);
    // Width 0 doubles as the mark for a hidden column: columns 0 and 5 to 9 stay in the model but
    // out of view, while 1 to 4 are shown.
    const std::pair<const char*, int> columns[] = {{"", 0},    {"序号", 500}, {"名称", 2500}, {"单位", 500}, {"单价", 800},
                                                   {"", 0},    {"", 0},       {"", 0},        {"", 0},       {"", 0}};
    for (int c = 0; c < 10; ++c) {
        m_list.setText(0, c, QString::fromUtf8(columns[c].first));
        m_list.setColWidth(c, columns[c].second);
        m_list.setColHidden(c, columns[c].second == 0);
    }
}

void frmEdit_SH::LoadSHPrice(int kind)
{
    // Called from the constructor and from button clicks; errors end here in a message, since Qt
    // does not support exceptions leaving a slot.
    try {
        materials::LoadSHPrice(m_list, editor::mainConnection(), kind);
    } catch (const std::exception& e) {
        showError(e);
    }
}

void frmEdit_SH::cmdSure_Click()
{
    try {
        // Must come before PutSHPrice below, which reads the prices from the database and not from
        // m_list.
        materials::SaveSHPrice(m_list, editor::mainConnection());
    } catch (const std::exception& e) {
        // Nothing of the list was stored; the prices as they stand are still applied.
        showError(e);
    }
    // The QPointer is null if no entry dialog was given or it is already destroyed. The final 1
    // makes PutSHPrice cover mixes that already have a price.
    if (m_entry)
        m_entry->PutSHPrice(optSH1->isChecked() ? 1 : 2, 1);
    accept();
}
