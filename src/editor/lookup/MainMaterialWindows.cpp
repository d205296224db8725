/*
 * Implements three windows around MainMaterialPanel: a guide, a lookup dialog and a dialog that
 * edits the main materials linked to one norm. Each fills its panel when shown and then locates a
 * start code, in that order, because filling resets the current row. The guide and the lookup
 * dialog put a double-clicked material into the current row of the editor's sub-item sheet. The
 * third collects materials in its own grid m_ds and writes them to the database only when
 * confirmed. Without a norm database the panels still appear, but edits are not stored.
 */
#include "editor/lookup/MainMaterialWindows.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "editor/lookup/MainMaterialList.h"
#include "editor/lookup/MainMaterialPanel.h"
#include "editor/lookup/NormLinks.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

namespace Z = lookup::ZCColumns;

namespace {

using lookup::rowsOf;

// The dialogs sit at the right edge of the screen, 1500 twips below its top.
void moveToRightEdge(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Twips are 1/1440 inch: at 96 dpi, 1500 twips are 1500 * 96 / 1440 = 100 pixels.
    const int top = 1500 * window->logicalDpiY() / 1440;
    // QRect::right() is the last pixel inside the area, hence the + 1: on an area from 0 to 1919 a
    // window 400 wide goes to 1520 and ends at 1919. The frame counts towards the width, so this
    // is called from showEvent.
    window->move(area.right() - window->frameGeometry().width() + 1, area.top() + top);
}

// The code of a list row as the sheet takes it (its leading number).
qint32 listCode(const grid::GridModel& list, int row)
{
    // A code without a leading number becomes 0.
    return checked::leadingIntegerOr<qint32>(list.text(row, Z::Code), 0);
}

// Puts the main material of a list row into the current row of the editor's sub-item sheet.
bool putMaterial(lookup::LookupEditor* editor, const grid::GridModel& list, int row)
{
    // False means nothing further should be done: no loaded editor, no current data row in the
    // sheet, or a failure while filling. The list row is not checked here; the panel reports data
    // rows only.
    if (!editor || !editor->isLoaded())
        return false;
    const grid::GridModel& sheet = editor->pages().vsfEdit(EditorGrid::SubItems);
    const int r = sheet.row();
    if (r < SheetColumns::FirstDataRow || r >= sheet.rows())
        return false;
    try {
        // The quantity comes from the sheet row about to be filled, so what was already entered
        // there is handed on with the new material.
        editor->FillOneZC(listCode(list, row), r, lookup::SheetRowQuantity(sheet, r));
    } catch (const std::exception&) {
        return false;  // the editor tells its own failures
    }
    return true;
}

}  // namespace

// ---- frmZCGuide ----------------------------------------------------------------------------------

frmZCGuide::frmZCGuide(lookup::LookupEditor* editor, QWidget* parent)
    : QWidget(parent), m_editor(editor ? editor : lookup::ActiveLookupEditor())
{
    // Without an editor from the caller, the one active at construction is used; it is not looked
    // up again later.
    setObjectName(QStringLiteral("frmZCGuide"));
    setWindowTitle(QStringLiteral("主材"));
    m_panel = new MainMaterialPanel(lookup::ZCListKind::Guide, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    connect(m_panel, &MainMaterialPanel::rowActivated, this, &frmZCGuide::putIntoSheet);
    connect(m_panel, &MainMaterialPanel::priceWritten, this, &frmZCGuide::putPriceToInfo);
}

QVariant frmZCGuide::connection() const
{
    // The pointer travels as void*, and setConnection() unwraps exactly that type, so callers must
    // wrap it the same way. The window does not own the connection.
    return QVariant::fromValue(static_cast<void*>(m_conn));
}

void frmZCGuide::setConnection(const QVariant& value)
{
    m_conn = static_cast<db::Connection*>(value.value<void*>());
}

void frmZCGuide::load()
{
    // Set before anything can fail, so showEvent does not repeat a load that found no connection
    // or threw. The connection and caption therefore have to be set before the first show.
    m_loaded = true;
    if (!m_conn || !m_conn->isOpen())
        return;  // the find bar and an empty list
    try {
        // With no caption given, the null connection makes GuidePriceCaption return the one built
        // from the generation code.
        const QString caption = m_priceCaption.isEmpty() ? lookup::GuidePriceCaption(nullptr) : m_priceCaption;
        // The target names the same table and generation GuideRows reads, so an edited price
        // returns to the row it came from.
        m_panel->fill(lookup::GuideRows(*m_conn), caption, m_conn,
                      lookup::PriceTarget{QStringLiteral("Z"), lookup::kGuideGeneration});
        m_panel->ShowFindCJ(1, lookup::kGuideStartCode);
    } catch (const std::exception& e) {
        ui::Warning(QString::fromUtf8(e.what()));
    }
}

void frmZCGuide::ShowFindCJ(int kind, const QString& text)
{
    m_panel->ShowFindCJ(kind, text);
}

void frmZCGuide::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows keep the list as it is, with its filter and current row.
    if (!m_loaded)
        load();
}

void frmZCGuide::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmZCGuide::putIntoSheet(int row)
{
    lookup::LookupEditor* editor = m_editor.get();
    // The code box is reopened only after the material has really been put in.
    if (!putMaterial(editor, m_panel->list(), row))
        return;
    // The position is read again after the fill and not carried over from before it. Reopening
    // makes sense only when the user stands in the code column.
    const grid::GridModel& sheet = editor->pages().vsfEdit(EditorGrid::SubItems);
    if (sheet.col() == SheetColumns::Code)
        editor->reopenCodeBox(sheet.row());
}

void frmZCGuide::putPriceToInfo(int row, const QString& price)
{
    lookup::LookupEditor* editor = m_editor.get();
    if (!editor || !editor->isLoaded())
        return;
    const grid::GridModel& sheet = editor->pages().vsfEdit(EditorGrid::SubItems);
    const int r = sheet.row();
    // The price is passed on only while the sheet's current row is a main material. A kind cell
    // without a number reads as -1.
    if (r < SheetColumns::FirstDataRow || r >= sheet.rows()
        || checked::leadingIntegerOr<int>(sheet.text(r, SheetColumns::RowKind), -1) != static_cast<int>(SheetRowKind::MainMaterial))
        return;
    // The code is that of the edited list row, not the one in the sheet row.
    editor->showMainMaterialPrice(listCode(m_panel->list(), row), price);
}

// ---- frmEdit_ZCFind ------------------------------------------------------------------------------

frmEdit_ZCFind::frmEdit_ZCFind(lookup::LookupEditor* editor, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint), m_editor(editor ? editor : lookup::ActiveLookupEditor())
{
    setObjectName(QStringLiteral("frmEdit_ZCFind"));
    setWindowTitle(QStringLiteral("主材查询"));
    setModal(false);
    m_panel = new MainMaterialPanel(lookup::ZCListKind::Dialog, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_panel);
    // Given in twips: at 96 dpi the 5430 in width become 362 pixels and the 7365 in height 491.
    resize(5430 * logicalDpiX() / 1440, 7365 * logicalDpiY() / 1440);
    // The editor is fetched at each double click, and putMaterial does nothing when there is none.
    connect(m_panel, &MainMaterialPanel::rowActivated, this,
            [this](int row) { putMaterial(m_editor.get(), m_panel->list(), row); });
}

void frmEdit_ZCFind::setFillRecord(const QVariant& rows)
{
    // The rows are kept as handed over, because refill() builds the list from them again on each
    // show.
    m_rows = rows;
    refill();
}

void frmEdit_ZCFind::refill()
{
    db::Connection* conn = nullptr;
    // A system number of 0 or less means no database: the list is still filled, but the panel gets
    // no connection.
    if (m_systemXH > 0) {
        try {
            conn = editor::openNormSystem(m_systemXH);
        } catch (const std::exception&) {
            conn = nullptr;  // listed, not written
        }
    }
    m_panel->fill(rowsOf(m_rows), m_coreName + QStringLiteral("单价"), conn,
                  lookup::PriceTarget{m_djCode, m_coreCode});
    // Has to follow fill(), which makes row 1 current. When the code is not in the list, row 1
    // stays current.
    m_panel->ShowFindCJ(1, m_currentCode);
}

void frmEdit_ZCFind::ShowFindCJ(int kind, const QString& text)
{
    m_panel->ShowFindCJ(kind, text);
}

void frmEdit_ZCFind::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The inputs come in any order: the list is laid out again with all of them once shown.
    refill();
    moveToRightEdge(this);
}

void frmEdit_ZCFind::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // Escape is handled here and goes through close(); it does not reach QDialog's own key
        // handling.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- frmEdit_DEZC --------------------------------------------------------------------------------

frmEdit_DEZC::frmEdit_DEZC(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmEdit_DEZC"));
    setWindowTitle(QStringLiteral("定额关联主材"));
    txtDECode = new QLineEdit(this);
    txtDECode->setObjectName(QStringLiteral("txtDECode"));
    txtDECode->setReadOnly(true);
    txtDEName = new QLineEdit(this);
    txtDEName->setObjectName(QStringLiteral("txtDEName"));
    txtDEName->setReadOnly(true);
    // Gives the grid its layout before the widget is attached; load() repeats it once the core
    // name is known.
    lookup::InitDSGrid(m_ds, QString());
    vsfDS = new grid::GridWidget(&m_ds, this);
    vsfDS->setObjectName(QStringLiteral("vsfDS"));
    vsfDS->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    cmdAdd = new QPushButton(QStringLiteral("添加"), this);
    cmdDel = new QPushButton(QStringLiteral("移除"), this);
    cmdSure = new QPushButton(QStringLiteral("确定"), this);
    // Despite its name, cmdSave is the cancel button and is connected to reject(); saving is
    // connected to cmdSure.
    cmdSave = new QPushButton(QStringLiteral("取消"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDel->setObjectName(QStringLiteral("cmdDel"));
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_panel = new MainMaterialPanel(lookup::ZCListKind::Dialog, this);

    auto* head = new QHBoxLayout;
    head->addWidget(txtDECode);
    head->addWidget(txtDEName, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdDel, cmdSure, cmdSave})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(head);
    layout->addWidget(vsfDS, 2);
    layout->addLayout(buttons);
    layout->addWidget(m_panel, 3);
    resize(5445 * logicalDpiX() / 1440, 7395 * logicalDpiY() / 1440);

    m_ds.setEditable(true);
    // Only the number of a linked material is typed in; the other columns come from the list
    // below.
    connect(vsfDS, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) {
        if (e->col != lookup::DSColumns::Number)
            e->cancel = true;
    });
    connect(cmdAdd, &QPushButton::clicked, this, &frmEdit_DEZC::AddZC);
    connect(cmdDel, &QPushButton::clicked, this, &frmEdit_DEZC::RemoveZC);
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_DEZC::SaveDEZC);
    connect(cmdSave, &QPushButton::clicked, this, &QDialog::reject);
    // The row number can be ignored, because the panel sends its current row and AddZC() reads
    // that same row.
    connect(m_panel, &MainMaterialPanel::rowActivated, this, [this](int) { AddZC(); });
    connect(vsfDS, &QAbstractItemView::doubleClicked, this, [this] {
        // Double-clicking removes the row, except in the number column, where the user is about to
        // type.
        if (!vsfDS->isEditing() && m_ds.col() != lookup::DSColumns::Number)
            RemoveZC();
    });
    // Selecting a linked material makes the same code current in the panel below, if it is listed
    // there.
    connect(vsfDS, &QAbstractItemView::clicked, this, [this] {
        const int r = m_ds.row();
        if (r >= 1 && r < m_ds.rows())
            m_panel->ShowFindCJ(1, m_ds.text(r, lookup::DSColumns::Code));
    });
}

void frmEdit_DEZC::setFillRecord(const QVariant& rows)
{
    m_rows = rows;
    // Before the first show the rows are only stored, since load() fills the panel with them.
    // Afterwards they are shown at once, without locating the current code again.
    if (m_loaded)
        m_panel->fill(rowsOf(m_rows), m_coreName + QStringLiteral("单价"), connection(),
                      lookup::PriceTarget{m_djCode, m_coreCode});
}

db::Connection* frmEdit_DEZC::connection() const
{
    // Asked for anew by load(), setFillRecord() and SaveDEZC(). A norm system that cannot be
    // opened counts as no connection, so callers test for null and need no handler.
    try {
        return m_systemXH > 0 ? editor::openNormSystem(m_systemXH) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void frmEdit_DEZC::load()
{
    m_loaded = true;
    txtDECode->setText(m_deCode);
    txtDEName->setText(m_deName);
    lookup::InitDSGrid(m_ds, m_coreName);
    // Set again after InitDSGrid, so that the numbers can be typed whatever the new layout did to
    // the setting.
    m_ds.setEditable(true);
    db::Connection* conn = connection();
    // Filled before the connection is tested, so the materials can be browsed even when the links
    // cannot be read.
    m_panel->fill(rowsOf(m_rows), m_coreName + QStringLiteral("单价"), conn, lookup::PriceTarget{m_djCode, m_coreCode});
    m_panel->ShowFindCJ(1, m_currentCode);
    if (!conn)
        return;
    try {
        lookup::LoadDEZC(m_ds, *conn, m_deId);
    } catch (const std::exception&) {
        // Loading ends silently: the list shows what it read.
    }
}

void frmEdit_DEZC::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Loaded once only: loading again on a later show would lay m_ds out afresh and drop the
    // user's unsaved links.
    if (!m_loaded)
        load();
    moveToRightEdge(this);
}

void frmEdit_DEZC::ShowFindCJ(int kind, const QString& text)
{
    m_panel->ShowFindCJ(kind, text);
}

void frmEdit_DEZC::AddZC()
{
    // After a successful add the last row becomes current in its number column, ready for typing.
    // A refused add leaves the position alone.
    if (lookup::AddZC(m_ds, m_panel->list(), m_panel->list().row()))
        m_ds.setCurrentCell(m_ds.rows() - 1, lookup::DSColumns::Number);
}

void frmEdit_DEZC::RemoveZC()
{
    lookup::RemoveZC(m_ds);
}

void frmEdit_DEZC::SaveDEZC()
{
    db::Connection* conn = connection();
    if (!conn)
        return;
    try {
        // Adding and removing change just the grid; this call brings the list into the database
        // under the norm's ID.
        lookup::SaveDEZC(*conn, m_deId, m_ds);
    } catch (const std::exception& e) {
        // Nothing was changed: the dialog stays open with the user's list.
        ui::Warning(QString::fromUtf8(e.what()));
        return;
    }
    // Reached only after a save without an exception, so an accepted dialog means the links were
    // written.
    accept();
}
