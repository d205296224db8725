/*
 * Drives a norm from page choices to stored rows as a small state machine. open() reads the lists
 * and the region, then Next() runs checkPage() for the page being left and enterPage() for the
 * page arrived at. The grid model m_ds carries the norm's lines: page 1's check (Modify) or page
 * 3's check (Add) loads them, ShowSummary() rolls them up into totals and text boxes, and
 * SaveDEData() writes them. Book, chapter and item number sit in m_tome, m_chart and m_nucha,
 * shared by both modes, and m_focus tells the window where the keyboard goes next. Steps run from
 * the pages report a caught failure in a message and keep the page, while open() lets errors out
 * to its caller.
 */
#include "libraries/norm/wizards/DEWizard.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "editor/lookup/LocateInGrid.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/norm/wizards/WizardConsumption.h"
#include "libraries/norm/wizards/WizardData.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageBox.h"

namespace normwiz {

namespace D = normlib::DSGridColumns;

namespace {

// Match modes handed to modForDE::LocateInGrid: typing searches for a beginning, the find buttons
// for text anywhere in the cell.
constexpr int kLocateBegins = 2;
constexpr int kLocateContains = 1;

// NULL becomes an empty string, so callers need no null check of their own.
QString textOf(const db::Recordset& rs, int i)
{
    return rs.isNull(i) ? QString() : rs.text(i);
}

// Reads through the column's text, so a code kept in a text column works as well; NULL or text
// without a leading number gives 0.
int intOf(const db::Recordset& rs, int i)
{
    return rs.isNull(i) ? 0 : checked::leadingIntegerOr<int>(rs.text(i), 0);
}

double numberOf(const QString& text)
{
    return checked::leadingNumberOf(text);
}

void warn(const QString& text)
{
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Warning, kCaption);
}

// The column a quick-locate text searches: the code when its leading number is above 0, else
// the name.
int locateColumn(const QString& text, int codeCol, int nameCol)
{
    // "3-12" has the leading number 3 and is looked up among the codes, while a text that starts
    // with a word gives 0 and is looked up among the names.
    return numberOf(text) > 0 ? codeCol : nameCol;
}

int lastRow(const grid::GridModel& g)
{
    // With only the header row this is 0, below the start row 1 that the searches pass, so their
    // range is then empty.
    return g.rows() - 1;
}

struct HelpText {
    const char* first;
    const char* second;
};

// The banner's texts of pages 0 to 5, in Add and in Modify mode (an empty second line: one line).
constexpr HelpText kAddHelp[6] = {
    {"您希望对定额做什么样的处理？在选择了以下的选项后你便可添加", "或修改定额了。选择完成后，点击下一步按钮。"},
    {"请选中添加的补充定额所属章节。快速定位处可根据您输入的章节", "号或章节名称来快速定位。补充定额号自动显示无需编辑。"},
    {"输入补充定额的名称（注意不超过15个汉字），可直接输入某定额", "的子项号直接调用其名称；选择单位后按下一步按钮。"},
    {"如果所建的补充定额与原有的某项定额数据类似，可在此选定参考", "定额。您也可以单击下一步来跳过本步直接输入定额数据。"},
    {"修改定额数据。“+”插入一行，“-”删除当前行，查找按钮可浏", "览定额的所有材机，“用量”处可直接输入计算式计算。"},
    {"以下为该项定额的数据用量及汇总后的基价、人工费、材料费、机", "械费等内容， 核对无误后便可单击完成按钮。"},
};
// Entries 0, 3, 4 and 5 share the Add texts. Entry 3 only keeps the index equal to the page
// number, since Modify goes from page 2 straight to page 4.
constexpr HelpText kModifyHelp[6] = {
    kAddHelp[0],
    {"请选中要修改的定额或在快速定位处输入要修改定额号。需注意：", "在系统设置中将“允许修改系统定额”选中才能修改系统定额。"},
    {"修改定额名称及单位，然后按下一步按钮。", ""},
    kAddHelp[3],
    kAddHelp[4],
    kAddHelp[5],
};

// Sets a box's price from a roll-up, "0.00".
QString money(double value)
{
    return modFuction::FormatNumber(value, QStringLiteral("0.00"));
}

}  // namespace

// Brackets are added only to a text longer than one character, so that the factor covers the whole
// sum. A coefficient of 0, which FillJFList also uses for NULL, gives "R*0" for "R". Fifteen
// significant digits print 0.8 as 0.8 and not with its binary remainder.
QString FeeFlagText(const QString& priceDep, double coe)
{
    if (coe == 1)
        return priceDep;
    const QString base = priceDep.size() > 1 ? QLatin1Char('(') + priceDep + QLatin1Char(')') : priceDep;
    return base + QLatin1Char('*') + QString::number(coe, 'g', 15);
}

// Book 3, chapter 2, item 15 gives "3-2-15"; with chapter 0 it gives "3-15". SaveDEData stores
// this same text as DECode and enterPage searches the reference list for it, so a change of format
// must suit both.
QString DECodeOf(int tome, int chart, qint32 nucha)
{
    if (chart >= 1)
        return QStringLiteral("%1-%2-%3").arg(tome).arg(chart).arg(nucha);
    return QStringLiteral("%1-%2").arg(tome).arg(nucha);
}

// Only lays out the two consumption grids; the database is not touched until open(), so the
// connections in the inputs must be set by then.
DEWizard::DEWizard(WizardInputs inputs) : m_in(std::move(inputs))
{
    SetDSGridHead(m_ds, m_end);
}

// ---- the lists --------------------------------------------------------------------------------

void DEWizard::ReadSystemInfo()
{
    // Both connection pointers are dereferenced without a test, here and below, so the caller must
    // supply them and keep them alive as long as the wizard.
    db::Recordset rs = m_in.billMain->query(
        QStringLiteral("SELECT TotalKind, JF, ChartCode, BaseCore, DQTabe, ZC FROM System WHERE SystemCode=?"), {m_in.system});
    if (rs.eof())
        throw AppError(5, QStringLiteral("frmManagerDE_DEWizard"),
                       QStringLiteral("找不到定额系统“%1”。").arg(m_in.system));
    m_system.totalKind = intOf(rs, 0);
    m_system.jf = intOf(rs, 1);
    m_system.chartCode = intOf(rs, 2);
    m_system.baseCore = textOf(rs, 3);
    m_system.dqTabe = textOf(rs, 4);
    m_system.zc = intOf(rs, 5);
    rs.close();
    // Needs dqTabe from the row just read. The resulting region list later drives both the base
    // roll-ups and the prices saved for them.
    m_baseRegions = ReadBaseRegions(*m_in.billMain, m_system.dqTabe);
}

void DEWizard::FillUnitList()
{
    m_units = ReadUnits(*m_in.billMain);
}

void DEWizard::FillJFList()
{
    m_feeFlags.clear();
    // feeIndex is a position in this list, not a JF ID, so the list must not be reordered after an
    // entry was chosen.
    for (db::Recordset rs = m_in.billMain->query(QStringLiteral("SELECT ID, PriceDep, Coe FROM JF ORDER BY rowid"));
         !rs.eof(); rs.moveNext()) {
        FeeFlag f;
        f.id = intOf(rs, 0);
        f.priceDep = textOf(rs, 1);
        f.coe = rs.isNull(2) ? 0 : rs.number(2);
        f.text = FeeFlagText(f.priceDep, f.coe);
        m_feeFlags << f;
    }
}

void DEWizard::FillDMList()
{
    // One query fills both norm lists. The order of the selected columns must match ListCol
    // (DECode is 0, ID is 6, JF is 8), because later code reads the cells by those numbers.
    // HSCode=0 leaves the conversion items out.
    FillNormLists(*m_in.norm,
                  QStringLiteral("SELECT DECode ,Name ,Unit ,TomeCode,ChartCode,NuchaCode,ID,Type,JF FROM D_DM WHERE HSCode=0 "
                                 "ORDER BY TomeCode,ChartCode,NuchaCode"),
                  ListCol::Count, {&m_list, &m_callList});
}

void DEWizard::FillDMSYTree()
{
    using A = grid::Alignment;
    // With chapters the tree takes the rows with Col 1 and 2, books and their chapters; without
    // them it stops at Col 1. The KindCode order decides under which book a chapter appears.
    const bool chapters = m_system.chartCode == 1;
    db::Recordset rs = m_in.norm->query(QStringLiteral("SELECT TomeCode,ChartCode,Name,Col,KindCode,BCKindCode FROM D_DMSY ")
                                        + (chapters ? QStringLiteral("Where Col<3 ") : QStringLiteral("Where Col<2 "))
                                        + QStringLiteral(" ORDER BY KindCode"));
    // Groups the changes below into one update of the model until the function ends.
    grid::GridModel::BatchUpdate batch(m_tree);
    m_tree.clear();
    m_tree.setCols(TreeCol::Count);
    m_tree.setRows(1);
    m_tree.setFixedRows(1);
    m_tree.setFixedCols(0);
    m_tree.setOutlineCol(TreeCol::Code);
    SetListHeader(m_tree, TreeCol::Code, "章号", 1500, A::LeftCenter);
    SetListHeader(m_tree, TreeCol::Name, "章节名称", 3000, A::LeftCenter);
    // These columns have no heading and width 0: they carry the book and chapter numbers that
    // TreeRowChanged reads back from the chosen row.
    for (int c = TreeCol::Tome; c < TreeCol::Count; ++c)
        SetListHeader(m_tree, c, "", 0, A::General);
    const QColor bookColour(228, 237, 237);
    for (; !rs.eof(); rs.moveNext()) {
        const int r = m_tree.rows();
        m_tree.setRows(r + 1);
        const QString tome = textOf(rs, 0);
        const QString chart = textOf(rs, 1);
        const int col = intOf(rs, 3);
        const std::pair<int, QString> cells[] = {
            {TreeCol::Code, chapters ? tome + QLatin1Char('-') + chart : tome},
            {TreeCol::Name, textOf(rs, 2)},
            {TreeCol::Tome, tome},
            {TreeCol::Chart, chart},
            {TreeCol::BCKind, textOf(rs, 5)}};
        m_tree.setRowTexts(r, cells, std::size(cells));
        m_tree.setNode(r, true);
        // Col counts from 1 and outline levels from 0, so a book gets 0 and a chapter 1; max()
        // also keeps a NULL or 0 in Col at level 0.
        m_tree.setOutlineLevel(r, std::max(0, col - 1));
        if (chapters && col == 1)
            m_tree.setBackColor(grid::CellRange(r, 0, r, TreeCol::Count - 1), bookColour);
    }
}

// There is no filter on HSCode, so conversion items count towards the highest number too. A
// highest item of 41 gives 42.
qint32 DEWizard::GetNextNuchaCode(int tome, int chart)
{
    db::Recordset rs = m_in.norm->query(QStringLiteral("SELECT MAX(NuchaCode) FROM D_DM WHERE TomeCode=? AND ChartCode=?"),
                                        {tome, chart});
    // A chapter without items proposes item 1.
    const long long highest = rs.eof() || rs.isNull(0) ? 0 : rs.integer(0);
    // The sum is made in 64 bits, so adding 1 cannot overflow before the result is held to the
    // range of qint32.
    return qint32(std::clamp<long long>(highest + 1, 1, INT32_MAX));
}

// ---- opening ----------------------------------------------------------------------------------

void DEWizard::open()
{
    // The order matters: the tree needs chartCode and the region needs dqTabe and baseCore, all
    // from ReadSystemInfo(). applyKind() comes last because its Next() calls already use the
    // filled lists.
    m_page = 0;
    FillUnitList();
    ReadSystemInfo();
    FillDMList();
    FillDMSYTree();
    SetDSGridHead(m_ds, m_end);
    FillJFList();
    // Writes the default back into the inputs, so inputs().coreCode names the region actually used
    // from here on.
    if (m_in.coreCode.isEmpty())
        m_in.coreCode = m_system.baseCore;
    m_region = WizardRegion(*m_in.billMain, m_system.dqTabe, m_in.coreCode, m_in.djCode);
    // An empty reference text is also the sign for page 3 to propose a reference by itself.
    m_refTome = m_refChart = 0;
    m_refNucha = 0;
    m_referenceId = 0;
    m_referenceDisplay.clear();
    applyKind();
}

void DEWizard::applyKind()
{
    if (m_in.formKind == QLatin1String("Add")) {
        m_modifyChosen = false;
        Next();
    } else if (m_in.formKind == QLatin1String("Modify")) {
        // The first Next() enters page 1, which selects the first norm; the second runs page 1's
        // check on that row and loads its lines. With an empty norm list the check warns and the
        // wizard stays on page 1.
        m_modifyChosen = true;
        Next();
        Next();
    } else {
        m_modifyChosen = false;
        m_focus = Focus::NextButton;
    }
}

QString DEWizard::helpText() const
{
    const HelpText* texts = m_modify && m_page >= 1 ? kModifyHelp : kAddHelp;
    const HelpText& h = texts[std::clamp(m_page, 0, 5)];
    return BannerText(h.first, h.second);
}

QString DEWizard::numberLabel() const
{
    return m_modify ? QStringLiteral("修改定额号") : QStringLiteral("补充定额号");
}

// ---- the page machine -------------------------------------------------------------------------

DEWizard::Step DEWizard::Next()
{
    // The check runs before anything else changes, so a refused page leaves page number, caption
    // and mode as they were. On page 5 the save has therefore already succeeded when the Finished
    // branch below is reached.
    if (!checkPage())
        return Step::Stayed;
    if (m_page == 0)
        m_previousEnabled = true;
    if (m_page == 5) {
        m_focus = Focus::None;
        return Step::Finished;
    }
    if (m_page == 4) {
        // The summary is made before page 5 shows: a roll-up that fails keeps page 4.
        try {
            ShowSummary();
        } catch (const std::exception& e) {
            warn(errorDescription(e));
            m_focus = Focus::Grid;
            return Step::Stayed;
        }
        m_nextCaption = kFinishCaption;
    }
    const int from = m_page;
    // The mode is fixed on leaving page 0. A call of chooseModify() on a later page has no effect
    // until page 0 is passed again.
    if (from == 0)
        m_modify = m_modifyChosen;
    // Modify skips the reference page, since page 1's check has already filled the grid with the
    // norm's own lines.
    m_page = (m_modify && from == 2) ? 4 : from + 1;
    enterPage();
    return Step::Moved;
}

// Mirrors the page order of Next(), including the jump from 4 to 2 in Modify. Neither enterPage()
// nor a check runs, so selections and typed values stay.
void DEWizard::Previous()
{
    if (m_page == 0)
        return;
    if (m_page == 1)
        m_previousEnabled = false;
    if (m_page == 5)
        m_nextCaption = kNextAgainCaption;
    m_page = (m_modify && m_page == 4) ? 2 : m_page - 1;
    m_focus = Focus::None;
}

// Returns false only after a message was shown. It is more than a test: it also loads the grid,
// fills page 2's fields and, on page 5, stores the norm.
bool DEWizard::checkPage()
{
    switch (m_page) {
    case 1:
        if (!m_modify) {
            // All three are set together by TreeRowChanged and ListRowChanged, so an empty display
            // or a zero here means no usable chapter was chosen.
            if (m_display.isEmpty() || m_nucha == 0 || m_tome == 0) {
                warn(kChooseChapter);
                m_focus = Focus::None;
                return false;
            }
            return true;
        }
        {
            // Row 0 is the header, so the first norm that can be chosen is row 1.
            const int r = m_list.row();
            if (r < 1 || r >= m_list.rows()) {
                warn(kChooseModified);
                m_focus = Focus::Locate;
                return false;
            }
            // Page 2 and the grid follow the norm chosen, found by its ID.
            name = m_list.text(r, ListCol::Name);
            unit = m_list.text(r, ListCol::Unit);
            const qint32 jf = checked::leadingIntegerOr<qint32>(m_list.text(r, ListCol::JF), 0);
            for (int i = 0; i < m_feeFlags.size(); ++i)
                if (m_feeFlags[i].id == jf) {
                    feeIndex = i;
                    break;
                }
            m_modifyId = checked::leadingIntegerOr<long long>(m_list.text(r, ListCol::Id), 0);
            try {
                // Runs on each pass through page 1 in Modify, so going back this far and forward
                // again replaces the lines edited on page 4 with the stored ones.
                FillDSToGrid(m_modifyId);
            } catch (const std::exception& e) {
                warn(errorDescription(e));
                return false;
            }
            return true;
        }
    case 2: {
        name = name.trimmed();
        unit = unit.trimmed();
        if (name.isEmpty()) {
            warn(kEmptyName);
            m_focus = Focus::Name;
            return false;
        }
        if (unit.isEmpty()) {
            warn(kEmptyUnit);
            m_focus = Focus::Unit;
            return false;
        }
        // Without fee flags the page is done here, and ShowSummary passes a coefficient of 0 and
        // an empty price text instead.
        if (m_system.jf != 1)
            return true;
        if (feeIndex < 0 || feeIndex >= m_feeFlags.size()) {
            warn(kChooseFeeFlag);
            m_focus = Focus::FeeFlag;
            return false;
        }
        try {
            // Coefficient and price text are read again by ID and not taken from the list, so a
            // flag deleted since the list was read is caught here. The two values are kept for
            // ShowSummary.
            db::Recordset rs = m_in.billMain->query(QStringLiteral("SELECT Coe, PriceDep FROM JF WHERE ID=?"),
                                                    {m_feeFlags[feeIndex].id});
            if (rs.eof()) {
                warn(kBadFeeFlag);
                m_focus = Focus::FeeFlag;
                return false;
            }
            m_coe = rs.isNull(0) ? 0 : rs.number(0);
            m_priceDep = textOf(rs, 1);
        } catch (const std::exception& e) {
            warn(errorDescription(e));
            return false;
        }
        return true;
    }
    case 3:
        // With no reference the grid stays as it is, empty or as typed earlier. With one, each
        // pass through this page replaces the lines.
        if (m_referenceId != 0) {
            try {
                FillDSToGrid(m_referenceId);
            } catch (const std::exception& e) {
                warn(errorDescription(e));
                return false;
            }
        }
        return true;
    case 5:
        return SaveDEData();
    default:
        return true;
    }
}

void DEWizard::enterPage()
{
    switch (m_page) {
    case 1:
        if (!m_modify) {
            // The book and chapter handed over, else the tree's first row.
            int row = m_tree.rows() > 1 ? 1 : -1;
            // Book and chapter must both match; if no row does, the first row stays chosen.
            if (m_in.tome != 0) {
                for (int r = 1; r < m_tree.rows(); ++r)
                    if (checked::leadingIntegerOr<int>(m_tree.text(r, TreeCol::Tome), 0) == m_in.tome
                        && checked::leadingIntegerOr<int>(m_tree.text(r, TreeCol::Chart), 0) == m_in.chart) {
                        row = r;
                        break;
                    }
            }
            if (row > 0) {
                m_tree.setCurrentCell(row, TreeCol::Code);
                // Forced, because the row may be the one already recorded, and the next free
                // number has to be read again all the same.
                TreeRowChanged(row, true);
            } else {
                m_tome = m_chart = 0;
                m_nucha = 0;
                showDisplay();
            }
        } else if (m_list.rows() > 1) {
            m_list.setCurrentCell(1, ListCol::Code);
            ListRowChanged(1, true);
        } else {
            // An empty display is what makes EnterInLocate() ask for a norm instead of moving on.
            m_display.clear();
        }
        m_focus = Focus::Locate;
        break;
    case 2:
        m_focus = Focus::Name;
        break;
    case 3:
        // Only without a reference does the page propose one, so a choice made earlier survives
        // going back. For a new norm 3-2-15 it looks for a code beginning with "3-2-14", the item
        // just before it.
        if (m_referenceDisplay.isEmpty()) {
            const int found = modForDE::LocateInGrid(DECodeOf(m_tome, m_chart, m_nucha - 1), m_callList, ListCol::Code,
                                                     kLocateBegins, 1, lastRow(m_callList));
            if (found > 0)
                CallRowChanged(found);
        }
        m_focus = Focus::CallLocate;
        break;
    case 4:
        if (m_ds.rows() > 1) {
            m_ds.setCurrentCell(1, D::Code);
            MarkDSRow(m_ds, 1);
        }
        m_focus = Focus::Grid;
        break;
    case 5:
        m_focus = Focus::NextButton;
        break;
    default:
        break;
    }
}

void DEWizard::showDisplay()
{
    // Book and item both 0 stand for nothing chosen and show as empty text, which the checks test
    // for.
    m_display = m_tome == 0 && m_nucha == 0 ? QString() : DECodeOf(m_tome, m_chart, m_nucha);
}

// ---- page 1 -----------------------------------------------------------------------------------

void DEWizard::TreeRowChanged(int row, bool force)
{
    if (row < 1 || row >= m_tree.rows())
        return;
    // Reporting the same row again without force keeps the number and saves a query.
    if (force || row != m_treeRow) {
        m_tome = checked::leadingIntegerOr<int>(m_tree.text(row, TreeCol::Tome), 0);
        m_chart = checked::leadingIntegerOr<int>(m_tree.text(row, TreeCol::Chart), 0);
        m_nucha = GetNextNuchaCode(m_tome, m_chart);
    }
    m_treeRow = row;
    showDisplay();
}

void DEWizard::ListRowChanged(int row, bool force)
{
    if (row < 1 || row >= m_list.rows())
        return;
    const int tome = checked::leadingIntegerOr<int>(m_list.text(row, ListCol::Tome), 0);
    const int chart = checked::leadingIntegerOr<int>(m_list.text(row, ListCol::Chart), 0);
    // In Modify the display shows the norm's own number. In Add the norm only points to its
    // chapter: choosing 3-2-7 where the highest item is 41 shows 3-2-42.
    if (m_modify) {
        m_tome = tome;
        m_chart = chart;
        m_nucha = checked::leadingIntegerOr<qint32>(m_list.text(row, ListCol::Nucha), 0);
    } else if (force || tome != m_tome || chart != m_chart) {
        m_tome = tome;
        m_chart = chart;
        m_nucha = GetNextNuchaCode(tome, chart);
    }
    showDisplay();
}

int DEWizard::LocateTyped(const QString& text)
{
    // An emptied box ends here, so clearing it does not move the selection.
    if (text.isEmpty())
        return -1;
    if (m_modify) {
        const int r = modForDE::LocateInGrid(text, m_list, locateColumn(text, ListCol::Code, ListCol::Name), kLocateBegins, 1,
                                             lastRow(m_list));
        // Row 0 is the header and negative values mean nothing found, so only a row above 0 counts
        // as a hit.
        if (r > 0)
            ListRowChanged(r);
        return r;
    }
    const int r = modForDE::LocateInGrid(text, m_tree, locateColumn(text, TreeCol::Code, TreeCol::Name), kLocateBegins, 1,
                                         lastRow(m_tree));
    if (r > 0)
        TreeRowChanged(r);
    return r;
}

int DEWizard::FindInList(const QString& text)
{
    // Always in the norm list, shown or not: a norm found in Add mode gives its chapter.
    const int r = modForDE::LocateInGrid(text, m_list, locateColumn(text, ListCol::Code, ListCol::Name), kLocateContains, 1,
                                         lastRow(m_list));
    if (r > 0)
        ListRowChanged(r);
    return r;
}

Focus DEWizard::EnterInLocate()
{
    if (!m_display.isEmpty())
        return m_focus = Focus::NextButton;
    ui::MsgBox(m_modify ? kChooseModified : kChooseAddChapter, ui::Buttons::Ok, ui::Icon::Critical, kCaption);
    return m_focus = Focus::Locate;
}

// ---- page 2 -----------------------------------------------------------------------------------

Focus DEWizard::EnterInName()
{
    // "12" typed as the name fetches item 12 of the chapter chosen on page 1. Text without a
    // positive leading number is taken as a real name, and Enter goes on to the unit.
    const long long number = checked::roundedIntegerOr<long long>(numberOf(name), 0);
    if (number <= 0)
        return m_focus = Focus::Unit;
    try {
        // The norm itself before its conversion items, which share its numbers.
        db::Recordset rs = m_in.norm->query(
            QStringLiteral("SELECT Name,Unit,JF FROM D_DM WHERE TomeCode=? AND ChartCode=? AND NuchaCode=? ORDER BY HSCode, ID"),
            {m_tome, m_chart, number});
        // An unknown item leaves the typed text as it is and the keyboard in the name box.
        if (rs.eof())
            return m_focus = Focus::Name;
        name = textOf(rs, 0);
        unit = textOf(rs, 1);
        const qint32 jf = intOf(rs, 2);
        for (int i = 0; i < m_feeFlags.size(); ++i)
            if (m_feeFlags[i].id == jf) {
                feeIndex = i;
                break;
            }
    } catch (const std::exception& e) {
        warn(errorDescription(e));
    }
    // The keyboard stays so that the fetched name can be edited; unless that name also starts with
    // a positive number, the next Enter moves to the unit.
    return m_focus = Focus::Name;
}

Focus DEWizard::EnterInUnit() const
{
    return m_system.jf == 1 ? Focus::FeeFlag : Focus::NextButton;
}

// ---- page 3 -----------------------------------------------------------------------------------

void DEWizard::CallRowChanged(int row)
{
    if (row < 1 || row >= m_callList.rows())
        return;
    // Only records the choice; the reference's lines reach the grid when page 3 is left with
    // Next().
    m_refTome = checked::leadingIntegerOr<int>(m_callList.text(row, ListCol::Tome), 0);
    m_refChart = checked::leadingIntegerOr<int>(m_callList.text(row, ListCol::Chart), 0);
    m_refNucha = checked::leadingIntegerOr<qint32>(m_callList.text(row, ListCol::Nucha), 0);
    m_referenceId = checked::leadingIntegerOr<long long>(m_callList.text(row, ListCol::Id), 0);
    m_referenceDisplay = DECodeOf(m_refTome, m_refChart, m_refNucha);
}

int DEWizard::CallLocateTyped(const QString& text, bool enter)
{
    if (text.isEmpty())
        return -1;
    const int col = locateColumn(text, ListCol::Code, ListCol::Name);
    int r = modForDE::LocateInGrid(text, m_callList, col, kLocateBegins, 1, lastRow(m_callList));
    // On Enter a match anywhere in the cell replaces the prefix match, even if it lies in an
    // earlier row; if there is none, the prefix match stands.
    if (enter) {
        const int again = modForDE::LocateInGrid(text, m_callList, col, kLocateContains, 1, lastRow(m_callList));
        if (again > 0)
            r = again;
    }
    if (r > 0)
        CallRowChanged(r);
    return r;
}

int DEWizard::CallFind(const QString& text)
{
    const int r =
        modForDE::LocateInGrid(text, m_callList, locateColumn(text, ListCol::Code, ListCol::Name), kLocateContains, 1,
                               lastRow(m_callList));
    if (r > 0)
        CallRowChanged(r);
    return r;
}

// ---- page 4 and 5 -----------------------------------------------------------------------------

void DEWizard::FillDSToGrid(long long dmId)
{
    // The namespace prefix is needed: inside the class the bare name finds this member and hides
    // the free function.
    normwiz::FillDSToGrid(m_ds, *m_in.norm, dmId, m_region);
}

void DEWizard::ShowSummary()
{
    // Both roll-ups go into locals first. If either throws, the members and boxes keep their
    // previous values and Next() stays on page 4.
    const std::vector<modManagerDE::DSLine> lines = GetDSArray(m_ds);
    const bool fee = m_system.jf == 1;
    const double coe = fee ? m_coe : 0;
    const QString dep = fee ? m_priceDep : QString();
    const qint16 totalKind = qint16(m_system.totalKind);
    modManagerDE::DEPriceTotals totals;
    modManagerDE::TotalDEPrice(totals, lines, totalKind, qint32(lines.size()), coe, dep);
    std::vector<modManagerDE::DEPriceTotals> base = BaseRegionTotals(*m_in.norm, lines, m_baseRegions, totalKind, coe, dep);
    m_totals = totals;
    m_baseTotals = std::move(base);
    // The boxes are filled anew each time page 4 is left, so prices overwritten by hand on page 5
    // are lost after going back and forward.
    corePrice = money(totals.RegionalTotal);
    manPrice = money(totals.LabourRegional);
    matePrice = money(totals.MaterialRegional);
    machPrice = money(totals.MachineRegional);
    jfPrice = money(totals.FeeBasisRegional);
    CopyDSToSummary(m_ds, m_end);
}

bool DEWizard::SaveDEData()
{
    db::Connection& conn = *m_in.norm;
    const bool fee = m_system.jf == 1;
    try {
        // Everything up to commit() belongs together: an exception leaves this scope without a
        // commit, and neither the norm nor its prices and lines are kept.
        db::Transaction tx(conn);
        long long id = 0;
        if (!m_modify) {
            // Page 2 has checked the index when the system uses fee flags; otherwise the norm is
            // stored with flag 0.
            const qint32 jf = fee && feeIndex >= 0 && feeIndex < m_feeFlags.size() ? m_feeFlags[feeIndex].id : 0;
            // The chapter's index entry, so that the norm guide and the norm browser find the norm
            // under its chapter.
            QVariant index;
            // A chapter's entry has Col 2, a book without chapters Col 1, the same levels the tree
            // shows. If there is no entry or its KindCode is not a number, the index stays unset
            // and the norm is stored all the same.
            db::Recordset chapter = conn.query(
                QStringLiteral("SELECT KindCode FROM D_DMSY WHERE TomeCode=? AND ChartCode=? AND Col=? ORDER BY KindCode"),
                {m_tome, m_chart, m_chart >= 1 ? 2 : 1});
            if (!chapter.eof()) {
                const auto kind = checked::parseLongLong(chapter.text(0));
                if (kind)
                    index = qlonglong(*kind);
            }
            chapter.close();
            // HSCode is stored as 0, the value FillDMList filters on, so the new norm appears in
            // the lists when they are next read.
            conn.execute(QStringLiteral("INSERT INTO D_DM (Type, Kind, JF, JS, TomeCode, ChartCode, NuchaCode, HSCode, DECode, "
                                        "Name, Unit, DMIndex) VALUES (2, 0, ?, 0, ?, ?, ?, 0, ?, ?, ?, ?)"),
                         {jf, m_tome, m_chart, m_nucha, DECodeOf(m_tome, m_chart, m_nucha), name, unit, index});
            // Has to be read before the price and line rows are written, since further inserts can
            // change the connection's last ID.
            id = conn.lastInsertId();
        } else {
            id = m_modifyId;
            // The norm chosen, by its ID: never a conversion item that shares its numbers.
            if (conn.execute(QStringLiteral("UPDATE D_DM SET Name=?, Unit=? WHERE ID=?"), {name, unit, id}) != 1)
                throw AppError(5, QStringLiteral("frmManagerDE_DEWizard"), QStringLiteral("找不到要修改的定额。"));
        }
        // The region's prices as the boxes show them (overwritten by hand or not).
        StoreRegionPrices(conn, m_region, id,
                          {numberOf(manPrice), numberOf(matePrice), numberOf(machPrice), numberOf(corePrice),
                           fee ? numberOf(jfPrice) : 0.0});
        // The old lines go first because StoreDSLines writes the whole grid; without this the norm
        // would hold both sets. A new norm has none to remove.
        if (m_modify)
            conn.execute(QStringLiteral("DELETE FROM D_DS WHERE DMID=?"), {id});
        StoreDSLines(conn, id, m_ds, false);
        // Every base generation but the region's own, from its roll-up.
        StoreGenerationPrices(conn, id, m_baseRegions, m_baseTotals, m_region.coreCode);
        tx.commit();
        // Set only after the commit, so savedId() does not name a norm whose save failed.
        m_savedId = id;
    } catch (const std::exception& e) {
        warn(errorDescription(e));
        m_focus = Focus::NextButton;
        return false;
    }
    return true;
}

}  // namespace normwiz
