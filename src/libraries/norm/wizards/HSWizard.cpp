/*
 * Drives a step-by-step wizard that adds a conversion of a norm or edits one already stored, over
 * two norm lists, an editable line grid (m_ds) and a result grid (m_end). open() loads lists,
 * system settings and price region. After that Next() has checkPage() validate and load data for
 * the page being left, moves the page and has enterPage() prepare the new one, while Previous()
 * skips the validation. Entering page 4 prices the lines with CalcHSPrice() and builds m_end with
 * FillEndDS(); SaveHSData() then writes that grid, the price boxes and the per-region totals in
 * one transaction, so page 4 must have been entered before a save.
 */
#include "libraries/norm/wizards/HSWizard.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "editor/iteminfo/NormLibraryWrites.h"
#include "editor/lookup/LocateInGrid.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/data/NormPrices.h"
#include "libraries/norm/wizards/WizardConsumption.h"
#include "libraries/norm/wizards/WizardData.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageBox.h"

namespace normwiz {

namespace D = normlib::DSGridColumns;

namespace {

const QString kCaption = QStringLiteral("墨凡套价");
const QString kFirstNextCaption = QStringLiteral("下一步>(&N)");
const QString kNextAgainCaption = QStringLiteral("下一步(&N)");
constexpr int kLocateBegins = 2;
// The conversion grid's merge mark: "-100" on a row merged into a base line.
constexpr int kMergeCol = 12;
// The index is shared: coefficient i sits in box i, takes entry i of both arrays and is stored as
// material id -1 - i, so R is -1, C is -2 and J is -3. Reordering one array would detach codes
// from their ids.
constexpr const char* kCoefficientCodes[3] = {"R", "C", "J"};
constexpr const char* kCoefficientNames[3] = {"人工系数", "材料系数", "机械系数"};

// Null reads as empty text, so the parsers below can be fed straight from a column without a null
// check.
QString textOf(const db::Recordset& rs, int i)
{
    return rs.isNull(i) ? QString() : rs.text(i);
}

double numberOf(const QString& text)
{
    return checked::leadingNumberOf(text);
}

// Text without a leading integer gives 0, which the callers treat as "no id": a grid row whose
// material id reads 0 is skipped, and a base norm id of 0 is refused.
long long integerOf(const QString& text)
{
    return checked::leadingIntegerOr<long long>(text, 0);
}

void warn(const QString& text)
{
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Warning, kCaption);
}

QString money(double value)
{
    return modFuction::FormatNumber(value, QStringLiteral("0.00"));
}

// A quantity as the grids show a filled line.
QString quantityText(double value)
{
    return modFuction::FormatNumber(value, QStringLiteral("0.00####"));
}

// Two marks count as main material, the kind ZC or a code beginning with "*"; CalcHSPrice() leaves
// such rows out of the conversion's own lines.
bool mainMaterialRow(const grid::GridModel& g, int row)
{
    return g.text(row, D::Kind) == QLatin1String("ZC") || g.text(row, D::Code).startsWith(QLatin1Char('*'));
}

// One banner sentence cut in two: the second part carries on where the first stops, and may be
// empty.
struct HelpText {
    const char* first;
    const char* second;
};

// lblA(0) to lblA(7).
constexpr HelpText kHelp[8] = {
    {"您希望对换算做什么样的处理？", "选择了以下的选项后你便可添加或修改换算了。"},
    {"请选中要添加换算的定额项或在快速定位处直接输入该定额号。然", "后点击下一步按钮。"},
    {"请选项您要建立的换算类型。", ""},
    {"请在下面直接输入材机的换算量。\"+\"插入行，“-”删除行，查找", "按钮可查看所有材机，“换算量”处可直接输入计算式计算。"},
    {"以下为该项换算的数据用量及汇总后的基价、人工费、材料费、机", "械费等内容， 核对无误后便可单击下一步按钮。"},
    {"请输入所建换算的名称，然后点击完成按钮。可直接调用该换算，", "或在定额库中查看、修改该换算。"},
    {"定额系数是对定额的人材机乘以统一系数，分项系数可以分别对人", "工、材料、机械调整。在相应的文本框内输入系数值即可。"},
    {"请选中要修改的换算项或在快速定位处直接输入定额号。然后点", "击下一步按钮。"},
};

}  // namespace

bool IsCoefficientText(const QString& text)
{
    // Both digit runs and the point are optional, so half-typed states such as "", "." and "1."
    // pass along with "1.25" and ".5". A sign, an exponent or a second point is refused.
    static const QRegularExpression number(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    return number.match(text).hasMatch();
}

HSWizard::HSWizard(HSWizardInputs inputs) : m_in(std::move(inputs)), m_nextCaption(kFirstNextCaption)
{
    SetDSGridHead(m_ds, m_end, DSGridKind::Conversion);
}

// ---- opening ----------------------------------------------------------------------------------

void HSWizard::ReadSystemInfo()
{
    db::Recordset rs = m_in.billMain->query(
        QStringLiteral("SELECT SystemCode, TotalKind, ZC, ZCPrice, JF, BaseCore, DQTabe FROM System WHERE SystemCode=?"),
        {m_in.system});
    // Without the system's row there is no region table or base region to price with, so the error
    // leaves open() before any list is filled.
    if (rs.eof())
        throw AppError(5, QStringLiteral("frmManagerDE_HSWizard"), QStringLiteral("找不到定额系统“%1”。").arg(m_in.system));
    const auto intOf = [&](int i) { return rs.isNull(i) ? 0 : checked::leadingIntegerOr<int>(rs.text(i), 0); };
    m_system.systemCode = textOf(rs, 0);
    m_system.totalKind = intOf(1);
    m_system.zc = intOf(2);
    m_system.zcPrice = intOf(3);
    m_system.jf = intOf(4);
    m_system.baseCore = textOf(rs, 5);
    m_system.dqTabe = textOf(rs, 6);
    rs.close();
    // Needs dqTabe from the row just read. The order of these regions also fixes the order of
    // m_baseTotals, and the two are stored together.
    m_baseRegions = ReadBaseRegions(*m_in.billMain, m_system.dqTabe);
}

void HSWizard::FillDMList()
{
    // HSCode splits the table: 0 is a base norm, above 0 a conversion, whose GLDMID holds the id
    // of its base norm. A row with a null HSCode matches neither filter and appears in neither
    // list.
    const QString select = QStringLiteral("SELECT DECode ,Name ,Unit ,TomeCode,ChartCode,NuchaCode,ID,Type,JF,HSCode,JS,GLDMID "
                                          "FROM D_DM WHERE %1 ORDER BY TomeCode,ChartCode,NuchaCode,HSCode");
    FillNormLists(*m_in.norm, select.arg(QStringLiteral("HSCode>0")), HSListCol::Count, {&m_hm});
    FillNormLists(*m_in.norm, select.arg(QStringLiteral("HSCode=0")), HSListCol::Count, {&m_dm});
}

// Returns the row to start on, or -1 if the list has nothing below its header row 0. Without a
// current norm, or when no row matches, it is row 1.
int HSWizard::preferredRow(const grid::GridModel& list, bool conversions) const
{
    if (list.rows() < 2)
        return -1;
    if (m_in.dmId <= 0)
        return 1;
    // The library's current row: a norm, or a conversion of its base norm.
    long long norm = m_in.dmId, conversion = 0;
    db::Recordset rs = m_in.norm->query(QStringLiteral("SELECT HSCode, GLDMID FROM D_DM WHERE ID=?"), {m_in.dmId});
    // Example: if the current id is 57 with HSCode 2 and GLDMID 40, the norm list goes to id 40
    // and the conversion list to id 57.
    if (!rs.eof() && integerOf(textOf(rs, 0)) > 0) {
        conversion = m_in.dmId;
        norm = integerOf(textOf(rs, 1));
    }
    rs.close();
    for (int r = 1; r < list.rows(); ++r) {
        const long long id = integerOf(list.text(r, HSListCol::Id));
        if (!conversions && id == norm)
            return r;
        // When the current row is a plain norm, the first conversion made from it is taken instead
        // of an exact id match.
        if (conversions && (conversion ? id == conversion : integerOf(list.text(r, HSListCol::GLDMID)) == norm))
            return r;
    }
    return 1;
}

void HSWizard::placeLists()
{
    for (auto [g, conversions] : {std::pair{&m_dm, false}, std::pair{&m_hm, true}}) {
        const int r = preferredRow(*g, conversions);
        if (r > 0)
            g->setCurrentCell(r, HSListCol::Code);
    }
}

// Puts the wizard back on page 0 and rereads its data. Errors from these reads are not caught here
// and reach the caller.
void HSWizard::open()
{
    m_page = 0;
    m_units = ReadUnits(*m_in.billMain);
    SetDSGridHead(m_ds, m_end, DSGridKind::Conversion);
    ReadSystemInfo();
    FillDMList();
    // Has to follow ReadSystemInfo() and precede WizardRegion(): a caller that names no region
    // gets the system's base region, and the region lookup needs that code.
    if (m_in.coreCode.isEmpty())
        m_in.coreCode = m_system.baseCore;
    m_region = WizardRegion(*m_in.billMain, m_system.dqTabe, m_in.coreCode, m_in.djCode);
    placeLists();
    // The lists are only positioned at this point; ids are taken from them when page 1 is entered
    // and again when it is left.
    clearChoice();
    m_modify = m_modifyChosen = false;
    m_previousEnabled = false;
    m_nextCaption = kFirstNextCaption;
    m_focus = HSFocus::NextButton;
    // Started as "Add", the wizard passes page 0 at once. m_modifyChosen was just set to false, so
    // checkPage() settles on adding.
    if (m_in.formKind == QLatin1String("Add"))
        Next();
}

// ---- the steps --------------------------------------------------------------------------------

int HSWizard::frame() const
{
    // Pages are steps and frames are panels, and they differ in two places: editing shows the line
    // grid (frame 3) already on page 2, and page 3 shows frame 6 for coefficients but frame 3 for
    // resources.
    switch (m_page) {
    case 2:
        return m_modify ? 3 : 2;
    case 3:
        return m_kind == kKindCoefficients ? 6 : 3;
    default:
        return m_page;
    }
}

int HSWizard::helpLabel() const
{
    // Page 1 uses one panel for both modes, so the edit mode needs its own text, number 7;
    // elsewhere the frame number picks the text.
    if (m_page == 1 && m_modify)
        return 7;
    return frame();
}

QString HSWizard::helpText() const
{
    const HelpText& h = kHelp[std::clamp(helpLabel(), 0, 7)];
    return BannerText(h.first, h.second);
}

QString HSWizard::listCaption() const
{
    return m_modify ? QStringLiteral("修改换算定额项") : QStringLiteral("添加换算定额项");
}

QString HSWizard::resourcesCaption() const
{
    return m_system.zcPrice != 0 ? QStringLiteral("主材进价换算") : QStringLiteral("在原定额的基础上添加或修改材机");
}

// Adding runs through pages 0, 1, 2, 3, 4, 5 and editing through 0, 1, 2, 4. Stayed means the user
// must correct something or try again, Finished that the save went through.
HSWizard::Step HSWizard::Next()
{
    // 标号换算 has no lines of its own here: the norm's mixes are chosen in their dialog.
    if (m_page == 2 && !m_modify && kindChoice == kKindMix && m_mixEnabled) {
        // The page does not move and no lines are loaded; the caller gets MixChoice and takes over
        // from there.
        m_kind = kKindMix;
        m_focus = HSFocus::NextButton;
        return Step::MixChoice;
    }
    if (!checkPage())
        return Step::Stayed;
    // Kept because the caption changes before enterPage() has had its chance to fail; the failure
    // branch puts caption, page and button state back together.
    const QString captionBefore = m_nextCaption;
    if (m_page == 4)
        m_nextCaption = kHSFinishCaption;
    // The last page is 5 when adding and 4 when editing. Each mode has its own name field: hsName
    // starts as the norm's name, bandName as the conversion's.
    if (m_page == 5 || (m_modify && m_page == 4)) {
        const QString name = (m_modify ? bandName : hsName).trimmed();
        if (name.isEmpty()) {
            warn(kEmptyConversionName);
            m_focus = m_modify ? HSFocus::None : HSFocus::Name;
            return Step::Stayed;
        }
        if (!SaveHSData())
            return Step::Stayed;
        m_focus = HSFocus::None;
        return Step::Finished;
    }
    const int from = m_page;
    ++m_page;
    const bool previousBefore = m_previousEnabled;
    m_previousEnabled = true;
    // An edited conversion has already shown its lines on page 2 and picks no kind, so page 3 is
    // jumped and page 4 becomes the finishing one.
    if (m_modify && m_page == 3) {
        m_page = 4;
        m_nextCaption = kHSFinishCaption;
    }
    // Page 4 can refuse entry when pricing or filling the result grid throws. The user then stays
    // on the page that holds the input.
    if (!enterPage()) {
        m_page = from;
        m_nextCaption = captionBefore;
        m_previousEnabled = previousBefore;
        return Step::Stayed;
    }
    return Step::Moved;
}

void HSWizard::Previous()
{
    if (m_page <= 0)
        return;
    --m_page;
    if (m_page <= 4)
        m_nextCaption = kNextAgainCaption;
    // Mirrors the jump in Next(): going back from page 4 while editing lands on page 2.
    if (m_modify && m_page == 3)
        m_page = 2;
    if (m_modify && m_page == 5)
        m_page = 4;
    // Entering runs in this direction too, so going back from page 5 to 4 prices the lines again
    // and refills the boxes, replacing figures typed there.
    enterPage();
    if (m_page < 1)
        m_previousEnabled = false;
}

// Validates the page being left and also fixes what later pages rely on: the mode on page 0, the
// norm and its ids on page 1, the kind and the line grid on page 2.
bool HSWizard::checkPage()
{
    switch (m_page) {
    case 0:
        // The option on page 0 takes effect only here, so the mode cannot change while a later
        // page is shown.
        m_modify = m_modifyChosen;
        return true;
    case 1: {
        // The choice is the row now current in the list shown, never one made before.
        grid::GridModel& list = shownList();
        const int r = list.row();
        if (r < 1 || r >= list.rows()) {
            clearChoice();
            warn(m_modify ? kChooseConversion : kChooseBaseNorm);
            m_focus = HSFocus::Locate;
            return false;
        }
        if (m_modify)
            ConversionRowChanged(r);
        else
            NormRowChanged(r);
        try {
            // Runs after the row handlers because it looks up the m_baseId they set. It fails if
            // the norm no longer exists or a conversion has no base id.
            if (!readBaseNorm()) {
                warn(m_modify ? kChooseConversion : kChooseBaseNorm);
                m_focus = HSFocus::Locate;
                return false;
            }
            // Editing loads the conversion's lines now, since page 2 shows them straight away.
            // Passing page 1 again reloads them and drops unsaved grid changes.
            if (m_modify)
                FillHSDSToGrid(m_ds, *m_in.norm, m_baseId, m_hsId, m_region);
        } catch (const std::exception& e) {
            warn(errorDescription(e));
            return false;
        }
        return true;
    }
    case 2:
        if (m_modify) {
            if (bandName.trimmed().isEmpty()) {
                warn(kEmptyConversionName);
                m_focus = HSFocus::BandName;
                return false;
            }
            return true;
        }
        // Anything but the coefficient choice counts as resources; an available mix choice was
        // already handled in Next().
        m_kind = kindChoice == kKindCoefficients ? kKindCoefficients : kKindResources;
        try {
            // Conversion id 0 loads the base norm's own lines as the starting point. Going back
            // from page 4 to 3 keeps the grid's edits, but leaving page 2 again replaces them.
            FillHSDSToGrid(m_ds, *m_in.norm, m_baseId, 0, m_region);
        } catch (const std::exception& e) {
            warn(errorDescription(e));
            return false;
        }
        return true;
    default:
        return true;
    }
}

bool HSWizard::enterPage()
{
    switch (m_page) {
    case 0:
        m_focus = HSFocus::NextButton;
        break;
    case 1: {
        grid::GridModel& list = shownList();
        if (list.rows() > 1) {
            // A list with rows but no valid current row falls back to row 1, and the handler is
            // called directly so that ids and name match the row shown.
            int r = list.row();
            if (r < 1 || r >= list.rows())
                r = 1;
            list.setCurrentCell(r, HSListCol::Code);
            if (m_modify)
                ConversionRowChanged(r);
            else
                NormRowChanged(r);
        } else {
            clearChoice();
        }
        m_focus = HSFocus::Locate;
        break;
    }
    case 2:
        if (m_modify) {
            const int r = m_hm.row();
            if (r >= 1 && r < m_hm.rows()) {
                bandName = m_hm.text(r, HSListCol::Name);
                bandUnit = m_hm.text(r, HSListCol::Unit);
            }
            if (m_ds.rows() > 1) {
                m_ds.setCurrentCell(1, D::Code);
                MarkDSRow(m_ds, 1);
            }
            m_focus = HSFocus::Grid;
        } else {
            // A failed lookup only switches the mix option off after a warning; the other two
            // kinds stay usable, so the page still opens.
            try {
                m_mixEnabled = HasPBMate(m_baseId);
            } catch (const std::exception& e) {
                m_mixEnabled = false;
                warn(errorDescription(e));
            }
            kindChoice = m_mixEnabled ? kKindMix : kKindResources;
            m_focus = HSFocus::NextButton;
        }
        break;
    case 3:
        // Reapplying the separate mode clears a leftover unified value. It also sets the focus,
        // which is why the focus for this page is chosen afterwards.
        if (m_kind == kKindCoefficients) {
            if (m_coeMode != CoeMode::Unified)
                chooseSeparate();
            m_focus = m_coeMode == CoeMode::Unified ? HSFocus::UnifiedOption : HSFocus::SeparateOption;
        } else {
            if (m_ds.rows() > 1) {
                m_ds.setCurrentCell(1, D::Code);
                MarkDSRow(m_ds, 1);
            }
            m_focus = HSFocus::Grid;
        }
        break;
    case 4:
        try {
            // Prices come first because CalcHSPrice() reads m_ds, not m_end; if it throws, the
            // result grid is left as it was.
            m_totals = CalcHSPrice();
            FillEndDS();
        } catch (const std::exception& e) {
            warn(errorDescription(e));
            return false;
        }
        // The box order is total, labour, material, machine, fee basis, main material.
        // SaveHSData() reads these texts back by index, so what is stored is the two-decimal
        // figure or whatever was typed over it.
        prices[0] = money(m_totals.RegionalTotal);
        prices[1] = money(m_totals.LabourRegional);
        prices[2] = money(m_totals.MaterialRegional);
        prices[3] = money(m_totals.MachineRegional);
        prices[4] = money(feeBoxShown() ? m_totals.FeeBasisRegional : 0.0);
        // The roll-up prices no main material: the box reads 0.00.
        prices[5] = money(0);
        m_focus = HSFocus::NextButton;
        break;
    case 5:
        m_focus = HSFocus::Name;
        break;
    default:
        break;
    }
    return true;
}

// ---- step 1 -----------------------------------------------------------------------------------

void HSWizard::clearChoice()
{
    m_baseId = m_hsId = 0;
    m_baseJS = 0;
    m_nextNumber = 0;
    m_chosenCode.clear();
}

// Makes a list row the chosen base norm; m_hsId 0 says that no stored conversion is being edited.
void HSWizard::NormRowChanged(int row)
{
    if (row < 1 || row >= m_dm.rows())
        return;
    m_baseId = integerOf(m_dm.text(row, HSListCol::Id));
    m_hsId = 0;
    m_baseJS = int(integerOf(m_dm.text(row, HSListCol::JS)));
    hsName = m_dm.text(row, HSListCol::Name);
    m_chosenCode = m_dm.text(row, HSListCol::Code);
    try {
        // This number is provisional, and failing to get it leaves 0 without undoing the choice.
        // The save works out its own number inside the transaction.
        m_nextNumber = iteminfo::NextConversionNumber(*m_in.norm, long(integerOf(m_dm.text(row, HSListCol::Tome))),
                                                      long(integerOf(m_dm.text(row, HSListCol::Chart))),
                                                      long(integerOf(m_dm.text(row, HSListCol::Nucha))));
    } catch (const std::exception& e) {
        m_nextNumber = 0;
        warn(errorDescription(e));
    }
}

// Both ids are needed: the base norm supplies unit, fee flag and base lines, the conversion's own
// id its stored lines and the record to update.
void HSWizard::ConversionRowChanged(int row)
{
    if (row < 1 || row >= m_hm.rows())
        return;
    m_baseId = integerOf(m_hm.text(row, HSListCol::GLDMID));
    m_hsId = integerOf(m_hm.text(row, HSListCol::Id));
    m_baseJS = int(integerOf(m_hm.text(row, HSListCol::JS)));
    m_chosenCode = m_hm.text(row, HSListCol::Code);
}

int HSWizard::LocateTyped(const QString& text)
{
    if (text.isEmpty())
        return -1;
    grid::GridModel& list = shownList();
    // Input whose leading number is above zero is looked up as a code, other input as a name. The
    // search covers rows 1 to the last, leaving out the header.
    const int col = numberOf(text) > 0 ? HSListCol::Code : HSListCol::Name;
    const int r = modForDE::LocateInGrid(text, list, col, kLocateBegins, 1, list.rows() - 1);
    if (r > 0) {
        if (m_modify)
            ConversionRowChanged(r);
        else
            NormRowChanged(r);
    }
    return r;
}

bool HSWizard::HasPBMate(long long dmId)
{
    return normlib::HasMixMaterial(*m_in.norm, dmId);
}

// Loads the base norm's header and fee rule; false means there is no such norm. SaveHSData() calls
// it again when adding, so the insert uses current values.
bool HSWizard::readBaseNorm()
{
    db::Recordset rs = m_in.norm->query(
        QStringLiteral("SELECT DECode, Unit, TomeCode, ChartCode, NuchaCode, Kind, JF, DMIndex FROM D_DM WHERE ID=?"), {m_baseId});
    if (rs.eof() || m_baseId <= 0)
        return false;
    m_base.code = textOf(rs, 0);
    m_base.unit = textOf(rs, 1);
    m_base.tome = integerOf(textOf(rs, 2));
    m_base.chart = integerOf(textOf(rs, 3));
    m_base.nucha = integerOf(textOf(rs, 4));
    m_base.kind = integerOf(textOf(rs, 5));
    m_base.jf = integerOf(textOf(rs, 6));
    // Null is kept apart from 0, so a norm without an index passes null on to its conversion.
    m_base.dmIndex = rs.isNull(7) ? QVariant() : QVariant(rs.integer(7));
    rs.close();
    // The conversion is priced on its base norm's fee flag.
    m_feeRule.clear();
    // Cleared before the lookup so that a norm without a fee flag does not inherit the rule of the
    // norm chosen before it.
    m_feeCoe = 0;
    if (m_system.jf == 1 && m_base.jf != 0) {
        db::Recordset fee = m_in.billMain->query(QStringLiteral("SELECT Coe, PriceDep FROM JF WHERE ID=?"), {m_base.jf});
        if (!fee.eof()) {
            m_feeCoe = fee.isNull(0) ? 0 : fee.number(0);
            m_feeRule = textOf(fee, 1);
        }
    }
    return true;
}

// ---- step 3, kind XS --------------------------------------------------------------------------

void HSWizard::chooseUnified()
{
    // Only one set of coefficients holds values at a time: this drops the three separate boxes
    // with their ticks, and chooseSeparate() drops the unified box, number 3.
    m_coeMode = CoeMode::Unified;
    for (int i = 0; i < 3; ++i) {
        m_ticked[i] = false;
        m_coe[i].clear();
    }
    m_focus = HSFocus::UnifiedBox;
}

void HSWizard::chooseSeparate()
{
    m_coeMode = CoeMode::Separate;
    m_coe[3].clear();
    m_focus = HSFocus::SeparateBox;
}

// False means the text was refused and the old value stands. Unchanged text is accepted without
// ticking the box; a change in boxes 0 to 2 ticks it, which makes that coefficient count.
bool HSWizard::setCoefficient(int box, const QString& text)
{
    if (box < 0 || box > 3 || !IsCoefficientText(text))
        return false;
    if (text == m_coe[box])
        return true;
    m_coe[box] = text;
    if (box < 3)
        m_ticked[box] = true;
    return true;
}

// ---- lines and prices -------------------------------------------------------------------------

void HSWizard::FillEndDS()
{
    grid::GridModel::BatchUpdate batch(m_end);
    FillHSDSToGrid(m_end, *m_in.norm, m_baseId, 0, m_region, true);
    int n = 0;
    // n becomes the number of base lines, taken as the filled rows before the first empty name.
    // The merge below searches rows 1 to n only, so appended lines are never mistaken for base
    // lines.
    while (n + 1 < m_end.rows() && !m_end.text(n + 1, D::Name).isEmpty())
        ++n;
    // Page 4 can be entered repeatedly; a mark left from an earlier pass would keep its row from
    // being appended below.
    for (int r = 1; r < m_ds.rows(); ++r)
        m_ds.setText(r, kMergeCol, QString());
    int next = n + 1;
    const auto append = [&](const std::array<std::pair<int, QString>, 6>& cells) {
        // One empty row always after the lines.
        if (next + 1 >= m_end.rows())
            m_end.setRows(next + 2);
        m_end.setRowTexts(next, cells.data(), cells.size());
        ++next;
    };
    if (!m_modify && m_kind == kKindCoefficients) {
        const auto coefficientRow = [&](int i, const QString& text) {
            // Unified 1.10 gives three rows, R, C and J, each with 1.1 and ids -1, -2 and -3. In
            // separate mode only the ticked boxes give a row.
            append({std::pair{D::Code, QString::fromLatin1(kCoefficientCodes[i])},
                    {D::Name, QString::fromUtf8(kCoefficientNames[i])},
                    {D::Unit, QString()},
                    {D::Number, QString::number(numberOf(text), 'g', 15)},
                    {D::Kind, QStringLiteral("AC")},
                    {D::MateID, QString::number(-1 - i)}});
        };
        for (int i = 0; i < 3; ++i)
            if (m_coeMode == CoeMode::Unified)
                coefficientRow(i, m_coe[3]);
            else if (m_ticked[i])
                coefficientRow(i, m_coe[i]);
        return;
    }
    // The conversion grid merged: its quantities go onto the base lines it repeats, the rest follow.
    for (int r = 1; r < m_ds.rows(); ++r) {
        const long long id = integerOf(m_ds.text(r, D::MateID));
        if (id == 0)
            continue;
        // Id and kind must both agree. If the base has 2.5 of a material and the grid says 3, the
        // base line becomes 3 and no second line is added.
        for (int e = 1; e <= n; ++e)
            if (integerOf(m_end.text(e, D::MateID)) == id && m_end.text(e, D::Kind) == m_ds.text(r, D::Kind)) {
                m_end.setText(e, D::Number, m_ds.text(r, D::Number));
                m_ds.setText(r, kMergeCol, QStringLiteral("-100"));
                break;
            }
    }
    for (int r = 1; r < m_ds.rows(); ++r) {
        if (integerOf(m_ds.text(r, D::MateID)) == 0 || numberOf(m_ds.text(r, kMergeCol)) == -100)
            continue;
        append({std::pair{D::Code, m_ds.text(r, D::Code)},
                {D::Name, m_ds.text(r, D::Name)},
                {D::Unit, m_ds.text(r, D::Unit)},
                {D::Number, m_ds.text(r, D::Number)},
                {D::Kind, m_ds.text(r, D::Kind)},
                {D::MateID, m_ds.text(r, D::MateID)}});
    }
}

// Returns the totals for the current region and fills m_baseTotals for the base regions. The
// result boxes are not touched here; enterPage() does that.
modManagerDE::DEPriceTotals HSWizard::CalcHSPrice()
{
    db::Connection& conn = *m_in.norm;
    // The base norm's lines but its main materials, with their base prices and kinds.
    struct BaseLine {
        long long mateId;
        int mateType;
        double number;
    };
    std::vector<BaseLine> baseLines;
    std::vector<modManagerDE::DSLine> base;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT D_DS.MateID, D_DS.MateType, D_DS.Number, D_CJ.Price, D_CJ.Kind "
                                                      "FROM D_DS LEFT JOIN D_CJ ON D_CJ.ID=D_DS.MateID WHERE D_DS.DMID=? "
                                                      "ORDER BY D_DS.rowid"),
                                       {m_baseId});
         !rs.eof(); rs.moveNext()) {
        const int mateType = int(integerOf(textOf(rs, 1)));
        // Type 4 is left out of the pricing; of the others, 3 is kept and everything else is
        // treated as 1, so it can be compared with DSMateType() further down.
        if (mateType == 4)
            continue;
        BaseLine b{integerOf(textOf(rs, 0)), mateType == 3 ? 3 : 1, numberOf(textOf(rs, 2))};
        baseLines.push_back(b);
        modManagerDE::DSLine l;
        // The price line holds a 32-bit id, so a larger value is pinned to the limit instead of
        // wrapping round to another material's id.
        l.MateID = qint32(std::clamp<long long>(b.mateId, INT32_MIN, INT32_MAX));
        l.Number = b.number;
        l.BasePrice = numberOf(textOf(rs, 3));
        l.Kind = textOf(rs, 4);
        base.push_back(std::move(l));
    }
    // Their prices in the region.
    {
        std::map<long long, double> regional;
        // The region code must stay first, since the parameters bind in the order of the question
        // marks. With no base lines the query is not run.
        QVariantList params{m_region.coreCode};
        QStringList marks;
        for (const BaseLine& b : baseLines) {
            params << b.mateId;
            marks << QStringLiteral("?");
        }
        if (!marks.isEmpty())
            for (db::Recordset rs = conn.query(QStringLiteral("SELECT MateID, CorePrice FROM %1 WHERE CoreCode=? AND MateID IN (%2)")
                                                   .arg(modSQL::PriceTable(QStringLiteral("D_CJDJ"), m_region.djCode),
                                                        marks.join(u',')),
                                               params);
                 !rs.eof(); rs.moveNext())
                regional.emplace(integerOf(textOf(rs, 0)), rs.isNull(1) ? 0.0 : numberOf(textOf(rs, 1)));
        for (modManagerDE::DSLine& l : base) {
            const auto found = regional.find(l.MateID);
            // A material with no price in this region counts as 0 instead of stopping the
            // calculation.
            l.RegionPrice = found == regional.end() ? 0.0 : found->second;
        }
    }

    // The conversion's own lines.
    std::vector<modManagerDE::DSLine> own;
    const auto coefficientLine = [&](int i, const QString& text) {
        modManagerDE::DSLine l;
        l.MateID = -1 - i;
        l.Number = numberOf(text);
        own.push_back(std::move(l));
    };
    if (!m_modify && m_kind == kKindCoefficients) {
        for (int i = 0; i < 3; ++i) {
            if (m_coeMode == CoeMode::Unified)
                coefficientLine(i, m_coe[3]);
            else if (m_ticked[i] && m_coe[i] != QLatin1String("0"))
                coefficientLine(i, m_coe[i]);
        }
    } else {
        // A negative id anywhere in the grid marks a coefficient conversion. This has to be known
        // before the main loop, because the coefficient rows may come after the material rows.
        bool coefficients = false;
        for (int r = 1; r < m_ds.rows() && !coefficients; ++r)
            coefficients = integerOf(m_ds.text(r, D::MateID)) < 0;
        for (int r = 1; r < m_ds.rows(); ++r) {
            const long long id = integerOf(m_ds.text(r, D::MateID));
            if (id == 0 || mainMaterialRow(m_ds, r))
                continue;
            // A coefficient conversion stores its base lines as copies; a copy handed to the
            // roll-up would replace the scaled quantity, so only the lines it changes go in.
            if (coefficients && id > 0) {
                const int mateType = DSMateType(m_ds, r);
                const QString shown = quantityText(numberOf(m_ds.text(r, D::Number)));
                // Quantities are compared as formatted text, so digits lost to the grid's rounding
                // do not make a copy look changed. With a stored 2.5, a grid row of 2.50 is a copy
                // and is skipped, while 3 goes in as a real change.
                const bool copy = std::any_of(baseLines.begin(), baseLines.end(), [&](const BaseLine& b) {
                    return b.mateId == id && b.mateType == mateType && quantityText(b.number) == shown;
                });
                if (copy)
                    continue;
            }
            modManagerDE::DSLine l;
            l.MateID = qint32(std::clamp<long long>(id, INT32_MIN, INT32_MAX));
            l.Number = numberOf(m_ds.text(r, D::Number));
            l.Kind = m_ds.text(r, D::Kind);
            // For the current region the price comes from the grid, so one edited there counts;
            // the base regions below use the stored prices instead.
            l.RegionPrice = numberOf(m_ds.text(r, D::CorePrice));
            own.push_back(std::move(l));
        }
    }

    const qint16 roundEach = qint16(m_system.totalKind);
    modManagerDE::DEPriceTotals totals;
    modManagerDE::TotalHSPrice(totals, base, own, roundEach, qint32(base.size()), qint32(own.size()), m_feeRule, m_feeCoe);

    // Every base generation, at its own prices.
    std::vector<long long> ids;
    for (const modManagerDE::DSLine& l : base)
        ids.push_back(l.MateID);
    for (const modManagerDE::DSLine& l : own)
        if (l.MateID > 0)
            ids.push_back(l.MateID);
    // One read covers the materials of both line sets for all base regions. Coefficient ids are
    // negative and have no price, so they are left out.
    const auto generationPrices = ReadGenerationPrices(conn, std::move(ids));
    std::vector<modManagerDE::DEPriceTotals> generations;
    for (const QString& region : m_baseRegions) {
        const QString code = region.toUpper();
        const auto priceOf = [&](qint32 id) {
            const auto found = generationPrices.find({id, code});
            return found == generationPrices.end() ? 0.0 : found->second;
        };
        // The same line vectors are repriced for each region, which is why the current region's
        // totals had to be finished first. Quantities and kinds stay as they are.
        for (modManagerDE::DSLine& l : base)
            l.RegionPrice = priceOf(l.MateID);
        for (modManagerDE::DSLine& l : own)
            if (l.MateID > 0)
                l.RegionPrice = priceOf(l.MateID);
        modManagerDE::DEPriceTotals t;
        modManagerDE::TotalHSPrice(t, base, own, roundEach, qint32(base.size()), qint32(own.size()), m_feeRule, m_feeCoe);
        generations.push_back(t);
    }
    // Replaced only once every region is done, so an error on the way leaves the earlier totals
    // whole. Entry i belongs to m_baseRegions[i].
    m_baseTotals = std::move(generations);
    return totals;
}

// Gives the next visible box after the given one, or -1 after the last. From box 3 with the fee
// box hidden it goes to 5 if main material is shown; passing -1 starts at box 0.
int HSWizard::NextPriceBox(int box) const
{
    const auto shown = [&](int b) {
        if (b == 4)
            return feeBoxShown();
        if (b == 5)
            return mainMaterialBoxShown();
        return b >= 0 && b < 4;
    };
    for (int b = box + 1; b < 6; ++b)
        if (shown(b))
            return b;
    return -1;
}

// ---- the save ---------------------------------------------------------------------------------

bool HSWizard::SaveHSData()
{
    db::Connection& conn = *m_in.norm;
    try {
        // Header, lines and prices belong together, so all of them are written under this one
        // transaction.
        db::Transaction tx(conn);
        long long id = 0;
        QString code;
        if (!m_modify) {
            // The base norm as it stands now; its kind marks that it has conversions.
            if (!readBaseNorm())
                throw AppError(5, QStringLiteral("frmManagerDE_HSWizard"), QStringLiteral("找不到换算的基础定额。"));
            // Kind 0 becomes 1 and 100 becomes 200; other values stay, so adding a second
            // conversion does not change the mark again.
            if (m_base.kind == 0 || m_base.kind == 100)
                conn.execute(QStringLiteral("UPDATE D_DM SET Kind=? WHERE ID=?"), {m_base.kind == 0 ? 1 : 200, m_baseId});
            // The number by the item pane's rule, taken inside the transaction.
            const long n = iteminfo::NextConversionNumber(conn, long(m_base.tome), long(m_base.chart), long(m_base.nucha));
            m_nextNumber = n;
            // Base code "3-12" with number 2 gives "3-12-2".
            code = m_base.code + QLatin1Char('-') + QString::number(n);
            conn.execute(QStringLiteral("INSERT INTO D_DM (TomeCode, ChartCode, NuchaCode, GLDMID, HSCode, DECode, JF, JS, Name, "
                                        "Unit, DMIndex) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {m_base.tome, m_base.chart, m_base.nucha, m_baseId, qlonglong(n), code, m_base.jf, m_baseJS,
                          hsName.trimmed(), m_base.unit, m_base.dmIndex});
            id = conn.lastInsertId();
        } else {
            id = m_hsId;
            // The old lines go first because the whole result grid is written again below;
            // otherwise they would stand beside the new ones.
            conn.execute(QStringLiteral("DELETE FROM D_DS WHERE DMID=?"), {id});
            // With fee flags, the conversion carries its base norm's, as its fee-basis price does.
            const int changed = m_system.jf == 1
                                    ? conn.execute(QStringLiteral("UPDATE D_DM SET Name=?, Unit=?, JF=? WHERE ID=?"),
                                                   {bandName.trimmed(), bandUnit.trimmed(), m_base.jf, id})
                                    : conn.execute(QStringLiteral("UPDATE D_DM SET Name=?, Unit=? WHERE ID=?"),
                                                   {bandName.trimmed(), bandUnit.trimmed(), id});
            // Anything but one updated row means the conversion is no longer there, and the throw
            // comes before any price or line is stored for it.
            if (changed != 1)
                throw AppError(5, QStringLiteral("frmManagerDE_HSWizard"), QStringLiteral("找不到要修改的换算。"));
            db::Recordset rs = conn.query(QStringLiteral("SELECT DECode FROM D_DM WHERE ID=?"), {id});
            code = rs.eof() ? QString() : textOf(rs, 0);
        }
        // The region's prices as the boxes show them (overwritten by hand or not).
        StoreRegionPrices(conn, m_region, id,
                          {numberOf(prices[1]), numberOf(prices[2]), numberOf(prices[3]), numberOf(prices[0]),
                           feeBoxShown() ? numberOf(prices[4]) : 0.0});
        // Writes m_end as built on page 4, in which the base lines and the conversion's changes
        // are already merged.
        StoreDSLines(conn, id, m_end, true);
        StoreGenerationPrices(conn, id, m_baseRegions, m_baseTotals, m_region.coreCode);
        tx.commit();
        // Set after the commit, so a failed save does not report an id or code.
        m_savedId = id;
        m_savedCode = code;
    } catch (const std::exception& e) {
        // The page and the entered data are kept, so Next() can be pressed again after the
        // warning.
        warn(errorDescription(e));
        m_focus = HSFocus::NextButton;
        return false;
    }
    return true;
}

}  // namespace normwiz
