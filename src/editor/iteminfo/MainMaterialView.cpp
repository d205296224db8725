// The pane's main-material view (display kind 3) and the store of a conversion into the norm
// library: what the pane writes into the norm system's database, over NormLibraryWrites.
#include "editor/iteminfo/NormDialogsEditor.h"
#include "editor/iteminfo/PaneCells.h"
#include "editor/iteminfo/NormLibraryWrites.h"
#include "editor/iteminfo/ResourcePane.h"

#include "editor/materials/InfoCJColumns.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

#include <exception>
#include <stdexcept>

namespace iteminfo {
namespace {

namespace CJ = InfoCJColumns;
namespace S = SheetColumns;
using namespace panecells;

const QString kNoMainMaterialText = QStringLiteral("未找到相应主材！");

// The grid's own number of a typed cell, rounded to a whole number (a code); 0 when none.
long roundedCode(const QString& text)
{
    // "12.6" becomes 13. A text without a number, or a number that does not fit a long, gives 0.
    return checked::roundedInteger<long>(modFuction::LeadingNumber(text.trimmed())).value_or(0);
}

void writeMainMaterial(grid::GridModel& cj, int row, const MainMaterialLine& line)
{
    cj.setText(row, CJ::Code, line.sysCode);
    cj.setText(row, CJ::Name, line.name);
    cj.setText(row, CJ::Unit, line.unit);
    // A missing price leaves the cells empty instead of showing 0.00. Both price cells get the
    // same text, because afterEditMainMaterial finds a typed price by comparing the two. The
    // quantity cells are not touched, so a row whose code is replaced keeps its quantity.
    const QString price = line.priceNull ? QString() : modFuction::FormatNumber(line.price, kAmount);
    cj.setText(row, CJ::RegionalPrice, price);
    cj.setText(row, CJ::Price, price);
    cj.setText(row, CJ::ResourceId, QString::number(line.mateId));
}

}  // namespace

void ResourcePane::LoadZCInfo()
{
    // All three flags fall before the first early return, so a row that cannot be loaded leaves
    // neither a list to store nor changes from the row before.
    m_zcLoaded = false;
    ZCModified = false;
    ZCPriceModified = false;
    const grid::GridModel* s = sheet();
    const int r = sheetRow();
    if (!s || r < 0)
        return;
    // The tab's sheet index and the parent row are remembered because RefreshDEZC works on them
    // later, when another tab may be in front. The norm whose materials are listed is the outline
    // parent of the current row; its record ID must be at least 1.
    m_zcGridIndex = m_editor->Tab() + 1;
    m_zcParentRow = s->outlineParent(r);
    m_zcNormId = m_zcParentRow >= S::FirstDataRow ? wholeOf(s->text(static_cast<int>(m_zcParentRow), S::RecordId)) : 0;
    if (m_zcParentRow < S::FirstDataRow || m_zcNormId < 1)
        return;
    m_systemCode = wholeOf(s->text(static_cast<int>(m_zcParentRow), S::RowSystem));
    m_normIndex = editor::normSystemPosition(m_systemCode);
    // A system code without a position falls back to the first norm system.
    if (m_normIndex == 0)
        m_normIndex = 1;
    resetTotals();
    db::Connection* conn = nullptr;
    try {
        conn = editor::openNormSystem(m_normIndex);
        if (!conn || !conn->isOpen() || editor::normSystem(m_normIndex).ZC != 1)
            return;
        // The lines are read before the grid is emptied, so an exception while reading leaves the
        // grid's rows alone.
        const QVector<MainMaterialLine> lines = ReadMainMaterials(*conn, m_zcNormId, GetCoreCode, GetDJCode);
        grid::GridModel::BatchUpdate batch(m_cj);
        emptyResources();
        for (const MainMaterialLine& line : lines) {
            const int row = m_cj.rows();
            m_cj.setRows(row + 1);
            // What the row stood for, so that a row the region does not price is stored as read.
            m_cj.setRowData(row, qlonglong(line.mateId));
            // Number and material ID are kept for a line that was not found too. Its other cells
            // stay blank, but the row can still be told apart from an empty one.
            m_cj.setText(row, CJ::Spare, QString::number(line.number, 'g', 15));
            if (!line.found)
                continue;
            writeMainMaterial(m_cj, row, line);
            const QString quantity = modFuction::FormatNumber(line.number, kDbQuantity);
            m_cj.setText(row, CJ::NormQuantity, quantity);
            m_cj.setText(row, CJ::Quantity, quantity);
        }
        // Set last, after every line is in the grid: a list cut short by an exception must not
        // count as loaded, or storing it would drop the remaining lines.
        m_zcLoaded = true;
    } catch (const std::exception&) {
        // The view ends silently; what it showed is not a list to store.
    }
}

bool ResourcePane::FindZCByCode(long code)
{
    // Fills the grid's current row, so the row being edited has to be current when this is called.
    // Row 0 holds the headings and is refused.
    const int row = m_cj.row();
    if (row < 1 || row >= m_cj.rows())
        return false;
    try {
        db::Connection* conn = normConnection();
        if (!conn || !conn->isOpen())
            return false;
        const MainMaterialLine line = FindMainMaterial(*conn, code, GetCoreCode, GetDJCode);
        if (!line.found)
            return false;
        writeMainMaterial(m_cj, row, line);
        // The row now stands for another material, so the ID kept with it since loading has to
        // change along with the cells.
        m_cj.setRowData(row, qlonglong(line.mateId));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ResourcePane::canEditMainMaterialCell(int row, int col) const
{
    return mainMaterialView() && row >= 1 && row < m_cj.rows()
           && (col == CJ::Code || col == CJ::Quantity || col == CJ::Price);
}

void ResourcePane::afterEditMainMaterial(int row, int col)
{
    if (!mainMaterialView() || row < 1 || row >= m_cj.rows())
        return;
    switch (col) {
    case CJ::Code:
        // A code that is found moves the cursor on to the price, and a price moves it to the code
        // of the next row, so a list can be typed without leaving the keyboard. An unknown code
        // brings the cursor back to its cell.
        if (FindZCByCode(roundedCode(m_cj.text(row, CJ::Code)))) {
            ZCModified = true;
            m_cj.setCurrentCell(row, CJ::Price);
        } else {
            ui::Warning(kNoMainMaterialText);
            m_cj.setCurrentCell(row, CJ::Code);
        }
        break;
    case CJ::Quantity:
        // Compared as numbers: typing 2.0 over a norm quantity of 2 is no change. Typing the old
        // value again does not take back a flag set earlier.
        if (modFuction::LeadingNumber(m_cj.text(row, CJ::Quantity)) != modFuction::LeadingNumber(m_cj.text(row, CJ::NormQuantity)))
            ZCModified = true;
        break;
    case CJ::Price:
        // Prices have a flag of their own because a changed price alone does not make TotalPriceZC
        // store the list.
        if (modFuction::LeadingNumber(m_cj.text(row, CJ::Price)) != modFuction::LeadingNumber(m_cj.text(row, CJ::RegionalPrice)))
            ZCPriceModified = true;
        if (row + 1 < m_cj.rows())
            m_cj.setCurrentCell(row + 1, CJ::Code);
        break;
    default: break;
    }
}

// A row added in the view: an empty row to type a main material's code into. No conversion of
// the editor row, which is a main-material row.
void ResourcePane::addMainMaterialRow(int row)
{
    if (!mainMaterialView())
        return;
    // A valid row gets the new one inserted above it; otherwise it goes to the end. With 5 rows,
    // row 2 gives position 2, while row 0 or 9 gives 5.
    const int at = row >= 1 && row < m_cj.rows() ? row : m_cj.rows();
    m_cj.insertRows(at, 1);
    RefreshCJXH();
    m_cj.setCurrentCell(at, CJ::Code);
    ZCModified = true;
}

void ResourcePane::deleteMainMaterialRow(int row)
{
    if (!mainMaterialView() || row < 1 || row >= m_cj.rows())
        return;
    m_cj.removeRows(row, 1);
    RefreshCJXH();
    // Only the grid has changed so far; the library follows when TotalPriceZC stores the list.
    ZCModified = true;
}

bool ResourcePane::SaveZCToDS()
{
    if (!mainMaterialView())
        return false;
    QString error;
    try {
        db::Connection* conn = normConnection();
        if (!conn || !conn->isOpen())
            return false;
        // StoreMainMaterials reports failure as a text, and an empty text means stored. An
        // exception is turned into such a text below, so both kinds of failure reach the user
        // through one warning.
        error = StoreMainMaterials(*conn, m_zcNormId, MainMaterialsOfGrid(m_cj));
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!error.isEmpty()) {
        ui::Warning(error);
        return false;
    }
    return true;
}

void ResourcePane::RefreshDEZC()
{
    ItemPaneEditor* e = m_editor.get();
    if (!e || !e->isLoaded() || m_zcGridIndex < EditorGrid::SubItems || m_zcGridIndex > EditorGrid::Measures)
        return;
    grid::GridModel& grid = e->pages().vsfEdit(m_zcGridIndex);
    // The editor may not offer this interface. The rows are then still refreshed, but the callback
    // does nothing.
    NormDialogsEditor* entry = editor::AreaEditor<NormDialogsEditor>(e);
    const int gridIndex = m_zcGridIndex;
    RefreshMainMaterialRows(grid, static_cast<int>(m_zcParentRow), [entry, gridIndex](int normRow) {
        if (entry)
            entry->reenterNormQuantity(gridIndex, normRow);
    });
}

void ResourcePane::TotalPriceZC()
{
    // The flags are copied and cleared before any other work, so a call made again while this one
    // runs finds nothing to do.
    const bool listChanged = ZCModified;
    const bool priceChanged = ZCPriceModified;
    ZCModified = false;
    ZCPriceModified = false;
    if (!mainMaterialView() || (!listChanged && !priceChanged))
        return;
    // The library is written before the editor's rows are refreshed, so the rows are never
    // refreshed for a list that failed to store. When only prices changed, nothing is stored; the
    // rows are refreshed and the user is told.
    if (listChanged && !SaveZCToDS())
        return;  // the library keeps its lines; the editor's rows stay as they are
    RefreshDEZC();
    if (!listChanged)
        ui::Warning(kMainMaterialPriceNotStoredText);
}

// ---- 存入换算库 ----

void ResourcePane::SaveToDB()
{
    const grid::GridModel* s = sheet();
    const int r = sheetRow();
    if (!s || r < 0 || GetShowKind == 3)
        return;
    // Record ID and kind are enough to decide whether the row can be saved; the remaining cells
    // are read after the user has agreed.
    ConversionRow row;
    row.recordId = wholeOf(s->text(r, S::RecordId));
    row.rowKind = wholeOf(s->text(r, S::RowKind));
    if (!isSavableConversionRow(row))
        return;
    if (!hasConversionResources(m_cj)) {
        ui::Warning(kNothingToSaveText);
        return;
    }
    if (ui::MsgBox(kSaveConversionQuestion, ui::Buttons::YesNo, ui::Icon::None) != ui::Answer::Yes)
        return;
    row.tome = wholeOf(s->text(r, S::Volume));
    row.chart = wholeOf(s->text(r, S::Chapter));
    row.item = wholeOf(s->text(r, S::Item));
    row.js = wholeOf(s->text(r, S::MeasureFlag));
    row.name = s->text(r, S::Name);
    row.unit = s->text(r, S::Unit);
    ConversionSaveResult result;
    try {
        db::Connection* conn = normConnection();
        // Thrown inside the try block, so a closed library takes the same path to the user as a
        // failed write.
        if (!conn || !conn->isOpen())
            throw std::runtime_error("定额库没有打开。");
        result = SaveConversion(*conn, row, m_cj, modFuction::LeadingNumber(txtMan), modFuction::LeadingNumber(txtMate),
                                modFuction::LeadingNumber(txtMach),
                                {GetCoreCode, GetBaseCoreCode, GetDJCode, editor::normSystemTotalKind(m_normIndex)});
    } catch (const std::exception& e) {
        result.status = ConversionSaveResult::Status::Failed;
        result.error = QString::fromUtf8(e.what());
    }
    // Each outcome ends in one message; a successful save names the code the conversion was stored
    // under.
    switch (result.status) {
    case ConversionSaveResult::Status::Saved: ui::Warning(result.code + kConversionSavedSuffix); break;
    case ConversionSaveResult::Status::NothingToSave: ui::Warning(kNothingToSaveText); break;
    case ConversionSaveResult::Status::Failed: ui::Warning(result.error); break;
    }
}

}  // namespace iteminfo
