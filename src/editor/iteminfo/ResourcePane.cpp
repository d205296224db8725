/*
 * Fills the item pane with the resources of the sheet's current norm row and prices them.
 * FillCJtoVsf drives the work: it copies the row's prices to the totals, lists the resources from
 * the norm database or a conversion file, lets FillSJPrice put in the unit work's market prices
 * and ends with CaleHJ for the amounts. The market page and the fee page are cached in grids with
 * a stamp of their file, and an index over the market page serves the price lookups. The norm
 * system position and fee key set during a fill are reused later for a mix's composition, so a
 * fill has to come first. The grids must have been set up by InitCJGrid before that.
 */
#include "editor/iteminfo/ResourcePane.h"
#include "libraries/data/NormConsumption.h"
#include "editor/iteminfo/PaneCells.h"

#include "editor/materials/InfoCJColumns.h"
#include "editor/materials/MarketPriceFiles.h"
#include "editor/materials/TempConversionFile.h"
#include "editor/pricing/NormModeFees.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "libraries/data/CompositionPrice.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <exception>
#include <optional>

namespace iteminfo {
namespace {

namespace CJ = InfoCJColumns;
namespace S = SheetColumns;
namespace SJ = materials::SJColumns;
using namespace panecells;

// The kind code of a mix. Its parts are listed in D_CJPB, and its price is worked out from them
// unless a market price is taken for the mix as a whole.
const QString kMixKind = QStringLiteral("BA");
// The plywood that the variant "[扣胶合板]" (mix mark -1) leaves out.
constexpr long kPlywoodId = 1357;

// The price lookups report a missing row through a marker value, so a result has to pass this test
// before it is used as a price.
bool isNoPrice(double price)
{
    return std::fabs(price - materials::kNoSJPrice) < 1e-12;
}

// The key a page row is matched by, each part its cell's number; a row whose parts are not all
// whole numbers never matches.
std::optional<materials::LineKey> pageRowKey(const grid::GridModel& sj, int row)
{
    long parts[4] = {};
    // The parts must stand in the order marketRow builds its key in: resource, norm system,
    // temporary number, fee key.
    const int cols[4] = {SJ::MaterialId, SJ::NormBase, SJ::TempLink, SJ::GroupKey};
    for (int i = 0; i < 4; ++i) {
        // wholeOf would cut an ID of 12.5 to 12 and so match another material; here such a row is
        // left out.
        const std::optional<long> v = materials::exactWhole(numberOf(sj.text(row, cols[i])));
        if (!v)
            return std::nullopt;
        parts[i] = *v;
    }
    return materials::LineKey{parts[0], parts[1], parts[2], parts[3]};
}

QString recordText(const db::Recordset& rs, const char* field)
{
    const QString name = QString::fromLatin1(field);
    return rs.isNull(name) ? QString() : rs.text(name);
}

// A null price or quantity counts as 0 in the calculations.
double recordNumber(const db::Recordset& rs, const char* field)
{
    const QString name = QString::fromLatin1(field);
    return rs.isNull(name) ? 0.0 : rs.number(name);
}

}  // namespace

// Null when the slot has no loaded editor or one that does not offer the item pane's interface.
ItemPaneEditor* ItemPaneEditorOfSlot(int slot)
{
    return dynamic_cast<ItemPaneEditor*>(editor::LoadedEditorOfSlot(slot));
}


void ResourcePane::bind(ItemPaneEditor* editor)
{
    // Compared before the new editor is assigned. Another editor may show messages again that were
    // already shown for the last one, while binding the same editor again keeps them silent.
    if (editor != m_editor.get())
        m_told.clear();
    m_editor = editor;
    clear();
}

// The grids are cut down to their header row and not reset, so the layout InitCJGrid gave them
// survives.
void ResourcePane::clear()
{
    emptyResources();
    resetTotals();
    txtMan = txtMate = txtMach = kOne;
    m_totalRow.setRows(std::min(m_totalRow.rows(), 1));
    m_sj.setRows(std::min(m_sj.rows(), 1));
    m_sjIndex.clear();
    // The stamps have to go together with the page contents. With an old stamp, loadPage would
    // report an emptied page as unchanged and it would stay empty.
    m_sjStamp = PageStamp();
    m_totalRowStamp = PageStamp();
    m_pb.setRows(std::min(m_pb.rows(), 1));
    pbVisible = false;
    m_modify = false;
    m_systemCode = 0;
    m_normIndex = 0;
    m_feeKey = 0;
    m_readyMix = false;
    m_missing.clear();
    // No main-material view survives: an emptied grid is never a list to store.
    m_zcLoaded = false;
    ZCModified = false;
    ZCPriceModified = false;
}

void ResourcePane::InitCJGrid()
{
    m_cj.clear();
    m_cj.setCols(CJ::Count);
    m_cj.setRows(1);
    m_cj.setFixedRows(1);
    m_cj.setFixedCols(0);
    // The cells the user may change are chosen cell by cell when an edit starts.
    m_cj.setEditable(true);
    const QStringList captions = CJ::headerCaptions();
    // One width per column in the column order. A width of 0 hides its column, so an entry
    // forgotten at the end would hide the last column.
    const int widths[CJ::Count] = {500, 800, 2500, 0, 500, 850, 850, 850, 850, 850, 0, 0, 0, 0, 0, 1000};
    for (int c = 0; c < CJ::Count; ++c) {
        m_cj.setText(0, c, captions.value(c));
        m_cj.setColWidth(c, widths[c]);
        m_cj.setColHidden(c, widths[c] == 0);
        m_cj.setFixedAlignment(c, grid::Alignment::CenterCenter);
        grid::Alignment a = grid::Alignment::LeftCenter;
        // The right alignment relies on the columns from NormQuantity to Price standing side by
        // side.
        if (c == CJ::Sequence || c == CJ::Unit)
            a = grid::Alignment::CenterCenter;
        else if ((c >= CJ::NormQuantity && c <= CJ::Price) || c == CJ::Amount)
            a = grid::Alignment::RightCenter;
        m_cj.setColAlignment(c, a);
    }

    m_total.clear();
    m_total.setCols(5);
    m_total.setRows(5);
    m_total.setFixedRows(1);
    m_total.setFixedCols(1);
    const int totalWidths[5] = {800, 1000, 1000, 0, 0};
    for (int c = 0; c < 5; ++c) {
        m_total.setColWidth(c, totalWidths[c]);
        m_total.setColHidden(c, totalWidths[c] == 0);
        m_total.setColAlignment(c, c == 0 ? grid::Alignment::CenterCenter : grid::Alignment::RightCenter);
        m_total.setFixedAlignment(c, grid::Alignment::CenterCenter);
    }
    m_total.setText(0, TotalGrid::MarketCol, QStringLiteral("市场"));
    m_total.setText(0, TotalGrid::NormCol, QStringLiteral("定额"));
    // The order of these labels is the order in which FillCJtoVsf writes its four prices, so the
    // two must change together.
    const QStringList labels = {QStringLiteral("单　价"), QStringLiteral("人工费"), QStringLiteral("材料费"),
                                QStringLiteral("机械费")};
    for (int r = 1; r <= 4; ++r)
        m_total.setText(r, 0, labels[r - 1]);

    // Only the frame is made here. The captions and widths come from InitPBGrid when the
    // composition is shown.
    m_pb.clear();
    m_pb.setCols(PBColumns::Count);
    m_pb.setRows(1);
    m_pb.setFixedRows(1);
    m_pb.setFixedCols(0);
    txtMan = txtMate = txtMach = kOne;
}

void ResourcePane::emptyResources()
{
    // Taking the smaller count keeps the header but does not add a row to a grid that has none
    // yet.
    m_cj.setRows(std::min(m_cj.rows(), 1));
}

void ResourcePane::resetTotals()
{
    for (int r = 1; r <= 4; ++r) {
        m_total.setText(r, TotalGrid::MarketCol, QString());
        m_total.setText(r, TotalGrid::NormCol, QString());
    }
}

// Looked up afresh on each call, because the editor may have closed or changed its tab in between.
// Tabs 1 and 2 stand for the pages vsfEdit(2) and vsfEdit(3); on other tabs there is no sheet and
// the callers stop.
const grid::GridModel* ResourcePane::sheet() const
{
    ItemPaneEditor* e = m_editor.get();
    if (!e || !e->isLoaded())
        return nullptr;
    const int tab = e->Tab();
    if (tab != 1 && tab != 2)
        return nullptr;
    return &e->pages().vsfEdit(tab + 1);
}

// Gives -1 when there is no sheet or when the current row is a heading or lies past the end.
int ResourcePane::sheetRow() const
{
    const grid::GridModel* s = sheet();
    if (!s)
        return -1;
    const int r = s->row();
    return r >= S::FirstDataRow && r < s->rows() ? r : -1;
}

// The whole text is the key, so the same failure on another file, or with another error, is still
// reported. bind forgets the texts when the editor changes.
void ResourcePane::tellOnce(const QString& text)
{
    if (m_told.contains(text))
        return;
    // Recorded before the box opens, so a refill that happens while it is open does not raise the
    // same message again.
    m_told.insert(text);
    ui::Warning(text, ui::kShortTitle);
}

// Reads a page only if its path, size or modification time differs from the stamp. Missing stands
// for an absent file and for one that cannot be read; in both cases the target keeps its old rows,
// and the caller has to empty it.
ResourcePane::PageRead ResourcePane::loadPage(const QString& path, grid::GridModel& target, PageStamp& stamp)
{
    const QFileInfo file(path);
    if (!file.isFile()) {
        stamp = PageStamp();
        return PageRead::Missing;
    }
    if (stamp.path == path && stamp.size == file.size() && stamp.modified == file.lastModified())
        return PageRead::Unchanged;
    // Loaded into a separate grid first, so a file that fails halfway does not damage the target.
    grid::GridModel loaded;
    const grid::FileResult result = grid::GridFile::load(path, loaded);
    if (!result) {
        // Dropping the stamp makes the next call try the file again.
        stamp = PageStamp();
        tellOnce(kLoadFailedText + QLatin1Char('\n') + QDir::toNativeSeparators(path) + QLatin1Char('\n') + result.error);
        return PageRead::Missing;
    }
    target = std::move(loaded);
    stamp = {path, file.size(), file.lastModified()};
    return PageRead::Loaded;
}

// SendKind 0 lists the resources from the norm database and 1 from the row's conversion file. With
// another value the list stays as it is and only its prices and amounts are worked out again.
void ResourcePane::FillCJtoVsf(int SendKind)
{
    m_modify = false;
    m_zcLoaded = false;
    pbVisible = false;
    if (!m_editor.get()) {
        // The editor the pane was bound to is gone: nothing of it is shown.
        clear();
        return;
    }
    const grid::GridModel* s = sheet();
    if (!s)
        return;
    txtMan = txtMach = txtMate = kOne;
    const int r = sheetRow();
    if (r < 0)
        return;
    // Rows without a record ID have no norm behind them. None of the early returns up to here
    // empties the list; clear does that.
    const long recordId = wholeOf(s->text(r, S::RecordId));
    if (recordId <= 0)
        return;
    m_missing.clear();
    m_systemCode = wholeOf(s->text(r, S::RowSystem));
    m_normIndex = editor::normSystemPosition(m_systemCode);
    const QString normName = s->text(r, S::Name);
    const QString normCode = s->text(r, S::Code);
    const long mixMark = wholeOf(s->text(r, S::Adjustment));
    // The two arrays run in step: entry i fills row i + 1 of the totals, once from the sheet's
    // current price and once from its base price.
    const int sheetCols[4] = {S::UnitPrice, S::LabourPrice, S::MaterialPrice, S::MachinePrice};
    const int baseCols[4] = {S::BaseUnitPrice, S::BaseLabourPrice, S::BaseMaterialPrice, S::BaseMachinePrice};
    for (int i = 0; i < 4; ++i) {
        m_total.setText(i + 1, TotalGrid::MarketCol, modFuction::FormatNumber(numberOf(s->text(r, sheetCols[i])), kAmount));
        m_total.setText(i + 1, TotalGrid::NormCol, modFuction::FormatNumber(numberOf(s->text(r, baseCols[i])), kAmount));
    }
    const QString workFolder = m_editor->slotRecord().WorkFolder;
    // Has to be loaded before FillSJPrice, which searches this page for the row's fee class. If it
    // is missing, the grid is emptied so that the fee classes of another unit work are not used.
    if (loadPage(QDir(workFolder).filePath(UnitWorkFiles::TotalFY), m_totalRow, m_totalRowStamp) == PageRead::Missing)
        m_totalRow.setRows(std::min(m_totalRow.rows(), 1));
    // Position 0 falls back to the first norm system.
    if (m_normIndex == 0)
        m_normIndex = 1;
    db::Connection* conn = nullptr;
    try {
        // A system that fails to open is handled like one that is not there, without a message.
        conn = editor::openNormSystem(m_normIndex);
    } catch (const std::exception&) {
        conn = nullptr;
    }
    if (!conn || !conn->isOpen()) {
        // Nothing of this norm can be listed; the previous row's resources must not stand for it.
        if (SendKind == 0 || SendKind == 1)
            emptyResources();
        return;
    }
    try {
        if (SendKind == 0) {
            fillFromNormDatabase(*conn, recordId, mixMark, normName, normCode);
        } else if (SendKind == 1) {
            const long n = wholeOf(s->text(r, S::ConversionFile));
            fillFromConversionFile(*conn, materials::TempConversionFile::path(workFolder, n));
        }
        // Prices come before amounts, because CaleHJ multiplies the price column as FillSJPrice
        // leaves it.
        FillSJPrice();
        CaleHJ();
    } catch (const std::exception& e) {
        tellOnce(kLoadFailedText + QLatin1Char('\n') + QString::fromUtf8(e.what()));
    }
}

// Reads the norm's lines first and then looks up each resource with a query of its own.
// Coefficient lines go to the three coefficient texts, resources become rows, and IDs the library
// does not know are collected for one message at the end.
void ResourcePane::fillFromNormDatabase(db::Connection& conn, long recordId, long mixMark, const QString& normName,
                                        const QString& normCode)
{
    struct Line {
        long mateId;
        long mateType;
        double number;
    };
    QVector<Line> lines;
    for (db::Recordset rs = conn.query(modSQL::SQLDSByDM(), {qlonglong(recordId)}); !rs.eof(); rs.moveNext())
        lines.push_back({static_cast<long>(rs.integer(QStringLiteral("MateID"))),
                         static_cast<long>(rs.integer(QStringLiteral("MateType"))), recordNumber(rs, "Number")});
    const modSQL::Query byId = modSQL::SQLCJById(GetCoreCode, GetBaseCoreCode, GetDJCode);
    grid::GridModel::BatchUpdate batch(m_cj);
    emptyResources();
    bool substituted = false;
    for (const Line& line : lines) {
        // Not resources: IDs -1, -2 and -3 carry the labour, material and machine coefficients,
        // the same numbering SaveConversion writes. Other lines of this sort, such as main
        // materials with type 4, are passed over.
        if (line.mateId < 1 || line.mateType > 3) {
            const QString number = QString::number(line.number, 'g', 15);
            if (line.mateId == -1)
                txtMan = number;
            else if (line.mateId == -2)
                txtMate = number;
            else if (line.mateId == -3)
                txtMach = number;
            continue;
        }
        db::Recordset rs = conn.query(byId.sql, byId.bind({qlonglong(line.mateId)}));
        if (rs.eof()) {
            m_missing.push_back(line.mateId);
            continue;
        }
        long id = line.mateId;
        // A positive mark is the ID of the mix chosen for the row. It replaces the first mix of
        // the norm only and takes over that line's quantity; further mixes stay as the library has
        // them.
        if (mixMark > 0 && !substituted && recordText(rs, "Kind") == kMixKind) {
            substituted = true;
            rs = conn.query(byId.sql, byId.bind({qlonglong(mixMark)}));
            if (rs.eof()) {
                // The mix the row was entered with is not in the library: the list stops here.
                m_missing.push_back(mixMark);
                break;
            }
            id = mixMark;
        }
        // The header is row 0, so the old row count is both the new row's index and its sequence
        // number, starting at 1.
        const int row = m_cj.rows();
        m_cj.setRows(row + 1);
        // SaveConversion takes the resource ID for its roll-up from the row data and the one for
        // the stored lines from the ID cell, so both must be set.
        m_cj.setRowData(row, qlonglong(id));
        m_cj.setText(row, CJ::Sequence, QString::number(row));
        m_cj.setText(row, CJ::Code, recordText(rs, "SysCode"));
        m_cj.setText(row, CJ::Name, recordText(rs, "Name"));
        m_cj.setText(row, CJ::Unit, recordText(rs, "Unit"));
        // The plywood stays visible in the list with a quantity of 0.00 and therefore adds nothing
        // to the total.
        const bool plywoodLeftOut = mixMark == -1 && id == kPlywoodId;
        const QString quantity = plywoodLeftOut ? modFuction::FormatNumber(0, kAmount)
                                                : modFuction::FormatNumber(line.number, kDbQuantity);
        m_cj.setText(row, CJ::NormQuantity, quantity);
        m_cj.setText(row, CJ::Quantity, quantity);
        m_cj.setText(row, CJ::BasePrice, modFuction::FormatNumber(recordNumber(rs, "CorePriceZ"), kDbPrice));
        const QString regional = modFuction::FormatNumber(recordNumber(rs, "CorePrice"), kDbPrice);
        m_cj.setText(row, CJ::RegionalPrice, regional);
        // The price starts as the regional one and keeps that value unless FillSJPrice finds
        // another.
        m_cj.setText(row, CJ::Price, regional);
        m_cj.setText(row, CJ::ResourceId, QString::number(id));
        // Kept beside the editable name so that CanEditCell can tell a renamed resource from a
        // library one.
        m_cj.setText(row, CJ::LibraryName, recordText(rs, "Name"));
        m_cj.setText(row, CJ::Kind, recordText(rs, "Kind"));
    }
    // Mark -2 sets labour and machine to a fixed factor and overrides coefficients read from the
    // norm's lines; material is not changed. The test for 制作 comes first, so a name that holds
    // both words gets 1.3 and not 1.35.
    if (mixMark == -2) {
        if (normName.contains(QStringLiteral("制作"))) {
            txtMan = txtMach = QStringLiteral("1.3");
        } else if (normName.contains(QStringLiteral("安装")) || normName.contains(QStringLiteral("安执"))) {
            txtMan = txtMach = QStringLiteral("1.35");
        }
    }
    if (!m_missing.isEmpty()) {
        QStringList ids;
        for (long id : m_missing)
            ids << QString::number(id);
        tellOnce(QStringLiteral("定额“%1”的材机在材机库中找不到（ID：%2），列出的材机不完整，不能据此换算。")
                     .arg(normCode, ids.join(QStringLiteral("、"))));
    }
}

// Shows the resources as the user left them, with fresh library prices where the row still follows
// the library. A file that does not exist gives an empty list without a message.
void ResourcePane::fillFromConversionFile(db::Connection& conn, const QString& path)
{
    emptyResources();
    if (!QFileInfo(path).isFile())
        return;
    grid::GridModel loaded;
    grid::FileResult result = grid::GridFile::load(path, loaded);
    // The code below reads cells by their fixed column, so a file with too few columns, or without
    // even a header row, is treated as one that failed to load.
    if (result && (loaded.cols() < CJ::Count || loaded.rows() < 1)) {
        result.ok = false;
        result.error = QStringLiteral("文件的列数不对。");
    }
    if (!result) {
        tellOnce(kLoadFailedText + QLatin1Char('\n') + QDir::toNativeSeparators(path) + QLatin1Char('\n') + result.error);
        return;
    }
    m_cj = std::move(loaded);
    // The loaded grid replaces the pane's own one entirely, so the setting made by InitCJGrid has
    // to be made again.
    m_cj.setEditable(true);
    // The file keeps the three coefficients in the header cell of the kind column.
    const materials::ConversionCoefficients k = materials::parseConversionCoefficients(m_cj.text(0, CJ::Kind));
    txtMan = QString::number(k.labour, 'g', 15);
    txtMate = QString::number(k.material, 'g', 15);
    txtMach = QString::number(k.machine, 'g', 15);
    const modSQL::Query byId = modSQL::SQLCJById(GetCoreCode, GetBaseCoreCode, GetDJCode);
    for (int r = 1; r < m_cj.rows(); ++r) {
        const long id = wholeOf(m_cj.text(r, CJ::ResourceId));
        if (id < 1)
            continue;
        db::Recordset rs = conn.query(byId.sql, byId.bind({qlonglong(id)}));
        // A resource the library no longer has keeps the prices stored in the file.
        if (rs.eof())
            continue;
        const QString regional = modFuction::FormatNumber(recordNumber(rs, "CorePrice"), kDbPrice);
        // A row with a temporary number keeps its own price and base price, and only its regional
        // price is renewed, unless its name contains a brace, in which case that stays too. A row
        // without one takes all three prices from the library. Quantities are never touched.
        if (wholeOf(m_cj.text(r, CJ::TempNumber)) != 0) {
            if (!m_cj.text(r, CJ::Name).contains(QLatin1Char('{')))
                m_cj.setText(r, CJ::RegionalPrice, regional);
        } else {
            m_cj.setText(r, CJ::Price, regional);
            m_cj.setText(r, CJ::RegionalPrice, regional);
            m_cj.setText(r, CJ::BasePrice, modFuction::FormatNumber(recordNumber(rs, "CorePriceZ"), kDbPrice));
        }
    }
}

// Maps each key to its row in the market page. The row numbers hold only for the page as it was
// loaded, so the index has to be rebuilt after each load and cleared whenever the page is emptied.
void ResourcePane::indexMarketPrices()
{
    m_sjIndex.clear();
    // A page too narrow to hold the key columns leaves the index empty, and no market price is
    // found.
    if (m_sj.cols() <= SJ::GroupKey)
        return;
    // Where several rows share a key, the first one wins.
    for (int r = 1; r < m_sj.rows(); ++r)
        if (const std::optional<materials::LineKey> key = pageRowKey(m_sj, r); key && !m_sjIndex.contains(*key))
            m_sjIndex.insert(*key, r);
}

void ResourcePane::FillSJPrice()
{
    const grid::GridModel* s = sheet();
    const int r = sheetRow();
    if (!s || r < 0)
        return;
    try {
        const long system = wholeOf(s->text(r, S::RowSystem));
        const long mark = wholeOf(s->text(r, S::Check));
        const long volume = wholeOf(s->text(r, S::Volume));
        const long chapter = wholeOf(s->text(r, S::Chapter));
        const long item = wholeOf(s->text(r, S::Item));
        const long measure = wholeOf(s->text(r, S::MeasureFlag));
        const long feeType = wholeOf(s->text(r, S::FeeType));
        // The mark in the check column decides how mixes are priced in the loop below: 0 from
        // their parts, 1 as a whole for the first one, 2 as a whole for all of them.
        m_readyMix = mark != 0;
        // Market prices are kept per fee key. In pricing mode 1 this is the row's fee class,
        // otherwise the norm system's position, so it must be settled before the first lookup.
        if (system != 0)
            m_feeKey = m_editor->slotRecord().PricingMode == 1
                           ? GetQFRow(system, volume, chapter, item, measure, feeType)
                           : m_normIndex;
        // Only the shown unit work's market prices apply: without its page there are none.
        const PageRead read =
            system == 0 ? PageRead::Missing
                        : loadPage(QDir(m_editor->slotRecord().WorkFolder).filePath(UnitWorkFiles::SC), m_sj, m_sjStamp);
        // Without the page the prices stay as the fill left them, and mixes are not worked out
        // from their parts either.
        if (read == PageRead::Missing) {
            m_sj.setRows(std::min(m_sj.rows(), 1));
            m_sjIndex.clear();
            m_sjStamp = PageStamp();
            return;
        }
        // An unchanged page still has a valid index, so only a fresh load pays for building it.
        if (read == PageRead::Loaded)
            indexMarketPrices();
        // A market price is shown in red. The base price is replaced only by a figure above zero;
        // otherwise the library's stays.
        const auto takeMarket = [this](int row, double price, long id, long t) {
            m_cj.setText(row, CJ::Price, modFuction::FormatNumber(price, kAmount));
            m_cj.setForeColor(grid::CellRange(row, CJ::Price), kRed);
            const double base = GetSJDEPrice(id, m_normIndex, t, m_feeKey);
            if (base > 0)
                m_cj.setText(row, CJ::BasePrice, modFuction::FormatNumber(base, kAmount));
        };
        for (int row = 1; row < m_cj.rows(); ++row) {
            const long id = wholeOf(m_cj.text(row, CJ::ResourceId));
            const long t = wholeOf(m_cj.text(row, CJ::TempNumber));
            const QString kind = m_cj.text(row, CJ::Kind);
            if (kind != kMixKind) {
                const double p = FindSJPrice(id, m_normIndex, t, m_feeKey);
                if (!isNoPrice(p))
                    takeMarket(row, p, id, t);
            } else if (t != 0 || mark == 2 || (mark == 1 && m_readyMix)) {
                const double p = FindSJPrice(id, m_normIndex, t, m_feeKey);
                // With mark 1 the first mix to come through here clears the flag, so a later mix
                // without a temporary number is priced from its parts. Mark 2 does not depend on
                // the flag.
                m_readyMix = false;
                if (!isNoPrice(p))
                    takeMarket(row, p, id, t);
            } else {
                const double p = TotalMixPrice(m_normIndex, id, editor::normSystemTotalKind(m_normIndex), m_feeKey);
                m_cj.setText(row, CJ::Price, modFuction::FormatNumber(p, kAmount));
                // Compared at two decimals because the regional price may show three. A regional
                // 185.254 against a price of 185.25 counts as equal and is not turned red.
                if (modFuction::Round2(numberOf(m_cj.text(row, CJ::RegionalPrice))) != modFuction::Round2(numberOf(m_cj.text(row, CJ::Price))))
                    m_cj.setForeColor(grid::CellRange(row, CJ::Price), kRed);
                const double base = GetSJDEPrice(id, m_normIndex, t, m_feeKey);
                if (base > 0)
                    m_cj.setText(row, CJ::BasePrice, modFuction::FormatNumber(base, kAmount));
            }
        }
    } catch (const std::exception&) {
        // The prices stay as far as they got.
    }
}

long ResourcePane::GetQFRow(long system, long volume, long chapter, long item, long measure, long feeType)
{
    // No template here: a unit work without its TotalFY page has no fee classes to find.
    return pricing::GetQFRow(m_totalRow, QString(), system, volume, chapter, item, measure, feeType);
}

// Row 0 is the header and never enters the index, so 0 can stand for no match. All four parts of
// the key have to agree.
int ResourcePane::marketRow(long id, long normSystem, long tempNumber, long feeKey) const
{
    return m_sjIndex.value(materials::LineKey{id, normSystem, tempNumber, feeKey}, 0);
}

double ResourcePane::FindSJPrice(long id, long normSystem, long tempNumber, long feeKey) const
{
    const int r = marketRow(id, normSystem, tempNumber, feeKey);
    return r > 0 ? numberOf(m_sj.text(r, SJ::MarketPrice)) : materials::kNoSJPrice;
}

double ResourcePane::GetSJDEPrice(long id, long normSystem, long tempNumber, long feeKey) const
{
    const int r = marketRow(id, normSystem, tempNumber, feeKey);
    // The index needs only the key columns, so the page may still lack the base price column; that
    // counts as no price.
    if (r <= 0 || m_sj.cols() <= SJ::BasePrice)
        return materials::kNoSJPrice;
    return numberOf(m_sj.text(r, SJ::BasePrice));
}

// Adds up the amounts after rounding, so the total agrees with the figures shown: two rows at
// 0.333 with a quantity of 1 give 0.33 + 0.33 = 0.66. A grid with only its header gets no total
// row.
void ResourcePane::CaleHJ()
{
    if (m_cj.rows() < 2)
        return;
    double total = 0;
    for (int r = 1; r < m_cj.rows(); ++r) {
        const QString amount =
            modFuction::FormatNumber(numberOf(m_cj.text(r, CJ::Price)) * numberOf(m_cj.text(r, CJ::Quantity)), kAmount);
        m_cj.setText(r, CJ::Amount, amount);
        total += numberOf(amount);
    }
    int last = m_cj.rows() - 1;
    // wholeOf reads a blank ID as 0, so the test for blank text keeps a row without an ID from
    // being taken for the total row. An existing total row is reused, and otherwise one is
    // appended.
    if (wholeOf(m_cj.text(last, CJ::ResourceId)) != CJ::TotalRowId || m_cj.text(last, CJ::ResourceId).trimmed().isEmpty()) {
        last = m_cj.rows();
        m_cj.setRows(last + 1);
        m_cj.setText(last, CJ::Name, CJ::TotalRowName);
        m_cj.setText(last, CJ::ResourceId, QString::number(CJ::TotalRowId));
    }
    m_cj.setText(last, CJ::Amount, modFuction::FormatNumber(total, kAmount));
}

// Prices each part of the mix with its market price, then its regional price, then 0, and leaves
// the sum and its rounding to MixPrice. Parts are looked up with temporary number 0, as they come
// from the library's composition. A failure shows a warning and returns 0, as does a norm system
// that cannot be opened.
double ResourcePane::TotalMixPrice(int normIndex, long mixId, int rounding, long feeKey)
{
    try {
        db::Connection* conn = editor::openNormSystem(normIndex);
        if (!conn)
            return 0;
        const modSQL::Query price = modSQL::SQLCJDJ(GetCoreCode, GetDJCode);
        std::vector<normlib::PricedLine> parts;
        for (db::Recordset rs = conn->query(QStringLiteral("select * from D_CJPB where MixMateID=?"), {qlonglong(mixId)});
             !rs.eof(); rs.moveNext()) {
            const long mateId = static_cast<long>(rs.integer(QStringLiteral("MateID")));
            double p = FindSJPrice(mateId, normIndex, 0, feeKey);
            if (isNoPrice(p)) {
                db::Recordset regional = conn->query(price.sql, price.bind({qlonglong(mateId)}));
                p = regional.eof() ? 0.0 : recordNumber(regional, "CorePrice");
            }
            parts.push_back({recordNumber(rs, "Number"), p});
        }
        return normlib::MixPrice(parts, rounding);
    } catch (const std::exception& e) {
        ui::Warning(kMixPriceErrorPrefix + QString::fromUtf8(e.what()));
        return 0;
    }
}

// An empty result means the composition may be shown; otherwise the text says why not. The header,
// rows out of range and resources that are not mixes are refused, as is a mix with a temporary
// number.
QString ResourcePane::mixProportionsRefusal(int row) const
{
    if (row < 1 || row >= m_cj.rows() || m_cj.text(row, CJ::Kind) != kMixKind)
        return kNoMixProportionsText;
    if (wholeOf(m_cj.text(row, CJ::TempNumber)) != 0 || m_readyMix)
        return kNoMixProportionsText;
    return QString();
}

void ResourcePane::InitPBGrid()
{
    m_pb.clear();
    m_pb.setCols(PBColumns::Count);
    m_pb.setRows(1);
    m_pb.setFixedRows(1);
    m_pb.setFixedCols(0);
    // Captions and widths go by column position, so both need one entry for each column; reading
    // past the captions would be out of range.
    const QStringList captions = {QStringLiteral("序号"), QStringLiteral("编码"), QStringLiteral("材料名称"),
                                  QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价"),
                                  QStringLiteral("合价")};
    const int widths[PBColumns::Count] = {500, 600, 2000, 500, 800, 700, 800};
    for (int c = 0; c < PBColumns::Count; ++c) {
        m_pb.setText(0, c, captions[c]);
        m_pb.setColWidth(c, widths[c]);
    }
    pbVisible = true;
}

// Lists the parts of the mix in the current row. It changes rows only, so InitPBGrid has to have
// made the columns and captions before.
void ResourcePane::LoadPBInfo()
{
    try {
        const int current = m_cj.row();
        if (current < 1 || current >= m_cj.rows())
            return;
        const long mixId = wholeOf(m_cj.text(current, CJ::ResourceId));
        db::Connection* conn = editor::openNormSystem(m_normIndex > 0 ? m_normIndex : 1);
        if (!conn)
            return;
        const modSQL::Query joined = modSQL::SQLCJJoinDJ(GetCoreCode, GetDJCode);
        // Emptied only once the norm system is open, so an earlier return leaves the previous list
        // in place.
        m_pb.setRows(1);
        for (db::Recordset rs = conn->query(QStringLiteral("select * from D_CJPB where MixMateID=?"), {qlonglong(mixId)});
             !rs.eof(); rs.moveNext()) {
            const long mateId = static_cast<long>(rs.integer(QStringLiteral("MateID")));
            db::Recordset m = conn->query(joined.sql, joined.bind({qlonglong(mateId)}));
            // A part without a library record is not listed, although TotalMixPrice still counts
            // it in the mix's price when it has a market price.
            if (m.eof())
                continue;
            const int r = m_pb.rows();
            m_pb.setRows(r + 1);
            m_pb.setText(r, PBColumns::Sequence, QString::number(r));
            m_pb.setText(r, PBColumns::Code, recordText(m, "SysCode"));
            m_pb.setText(r, PBColumns::Name, recordText(m, "Name"));
            m_pb.setText(r, PBColumns::Unit, recordText(m, "Unit"));
            const double number = recordNumber(rs, "Number");
            m_pb.setText(r, PBColumns::Quantity, QString::number(number, 'g', 15));
            // Uses the norm system and fee key of the last fill, so the parts show the prices the
            // mix was worked out with.
            double price = FindSJPrice(mateId, m_normIndex, 0, m_feeKey);
            if (isNoPrice(price))
                price = recordNumber(m, "CorePrice");
            m_pb.setText(r, PBColumns::Price, QString::number(price, 'g', 15));
            m_pb.setText(r, PBColumns::Amount,
                         modFuction::FormatNumber(numberOf(m_pb.text(r, PBColumns::Quantity)) * price, kAmount));
        }
    } catch (const std::exception& e) {
        ui::Warning(QString::fromUtf8(e.what()));
    }
}

// Code, name and quantity may always be changed. The three prices open up only once the name
// differs from the library's, that is, when the row has become a resource of the user's own. Only
// the prices need the row check, because only they read the grid.
bool ResourcePane::CanEditCell(const grid::GridModel& cj, int row, int col)
{
    switch (col) {
    case CJ::Code:
    case CJ::Name:
    case CJ::Quantity: return true;
    case CJ::BasePrice:
    case CJ::RegionalPrice:
    case CJ::Price: return row >= 0 && row < cj.rows() && cj.text(row, CJ::Name) != cj.text(row, CJ::LibraryName);
    default: return false;
    }
}

void ResourcePane::FindCJWinShowBelongDE(grid::GridModel& target, long mateId)
{
    // No norm system is set before the first fill or after clear, so the target shows no norms. If
    // the system cannot be opened later on, the target keeps what it had.
    if (m_normIndex < 1) {
        target.setRows(std::min(target.rows(), 1));
        return;
    }
    db::Connection* conn = editor::openNormSystem(m_normIndex);
    if (conn)
        normlib::FindCJUse(target, *conn, mateId, 0, 0);
}

}  // namespace iteminfo
