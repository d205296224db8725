/*
 * Lists explanation coefficients read from a norm system's database and passes the chosen code to
 * the editor, which changes the sheet. The list is filled at the first show, after the caller has
 * set GetSystemXH. The insert and clear buttons act on the current list row with the chosen scope
 * and close the dialog, while a double click inserts one item and leaves it open.
 */
#include "editor/dialogs/frmEdit_SMXS.h"

#include "editor/dialogs/BulkItemLists.h"
#include "editor/sheets/EditorEnvironment.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridWidget.h"
#include "storage/PrjWindowInfo.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

namespace {

// Columns that are read back from the list; they must match the positions load writes the code and
// the price to.
constexpr int kColCode = 1;
constexpr int kColPrice = 4;

}  // namespace

frmEdit_SMXS::frmEdit_SMXS(editor::BulkItemsEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : editor::ActiveBulkItemsEditor())
{
    setObjectName(QStringLiteral("frmEdit_SMXS"));
    setWindowTitle(QStringLiteral("说明系数"));
    list.setCols(10);
    list.setRows(1);
    list.setFixedRows(1);
    list.setFixedCols(1);
    list.setEditable(false);
    static const char* const captions[] = {"", "代号", "名称", "单位", "单价", "定额ID", "类型", "", "type", ""};
    // A width of 0 also hides the column, as the loop below shows: columns 5, 7, 8 and 9 are not
    // visible, though load still stores values in 5 and 7.
    static const int widths[] = {50, 500, 3500, 500, 800, 0, 500, 0, 0, 0};
    for (int c = 0; c < 10; ++c) {
        list.setText(0, c, QString::fromUtf8(captions[c]));
        list.setColWidth(c, widths[c]);
        list.setColHidden(c, widths[c] == 0);
    }
    vsfZC = new grid::GridWidget(&list, this);
    vsfZC->setObjectName(QStringLiteral("vsfZC"));
    connect(vsfZC, &QAbstractItemView::doubleClicked, this, [this] { insertOne(list.row()); });

    auto* locate = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("定位："), this);
    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    label->setBuddy(txtCode);
    locate->addWidget(label);
    locate->addWidget(txtCode, 1);
    // Moves to the row matching the typed text and scrolls it to the top; text that gives no row
    // leaves the selection unchanged.
    connect(txtCode, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (const std::optional<int> row = editor::LocatedListRow(text, list.rows())) {
            list.setCurrentCell(*row, kColCode);
            vsfZC->setTopRow(*row);
        }
    });

    auto* frame = new QGroupBox(QStringLiteral("插入位置:"), this);
    auto* frameLayout = new QHBoxLayout(frame);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        // Created without text, because the captions depend on the pricing mode, which is settled
        // only in load. The array index is the scope number returned by scope().
        optScope[static_cast<size_t>(i)] = new QRadioButton(frame);
        optScope[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optScope%1").arg(i));
        group->addButton(optScope[static_cast<size_t>(i)], i);
        frameLayout->addWidget(optScope[static_cast<size_t>(i)]);
    }

    cmdInsert = new QPushButton(QStringLiteral("插入(&S)"), this);
    cmdClear = new QPushButton(QStringLiteral("清除(&D)"), this);
    cmdClear->setToolTip(QStringLiteral("从整张编制表清除该说明系数（不论插入位置）"));
    cmdClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    connect(cmdInsert, &QPushButton::clicked, this, &frmEdit_SMXS::cmdInsert_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmEdit_SMXS::cmdClear_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* note = new QLabel(QStringLiteral("说明：插入或清除说明系数时请先定位或选中该系数。"), this);
    note->setStyleSheet(QStringLiteral("color: #800000;"));
    note->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(frame, 1);
    auto* column = new QVBoxLayout;
    column->addWidget(cmdInsert);
    column->addWidget(cmdClear);
    column->addWidget(cmdClose);
    buttons->addLayout(column);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(locate);
    layout->addWidget(vsfZC, 1);
    layout->addLayout(buttons);
    layout->addWidget(note);
    resize(560, 420);
}

// Loading waits for the first show because GetSystemXH is set after construction. Later shows keep
// the list, so changing the property then has no effect.
void frmEdit_SMXS::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
    QDialog::showEvent(event);
}

void frmEdit_SMXS::load()
{
    // Without an editor the value set by the caller stays and decides the captions.
    if (m_editor)
        GetJJKind = m_editor->slotRecord().PricingMode;
    const QStringList captions = editor::ExplanationScopeCaptions(GetJJKind);
    for (int i = 0; i < 3; ++i)
        optScope[static_cast<size_t>(i)]->setText(captions.at(i));
    // Checked before the early returns below, so a scope is chosen even when the list stays empty.
    optScope[0]->setChecked(true);
    std::vector<editor::ExplanationCoefficient> items;
    try {
        // GetSystemXH counts from 1; 0 or less opens no database.
        db::Connection* conn = GetSystemXH > 0 ? editor::openNormSystem(GetSystemXH) : nullptr;
        if (!conn || !conn->isOpen())
            return;  // no connection: the list stays empty
        // Read completely before the list is touched, so an exception leaves just the header row.
        items = editor::ReadExplanationCoefficients(*conn);
    } catch (const std::exception&) {
        return;
    }
    // One row more than there are items, for the header: 3 items give 4 rows, with item 0 in row 1
    // and item 2 in row 3.
    list.setRows(1 + static_cast<int>(items.size()));
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const editor::ExplanationCoefficient& item = items[static_cast<size_t>(i)];
        const int r = i + 1;
        list.setText(r, 1, item.code);
        list.setText(r, 2, item.name);
        list.setText(r, 3, item.unit);
        list.setText(r, 4, item.price);
        list.setText(r, 5, item.id);
        list.setText(r, 6, item.kind);
        list.setText(r, 7, item.ch);
        list.setRowHeight(r, 300);
    }
    if (list.rows() > 1)
        list.setCurrentCell(1, kColCode);
}

// Returns the index of the checked button, 0 to 2, and falls back to 0 when none is checked.
int frmEdit_SMXS::scope() const
{
    for (int i = 0; i < 3; ++i)
        if (optScope[static_cast<size_t>(i)]->isChecked())
            return i;
    return 0;
}

void frmEdit_SMXS::cmdInsert_Click()
{
    // With no valid row, no code or no editor nothing is inserted, yet the dialog still closes
    // with accept.
    if (const std::optional<int> row = editor::ChosenListRow(list.row(), list.rows())) {
        // The price takes part in deciding whether and which code is inserted, unlike in
        // insertOne, which looks at the code alone.
        const std::optional<long> code =
            editor::ExplanationCodeToInsert(list.text(*row, kColCode), list.text(*row, kColPrice));
        if (code && m_editor)
            m_editor->putExplanationItems(scope(), *code);
    }
    accept();
}

void frmEdit_SMXS::cmdClear_Click()
{
    // Items are cleared by their full code in the sheet, the list's code behind a fixed prefix:
    // "12" becomes "说明-12".
    if (const std::optional<int> row = editor::ChosenListRow(list.row(), list.rows()); row && m_editor)
        m_editor->clearExplanationItems(scope(), QStringLiteral("说明-") + list.text(*row, kColCode));
    accept();
}

// Handles the double click: no scope is used and the dialog stays open, so several items can be
// inserted in turn. Row 0 is the header and is refused, as is a code that yields no integer.
void frmEdit_SMXS::insertOne(int row)
{
    if (row < 1 || row >= list.rows() || !m_editor)
        return;
    const std::optional<long> code = checked::leadingInteger<long>(list.text(row, kColCode));
    if (!code)
        return;
    try {
        m_editor->putOneExplanationItem(*code);
    } catch (const std::exception&) {
        // A failed double-click insertion ends silently; rows already written stay.
    }
}
