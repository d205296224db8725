/*
 * Loads a spreadsheet or Word table into a preview grid, lets the user tidy it and hands it with
 * the chosen column numbers to the importer. A load fills a local model first and moves it into
 * m_grid only on success, while a failure empties the preview, the sheet list and the remembered
 * path together. The sheet list reloads from that path, so it works only after a file has loaded.
 * The tidy-up buttons change the preview in place and read the column boxes at the moment of the
 * click. The import button needs both a target editor and at least one row below the heading.
 */
#include "imports/frmEdit_GetExcel.h"

#include "editor/window/frmEdit.h"
#include "imports/SheetSource.h"
#include "imports/core/ImportTarget.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "storage/StorageFolders.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The import, the tidy-up buttons and the Enter handling all read a box through this helper, so a
// given text means the same column to each of them.
int boxNumber(const QLineEdit* box)
{
    return imports::columnOfBox(box->text());
}

}  // namespace

frmEdit_GetExcel::frmEdit_GetExcel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_GetExcel"));
    setWindowTitle(QStringLiteral("Excel、Word文件导入..."));
    auto* frame = new QGroupBox(QStringLiteral("对应列设置"), this);
    auto* boxes = new QHBoxLayout(frame);
    const auto box = [&](const char* object, const char* caption, const QString& text) {
        auto* edit = new QLineEdit(text, frame);
        edit->setObjectName(QString::fromLatin1(object));
        edit->setMaximumWidth(40);
        // The dialog sees each key before the box does, which is what lets eventFilter take over
        // Enter.
        edit->installEventFilter(this);
        boxes->addWidget(new QLabel(QString::fromUtf8(caption), frame));
        boxes->addWidget(edit);
        return edit;
    };
    // The presets describe a sheet with code, name, unit and quantity in columns 2 to 5. The
    // features and price boxes start empty because those two columns are optional.
    txtCode = box("txtCode", "编码列：", QStringLiteral("2"));
    txtName = box("txtName", "名称列：", QStringLiteral("3"));
    txtTZ = box("txtTZ", "特征列：", QString());
    txtDW = box("txtDW", "单位列：", QStringLiteral("4"));
    txtSL = box("txtSL", "数量列：", QStringLiteral("5"));
    txtDJ = box("txtDJ", "单价列：", QString());
    boxes->addWidget(new QLabel(QStringLiteral("Sheet表:"), frame));
    cmbSheet = new QComboBox(frame);
    cmbSheet->setObjectName(QStringLiteral("cmbSheet"));
    boxes->addWidget(cmbSheet, 1);

    // The empty preview is a single fixed heading row, which is why rows() > 1 serves elsewhere as
    // the test for having data.
    m_grid.setRows(1);
    m_grid.setCols(1);
    m_grid.setFixedRows(1);
    m_view = new grid::GridWidget(&m_grid, this);
    m_view->setObjectName(QStringLiteral("vsfExcel"));

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* object, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(object));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text
        // box could then press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* cmdView = button("cmdView", "浏览(&V)");
    QPushButton* cmdDel = button("cmdDel", "删行(&-)");
    QPushButton* cmdBM = button("cmdBM", "编码前补0");
    QPushButton* cmdMBDel = button("cmdMBDel", "编码删0");
    QPushButton* cmdHB = button("cmdHB", "名称分行合并");
    cmdPut = button("cmdPut", "导入(&D)");
    QPushButton* cmdClose = button("cmdClose", "关闭(&C)");
    auto* note = new QLabel(QStringLiteral("注：在文本框内输入表格中与编码、名称等相对应的列号。特征列和单价列如果不需要导入可以为空。"), this);
    note->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    layout->addWidget(note);
    resize(900, 560);

    connect(cmdView, &QPushButton::clicked, this, &frmEdit_GetExcel::OpenSourceFile);
    connect(cmdDel, &QPushButton::clicked, this, &frmEdit_GetExcel::cmdDel_Click);
    connect(cmdBM, &QPushButton::clicked, this, &frmEdit_GetExcel::cmdBM_Click);
    connect(cmdMBDel, &QPushButton::clicked, this, &frmEdit_GetExcel::cmdMBDel_Click);
    connect(cmdHB, &QPushButton::clicked, this, &frmEdit_GetExcel::cmdHB_Click);
    connect(cmdPut, &QPushButton::clicked, this, &frmEdit_GetExcel::cmdPut_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes only from a choice by the user. Filling the list or setting its
    // index in LoadSourceFile therefore does not load the first sheet a second time.
    connect(cmbSheet, &QComboBox::activated, this, [this](int index) { LoadExcelSheet(index); });

    const int slot = modMDI::activeEditorSlot();
    setTargetEditor(slot > 0 ? EditWindows.find(slot) : nullptr);
}

frmEdit_GetExcel::~frmEdit_GetExcel() = default;

// The cast yields null for a null pointer or a widget of another class, and the import button is
// then disabled. The constructor calls this last because it needs cmdPut and the prepared grid.
void frmEdit_GetExcel::setTargetEditor(QWidget* editor)
{
    m_editor = qobject_cast<frmEdit*>(editor);
    cmdPut->setEnabled(m_editor != nullptr && m_grid.rows() > 1);
}

imports::SpreadsheetColumns frmEdit_GetExcel::columns() const
{
    imports::SpreadsheetColumns c;
    c.code = boxNumber(txtCode);
    c.name = boxNumber(txtName);
    c.features = boxNumber(txtTZ);
    c.unit = boxNumber(txtDW);
    c.quantity = boxNumber(txtSL);
    c.price = boxNumber(txtDJ);
    return c;
}

// Clearing m_file matters as much as clearing the grid: LoadExcelSheet returns at once when the
// path is empty, so a failed file cannot be read again through the sheet list.
void frmEdit_GetExcel::clearPreview()
{
    cmbSheet->clear();
    grid::GridModel empty;
    empty.setRows(1);
    empty.setCols(1);
    empty.setFixedRows(1);
    m_grid = std::move(empty);
    m_file.clear();
    cmdPut->setEnabled(false);
}

void frmEdit_GetExcel::OpenSourceFile()
{
    // Opens in the program folder, never the working folder the program was started from.
    const QString chosen = ui::getOpenFileName(
        QStringLiteral("导入EXCEL文件..."), storage::AppPath(),
        QStringLiteral("Excel文件(*.xls;*.xlsx)|*.xls;*.xlsx|Excel文件(*.xls)|*.xls|Excel文件(*.xlsx)|*.xlsx|Word文件(*.docx)|*.docx|"
                       "Word 97-2003文件(*.doc)|*.doc"));
    if (chosen.isEmpty())
        return;  // cancelled
    if (QFileInfo(chosen).fileName().isEmpty()) {
        ui::MsgBox(QStringLiteral("文件名不能为空！"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return;
    }
    LoadSourceFile(chosen);
}

// Always starts with sheet index 0, matching the index the list is set to afterwards. Returns
// false after reporting an error, with the preview already cleared.
bool frmEdit_GetExcel::LoadSourceFile(const QString& path)
{
    grid::GridModel loaded;
    const QString error = imports::loadSource(path, 0, loaded);
    if (!error.isEmpty()) {
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        clearPreview();
        return false;
    }
    m_grid = std::move(loaded);
    m_file = path;
    // The sheet list is the file's: a Word document has none.
    cmbSheet->clear();
    const imports::SourceKind kind = imports::sourceKindOf(path);
    if (kind == imports::SourceKind::Xlsx || kind == imports::SourceKind::Xls) {
        cmbSheet->addItems(imports::sourceSheets(path, nullptr));
        cmbSheet->setCurrentIndex(0);
    }
    // Column 0 is left out of the fitting because it holds the row numbers, which cmdDel_Click
    // rewrites.
    for (int c = 1; c < m_grid.cols(); ++c)
        m_view->fitColumnWidth(c, 100);
    cmdPut->setEnabled(m_editor != nullptr && m_grid.rows() > 1);
    return true;
}

// Reads another sheet of the remembered file. An error here also drops the file itself, so the
// user has to browse for it again.
void frmEdit_GetExcel::LoadExcelSheet(int sheet)
{
    if (m_file.isEmpty())
        return;
    grid::GridModel loaded;
    const QString error = imports::loadSource(m_file, sheet, loaded);
    if (!error.isEmpty()) {
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        clearPreview();
        return;
    }
    m_grid = std::move(loaded);
    cmdPut->setEnabled(m_editor != nullptr && m_grid.rows() > 1);
}

void frmEdit_GetExcel::cmdDel_Click()
{
    const int row = m_grid.row();
    if (row < 1 || row >= m_grid.rows())
        return;
    m_grid.removeRows(row);
    // Rows below the removed one move up, so their numbers are rewritten from that position on.
    // Deleting row 3 of 5 turns old rows 4 and 5 into rows 3 and 4, and the loop labels them so.
    for (int r = row; r < m_grid.rows(); ++r)
        m_grid.setText(r, 0, QString::number(r));
}

void frmEdit_GetExcel::cmdBM_Click()
{
    imports::PadCodes(m_grid, boxNumber(txtCode));
}

void frmEdit_GetExcel::cmdMBDel_Click()
{
    imports::StripCodeZero(m_grid, boxNumber(txtCode));
}

void frmEdit_GetExcel::cmdHB_Click()
{
    imports::JoinNameLines(m_grid, boxNumber(txtCode), boxNumber(txtName));
    // Joining can lengthen the names, so the name column is fitted again.
    m_view->fitColumnWidth(boxNumber(txtName), 100);
}

void frmEdit_GetExcel::cmdPut_Click()
{
    // m_editor is a QPointer and turns null if the editor window is destroyed while the dialog is
    // open. The test must come before the dereference below.
    if (!m_editor || !m_editor->isLoaded())
        return;
    imports::EditorImportTarget target(*m_editor);
    // A refused import leaves the dialog open with its preview and column boxes intact, so the
    // user can correct them and try again. Every other outcome closes it.
    if (imports::PutSpreadsheet(target, m_grid, columns()) == imports::SpreadsheetOutcome::Refused)
        return;
    accept();
}

// Enter in a column box fills the boxes after it as consecutive columns and moves on.
bool frmEdit_GetExcel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    // The number is read once, before any box is rewritten, and the following boxes are all
    // counted from it.
    const int c = boxNumber(box);
    const auto set = [](QLineEdit* e, int n) { e->setText(QString::number(n)); };
    const auto go = [](QWidget* w) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    };
    // With 2 in the code box, Enter writes 3, 4, 5 and 6 into the name, features, unit and
    // quantity boxes. The price box is never filled this way.
    if (box == txtCode) {
        set(txtName, c + 1), set(txtTZ, c + 2), set(txtDW, c + 3), set(txtSL, c + 4);
        go(txtName);
    } else if (box == txtName) {
        set(txtTZ, c + 1), set(txtDW, c + 2), set(txtSL, c + 3);
        // The features box has just been given a number but is skipped by the focus, which goes
        // straight to the unit box.
        go(txtDW);
    } else if (box == txtTZ) {
        set(txtDW, c + 1), set(txtSL, c + 2);
        go(txtDW);
    } else if (box == txtDW) {
        set(txtSL, c + 1);
        go(txtSL);
    } else if (box == txtSL) {
        go(cmdPut);
    } else {
        return QDialog::eventFilter(watched, event);
    }
    // Reporting the key as handled keeps Enter from also reaching the box and the dialog's own
    // Enter handling.
    return true;
}
