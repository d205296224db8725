/*
 * Copies rows of a workbook sheet into one of three tables: the active editor's other-items page,
 * or one of two tables in the detail window that owns the dialog. The kind number sets the
 * captions and default columns of the five boxes, and together with the editor's pricing mode it
 * decides the target at import time. Loading replaces the preview grid only once a sheet has been
 * read. The import then passes through a chain of checks before anything is written. Only the page
 * is totalled and flagged for saving here.
 */
#include "imports/frmEdit_GetQTExcel.h"

#include "editor/measures/OtherItems.h"
#include "editor/measures/frmEdit_QTMX.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/frmEdit.h"
#include "imports/SheetSource.h"
#include "imports/core/SpreadsheetWriters.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "storage/StorageFolders.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

int boxNumber(const QLineEdit* box)
{
    return imports::columnOfBox(box->text());
}

}  // namespace

frmEdit_GetQTExcel::frmEdit_GetQTExcel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_GetQTExcel"));
    setWindowTitle(QStringLiteral("导入Excel文件"));
    auto* top = new QHBoxLayout;
    auto* browse = new QPushButton(QStringLiteral("浏览(&V)"), this);
    browse->setObjectName(QStringLiteral("cmdView"));
    browse->setAutoDefault(false);
    cmbSheet = new QComboBox(this);
    cmbSheet->setObjectName(QStringLiteral("cmbSheet"));
    top->addWidget(browse);
    top->addWidget(new QLabel(QStringLiteral("Sheet表:"), this));
    top->addWidget(cmbSheet, 1);

    auto* frame = new QGroupBox(QStringLiteral("对应列设置"), this);
    auto* boxes = new QHBoxLayout(frame);
    // The array holds the addresses of the member pointers, so the loop can create the boxes and
    // store them in the members. Its order must match the names beside it and the caption and
    // default arrays in setGetWindowKind, because all of them, like m_labels, share one index.
    QLineEdit** edits[] = {&txtCode, &txtName, &txtDW, &txtSL, &txtDJ};
    const char* names[] = {"txtCode", "txtName", "txtDW", "txtSL", "txtDJ"};
    for (int i = 0; i < 5; ++i) {
        m_labels[i] = new QLabel(frame);
        *edits[i] = new QLineEdit(frame);
        (*edits[i])->setObjectName(QString::fromLatin1(names[i]));
        (*edits[i])->setMaximumWidth(40);
        (*edits[i])->installEventFilter(this);
        boxes->addWidget(m_labels[i]);
        boxes->addWidget(*edits[i]);
    }

    // One fixed heading row stands for an empty preview, and cmdPut_Click treats it as nothing to
    // import.
    m_grid.setRows(1);
    m_grid.setCols(1);
    m_grid.setFixedRows(1);
    m_view = new grid::GridWidget(&m_grid, this);
    m_view->setObjectName(QStringLiteral("vsfExcel"));
    auto* del = new QPushButton(QStringLiteral("删行(&-)"), this);
    del->setObjectName(QStringLiteral("cmdDel"));
    del->setAutoDefault(false);
    cmdPut = new QPushButton(QStringLiteral("导入(&D)"), this);
    cmdPut->setObjectName(QStringLiteral("cmdPut"));
    cmdPut->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("关闭(&C)"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("注：在文本框内输入表格中与名称、单位等相对应的列号。"), this), 1);
    bottom->addWidget(del);
    bottom->addWidget(cmdPut);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addWidget(frame);
    layout->addLayout(bottom);
    resize(760, 520);
    connect(browse, &QPushButton::clicked, this, &frmEdit_GetQTExcel::OpenExcelFile);
    connect(del, &QPushButton::clicked, this, &frmEdit_GetQTExcel::cmdDel_Click);
    connect(cmdPut, &QPushButton::clicked, this, &frmEdit_GetQTExcel::cmdPut_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal fires for the user's choice only, so the calls that fill the list in
    // LoadWorkbook do not trigger another load.
    connect(cmbSheet, &QComboBox::activated, this, [this](int index) { ShowSheet(index); });

    // Gives the boxes their first captions and numbers. It has to come after the loop that creates
    // them, since setGetWindowKind uses every label and box without a null test.
    setGetWindowKind(0);
    const int slot = modMDI::activeEditorSlot();
    setTargetEditor(slot > 0 ? EditWindows.find(slot) : nullptr);
}

// Kinds other than the special items share the plain captions and the defaults of value 0, so
// day-work looks like the page here. Each call overwrites whatever has been typed into the boxes,
// so the kind should be set before the user edits them.
void frmEdit_GetQTExcel::setGetWindowKind(int kind)
{
    m_kind = kind;
    const bool special = kind == static_cast<int>(imports::OtherItemsKind::Special);
    const char* plain[] = {"序号列：", "名称列：", "单位列：", "数量列：", "单价列："};
    const char* items[] = {"名称列", "内容列", "单位列", "方法列", "金额列"};
    const imports::OtherItemsColumns c = imports::OtherItemsColumns::defaults(static_cast<imports::OtherItemsKind>(special ? 2 : 0));
    const int defaults[] = {c.code, c.name, c.unit, c.quantity, c.price};
    QLineEdit* edits[] = {txtCode, txtName, txtDW, txtSL, txtDJ};
    for (int i = 0; i < 5; ++i) {
        m_labels[i]->setText(QString::fromUtf8(special ? items[i] : plain[i]));
        edits[i]->setText(QString::number(defaults[i]));
    }
}

// Null or a widget of another class leaves no editor. cmdPut_Click then cannot be in norm mode and
// can only write to a detail table.
void frmEdit_GetQTExcel::setTargetEditor(QWidget* editor)
{
    m_editor = qobject_cast<frmEdit*>(editor);
}

// The values are matched by position: code, name, unit, quantity, price. The special items use the
// same fields under other captions, so their content column travels as name and their method
// column as quantity.
imports::OtherItemsColumns frmEdit_GetQTExcel::columns() const
{
    return {boxNumber(txtCode), boxNumber(txtName), boxNumber(txtDW), boxNumber(txtSL), boxNumber(txtDJ)};
}

// A table given through setDetailTable wins over the parent window. Without one, the parent must
// be a frmEdit_QTMX; otherwise the result is null and the import closes without writing.
grid::GridModel* frmEdit_GetQTExcel::detailTable() const
{
    if (m_detailTable)
        return m_detailTable;
    auto* host = qobject_cast<frmEdit_QTMX*>(parentWidget());
    if (!host)
        return nullptr;
    // Page 4 is the day-work table, page 3 the special items.
    return &host->details().page(m_kind == 1 ? 4 : 3);
}

void frmEdit_GetQTExcel::OpenExcelFile()
{
    // Opens in the program folder, never the working folder the program was started from.
    const QString chosen = ui::getOpenFileName(QStringLiteral("导入EXCEL文件..."), storage::AppPath(),
        QStringLiteral("Excel文件(*.xls;*.xlsx)|*.xls;*.xlsx|Excel文件(*.xls)|*.xls|Excel文件(*.xlsx)|*.xlsx"));
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).fileName().isEmpty()) {
        ui::MsgBox(QStringLiteral("文件名不能为空！"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return;
    }
    LoadWorkbook(chosen);
}

bool frmEdit_GetQTExcel::LoadWorkbook(const QString& path)
{
    // The old sheet names go before the read, so a failed workbook leaves the list empty.
    cmbSheet->clear();
    grid::GridModel loaded;
    const QString error = imports::loadSource(path, 0, loaded);
    if (!error.isEmpty()) {
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        // Nothing stale stays importable.
        grid::GridModel empty;
        empty.setRows(1);
        empty.setCols(1);
        empty.setFixedRows(1);
        m_grid = std::move(empty);
        m_file.clear();
        return false;
    }
    // The path is remembered only after a successful read, because ShowSheet uses it to read
    // further sheets.
    m_file = path;
    m_grid = std::move(loaded);
    cmbSheet->addItems(imports::sourceSheets(path, nullptr));
    cmbSheet->setCurrentIndex(0);
    return true;
}

void frmEdit_GetQTExcel::ShowSheet(int sheet)
{
    // Without a loaded workbook there is no path to read a sheet from.
    if (m_file.isEmpty())
        return;
    grid::GridModel loaded;
    if (const QString error = imports::loadSource(m_file, sheet, loaded); !error.isEmpty()) {
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    m_grid = std::move(loaded);
}

void frmEdit_GetQTExcel::cmdDel_Click()
{
    const int row = m_grid.row();
    if (row < 1 || row >= m_grid.rows())
        return;
    m_grid.removeRows(row);
    // Renumbers from the removed position: after row 2 of 4 goes, old rows 3 and 4 are labelled 2
    // and 3.
    for (int r = row; r < m_grid.rows(); ++r)
        m_grid.setText(r, 0, QString::number(r));
}

// Picks the target, then checks that there are rows, that the columns exist and that something
// would be imported, and only then asks about overwriting. Each earlier check leaves the target
// untouched.
void frmEdit_GetQTExcel::cmdPut_Click()
{
    const imports::OtherItemsColumns c = columns();
    // The pricing mode is tested before the kind, so a loaded editor with PricingMode 1 always
    // receives the rows in its page. The detail tables are considered only when this is false.
    const bool normMode = m_editor && m_editor->isLoaded() && m_editor->slotRecord().PricingMode == 1;
    imports::OtherItemsKind kind = imports::OtherItemsKind::Page;
    grid::GridModel* target = nullptr;
    if (normMode) {
        target = m_editor->vsfEdit(EditorGrid::OtherItems);
    } else if (m_kind == 1 || m_kind == 2) {
        kind = static_cast<imports::OtherItemsKind>(m_kind);
        target = detailTable();
    }
    // No workbook read, or a sheet of its heading alone: nothing to import, the target stays.
    if (!target || m_grid.rows() < 3) {
        // With rows() at 2 the grid holds its fixed row and one sheet row, taken as the sheet's
        // own heading, so the first importable row needs rows() of at least 3.
        accept();
        return;
    }
    // A column number that does not fit the preview keeps the dialog open, so the box can be
    // corrected.
    if (imports::refusedColumnBeyondPreview(m_grid, {c.code, c.name, c.unit, c.quantity, c.price}))
        return;
    if (!imports::hasOtherItemsToImport(m_grid, c, kind)) {
        accept();  // nothing to import: the target stays as it was
        return;
    }
    // Asked before the busy pointer is created, so the user does not answer the question under it.
    const imports::SheetFill fill = imports::askOverwrite();
    {
        BusyPointer busy;
        imports::OutOtherItems(*target, m_grid, c, kind, fill);
        // kind is still Page at this point only in norm mode, because any other way to keep it
        // leaves target null. That is why m_editor can be used below without another test.
        if (kind == imports::OtherItemsKind::Page) {
            // The page's amounts, subtotals and total follow the new rows at once.
            measures::TotalQTPrice(*target, editor::setting(editor::kSettingAmountFormat) == 0 ? QStringLiteral("0")
                                                                                              : QStringLiteral("0.00"));
            PrjWindowInfo& slot = m_editor->slotRecord();
            // The editor's record is flagged as changed only for the page. Rows written to a
            // detail table set no flag here.
            slot.NeedSave = -1;
            slot.NeedCollect = -1;
        }
    }
    accept();
}

// Enter in a column box fills the boxes after it as consecutive columns and moves on.
bool frmEdit_GetQTExcel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
        return QDialog::eventFilter(watched, event);
    // Read before the other boxes are rewritten, since their new numbers all count from this one.
    const int c = boxNumber(box);
    const auto set = [](QLineEdit* e, int n) { e->setText(QString::number(n)); };
    const auto go = [](QWidget* w) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    };
    // With 1 in the first box, Enter writes 2, 3 and 4 into the next three. The last box keeps its
    // number.
    if (box == txtCode) {
        set(txtName, c + 1), set(txtDW, c + 2), set(txtSL, c + 3);
        go(txtName);
    } else if (box == txtName) {
        set(txtDW, c + 1), set(txtSL, c + 2);
        go(txtDW);
    } else if (box == txtDW) {
        set(txtSL, c + 1);
        go(txtSL);
    } else if (box == txtSL) {
        go(cmdPut);
    } else {
        // The key is still swallowed, so it does not travel on to the dialog.
        return true;  // Enter in the price box does nothing
    }
    return true;
}
