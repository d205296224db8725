#include "reports/MaterialTables.h"

#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/ReportInputs.h"
#include "reports/SheetCopy.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

namespace reports {

namespace {

namespace G = CJGridColumns;

// Which rows of the page a table lists.
enum class Take {
    Marked,           // the mark column reads a number other than 0
    Every,            // every row
    FromSecondRow,    // every row from page row 2 on
    Kinds,            // the kind code is one of the rule's kinds
    NotLabourMachine, // neither labour nor machine rows, nor their totals
};

// What column 0 shows. Only resource rows are numbered, 1, 2, ... in page order: the page's
// subtotal and total rows a table lists are lines of its own, not items, and leave no gap in
// the numbers of the resources after them.
enum class Numbering {
    Running,            // the resource's line number
    RunningUnlessMapped, // the line number, only where column 0 shows no page column
    KindGroups,         // "1." labour, "2." materials, "3." machines, each counted apart
};

// What the table adds to its rows.
enum class Totals {
    None,
    Closing,        // a closing row with the market amounts of the listed rows
    MainMaterial,   // the main materials' total at the page's grand-total row
    Groups,         // group sums on the subtotal rows, running totals on the totals rows
    ClearSummary,   // the price columns of summary rows emptied
    ProvisionalNote, // "暂估价" in print column 13 of provisionally priced rows
};

struct MaterialRule {
    QStringList codes;
    Take take;
    int markCol = -1;  // Take::Marked
    QStringList kinds; // Take::Kinds
    Numbering numbering = Numbering::Running;
    Totals totals = Totals::None;
};

const QList<MaterialRule>& rules()
{
    static const QList<MaterialRule> table = {
        {{QStringLiteral("BC")}, Take::Marked, G::MainMaterialList, {}, Numbering::Running, Totals::Closing},
        {{QStringLiteral("BF")}, Take::Marked, G::SeparateBaseFlag, {}, Numbering::Running, Totals::Closing},
        {{QStringLiteral("C2")}, Take::Marked, G::Provisional, {}, Numbering::Running, Totals::Closing},
        {{QStringLiteral("C1"), QStringLiteral("C3"), QStringLiteral("C5")}, Take::Every, -1, {}},
        {{QStringLiteral("C11"), QStringLiteral("C12")}, Take::Every, -1, {}, Numbering::RunningUnlessMapped,
         Totals::ProvisionalNote},
        {{QStringLiteral("CA"), QStringLiteral("CE")}, Take::FromSecondRow, -1, {}},
        {{QStringLiteral("CB")}, Take::Kinds, -1, {CJKind::Labour, CJKind::Machine}},
        {{QStringLiteral("CD")}, Take::Kinds, -1, {CJKind::Mix, CJKind::MaterialAC}},
        {{QStringLiteral("CC")}, Take::Kinds, -1, {CJKind::Labour, CJKind::Machine, CJKind::Mix, CJKind::MaterialAC},
         Numbering::KindGroups},
        {{QStringLiteral("C4")}, Take::Kinds, -1, {CJKind::MainMaterial}, Numbering::Running, Totals::MainMaterial},
        {{QStringLiteral("C6"), QStringLiteral("C7")}, Take::NotLabourMachine, -1, {}, Numbering::Running, Totals::Groups},
        {{QStringLiteral("C9")}, Take::Marked, G::DifferenceAmount, {}, Numbering::Running, Totals::ClearSummary},
    };
    return table;
}

const MaterialRule* ruleFor(const QString& code)
{
    for (const MaterialRule& rule : rules())
        if (rule.codes.contains(code))
            return &rule;
    return nullptr;
}

// The market, region and price-difference amounts that C6 and C7 add up.
constexpr int kSummed[3] = {G::MarketAmount, G::RegionAmount, G::DifferenceAmount};
constexpr int kSummedPrintCols[3] = {7, 8, 9};

class MaterialWalk {
public:
    MaterialWalk(SheetCopy& copy, const MaterialRule& rule) : m_copy(copy), m_rule(rule) {}

    void run()
    {
        const grid::GridModel& page = m_copy.page();
        for (int r = 1; r < page.rows(); ++r) {
            if (page.text(r, G::Name).isEmpty())
                break;
            if (m_rule.totals == Totals::MainMaterial && marker(r) == int(CJRowMarker::GrandTotal)) {
                mainMaterialTotal();
                continue;
            }
            if (!takes(r))
                continue;
            write(r);
        }
        if (m_rule.totals == Totals::Closing)
            m_copy.closingTotal(2, 7, m_sum);
    }

private:
    double number(int r, int col) const { return m_copy.pageNumber(r, col); }
    int marker(int r) const { return checked::toIntegerOr<int>(number(r, G::MaterialId), 0); }
    QString kind(int r) const { return m_copy.pageText(r, G::KindCode); }

    bool takes(int r) const
    {
        switch (m_rule.take) {
        case Take::Marked:
            return number(r, m_rule.markCol) != 0;
        case Take::Every:
            return true;
        case Take::FromSecondRow:
            return r >= 2;
        case Take::Kinds:
            return m_rule.kinds.contains(kind(r));
        case Take::NotLabourMachine: {
            const QString k = kind(r);
            const int m = marker(r);
            return k != CJKind::Labour && k != CJKind::Machine && m != int(CJRowMarker::LabourTotal)
                && m != int(CJRowMarker::MachineTotal);
        }
        }
        return false;
    }

    // A summary row carries a negative marker where a resource has its ID.
    bool isSummary(int r) const { return marker(r) < 0; }

    QString numberText(int r)
    {
        if (isSummary(r))
            return QString();
        if (m_rule.numbering != Numbering::KindGroups)
            return QString::number(++m_lines);
        const QString k = kind(r);
        if (k == CJKind::Labour)
            return QStringLiteral("1.") + QString::number(++m_labour);
        if (k == CJKind::Machine)
            return QStringLiteral("3.") + QString::number(++m_machine);
        return QStringLiteral("2.") + QString::number(++m_material);
    }

    void write(int r)
    {
        m_copy.takeRow();
        m_copy.copyColumns(r);
        const bool columnZeroMapped = m_copy.cols() > 0 && m_copy.sourceColumn(0) > 0;
        if (m_rule.numbering != Numbering::RunningUnlessMapped || !columnZeroMapped)
            m_copy.put(0, numberText(r));

        switch (m_rule.totals) {
        case Totals::Closing:
            m_sum += number(r, G::MarketAmount);
            break;
        case Totals::MainMaterial:
            m_sum += number(r, G::MarketAmount);
            break;
        case Totals::Groups:
            groups(r);
            break;
        case Totals::ClearSummary:
            if (marker(r) <= int(CJRowMarker::Subtotal)) {
                const QList<int> cols = m_copy.inputs().isNormMode() ? QList<int>{7, 8} : QList<int>{8, 9, 10};
                for (int c : cols)
                    m_copy.put(c, QString());
            }
            break;
        case Totals::ProvisionalNote:
            if (m_copy.cols() > 13 && m_copy.sourceColumn(13) <= 0 && number(r, G::Provisional) != 0)
                m_copy.put(13, QStringLiteral("暂估价"));
            break;
        case Totals::None:
            break;
        }
    }

    // C6 and C7: a subtotal row shows its group's sums, the material and grand totals the running
    // totals; both formatted as amounts, like every total of the table.
    void groups(int r)
    {
        const int m = marker(r);
        const QString& format = m_copy.inputs().amountFormat;
        if (m == int(CJRowMarker::Subtotal)) {
            for (int i = 0; i < 3; ++i) {
                m_copy.put(kSummedPrintCols[i], modFuction::FormatNumber(m_group[i], format));
                m_group[i] = 0;
            }
        } else if (m == int(CJRowMarker::GrandTotal) || m == int(CJRowMarker::MaterialTotal)) {
            for (int i = 0; i < 3; ++i) {
                m_copy.put(kSummedPrintCols[i], modFuction::FormatNumber(m_running[i], format));
                m_group[i] = 0;
            }
        } else {
            for (int i = 0; i < 3; ++i) {
                const double value = number(r, kSummed[i]);
                m_group[i] += value;
                m_running[i] += value;
            }
        }
    }

    void mainMaterialTotal()
    {
        m_copy.takeRow();
        m_copy.put(2, QStringLiteral("  合    计"));
        m_copy.put(6, modFuction::PlainNumber(m_sum));
        m_sum = 0;
    }

    SheetCopy& m_copy;
    const MaterialRule& m_rule;
    double m_sum = 0;
    double m_group[3] = {0, 0, 0};
    double m_running[3] = {0, 0, 0};
    int m_lines = 0;
    int m_labour = 0;
    int m_material = 0;
    int m_machine = 0;
};

}  // namespace

void FillCJData(FillContext& context, const QString& tableCode, const QString& dataKind)
{
    const grid::GridModel* page = context.pages.page(dataKind);
    if (!page)
        return;
    SheetCopy copy(context, *page);
    if (const MaterialRule* rule = ruleFor(tableCode))
        MaterialWalk(copy, *rule).run();
    copy.finish();
}

}  // namespace reports
