// The conversion box beside the code box and its pick lists: the norm's common conversion
// variants, its alternative mixes and all mixes of its category; what the box commits.
#include "editor/entry/CodeEntry.h"
#include "editor/entry/CodeEntryShared.h"

#include "editor/sheets/EntryCells.h"
#include "editor/entry/EntryCore.h"
#include "editor/entry/NormRecord.h"
#include "editor/entry/TypedCode.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <cmath>
#include <utility>
#include <vector>

namespace editor {
namespace {

using namespace codeentry;

namespace C = SheetColumns;

const QString kInvalidInput = QStringLiteral("无效输入！");
// The entry is known by its empty number cell, not by this text: commit() opens the list of all
// mixes when the current row is below the title and its number reads 0.
const QString kAllMixesEntry = QStringLiteral("  显示所有配比材料");
// The lists' titles: what they offer, and that Enter with nothing chosen takes the plain norm.
const QString kVariantListTitle = QStringLiteral("换算子目（不选回车取原定额）");
const QString kMixListTitle = QStringLiteral("配合比换算（不选回车取原定额）");
const QString kDefaultMixCategory = QStringLiteral("B");
// The limit applies to what follows the prefix character, and 3000 itself still passes.
constexpr double kMaxBoxNumber = 3000;
constexpr int kListNumberCol = 0;
constexpr int kListTextCol = 1;
constexpr int kListIdCol = 2;
constexpr int kNoMixVolume = 10;  // volume 10, chapter 4 (formwork) offers no mixes
constexpr int kNoMixChapter = 4;

// The whole number a list row holds in its number column (0 for none).
long listNumber(const grid::GridModel& list, int row)
{
    // Row 0 is the title, so it yields 0 like a row outside the list; callers can pass the grid's
    // current row unchecked.
    if (row < 1 || row >= list.rows())
        return 0;
    return cells::whole(list, row, kListNumberCol);
}

// A pick list's size: `rows` entries with at most `maxInView` in view, in twips.
ListSize listSize(int width, int rowsInView, int extra)
{
    ListSize size;
    size.width = width;
    size.rowsInView = rowsInView;
    size.height = kPickListRowTwips * rowsInView + extra;
    return size;
}

}  // namespace

// ---- the box ----------------------------------------------------------------------------------------

void CodeEntry::openConversion(const QString& prefix)
{
    // The pick is dropped along with the old text. Otherwise a material picked for an earlier code
    // would be taken by commit() as soon as the new text happened to equal the old one.
    m_state.conversionShown = true;
    m_pickedMix.reset();
    setConversionText(prefix);
    m_state.focus = CodeEditorState::Focus::Conversion;
}

// Runs the change handler by hand, so text set by the lists passes the same checks as typed text.
// The handler calls back here with an empty string to clear the box; that nested call ends in its
// first branch, so the recursion stops there.
void CodeEntry::setConversionText(const QString& text)
{
    m_state.conversionText = text;
    txtHSCode_Change();
}

// Keeps the lists in step with the box. Empty text closes both lists and the box and hands the
// keyboard back to the code box; other text is read as one prefix character and a number, which
// moves the current row of the open variant list.
void CodeEntry::txtHSCode_Change()
{
    const QString text = m_state.conversionText;
    if (text.isEmpty()) {
        m_state.allMixListShown = false;
        m_state.variantListShown = false;
        m_state.conversionShown = false;
        m_state.codeNarrowed = false;
        m_state.selStart = static_cast<int>(m_state.text.size());
        m_state.selLength = 0;
        m_state.focus = CodeEditorState::Focus::Code;
        return;
    }
    // The first character is skipped as the prefix whatever it is: ".12" and "-12" both give "12".
    const QString number = text.mid(1);
    const double value = codeValue(number);
    // Clearing the text runs this handler again, which closes the box and the lists. The return is
    // needed because `text` still holds the refused value.
    if (value > kMaxBoxNumber) {
        warn(kInvalidInput);
        setConversionText(QString());
        return;
    }
    // A zero-padded number such as ".05" is the form the list of all mixes writes, so it must not
    // select entry 5 here. The current row goes to the title instead, while ".5" goes on to the
    // search below and finds entry 5.
    if (number.size() == 2 && number.at(0) == u'0') {
        vsfHS().setCurrentCell(0, kListTextCol);
        return;
    }
    const long n = checked::toIntegerOr<long>(value, 0);
    if (n > 0 && m_state.variantListShown) {
        // The row that number names: the lists show each entry's own number, which is what
        // is typed.
        int row = 0;
        // The first row with the number wins. Without a match `row` stays 0, so the title becomes
        // current and no entry counts as chosen.
        for (int r = 1; r < vsfHS().rows(); ++r)
            if (cells::number(vsfHS(), r, kListNumberCol) != 0 && listNumber(vsfHS(), r) == n) {
                row = r;
                break;
            }
        vsfHS().setCurrentCell(row, kListTextCol);
    }
}

void CodeEntry::txtHSCode_KeyPress(QChar& KeyAscii)
{
    // Refuses a second dot by handing a null character back through the reference. Only a box that
    // begins with a dot is guarded; after a "-" prefix a dot goes through.
    if (KeyAscii == u'.' && m_state.conversionText.startsWith(u'.'))
        KeyAscii = QChar();
}

// Arrow keys walk whichever list is open and copy its number into the box, Enter commits, and
// Escape closes the lists before it closes the boxes. A key that is used up is reported by setting
// KeyCode to 0, and an exception on the way becomes a warning.
void CodeEntry::txtHSCode_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    try {
        grid::GridModel& hs = vsfHS();
        hs.setCurrentCell(hs.row(), kListTextCol);
        switch (KeyCode) {
        case kKeyDown:
        case kKeyUp: {
            const bool down = KeyCode == kKeyDown;
            if (m_state.variantListShown) {
                const int row = hs.row();
                // Movement stays between row 1 and the last row. From the title Down reaches row
                // 1, but Up never returns to the title.
                if (down && row < hs.rows() - 1)
                    hs.setCurrentCell(row + 1, kListTextCol);
                else if (!down && row > 1)
                    hs.setCurrentCell(row - 1, kListTextCol);
                copyListNumberToBox();
                KeyCode = 0;
            } else if (m_state.allMixListShown) {
                moveAllMixRow(down ? 1 : -1);
                KeyCode = 0;
            }
            break;
        }
        case kKeyEscape:
            if (!m_state.variantListShown && !m_state.allMixListShown) {
                // No list to close: the boxes go and the cell keeps what it held, as Escape in
                // the code box does, so that nothing half-typed stays on screen.
                HideColForEdit();
                KeyCode = 0;
                break;
            }
            // With a list open, Escape closes only the list: the box and its text stay, and it
            // takes a second Escape to leave the entry.
            m_state.variantListShown = false;
            m_state.allMixListShown = false;
            if (m_state.focus == CodeEditorState::Focus::AllMixList)
                m_state.focus = CodeEditorState::Focus::Conversion;
            break;
        case kKeyEnter:
            KeyCode = 0;
            CommitConversion();
            break;
        default: break;
        }
    } catch (const std::exception&) {
        warn(kConversionFailed);
    }
}

// Moves one row within the entries and keeps the view on it. The number is copied even at either
// end, where the row doesn't move, so the box shows the current row after each arrow key.
void CodeEntry::moveAllMixRow(int step)
{
    grid::GridModel& all = vsfAllMixMate();
    const int row = all.row();
    int next = row;
    if (step > 0 && row < all.rows() - 1)
        next = row + 1;
    else if (step < 0 && row > 1)
        next = row - 1;
    if (next != row) {
        all.setCurrentCell(next, kListTextCol);
        // Reaching the last row in view makes that row the new top. With top row 1 and 10 rows in
        // view lastInView is 10, so the step from 9 to 10 scrolls row 10 to the top. The max()
        // keeps a size of 0 from putting lastInView above the top row.
        const int lastInView = m_state.allMixTopRow + std::max(m_state.allMixListSize.rowsInView, 1) - 1;
        if ((step > 0 && next >= lastInView) || (step < 0 && next <= m_state.allMixTopRow))
            m_state.allMixTopRow = next;
    }
    copyAllMixNumberToBox();
}

// The entry point for Enter and double clicks. It turns an exception from commit() into a warning
// and records the outcome in m_lastOutcome on both paths.
EntryOutcome CodeEntry::CommitConversion()
{
    EntryOutcome outcome;
    try {
        outcome = commit();
    } catch (const std::exception&) {
        warn(kConversionFailed);
        outcome = EntryOutcome::Warning;
    }
    m_lastOutcome = outcome;
    return outcome;
}

// Parses both boxes, finds the norm, resolves the mix and only then fills the row, so each refusal
// before the fill returns with the sheet untouched. The boxes are hidden and the cursor moved to
// the quantity only after the fill succeeded.
EntryOutcome CodeEntry::commit()
{
    grid::GridModel& hs = vsfHS();
    // 1. The last entry of the mix list (no number) opens the list of all mixes.
    if (m_state.variantListShown && hs.row() > 0 && cells::number(hs, hs.row(), kListNumberCol) == 0) {
        // When there are no mixes to list, the commit goes on with the text as it stands. This
        // test must come before anything clears variantListShown, which it relies on.
        if (ShowAllMixMate()) {
            m_state.variantListShown = false;
            m_state.allMixListShown = true;
            return EntryOutcome::AllMixesListed;
        }
    }
    // 2.
    m_state.allMixListShown = false;
    if (m_state.focus == CodeEditorState::Focus::AllMixList)
        m_state.focus = CodeEditorState::Focus::Conversion;

    // 3. Both boxes read as one code.
    TypedCode& code = m_core.code;
    // Code "4-1-1-1" with ".2" in the conversion box is parsed as "4-1-1-1.2". The parser takes
    // the string by reference, and step 9 writes it in the form the parser left it.
    QString joined = m_state.text + m_state.conversionText;
    if (!m_core.GetInputinfo(joined))
        return EntryOutcome::Warning;

    // 4. The norm or variant.
    db::Connection& conn = currentSystem();
    const RegionInfo& region = m_core.region();
    const modSQL::Query q = modSQL::SQLDMByCode(region.CoreCode, region.BaseCode, region.DJCode);
    std::optional<NormRecord> norm;
    {
        // The block ends the recordset before the mix lookup uses the same connection; `norm`
        // stays empty when no row matches.
        db::Recordset rs = conn.query(q.sql, q.bind({static_cast<qlonglong>(code.mlTomeCode),
                                                     static_cast<qlonglong>(code.mlChartCode),
                                                     static_cast<qlonglong>(code.mlNuchaCode), code.miHSCode}));
        if (!rs.eof())
            norm = readNormRecord(rs);
    }
    if (!norm) {
        warn(kNormMissing);
        selectAllCode();
        return EntryOutcome::NotFound;
    }

    // 6. The mix. A pick from the list of all mixes is that material, whatever alternative its
    // number would name; a number that names no material is refused.
    const long m = code.mlMixMateSysCode;
    // 0 means the norm keeps its own mix. The selectors -1 and -2 are adjustments rather than
    // materials and reach FillOneDE unchanged.
    long mixId = 0;
    if (m == -1 || m == -2) {
        mixId = m;
    } else if (m > 0) {
        // The pick counts only while the box still holds exactly the text it wrote. After picking
        // ".12", Enter takes that material's ID; once the text is edited to ".13", the number is
        // looked up by mixOfSelector() instead.
        if (m_pickedMix && m_pickedMix->text == m_state.conversionText && m_pickedMix->materialId > 0)
            mixId = static_cast<long>(m_pickedMix->materialId);
        else
            mixId = mixOfSelector(conn, norm->ID, m, true);
        if (mixId == 0) {
            warn(kConversionFailed);
            return EntryOutcome::Warning;
        }
    }

    // 7, 8. The quantity and the fill.
    grid::GridModel& g = sheet();
    // The row is read once, before the fill, and the later steps use R. `quantity` and `multiple`
    // are plain variables because FillOneDE writes its results back into them.
    const int R = g.row();
    double quantity = quantityForNorm(R);
    double multiple = code.mdBS;
    if (!m_core.FillOneDE(conn, *norm, mixId, multiple, quantity)) {
        warn(kConversionFailed);
        return EntryOutcome::Warning;
    }

    // 9. A prefix left without its number chose nothing ("4-1-1-1" taken as offered after its
    // mixes were listed): the code shows what was chosen, never a bare "." or "-" at its end.
    if (code.mlCurSystemXH != kSystemKeepingFillCode) {
        // "4-1-1-1." loses its dot here. If a mix number or variant was chosen, the trimmed code
        // is written behind the system letter, as in "4-1-1-1.2"; otherwise the cell gets the code
        // box's text alone.
        QString written = joined;
        while (written.endsWith(u'.') || written.endsWith(u'-'))
            written.chop(1);
        g.setText(R, C::Code, m > 0 || code.miHSCode > 0 ? code.msSystemLetter + written : m_state.text);
    }
    if (code.miCodeMark == 1)
        Makeconcret(1, 1);
    m_state.variantListShown = false;
    HideColForEdit();
    m_state.focus = CodeEditorState::Focus::Grid;
    g.setCurrentCell(R, m_core.quantityColumn());
    priceFilledQuantity(R);
    renumber();
    return EntryOutcome::RowFilled;
}

// ---- the lists ----------------------------------------------------------------------------------------

bool CodeEntry::ShowCommHSWarning()
{
    // Fills the list but does not show it: the result says whether there is something to offer,
    // and ShowHSLst() sets the flags that make it visible.
    const TypedCode& code = m_core.code;
    db::Connection& conn = currentSystem();
    // The WHERE on D_DMDJZ drops norms without a price row for the region's base code, despite the
    // LEFT JOIN. HSCode>0 leaves out the plain norm, which is offered through the title row
    // instead.
    db::Recordset rs = conn.query(
        QStringLiteral("SELECT D_DM.ID, D_DM.Name, D_DM.HSCode FROM D_DM LEFT JOIN D_DMDJZ ON D_DM.ID=D_DMDJZ.DMID"
                       " WHERE D_DMDJZ.CoreCode=? AND D_DM.TomeCode=? AND D_DM.ChartCode=? AND D_DM.NuchaCode=?"
                       " AND D_DM.HSCode>0 ORDER BY D_DM.HSCode, D_DM.ID"),
        {m_core.region().BaseCode, static_cast<qlonglong>(code.mlTomeCode), static_cast<qlonglong>(code.mlChartCode),
         static_cast<qlonglong>(code.mlNuchaCode)});
    struct Variant {
        qint64 id;
        QString name;
        long number;
    };
    std::vector<Variant> variants;
    // The result is read whole before the grid is touched, so when there are no variants the list
    // keeps its previous content.
    for (; !rs.eof(); rs.moveNext())
        variants.push_back({rs.integer(0), rs.isNull(1) ? QString() : rs.text(1), static_cast<long>(rs.integer(2))});
    if (variants.empty())
        return false;

    grid::GridModel& hs = vsfHS();
    InitVsf(hs);
    const int n = static_cast<int>(variants.size());
    hs.setRows(n + 1);
    // One variant gets a single bare row at the present width. Two to eight are shown in full;
    // from nine on, seven are in view and the rest must be scrolled to.
    if (n == 1)
        m_state.variantListSize = {m_state.variantListSize.width, kPickListRowTwips, 1};
    else if (n <= 8)
        m_state.variantListSize = listSize(2890, n, 40);
    else
        m_state.variantListSize = listSize(3180, 7, 40);
    for (int j = 0; j < n; ++j) {
        const Variant& v = variants[size_t(j)];
        const int r = j + 1;
        hs.setText(r, kListNumberCol, QString::number(v.number));
        hs.setText(r, kListTextCol, QString::number(v.number) + u'.' + v.name);
        // For variants this column holds a fixed "1" and the norm's ID is in the row data; in the
        // mix list the same column holds the material's ID.
        hs.setText(r, kListIdCol, QStringLiteral("1"));
        hs.setRowData(r, v.id);
    }
    hs.setText(0, kListTextCol, kVariantListTitle);
    // Starting on the title rather than row 1 means that Enter pressed at once selects no variant.
    hs.setCurrentCell(0, kListTextCol);
    return true;
}

// Offers other mixes for the norm SendDMID and, unlike ShowCommHSWarning(), shows the list itself.
// False means there is nothing to offer: no mix line in the norm, the excluded chapter, no mixes
// found, or a failed read, which is silent here.
bool CodeEntry::ShowMixMateWarning(qint64 SendDMID)
{
    const TypedCode& code = m_core.code;
    if (code.mlTomeCode == kNoMixVolume && code.mlChartCode == kNoMixChapter)
        return false;
    try {
        db::Connection& conn = currentSystem();
        qint64 ownMix = 0;
        {
            db::Recordset ds =
                conn.query(QStringLiteral("SELECT MateID FROM D_DS WHERE DMID=? AND MateType=3"), {SendDMID});
            if (ds.eof())
                return false;
            ownMix = ds.integer(0);
        }
        std::vector<std::pair<qint64, long>> alternatives;  // MixMateID, Code
        {
            db::Recordset zh =
                conn.query(QStringLiteral("SELECT MixMateID, Code FROM D_ZH WHERE DMID=? ORDER BY Code"), {SendDMID});
            for (; !zh.eof(); zh.moveNext())
                alternatives.emplace_back(zh.integer(0), checked::toIntegerOr<long>(zh.number(1), 0));
        }
        {
            db::Recordset own = conn.query(QStringLiteral("SELECT Name, SysCode FROM D_CJ WHERE ID=?"), {ownMix});
            if (!own.eof()) {
                const double sysCode = own.number(1);
                db::Recordset ranges = conn.query(QStringLiteral("SELECT Kind, StartPB, EndPB FROM D_PBIndex"));
                // The first range that holds the mix's SysCode, both ends included, gives the
                // category for ShowAllMixMate(). A Null Kind becomes empty, which that method
                // replaces with its default category.
                for (; !ranges.eof(); ranges.moveNext())
                    if (ranges.number(1) <= sysCode && sysCode <= ranges.number(2)) {
                        msMixMateCode = ranges.isNull(0) ? QString() : ranges.text(0).trimmed();
                        break;
                    }
            }
        }

        const int n = static_cast<int>(alternatives.size());
        // Without alternatives of its own the norm goes straight to the list of all mixes.
        if (n == 0) {
            if (!ShowAllMixMate())
                return false;
            ShowAllHSLst();
            return true;
        }
        // A material's mix number is its SysCode less this start: with a start of 1000, SysCode
        // 1012 would be mix 12.
        const long start = normSystem(static_cast<int>(code.mlCurSystemXH)).MixmateStart;
        grid::GridModel& hs = vsfHS();
        InitVsf(hs);
        hs.setRows(n + 1);
        // The size counts one row more than the alternatives, for the "all mixes" entry appended
        // below.
        m_state.variantListSize = listSize(n > 8 ? 3180 : 2890, n + 1, 40);
        for (int j = 0; j < n; ++j) {
            const auto& [mixId, number] = alternatives[size_t(j)];
            db::Recordset cj = conn.query(QStringLiteral("SELECT Name, SysCode FROM D_CJ WHERE ID=?"), {mixId});
            if (cj.eof())
                continue;  // an alternative without its material stays an empty row
            const int r = j + 1;
            hs.setText(r, kListNumberCol, QString::number(number));
            hs.setText(r, kListTextCol,
                       u'.' + QString::number(number) + u' ' + (cj.isNull(0) ? QString() : cj.text(0)));
            hs.setText(r, kListIdCol, QString::number(mixId));
            hs.setRowData(r, mixId);
            // The mix number the list of all mixes shows for this material.
            miMixMateRow = checked::toIntegerOr<long>(cj.number(1), 0) - start;
        }
        // The number cell is left unset on purpose: that is how commit() tells this entry from a
        // real alternative.
        const int last = hs.addItem();
        hs.setText(last, kListTextCol, kAllMixesEntry);
        hs.setText(0, kListTextCol, kMixListTitle);
        hs.setCurrentCell(0, kListTextCol);
        ShowHSLst();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Loads the mixes of category msMixMateCode and closes the variant list, but leaves showing the
// new list to the caller: commit() sets the flag itself and ShowMixMateWarning() uses
// ShowAllHSLst(). On false neither the grid nor the flags have changed.
bool CodeEntry::ShowAllMixMate()
{
    if (msMixMateCode.isEmpty())
        msMixMateCode = kDefaultMixCategory;
    db::Connection& conn = currentSystem();
    std::vector<std::pair<qlonglong, qlonglong>> ranges;
    {
        db::Recordset rs =
            conn.query(QStringLiteral("SELECT StartPB, EndPB FROM D_PBIndex WHERE Kind=?"), {msMixMateCode});
        for (; !rs.eof(); rs.moveNext())
            ranges.emplace_back(rs.integer(0), rs.integer(1));
    }
    if (ranges.empty())
        return false;
    QString sql = QStringLiteral("SELECT ID, SysCode, Name FROM D_CJ WHERE ");
    QVariantList params;
    // Each range adds one condition and two parameters in the same order, so two ranges give four
    // placeholders and four values. The values are bound; only fixed text goes into the SQL.
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(" OR ");
        sql += QStringLiteral("(SysCode>=? AND SysCode<=? AND Kind='BA')");
        params << ranges[i].first << ranges[i].second;
    }
    sql += QStringLiteral(" ORDER BY SysCode");
    struct Mix {
        qint64 id;
        long number;
        QString name;
    };
    std::vector<Mix> mixes;
    const long start = normSystem(static_cast<int>(m_core.code.mlCurSystemXH)).MixmateStart;
    {
        db::Recordset rs = conn.query(sql, params);
        for (; !rs.eof(); rs.moveNext())
            mixes.push_back({rs.integer(0), checked::toIntegerOr<long>(rs.number(1) - start, 0),
                             rs.isNull(2) ? QString() : rs.text(2)});
    }
    if (mixes.empty())
        return false;

    grid::GridModel& all = vsfAllMixMate();
    InitVsf(all);
    const int n = static_cast<int>(mixes.size());
    all.setRows(n + 1);
    // Looks for the row whose number equals miMixMateRow, so the list opens at a mix
    // ShowMixMateWarning() noted. With no match it opens at row 1, not at the title.
    int remembered = 0;
    for (int j = 0; j < n; ++j) {
        const Mix& mix = mixes[size_t(j)];
        const int r = j + 1;
        const QString number = QString::number(mix.number);
        all.setText(r, kListNumberCol, number);
        all.setText(r, kListTextCol,
                    u'.' + (mix.number <= 10 ? QStringLiteral("0") + number : number) + u' ' + mix.name);
        all.setText(r, kListIdCol, QString::number(mix.id));
        all.setRowData(r, mix.id);
        if (mix.number == miMixMateRow)
            remembered = r;
    }
    // Titled as the list of the norm's own alternatives is: the same choice, the same Enter.
    all.setText(0, kListTextCol, kMixListTitle);
    const int shown = remembered > 0 ? remembered : 1;
    all.setCurrentCell(shown, kListTextCol);
    m_state.allMixTopRow = shown;
    // Up to ten mixes are shown in full at 230 twips each; longer lists keep ten in view.
    // moveAllMixRow() scrolls by this rowsInView.
    m_state.allMixListSize = n <= 10 ? ListSize{2900, 230 * n, n} : ListSize{3160, 2300, 10};
    m_state.variantListShown = false;
    return true;
}

// The flag variantListShown does more than display: txtHSCode_Change() follows typed numbers, and
// commit() recognises the "all mixes" entry, only while it is set.
void CodeEntry::ShowHSLst()
{
    m_state.codeNarrowed = true;
    m_state.conversionShown = true;
    m_state.conversionTop = 20;
    m_state.variantListShown = true;
}

// variantListShown needs no clearing here because ShowAllMixMate(), which runs first, has done it.
void CodeEntry::ShowAllHSLst()
{
    m_state.codeNarrowed = true;
    m_state.conversionShown = true;
    m_state.conversionTop = 0;
    m_state.allMixListShown = true;
}

// Keeps the prefix and replaces the number. On the "all mixes" entry the box becomes ".0"; the
// change handler moves no row for 0, so that entry stays current for commit().
void CodeEntry::copyListNumberToBox()
{
    const QString prefix = m_state.conversionText.left(1);
    setConversionText(prefix + QString::number(listNumber(vsfHS(), vsfHS().row())));
    m_state.focus = CodeEditorState::Focus::Conversion;
}

void CodeEntry::copyAllMixNumberToBox()
{
    grid::GridModel& all = vsfAllMixMate();
    const int row = all.row();
    if (row < 1 || row >= all.rows())
        return;
    all.setCurrentCell(row, kListTextCol);
    const long n = listNumber(all, row);
    // Mix 5 becomes ".05" and mix 12 ".12".
    const QString text = n < 10 ? QStringLiteral(".0") + QString::number(n) : u'.' + QString::number(n);
    // The material's ID is kept because the number alone is ambiguous: the norm's alternatives are
    // numbered by their Code, this list by SysCode less the start. The stored text must be the
    // very string put into the box, since commit() compares the two.
    m_pickedMix = PickedMix{text, cells::whole<qint64>(all, row, kListIdCol)};
    setConversionText(text);
}

void CodeEntry::vsfHS_Click()
{
    try {
        copyListNumberToBox();
    } catch (const std::exception&) {
        warn(kConversionFailed);
    }
}

void CodeEntry::vsfHS_DblClick()
{
    // The flag is cleared after the commit, not before, because commit() needs it to recognise a
    // double click on the "all mixes" entry.
    CommitConversion();
    m_state.variantListShown = false;
}

void CodeEntry::vsfAllMixMate_Click()
{
    try {
        copyAllMixNumberToBox();
        m_state.focus = CodeEditorState::Focus::AllMixList;
    } catch (const std::exception&) {
        warn(kConversionFailed);
    }
}

void CodeEntry::vsfAllMixMate_DblClick()
{
    // Hiding the list first is harmless here: commit() reads the pick from m_pickedMix and the
    // box, not from this list's flag.
    m_state.allMixListShown = false;
    CommitConversion();
}

void CodeEntry::vsfAllMixMate_KeyDown(int& KeyCode)
{
    // Enter commits the number last copied to the box; the row is not copied again.
    if (KeyCode == kKeyEnter) {
        KeyCode = 0;
        m_state.allMixListShown = false;
        CommitConversion();
        return;
    }
    if (KeyCode == kKeyEscape) {
        // The list closes and the conversion box has the keyboard again, as Escape there does.
        KeyCode = 0;
        m_state.allMixListShown = false;
        m_state.focus = CodeEditorState::Focus::Conversion;
        return;
    }
    // Any other key: the row the key leaves current is copied (the window calls this again
    // once the list has moved, so the box follows the row shown).
    vsfAllMixMate_Click();
}

}  // namespace editor
