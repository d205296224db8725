// The sheet walk of the resource analysis: which rows are analysed, with which norm system and
// fee class, and how each kind of row is written.
#include "editor/materials/AnalysisEngine.h"

#include "editor/materials/ResourceDatabase.h"
#include "editor/entry/SupplementaryItems.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace materials {

namespace C = SheetColumns;

namespace {

long wholeNumber(const QString& text)
{
    return checked::leadingIntegerOr<long>(text, 0);
}

}  // namespace

AnalysisEngine::AnalysisEngine(const AnalysisInputs& inputs, ResourceDatabase& database, NormSystemSet& systems,
                               AnalysisReport& report)
    : m_in(inputs), m_db(database), m_systems(systems), m_report(report)
{
    // The fee class template matters only in norm mode. Without it m_feeClasses stays null and
    // GetQFRow answers 0 for every row; a template that exists but cannot be loaded stops the
    // construction with an exception.
    if (inputs.pricingMode == 1 && !inputs.feeClassTemplate.isEmpty() && QFileInfo::exists(inputs.feeClassTemplate)) {
        m_feeClasses = std::make_unique<grid::GridModel>();
        const grid::FileResult r = grid::GridFile::load(inputs.feeClassTemplate, *m_feeClasses);
        if (!r)
            throw AppError(0, QStringLiteral("AnalyzGCLFile"), r.error);
    }
}

AnalysisEngine::~AnalysisEngine() = default;

double AnalysisEngine::cellNumber(int col) const
{
    return modFuction::LeadingNumber(m_ctx.grid->text(m_ctx.row, col));
}

QString AnalysisEngine::cellText(int col) const
{
    return m_ctx.grid->text(m_ctx.row, col);
}

void AnalysisEngine::note(AnalysisIssueKind kind, const QString& reason)
{
    // The sheet and row come from the row context, so m_ctx must already describe the row being
    // reported.
    m_report.issues.push_back({kind, m_ctx.tabXH, m_ctx.row, reason});
}

// Shows the message and records the issue without rethrowing, so the walk goes on with the next
// row.
void AnalysisEngine::rowFailed(const std::exception& e)
{
    ui::MsgBox(QStringLiteral("第%1行数据有误！").arg(m_ctx.row), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
    note(AnalysisIssueKind::RowError, QStringLiteral("数据有误：%1").arg(errorDescription(e)));
}

// Turns a row's norm system, volume, chapter, item, measure flag and fee type into a row of the
// fee class template, or 0 when there is none. Systems 1 and 3 share the entries of system 1,
// where a fee type of 1 or 2 overrides the class derived from volume and measure flag: s=3, v=9,
// t=0 gives class 2, but t=1 gives class 1. In system 14, volume 1 splits at item 1709: 1708 is
// class 1, 1709 is class 2. Other systems look for class 0.
long AnalysisEngine::GetQFRow(long s, long v, long c, long i, long j, long t)
{
    long system = s;
    long feeClass = 0;
    if (s == 1 || s == 3) {
        system = 1;
        feeClass = (v == 9 || j == 2) ? 2 : 1;
        if (t == 1)
            feeClass = 1;
        else if (t == 2)
            feeClass = 2;
    } else if (s == 14) {
        feeClass = v == 1 ? (i < 1709 ? 1 : 2) : v == 2 ? 3 : v == 3 ? 4 : 1;
    } else if (s == 15) {
        feeClass = v == 1 ? (c < 10 ? 1 : 2) : v == 2 ? 3 : 1;
    }
    if (!m_feeClasses)
        return 0;
    // The system fills the upper 32 bits and the class the lower 32, so two different pairs cannot
    // share a key.
    const qint64 key = (qint64(system) << 32) ^ qint64(quint32(feeClass));
    const auto known = m_feeClassRows.constFind(key);
    if (known != m_feeClassRows.constEnd())
        return known.value();
    long found = 0;
    // The search starts at row 1, which leaves 0 free to mean not found. The first matching row
    // wins.
    for (int row = 1; row < m_feeClasses->rows(); ++row) {
        if (modFuction::LeadingNumber(m_feeClasses->text(row, TotalFYColumns::System)) == double(system)
            && modFuction::LeadingNumber(m_feeClasses->text(row, TotalFYColumns::FeeClass)) == double(feeClass)) {
            found = row;
            break;
        }
    }
    // A failed search is remembered too, so a missing pair costs one scan of the template and not
    // one per sheet row.
    m_feeClassRows.insert(key, found);
    return found;
}

void AnalysisEngine::AnalyzGCLFile(int gridNumber)
{
    grid::GridModel* sheet = gridNumber == EditorGrid::Measures ? m_in.measures : m_in.subItems;
    if (!sheet)
        return;
    // A fresh context for each sheet keeps the row, multiple and norm system of the previous sheet
    // out of this one.
    m_ctx = AnalysisRowContext();
    m_ctx.grid = sheet;
    m_ctx.tabXH = gridNumber;
    m_rebarBoxShown = false;
    // Main system 2 brackets the walk: LoadSteelB runs before the first row because dispatchRow
    // asks FindSteelRow about rows on the way, and AnalyzGJ handles the rows left out once the
    // walk has ended.
    if (m_in.mainSystem == 2) {
        try {
            LoadSteelB();
        } catch (const std::exception&) {
            // The walk reports the failure as that of row 0, and the run ends.
            ui::MsgBox(QStringLiteral("第0行数据有误！"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
            throw;
        }
    }
    const int lastRow = sheet->rows() - 1;
    for (int row = 1; row <= lastRow; ++row) {
        analyseRow(row);
        if (m_in.progress)
            m_in.progress(gridNumber, row, lastRow);
    }
    if (m_in.mainSystem == 2)
        AnalyzGJ();
}

// Decides whether a row is analysed and fills the context that the row methods read: norm system,
// position, multiple and bak1. Whatever those methods throw is caught here, so one bad row costs
// only itself.
void AnalysisEngine::analyseRow(int row)
{
    m_ctx.row = row;
    // Reset for each row; otherwise a norm without a "*" would inherit the multiple of the row
    // before.
    m_ctx.multiple = 1;
    const int rowKind = checked::toIntegerOr<int>(cellNumber(C::RowKind), 0);
    // A supplementary item (补-n) before tax is priced by its own parts: they are its resources.
    const bool supplementary = rowKind == int(SheetRowKind::SupplementaryBeforeTax)
                               && cellText(C::Code).startsWith(editor::kSupplementaryPrefix);
    if ((rowKind < 1 || rowKind > 5) && !supplementary)
        return;  // bill items, explanations, titles, subtotals, rate rows, after-tax items
    if (m_in.options.markedOnly && cellNumber(C::Mark) == 0)
        return;

    m_ctx.systemCode = wholeNumber(cellText(C::RowSystem));
    const int position = m_systems.position(m_ctx.systemCode);
    // The meaning of bak1 depends on the pricing mode: in norm mode it is a row of the fee class
    // template, otherwise the position of the norm system, with a negative position stored as 0.
    if (m_in.pricingMode == 1)
        m_ctx.bak1 = GetQFRow(m_ctx.systemCode, wholeNumber(cellText(C::Volume)), wholeNumber(cellText(C::Chapter)),
                              wholeNumber(cellText(C::Item)), wholeNumber(cellText(C::MeasureFlag)),
                              wholeNumber(cellText(C::FeeType)));
    else
        m_ctx.bak1 = std::max(position, 0);
    // Handled before the position check, so a supplementary item is analysed even when its norm
    // system is not in the list; its qflx is then 0.
    if (supplementary) {
        // No norm database holds its resources: nothing to open.
        m_ctx.qflx = std::max(position, 0);
        try {
            AnalyzBCRow();
        } catch (const std::exception& e) {
            rowFailed(e);
        }
        return;
    }
    if (position < 1) {
        // Another system's resource IDs mean other resources in the first system's database.
        note(AnalysisIssueKind::UnknownNormSystem,
             QStringLiteral("定额库代码%1不在定额库列表中，该行未分析").arg(m_ctx.systemCode));
        return;
    }
    m_ctx.qflx = position;
    QString openError;
    // Opening the database here turns a failure into a recorded issue, without the message box
    // that an exception from the row methods would raise.
    if (!m_systems.data(position, &openError)) {
        note(AnalysisIssueKind::NormDatabaseUnavailable,
             QStringLiteral("定额库（代码%1）无法打开，该行未分析：%2").arg(m_ctx.systemCode).arg(openError));
        return;
    }
    try {
        dispatchRow(rowKind);
    } catch (const std::exception& e) {
        rowFailed(e);
    }
}

void AnalysisEngine::dispatchRow(int rowKind)
{
    // Materials and main materials leave before the code is read for a multiple, so a "*" in their
    // code has no effect.
    switch (static_cast<SheetRowKind>(rowKind)) {
    case SheetRowKind::Material:
        AnalyzCJRow();
        return;
    case SheetRowKind::MainMaterial:
        AddZCBRow();
        return;
    default:
        break;
    }
    // Norms: the multiple after the first "*" of the code (not its first character).
    const QString code = cellText(C::Code);
    const int star = code.indexOf(QLatin1Char('*'));
    // A code of 1-23*1.5 gives 1.5, and a sign is dropped. A code that begins with "*", or has
    // none, keeps the multiple of 1.
    if (star >= 1)
        m_ctx.multiple = std::fabs(modFuction::LeadingNumber(code.mid(star + 1)));
    const auto zeroMultiple = [&] {
        // The issue is only recorded: the row is still analysed, with its quantities at 0.
        if (m_ctx.multiple == 0)
            note(AnalysisIssueKind::ZeroMultiple, QStringLiteral("编码%1的倍数为0，该行各项数量均为0").arg(code));
    };
    const long recordId = wholeNumber(cellText(C::RecordId));
    switch (static_cast<SheetRowKind>(rowKind)) {
    case SheetRowKind::Norm:
        // A norm whose unit starts with "%" takes its quantities from the row's own amounts, so it
        // goes to AnalyzDMJX and a multiple of 0 is not reported for it.
        if (cellText(C::Unit).startsWith(QLatin1Char('%'))) {
            AnalyzDMJX();
        } else {
            zeroMultiple();
            AnalyzDM();
        }
        return;
    case SheetRowKind::ConversionVariant:
    case SheetRowKind::OwnConversions:
        // This check comes first because a row that was both analysed here and taken up by
        // AnalyzGJ would be counted twice.
        if (m_in.mainSystem == 2 && FindSteelRow(recordId))
            return;  // decomposed by the rebar adjustment after the walk
        zeroMultiple();
        if (rowKind == int(SheetRowKind::ConversionVariant))
            AnalyzDM();
        else
            AnalyzTempHS();
        return;
    default:
        return;
    }
}

void AnalysisEngine::AnalyzCJRow()
{
    const long id = wholeNumber(cellText(C::RecordId));
    // The sheet row names the resource itself, so the record ID serves as both resource ID and
    // system code, and the quantity is taken as it stands.
    AddDMCJRow(id, id, cellNumber(C::Quantity), 0);
}

// Each of the labour, material and machine parts the item prices (or base-prices): quantity the
// item's, price its part of the item's price.
void AnalysisEngine::AnalyzBCRow()
{
    struct Part {
        int price, basePrice;
        const QString& kind;
        const char* name;
    };
    static const QString kMaterial;
    const Part parts[] = {{C::LabourPrice, C::BaseLabourPrice, CJKind::Labour, "（人工费）"},
                          {C::MaterialPrice, C::BaseMaterialPrice, kMaterial, "（材料费）"},
                          {C::MachinePrice, C::BaseMachinePrice, CJKind::Machine, "（机械费）"}};
    for (const Part& p : parts) {
        SupplementaryPart b;
        b.price = cellNumber(p.price);
        b.basePrice = cellNumber(p.basePrice);
        // A part is left out only when both prices are 0. With labour at 10, material at 0 and
        // machine at 0 but a machine base price of 5, the labour and machine parts are written.
        if (b.price == 0 && b.basePrice == 0)
            continue;
        b.code = cellText(C::Code);
        b.name = cellText(C::Name) + QString::fromUtf8(p.name);
        b.unit = cellText(C::Unit);
        b.kind = p.kind;
        b.quantity = cellNumber(C::Quantity);
        b.bak1 = m_ctx.bak1;
        b.qflx = m_ctx.qflx;
        b.row = m_ctx.row;
        b.tabXH = m_ctx.tabXH;
        m_db.addSupplementary(b);
    }
}

// Main materials go through addZCB with their own name, unit and prices copied from the sheet, so
// no norm database is consulted for them.
void AnalysisEngine::AddZCBRow()
{
    MainMaterialRow z;
    z.zcCode = cellText(C::Code);
    z.quantity = cellNumber(C::Quantity);
    z.zcId = wholeNumber(cellText(C::RecordId));
    z.name = cellText(C::Name);
    z.unit = cellText(C::Unit);
    z.price = cellNumber(C::UnitPrice);
    z.basePrice = cellNumber(C::BaseUnitPrice);
    z.qflx = m_ctx.qflx;
    z.row = m_ctx.row;
    m_db.addZCB(z);
}

// The norm supplies only the list of resources; the quantities are the row's labour and machine
// amounts and not the consumption of each line.
void AnalysisEngine::AnalyzDMJX()
{
    const long recordId = wholeNumber(cellText(C::RecordId));
    const double labour = cellNumber(C::LabourAmount);
    const double machine = cellNumber(C::MachineAmount);
    for (const ConsumptionLine& line : data().consumption(recordId)) {
        if (line.mateId < 1)
            continue;  // the coefficient lines are no resources
        AddDMCJRow(line.mateId, line.mateId, line.mateId == 1592 ? labour : machine, 0);
    }
}

// Adds the current row's position, number, bak1 and sheet to the resource, so callers pass only
// what differs from one resource to the next.
void AnalysisEngine::AddDMCJRow(long cjid, long sysCode, double number, long hsCode)
{
    m_db.addDMCJ(cjid, sysCode, number, m_ctx.qflx, m_ctx.row, hsCode, m_ctx.bak1, m_ctx.tabXH);
}

// The norm data of the current row's system. It relies on qflx, so call it only after analyseRow
// has set a position of 1 or more; a failure to open throws, and callers need no null check.
NormSystemData& AnalysisEngine::data()
{
    QString error;
    NormSystemData* d = m_systems.data(m_ctx.qflx, &error);
    if (!d)
        throw AppError(0, QStringLiteral("ResourceAnalysis"), error);
    return *d;
}

}  // namespace materials
