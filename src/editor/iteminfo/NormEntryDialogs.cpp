/*
 * Runs the two dialogs that may follow the entry of a norm and passes their result to the editor
 * window. Both work the same way: the caller sets the Get... inputs, the first show calls load()
 * to read the database, and OK has the core functions compute a multiple or a quantity before
 * calling the editor. Each dialog picks its editor when it is constructed, so the inputs may be
 * set later but the editor may not. Database errors are caught in load() and leave the dialog
 * without a rule or without rows. OK closes the dialog whether or not something was inserted.
 */
#include "editor/iteminfo/NormEntryDialogs.h"

#include "editor/sheets/EditorEnvironment.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/modMDI.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace iteminfo {

NormDialogsEditor* ActiveNormDialogsEditor()
{
    // The slot number is resolved to its loaded editor first and then to that editor's
    // norm-dialogs interface; the dialog constructors use the result when no editor is passed in.
    return editor::AreaEditor<NormDialogsEditor>(editor::LoadedEditorOfSlot(modMDI::activeEditorSlot()));
}

}  // namespace iteminfo

namespace {

// A twip is 1/1440 inch, so 4680 becomes 312 pixels at 96 dpi. The multiplication comes first
// because the division is in integers: 30 twips give 2 pixels, while 30 / 1440 would already be 0.
// The horizontal dpi serves for heights as well.
int twips(const QWidget* w, int value)
{
    return value * w->logicalDpiX() / 1440;
}

QFrame* blueLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(4);
    line->setStyleSheet(QStringLiteral("background-color: #000080;"));
    return line;
}

}  // namespace

// ---- 倍数换算 -----------------------------------------------------------------------------------

frmEdit_BS::frmEdit_BS(iteminfo::NormDialogsEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : iteminfo::ActiveNormDialogsEditor())
{
    setObjectName(QStringLiteral("frmEdit_BS"));
    setWindowTitle(QStringLiteral("倍数换算"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtBase = new QLineEdit(this);
    txtBase->setObjectName(QStringLiteral("txtBase"));
    lblBSCaption = new QLabel(this);
    lblBSCaption->setObjectName(QStringLiteral("lblBSCaption"));
    lblBSCaption->setStyleSheet(QStringLiteral("color: #800000;"));
    txtHide = new QLineEdit(this);
    txtHide->setObjectName(QStringLiteral("txtHide"));
    txtHide->hide();
    cmdSure = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdCancel = new QPushButton(QStringLiteral("取消(&N)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_BS::cmdSure_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtBase, &QLineEdit::returnPressed, this, [this] { cmdSure->setFocus(); });

    auto* input = new QHBoxLayout;
    input->addWidget(lblCaption, 1);
    input->addWidget(txtBase, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSure);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(input);
    layout->addWidget(lblBSCaption);
    layout->addStretch(1);
    layout->addWidget(blueLine(this));
    layout->addLayout(buttons);
    // Return in txtBase only moves the focus to cmdSure. With auto-default left on, the button
    // would become the dialog's default on taking the focus, and the same key press could go on to
    // click it and close the dialog.
    cmdSure->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    resize(twips(this, 4680), twips(this, 2100));
}

void frmEdit_BS::showEvent(QShowEvent* event)
{
    // Reading waits for the first show because the inputs are set after construction. Later shows
    // keep the rule already read, so a changed GetDMID needs another call of load().
    if (!m_loaded)
        load();
    QDialog::showEvent(event);
}

void frmEdit_BS::load()
{
    // Set before the attempt, so a failed read is not repeated on the next show or on OK.
    m_loaded = true;
    try {
        // GetSysXH counts from 1; 0 or a negative value, as when it was never set, falls back to
        // the first norm system.
        db::Connection* conn = editor::openNormSystem(GetSysXH > 0 ? GetSysXH : 1);
        if (conn && conn->isOpen())
            m_rule = iteminfo::ReadMultipleRule(*conn, GetDMID);
    } catch (const std::exception&) {
        m_rule.reset();  // no rule to apply: OK closes without a call
    }
    if (m_rule) {
        lblCaption->setText(m_rule->label);
        txtBase->setText(m_rule->baseText);
        // A rule whose base is -1 takes no value: the field shows "-1" and is locked, and
        // ComputeMultiple answers NoValue whatever the text.
        txtBase->setEnabled(!m_rule->noValue());
        txtHide->setText(m_rule->scaleText);
        setWindowTitle(m_rule->caption);
        lblBSCaption->setText(m_rule->linkedCaption);
    }
    txtBase->selectAll();
}

void frmEdit_BS::cmdSure_Click()
{
    // OK may be triggered by code without the dialog having been shown. load() then writes the
    // rule's base into txtBase, which is no step of difference, so to apply a value call load()
    // first and set the text afterwards.
    if (!m_loaded)
        load();
    if (m_rule && m_editor) {
        const iteminfo::MultipleOutcome outcome = iteminfo::ComputeMultiple(*m_rule, txtBase->text());
        switch (outcome.kind) {
        case iteminfo::MultipleOutcome::Kind::Insert:
            // The multiple may be negative: base 20, step 5 and a typed 8 pass -2. The returned
            // success flag does not affect how the dialog closes.
            m_editor->putMultipleNorm(m_rule->withDmId, GetNum, outcome.multiple, GetMixHS, GetMixCode);
            break;
        case iteminfo::MultipleOutcome::Kind::Incomplete: ui::Warning(iteminfo::kIncompleteRuleText); break;
        case iteminfo::MultipleOutcome::Kind::TooLarge: ui::Warning(iteminfo::kMultipleTooLargeText); break;
        case iteminfo::MultipleOutcome::Kind::NoValue:  // a rule without a value: the sheet stays
        case iteminfo::MultipleOutcome::Kind::Nothing: break;
        }
    }
    // Reached on every path, also after a warning or without a rule, so the caller cannot tell
    // from the dialog result whether a norm went in.
    accept();
}

// ---- 自动套用关联定额 ---------------------------------------------------------------------------

frmEditMsgB::frmEditMsgB(iteminfo::NormDialogsEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : iteminfo::ActiveNormDialogsEditor())
{
    setObjectName(QStringLiteral("frmEditMsgB"));
    setWindowTitle(QStringLiteral("自动套用关联定额"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Row 0 is the heading, so grid row numbers equal the numbers typed in txtSelect. load() and
    // tickedCodes() rely on this column order: 1 is the tick, 2 the code.
    list.setCols(5);
    list.setRows(1);
    list.setFixedRows(1);
    list.setFixedCols(0);
    list.setEditable(true);
    static const char* const captions[] = {"序号", "□", "定额号", "定额名称", "定额ID"};
    static const int widths[] = {500, 500, 800, 3000, 0};
    for (int c = 0; c < 5; ++c) {
        list.setText(0, c, QString::fromUtf8(captions[c]));
        list.setColWidth(c, widths[c]);
        // A width of 0 in the table above also hides the column, which keeps the id out of sight.
        list.setColHidden(c, widths[c] == 0);
        list.setFixedAlignment(c, grid::Alignment::CenterCenter);
        list.setColAlignment(c, c == 3 ? grid::Alignment::LeftCenter : grid::Alignment::CenterCenter);
    }
    list.setColCheckBox(1, true);
    vsfB = new grid::GridWidget(&list, this);
    vsfB->setObjectName(QStringLiteral("vsfB"));
    // Only the tick may be changed.
    connect(vsfB, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) { e->cancel = e->col != 1; });
    connect(vsfB, &QAbstractItemView::clicked, this, [this] { showLabel(); });

    lblBak = new QLabel(this);
    lblBak->setObjectName(QStringLiteral("lblBak"));
    lblBak->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    auto* label = new QLabel(QStringLiteral("序号:"), this);
    txtSelect = new QLineEdit(this);
    txtSelect->setObjectName(QStringLiteral("txtSelect"));
    label->setBuddy(txtSelect);
    cmdSure = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdCancel = new QPushButton(QStringLiteral("取消(&N)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdSure->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdSure, &QPushButton::clicked, this, &frmEditMsgB::cmdSure_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtSelect, &QLineEdit::returnPressed, this, [this] { cmdSure->setFocus(); });
    // The text decides every row on each change: with four norms, "1,3" ticks rows 1 and 3 and
    // clears 2 and 4, including ticks set with the mouse. Nothing flows the other way, so ticking
    // in the grid leaves the text as it was.
    connect(txtSelect, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QSet<int> ticked = iteminfo::SelectedRows(text, list.rows() - 1);
        for (int r = 1; r < list.rows(); ++r)
            list.setText(r, 1, ticked.contains(r) ? QStringLiteral("-1") : QStringLiteral("0"));
    });

    auto* select = new QHBoxLayout;
    select->addWidget(label);
    select->addWidget(txtSelect, 1);
    select->addWidget(cmdSure);
    select->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vsfB, 1);
    layout->addWidget(lblBak);
    layout->addWidget(blueLine(this));
    layout->addLayout(select);
    layout->addWidget(new QLabel(QStringLiteral("多选时以逗号分隔如 1,2"), this));
    resize(twips(this, 4740), twips(this, 3630));
    // The design size was made for narrower borders: widened so that 定额名称 shows whole.
    grid::widenToShowColumns(*this, *vsfB);
}

void frmEditMsgB::showEvent(QShowEvent* event)
{
    if (!m_loaded)
        load();
    QDialog::showEvent(event);
}

void frmEditMsgB::load()
{
    m_loaded = true;
    // Drops the rows of an earlier call but keeps the heading; if the read below fails, the
    // heading is all that remains.
    list.setRows(1);
    QVector<iteminfo::AssociatedNorm> norms;
    try {
        // The lists stand in the first norm system, whatever the system of the entered norm.
        db::Connection* conn = editor::openNormSystem(1);
        if (conn && conn->isOpen())
            norms = iteminfo::ReadAssociatedNorms(*conn, GetWithKind);
    } catch (const std::exception&) {
        // The list stays empty.
    }
    list.setRows(1 + static_cast<int>(norms.size()));
    for (int i = 0; i < norms.size(); ++i) {
        const int r = i + 1;
        list.setText(r, 0, QString::number(r));
        // Each row starts without a tick, so calling load() again discards the selection even when
        // txtSelect still holds text.
        list.setText(r, 1, QStringLiteral("0"));
        list.setText(r, 2, norms[i].code);
        list.setText(r, 3, norms[i].name);
        list.setText(r, 4, QString::number(norms[i].dmId));
    }
}

void frmEditMsgB::showLabel()
{
    if (list.rows() < 2)
        return;
    // Without a current data row the label describes the first norm. The early return above
    // guarantees that row 1 exists.
    const int r = list.row() >= 1 && list.row() < list.rows() ? list.row() : 1;
    lblBak->setText(iteminfo::AssociatedLabel(list.text(r, 2), GetWithNumber));
}

QStringList frmEditMsgB::tickedCodes() const
{
    QStringList codes;
    for (int r = 1; r < list.rows(); ++r)
        if (modFuction::LeadingNumber(list.text(r, 1)) != 0)
            codes << list.text(r, 2);
    return codes;
}

void frmEditMsgB::cmdSure_Click()
{
    if (!m_loaded)
        load();
    const QStringList codes = tickedCodes();
    if (!codes.isEmpty() && m_editor) {
        // One quantity serves all ticked norms: an entered 10 with a ratio of 0.5 enters each of
        // them with 5. It is computed on OK, so it uses the inputs as they stand then.
        const double quantity = iteminfo::AssociatedQuantity(GetDENumber, GetWithNumber, modFuction::QuantityFormat);
        m_editor->insertAssociatedNorms(codes, quantity);
    }
    accept();
}
